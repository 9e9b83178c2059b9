// The install target: `cmake --install` into a fresh prefix puts the program
// and what a desktop needs to show it (menu entry, icon, software-centre
// description) where desktops look, and nothing else; the installed program,
// started from a folder of its own, finds every picture and text (they are
// compiled in), opens its own MIDI ports and plays.
// Runs under scripts/with-midi-server (a private JACK server).
#include "e2ehelpers.h"
#include "melvarionmodel.h"
#include "melvarionrun.h"

#include <QtTest>

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace e2e;

namespace {

QString runTool(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // An inherited DESTDIR would send the install elsewhere.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DESTDIR"));
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForStarted() || !tool.waitForFinished(120000)) {
        *exitCode = -1;
        return program + QStringLiteral(": ") + tool.errorString();
    }
    *exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return QString::fromUtf8(tool.readAll());
}

} // namespace

class TestE2eInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir prefix;

    QString installed(const QString& relative) const { return prefix.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix.isValid());
        int exitCode = 0;
        const QString output = runTool(QStringLiteral(CMAKE_COMMAND),
                                       {"--install", BUILD_DIR, "--prefix", prefix.path()}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
    }

    void installsWhatADesktopNeeds()
    {
        const QString id = QStringLiteral(APP_ID);
        QStringList expected{
            "bin/" EXECUTABLE_NAME,
            "share/applications/" + id + ".desktop",
            "share/metainfo/" + id + ".metainfo.xml",
            "share/icons/hicolor/scalable/apps/" + id + ".svg",
        };
        for (int size : {48, 128, 256})
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
        expected.sort();

        // Nothing else: no test, benchmark, tool or library of the build.
        QStringList files;
        QDirIterator it(prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(prefix.path()).relativeFilePath(it.next());
        files.sort();
        QCOMPARE(files, expected);

        const QFileInfo program(installed("bin/" EXECUTABLE_NAME));
        QVERIFY(program.isExecutable());
        const QFileInfo entry(installed("share/applications/" + id + ".desktop"));
        QVERIFY(!entry.isExecutable());
    }

    // What a software centre checks in the installed tree: the description
    // and the menu entry it launches.
    void softwareCentreFindsIt()
    {
        int exitCode = 0;
        const QString output = runTool(QStringLiteral("appstreamcli"),
                                       {"validate-tree", "--no-net", prefix.path()}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
        const QRegularExpression fault(QStringLiteral("^[EW]: .*$"), QRegularExpression::MultilineOption);
        QVERIFY2(!fault.match(output).hasMatch(), qPrintable(output));
    }

    void installedProgramRuns()
    {
        // Run from an empty folder, away from the source and build trees.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        MelvarionRun run;
        run.setProgram(installed("bin/" EXECUTABLE_NAME), elsewhere.path());
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));

        // The ports are open and the road works: the power key switches the
        // power on and a white key then sounds its scale note.
        MelvarionModel model;
        for (const Bytes& message : {noteOn(MelvarionModel::powerKey, 100), noteOff(MelvarionModel::powerKey),
                                     noteOn(62, 90), noteOff(62)})
            E2E_COMPARE(run.exchange({message}), model.feed(message));

        // Qt says so when a picture, style sheet or page cannot be loaded.
        const QString output = QString::fromLocal8Bit(run.output());
        const QRegularExpression missing(QStringLiteral("^.*(Could not create pixmap|null pixmap|No document for"
                                                        "|Painter not active|engine == 0|Cannot create bitmap).*$"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = missing.match(output);
        QVERIFY2(!match.hasMatch(), qPrintable(match.captured(0)));
        QVERIFY2(run.isRunning(), qPrintable(output.right(4000)));
        run.stop();
    }
};

QTEST_GUILESS_MAIN(TestE2eInstall)
#include "tst_e2e_install.moc"
