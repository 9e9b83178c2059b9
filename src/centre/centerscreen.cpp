#include "centre/centerscreen.h"

#include <QListWidget>

CenterScreen::CenterScreen(QGraphicsScene* scene) : scene(scene) {}
void CenterScreen::setSceneDefault() {}
void CenterScreen::setSceneClean() {}
void CenterScreen::setSceneMIDIinOut() {}
void CenterScreen::setSceneCredits() {}
void CenterScreen::setSceneLibrary() {}
void CenterScreen::setScenePrevious() {}
void CenterScreen::addMidiPortsListView() {}
void CenterScreen::addLibraryView() {}
void CenterScreen::showLibraryView(bool) {}
void CenterScreen::updateBrowser() {}
void CenterScreen::updateCategoryItems() {}
void CenterScreen::updateNameItems(QString, int) {}
void CenterScreen::updateSceneDescr(QString) {}
void CenterScreen::showExclamationMark(bool) {}
void CenterScreen::setGhostCopyButtonsEnabled(bool) {}
void CenterScreen::openEditSceneDlg(QString, int) {}
void CenterScreen::categoryListItemClicked(QListWidgetItem*) {}
void CenterScreen::scaleListItemClicked(QListWidgetItem*) {}
void CenterScreen::scaleListItemDblClicked(QListWidgetItem*) {}
void CenterScreen::descrButtonClicked() {}
