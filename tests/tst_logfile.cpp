#include "logger/loggermodel.h"
#include "window/logfile.h"

#include <QtTest>

// The start-up log file: created in the application-data folder, and the
// three info entries stay out of it because the file takes errors only.
class TestLogFile : public QObject
{
    Q_OBJECT
private slots:
    void createsFileAndKeepsInfoOut()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Melvarion"));
        QCoreApplication::setOrganizationName(QStringLiteral("Melvarion"));

        initializeLogFile();

        const QString path = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0)
                             + QStringLiteral("/Melvarion.log");
        QVERIFY2(path.startsWith(home.path()), qPrintable(path));
        QFile file(path);
        QVERIFY(file.exists());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().isEmpty());

        LoggerModel::getInstance()->log(LoggerModel::LogLevelError, QStringLiteral("disk full"), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile(path).size() > 0, 20000);
    }
};

QTEST_MAIN(TestLogFile)
#include "tst_logfile.moc"
