// The files that let a Linux desktop find the installed program: the menu
// entry and the software-centre description must pass the standard
// validators and name each other, the icon and the executable consistently;
// the icon must be drawn alike at every size.
#include "window/websettings.h"

#include <QtTest>

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// Keys of the [Desktop Entry] group.
QHash<QString, QString> readDesktopEntry(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

// The text of every element of the metainfo file by its path below the root
// ("id", "launchable", "screenshots/screenshot/image"); repeated paths keep
// the first text. Element paths with children are listed with empty text.
QHash<QString, QString> readMetainfo(const QString& path, QString* error)
{
    QHash<QString, QString> elements;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return elements;
    }
    QXmlStreamReader xml(&file);
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            stack << xml.name().toString();
            const QString key = stack.mid(1).join(QLatin1Char('/'));
            if (!key.isEmpty() && !elements.contains(key))
                elements.insert(key, QString());
        } else if (xml.isEndElement()) {
            stack.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace() && stack.size() > 1) {
            QString& text = elements[stack.mid(1).join(QLatin1Char('/'))];
            if (text.isEmpty())
                text = xml.text().toString().trimmed();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return elements;
}

// The id window systems derive from the organisation domain the program sets
// and the executable's name: "melvarion.example" and "melvarion" give
// "example.melvarion.melvarion".
QString expectedAppId()
{
    QStringList parts = WebSettings::organisationDomain().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char('.')) + QLatin1Char('.') + QStringLiteral(EXECUTABLE_NAME);
}

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

    QHash<QString, QString> entry;
    QHash<QString, QString> metainfo;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(DESKTOP_FILE), DESKTOP_FILE);
        entry = readDesktopEntry(DESKTOP_FILE);
        QVERIFY(!entry.isEmpty());
        QString error;
        metainfo = readMetainfo(METAINFO_FILE, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void validators_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("package");
        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{DESKTOP_FILE} << "desktop-file-utils";
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net", METAINFO_FILE}
                                  << "appstream";
    }

    void validators()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, package);
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(program, arguments);
        if (!run.waitForStarted())
            QFAIL(qPrintable(program + " is missing; scripts/install-deps installs " + package));
        QVERIFY(run.waitForFinished(60000));
        const QString output = QString::fromUtf8(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));

        // Hints and notes are faults too (a missing main category is only a
        // hint, yet hides the entry in most menus). Pedantic remarks and the
        // doubt about a domain the validator does not know are not.
        QStringList notes;
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const bool appstreamNote = QRegularExpression(QStringLiteral("^[EWI]: ")).match(line).hasMatch();
            const bool desktopNote = line.startsWith(QStringLiteral(DESKTOP_FILE ":"));
            if ((appstreamNote && !line.contains(QLatin1String("cid-maybe-not-rdns"))) || desktopNote)
                notes << line;
        }
        QVERIFY2(notes.isEmpty(), qPrintable(notes.join(QLatin1Char('\n'))));
    }

    void namesAgree_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const QString id = expectedAppId();
        QTest::newRow("desktop file") << QFileInfo(DESKTOP_FILE).fileName() << id + ".desktop";
        QTest::newRow("metainfo file") << QFileInfo(METAINFO_FILE).fileName() << id + ".metainfo.xml";
        QTest::newRow("metainfo id") << metainfo.value("id") << id;
        QTest::newRow("launchable") << metainfo.value("launchable") << id + ".desktop";
        QTest::newRow("icon") << entry.value("Icon") << id;
        QTest::newRow("exec") << entry.value("Exec") << QStringLiteral(EXECUTABLE_NAME);
        QTest::newRow("provided binary") << metainfo.value("provides/binary") << QStringLiteral(EXECUTABLE_NAME);
        // X11 window managers match windows by their class, which Qt takes
        // from the application name that start-up sets.
        QTest::newRow("window class") << entry.value("StartupWMClass") << "Melvarion";
    }

    void namesAgree()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void desktopEntry()
    {
        QCOMPARE(entry.value("Type"), QStringLiteral("Application"));
        const QStringList categories = entry.value("Categories").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const char* category : {"AudioVideo", "Audio", "Midi"})
            QVERIFY2(categories.contains(QLatin1String(category)), category);
        // A GUI program must not open a terminal, not even with Terminal=false.
        QVERIFY(!entry.contains("Terminal"));
    }

    void metainfoDescribes()
    {
        QVERIFY(!metainfo.value("summary").isEmpty());
        QVERIFY(metainfo.contains("description/p"));
        const QUrl shot(metainfo.value("screenshots/screenshot/image"));
        QVERIFY2(shot.isValid() && shot.scheme().startsWith("http") && !shot.host().isEmpty(),
                 qPrintable(shot.toString()));
    }

    void iconSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {48, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void iconSizes()
    {
        QFETCH(int, size);
        const QString name = entry.value("Icon");
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(ICON_DIR).arg(size).arg(name);
        const QImage png(path);
        QVERIFY2(!png.isNull(), qPrintable(path));
        QCOMPARE(png.size(), QSize(size, size));

        // Every size is the scalable drawing at that size: compare it with
        // the SVG rendered there.
        QSvgRenderer svg(QStringLiteral("%1/scalable/apps/%2.svg").arg(ICON_DIR, name));
        QVERIFY(svg.isValid());
        QImage rendered(size, size, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        {
            QPainter p(&rendered);
            p.setRenderHint(QPainter::Antialiasing, true);
            svg.render(&p);
        }
        const QImage a = png.convertToFormat(QImage::Format_ARGB32);
        const QImage b = rendered.convertToFormat(QImage::Format_ARGB32);
        double difference = 0;
        int opaque = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor pa = a.pixelColor(x, y);
                const QColor pb = b.pixelColor(x, y);
                difference += std::abs(pa.red() - pb.red()) + std::abs(pa.green() - pb.green())
                    + std::abs(pa.blue() - pb.blue()) + std::abs(pa.alpha() - pb.alpha());
                opaque += pa.alpha() == 255;
            }
        }
        const double perChannel = difference / (4.0 * size * size);
        QVERIFY2(perChannel < 3.0, qPrintable(QStringLiteral("mean difference %1").arg(perChannel)));
        // A shape on a transparent ground, not an empty or a square picture.
        QVERIFY(opaque > size * size / 2 && opaque < size * size);
        QCOMPARE(a.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
