// The program as its users start it, but with a busy window: the credits
// scroll on the centre screen and the library browser stays open, also when
// the power is switched. The benchmark measures the MIDI road against it.
#include "centre/centerscreen.h"
#include "window/mainwnd.h"
#include "window/roadgate.h"
#include "window/websettings.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication::setOrganizationName(QStringLiteral("Melvarion"));
    QApplication::setOrganizationDomain(WebSettings::organisationDomain());
    QApplication::setApplicationName(QStringLiteral("Melvarion"));

    mainWnd = new MainWnd();
    mainWnd->show();
    mainWnd->updateEditionLabel();
    mainWnd->centerScreen->setSceneCredits();
    mainWnd->showLibraryScreen(true);
    mainWnd->centerScreen->libraryShownBeforePowerOff = true;
    RoadGate::setOpen(true);
    return app.exec();
}
