#include "window/mainwnd.h"

#include "centre/centerscreen.h"
#include "centre/librarybutton.h"

#include <QListWidget>

void MainWnd::createSceneCenter()
{
    centerScreen = new CenterScreen(ui.centerGraphicsView->scene());
    centerScreen->addMidiPortsListView();
    centerScreen->accessOpen = new LibraryButton(LibraryButton::AccessOpen, QPoint(704, 48), QPixmap(), QPixmap());
    centerScreen->scaleLabel = new LibraryButton(LibraryButton::ScaleLabel, QPoint(761, 11), QPixmap(), QPixmap());
}

void MainWnd::showLibraryScreen(bool shown)
{
    centerScreen->libraryShown = shown;
}

void MainWnd::on_buttonMIDIinOut_clicked(bool) {}
void MainWnd::on_buttonCredits_clicked(bool) {}
void MainWnd::on_buttonManual_clicked() {}
void MainWnd::on_buttonExport_clicked() {}
void MainWnd::on_buttonImport_clicked() {}
void MainWnd::on_buttonReset_clicked() {}
void MainWnd::on_scene1Button_clicked() {}
void MainWnd::on_scene2Button_clicked() {}
void MainWnd::on_scene34LeftButton_clicked() {}
void MainWnd::on_scene34TopButton_clicked() {}
void MainWnd::on_scene3RightButton_clicked() {}
void MainWnd::on_scene4RightButton_clicked() {}
