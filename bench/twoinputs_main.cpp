// The program as its users start it, with one thing more: a second MIDI
// input already selected, as a player who plays two keyboards into it would
// have chosen in MIDI I/O. MELVARION_BENCH_SECOND_INPUT names the source
// port (a JACK client of the benchmark's own, made before this starts); the
// port scan opens its row like any other selected row, as an input of its
// own (a JACK client of its own) beside "Melvarion MIDI In". The benchmark
// plays both inputs at once against it.
#include "library/settingsstore.h"
#include "logger/debugoutput.h"
#include "window/mainwnd.h"
#include "window/quitsignals.h"
#include "window/roadgate.h"
#include "window/websettings.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    DebugOutput::install();

    Application application(argc, argv);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication::setOrganizationName(QStringLiteral("Melvarion"));
    QApplication::setOrganizationDomain(WebSettings::organisationDomain());
    QApplication::setApplicationName(QStringLiteral("Melvarion"));

    // Read by the port scan the window makes when it is built.
    const QString second = qEnvironmentVariable("MELVARION_BENCH_SECOND_INPUT");
    if (!second.isEmpty())
        SettingsStore::setMidiInPortSelected(second, true);

    std::unique_ptr<MainWnd> window(new MainWnd());
    mainWnd = window.get();
    QuitSignals quitSignals([&window] {
        window->close();
        QCoreApplication::quit();
    });
    window->show();
    window->updateEditionLabel();
    RoadGate::setOpen(true);
    const int result = application.exec();
    window.reset();
    mainWnd = nullptr;
    DebugOutput::flushInstalled(200);
    return result;
}
