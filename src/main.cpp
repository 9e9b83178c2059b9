#include "logger/debugoutput.h"
#include "window/mainwnd.h"
#include "window/quitsignals.h"
#include "window/roadgate.h"
#include "window/websettings.h"

#include <QApplication>

#include <memory>

QApplication* app = nullptr;

int main(int argc, char* argv[])
{
    // The debug stream must never hold up the MIDI road, whoever reads it.
    DebugOutput::install();

    Application application(argc, argv);
    app = &application;
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication::setOrganizationName(QStringLiteral("Melvarion"));
    QApplication::setOrganizationDomain(WebSettings::organisationDomain());
    QApplication::setApplicationName(QStringLiteral("Melvarion"));

    // The window is destroyed before the process ends: that closes every MIDI
    // port and client, so that no note is left sounding and the MIDI server
    // is not left waiting for a client that is gone.
    std::unique_ptr<MainWnd> window;
    // SIGTERM and SIGINT close the window as the user would. Caught before
    // the window opens its MIDI clients: one that came while it does would
    // otherwise end the process inside the MIDI library, which may leave a
    // lock of the server's shared data held and every later client waiting
    // for it. Such a signal is taken once the event loop runs.
    QuitSignals quitSignals([&window] {
        if (window)
            window->close();
        QCoreApplication::quit();
    });
    window.reset(new MainWnd());
    mainWnd = window.get();
    window->show();
    window->updateEditionLabel();
    RoadGate::setOpen(true);
    const int result = application.exec();
    window.reset();
    mainWnd = nullptr;
    // The last lines, unless nobody reads them: a reader that has fallen
    // behind must not hold up the quit.
    DebugOutput::flushInstalled(200);
    return result;
}
