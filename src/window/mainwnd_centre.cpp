/*
 * Fills the centre display and switches what it shows. createSceneCenter hands the ui's widgets to
 * a new CenterScreen, styles the six centre buttons and sets the starting scene, with a small game
 * widget placed on a tilted note. Each click handler sets the two toggle buttons' checked states,
 * raises the overlay buttons that can leave the chosen scene and lowers the rest, then asks
 * CenterScreen to switch its scene. Four of the buttons return to the default scene and open an
 * address from WebSettings. Each handler except showLibraryScreen ends by giving focus back to the
 * input keyboard view, taking it from the clicked button.
 */
#include "window/mainwnd.h"

#include "centre/centerscreen.h"
#include "centre/librarybutton.h"
#include "games/tictactoe.h"
#include "window/websettings.h"

#include <QDebug>
#include <QDesktopServices>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QUrl>

void MainWnd::createSceneCenter()
{
    // CenterScreen draws into the centre view's existing scene; it has no parent, so the window's
    // destructor deletes it.
    centerScreen = new CenterScreen(ui.centerGraphicsView->scene());

    centerScreen->editionLabel = ui.editionLabel;
    centerScreen->editionLabel->setContentsMargins(0, 20, 0, 0);
    centerScreen->editionLabel->setOpenExternalLinks(true);

    centerScreen->logo = ui.centerLogo;
    centerScreen->about = ui.about;
    centerScreen->about->setHtml(
        centerScreen->getMainTextData(QStringLiteral(":/Resources/CenterScreen/MainCenterScreenTextData.html")));

    centerScreen->creditLines =
        centerScreen->parseCreditFile(QStringLiteral(":/Resources/CreditsScreen/CreditsData.txt"));
    centerScreen->labelBottom = ui.labelBottom;
    centerScreen->logo->setPixmap(QPixmap(QStringLiteral(":/Resources/CenterScreen/Melvarion-Logo-CM.png")));

    const QString buttonStyle = CenterScreen::readStyleSheet(QStringLiteral(":/Resources/CenterScreen/button.qss"));
    // The order here fixes the centerButtons indices 0 to 5.
    QPushButton* const buttons[6] = {ui.buttonMIDIinOut, ui.buttonCredits, ui.buttonManual,
                                     ui.buttonExport,    ui.buttonImport,  ui.buttonReset};
    for (int i = 0; i < 6; ++i) {
        centerScreen->centerButtons[i] = buttons[i];
        buttons[i]->setStyleSheet(buttonStyle);
    }

    // A QDialog presses its auto-default button on Enter; turning that off keeps a key press in
    // the window from clicking any of these twelve.
    for (QPushButton* button : {ui.buttonMIDIinOut, ui.buttonCredits, ui.buttonManual, ui.buttonExport,
                                ui.buttonImport, ui.buttonReset, ui.scene1Button, ui.scene2Button,
                                ui.scene3RightButton, ui.scene4RightButton, ui.scene34LeftButton, ui.scene34TopButton})
        button->setAutoDefault(false);

    ui.buttonExport->setEnabled(true);
    ui.buttonImport->setEnabled(true);
    ui.buttonReset->setEnabled(true);

    centerScreen->addMidiPortsListView();
    centerScreen->addLibraryView();

    // Starting state: both toggles unchecked and every overlay button lowered, scene1Button
    // included, before the default scene is set.
    ui.buttonMIDIinOut->setChecked(false);
    ui.buttonCredits->setChecked(false);
    ui.hiddenLayer->lower();
    ui.scene34LeftButton->lower();
    ui.scene34TopButton->lower();
    ui.scene3RightButton->lower();
    ui.scene1Button->lower();
    ui.scene2Button->lower();

    centerScreen->setSceneDefault();

    // The game sits on a note beside the display, turned a little.
    auto* game = new TicTacToe(nullptr);
    game->setState(QStringLiteral("---------"));
    game->setStyleSheet(QStringLiteral("background-color: transparent"));
    // addWidget puts the widget into a proxy that owns it, so the board goes when the scene is
    // deleted.
    QGraphicsProxyWidget* note = centerScreen->scene->addWidget(game);
    // The note is far smaller than the board's own size hint.
    note->setMinimumSize(66, 62);
    note->setGeometry(QRectF(700, 32, 66, 62));
    // A zero-length animation ends at once, leaving the note rotated 8 degrees, and
    // DeleteWhenStopped frees the animation then.
    auto* tilt = new QPropertyAnimation(note, "rotation");
    tilt->setDuration(0);
    tilt->setStartValue(0);
    tilt->setEndValue(8);
    tilt->setEasingCurve(QEasingCurve::Linear);
    tilt->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWnd::showLibraryScreen(bool shown)
{
    ui.buttonMIDIinOut->setChecked(false);
    ui.buttonCredits->setChecked(false);
    ui.scene2Button->lower();
    ui.hiddenLayer->lower();
    ui.scene34LeftButton->lower();
    ui.scene34TopButton->lower();
    ui.scene3RightButton->lower();
    // Showing the library hides both clean-view buttons; hiding it raises both and lets
    // CenterScreen return to the scene it showed before.
    if (shown) {
        ui.scene1Button->lower();
        centerScreen->setSceneLibrary();
    } else {
        ui.scene1Button->raise();
        ui.scene2Button->raise();
        centerScreen->setScenePrevious();
    }
    // Set after the scene change so that updateBrowser and the refreshed scale matches see the new
    // state.
    centerScreen->libraryShown = shown;
    centerScreen->updateBrowser();
    checkScaleMatches(true);
}

namespace {

// Shared by the four link buttons; it returns to the default scene but leaves the two toggle
// buttons' checked states as they are.
void backToDefault(MainWnd* window)
{
    window->ui.scene2Button->lower();
    window->ui.scene4RightButton->lower();
    window->ui.scene34LeftButton->lower();
    window->ui.scene34TopButton->lower();
    window->ui.hiddenLayer->lower();
    window->ui.scene1Button->raise();
    window->centerScreen->setSceneDefault();
}

} // namespace

void MainWnd::on_buttonMIDIinOut_clicked(bool checked)
{
    qDebug() << "MainWnd::on_buttonMIDIinOut_clicked" << checked;
    // The two toggles show different scenes, so checking one unchecks the other.
    ui.buttonCredits->setChecked(false);
    ui.scene1Button->lower();
    ui.scene2Button->lower();
    ui.hiddenLayer->lower();
    if (checked) {
        // In the MIDI scene the left, top and right overlay buttons are raised; each of their
        // handlers leads back to the default scene.
        ui.scene34LeftButton->raise();
        ui.scene34TopButton->raise();
        ui.scene3RightButton->raise();
        centerScreen->setSceneMIDIinOut();
    } else {
        ui.scene1Button->raise();
        ui.scene34LeftButton->lower();
        ui.scene34TopButton->lower();
        ui.scene3RightButton->lower();
        centerScreen->setSceneDefault();
    }
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_buttonCredits_clicked(bool checked)
{
    ui.buttonMIDIinOut->setChecked(false);
    ui.scene1Button->lower();
    ui.scene2Button->lower();
    ui.scene4RightButton->lower();
    // hiddenLayer is raised before the branch; when credits are switched off, the else branch
    // lowers it again.
    ui.hiddenLayer->raise();
    if (checked) {
        ui.scene34LeftButton->raise();
        ui.scene4RightButton->raise();
        ui.scene34TopButton->raise();
        centerScreen->setSceneCredits();
    } else {
        ui.scene1Button->raise();
        ui.scene34LeftButton->lower();
        ui.scene4RightButton->lower();
        ui.scene34TopButton->lower();
        ui.hiddenLayer->lower();
        centerScreen->setSceneDefault();
    }
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_buttonManual_clicked()
{
    backToDefault(this);
    // Despite the button's name, it opens the edition address in the desktop's browser.
    QDesktopServices::openUrl(QUrl(WebSettings::editionUrl()));
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_buttonExport_clicked()
{
    backToDefault(this);
    // Opens the documentation address; no export takes place here.
    QDesktopServices::openUrl(QUrl(WebSettings::documentationUrl()));
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_buttonImport_clicked()
{
    backToDefault(this);
    // Opens the social address; nothing is imported here.
    QDesktopServices::openUrl(QUrl(WebSettings::socialUrl()));
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_buttonReset_clicked()
{
    backToDefault(this);
    // Opens the video address; the library is not reset here.
    QDesktopServices::openUrl(QUrl(WebSettings::videoUrl()));
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_scene1Button_clicked()
{
    ui.scene1Button->lower();
    ui.scene2Button->raise();
    // scene2Button is raised so that the next click restores the default scene.
    centerScreen->setSceneClean();
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_scene2Button_clicked()
{
    ui.scene1Button->raise();
    ui.scene2Button->lower();
    centerScreen->setSceneDefault();
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_scene34LeftButton_clicked()
{
    ui.scene34LeftButton->lower();
    ui.hiddenLayer->lower();
    ui.scene1Button->raise();
    centerScreen->setSceneDefault();
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_scene34TopButton_clicked()
{
    ui.scene34TopButton->lower();
    ui.hiddenLayer->lower();
    ui.scene1Button->raise();
    centerScreen->setSceneDefault();
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_scene3RightButton_clicked()
{
    // hiddenLayer is left alone here: only the credits scene raises it, and this button belongs to
    // the MIDI scene.
    ui.scene3RightButton->lower();
    ui.scene1Button->raise();
    centerScreen->setSceneDefault();
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::on_scene4RightButton_clicked()
{
    ui.scene4RightButton->lower();
    ui.hiddenLayer->lower();
    ui.scene1Button->raise();
    centerScreen->setSceneDefault();
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}
