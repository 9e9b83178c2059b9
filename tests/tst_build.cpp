#include <QtTest>

// Placeholder so the suite runs before the first subsystem lands.
class TestBuild : public QObject
{
    Q_OBJECT
private slots:
    void resourcesLinked() { QVERIFY(QDir(":/").exists()); }
};

QTEST_MAIN(TestBuild)
#include "tst_build.moc"
