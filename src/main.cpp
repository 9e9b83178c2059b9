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
    std::unique_ptr<MainWnd> window(new MainWnd());
    mainWnd = window.get();
    // SIGTERM and SIGINT close the window as the user would.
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
    // The last lines, unless nobody reads them: a reader that has fallen
    // behind must not hold up the quit.
    DebugOutput::flushInstalled(200);
    return result;
}
