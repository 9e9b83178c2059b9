#include "window/mainwnd.h"
#include "window/websettings.h"

#include <QApplication>

QApplication* app = nullptr;

int main(int argc, char* argv[])
{
    app = new QApplication(argc, argv);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication::setOrganizationName(QStringLiteral("Melvarion"));
    QApplication::setOrganizationDomain(WebSettings::organisationDomain());
    QApplication::setApplicationName(QStringLiteral("Melvarion"));

    mainWnd = new MainWnd();
    mainWnd->show();
    mainWnd->updateEditionLabel();
    return app->exec();
}
