/*
 * Picture buttons of the library browser draw their pixmap with an optional centred label and
 * switch to the active pixmap while pressed. On release they dispatch by their code either to the
 * center screen's edit flows or to showing and hiding the library screen. All buttons share one
 * 9-pixel Arial font created by the first button. Being disabled changes both the picture and
 * whether a release acts.
 */
#include "centre/librarybutton.h"

#include "centre/centerscreen.h"
#include "centre/scalelistwidget.h"
#include "window/mainwnd.h"

#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

QFont* LibraryButton::font = nullptr;

LibraryButton::LibraryButton(Code code, QPoint pos, QPixmap normal, QPixmap active, QGraphicsItem* parent)
    : QGraphicsPixmapItem(normal, parent), code(code), normalPixmap(normal), activePixmap(active)
{
    // Only the first constructed button creates the shared font; later buttons reuse it, and
    // libraryFont hands it out.
    if (!font) {
        font = new QFont(QStringLiteral("Arial"));
        font->setPixelSize(9);
    }
    setPos(pos);
    setAcceptedMouseButtons(Qt::LeftButton);
}

LibraryButton::~LibraryButton() = default;

void LibraryButton::setEnabled(bool enable)
{
    // A disabled button shows its active picture when it has one, so it looks the same as a held
    // one.
    enabled = enable;
    if (enabled)
        setPixmap(normalPixmap);
    else if (!activePixmap.isNull())
        setPixmap(activePixmap);
}

QFont* LibraryButton::libraryFont()
{
    return font;
}

void LibraryButton::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QGraphicsPixmapItem::paint(painter, option, widget);
    if (text.isEmpty() || !font)
        return;
    painter->setFont(*font);
    // The label is lighter grey while the button is disabled or held, and darker otherwise.
    painter->setPen(QColor(!enabled || pressed ? QStringLiteral("#89887F") : QStringLiteral("#575450")));
    painter->drawText(boundingRect(), Qt::AlignCenter, text);
}

void LibraryButton::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    pressed = true;
    if (!activePixmap.isNull())
        setPixmap(activePixmap);
}

void LibraryButton::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // The pressed state is cleared even on a disabled button, but only an enabled button restores
    // its normal picture and acts.
    pressed = false;
    if (!enabled)
        return;
    if (!activePixmap.isNull())
        setPixmap(normalPixmap);

    CenterScreen* screen = mainWnd ? mainWnd->centerScreen : nullptr;
    if (!screen)
        return;
    switch (code) {
    case CategoryAdd:
        screen->appendCategory();
        break;
    case CategoryRemove:
        screen->deleteCategory();
        break;
    case CategoryRename:
        screen->renameCategory();
        break;
    case ScaleCopy:
        screen->scaleList->dragStart(screen->scaleList->currentRow(), Qt::CopyAction);
        break;
    case ScaleMove:
        screen->scaleList->dragStart(screen->scaleList->currentRow(), Qt::MoveAction);
        break;
    case ScaleDelete:
        screen->deleteScale();
        break;
    // These codes take no action on release.
    case Abbreviation1:
    case Abbreviation2:
    case ExclamationMark:
        break;
    case ScaleAdd:
        screen->appendScale(0);
        break;
    case ScaleLabel:
        // The label button toggles the library screen between shown and hidden.
        mainWnd->showLibraryScreen(!screen->libraryShown);
        break;
    case AccessOpen:
        mainWnd->showLibraryScreen(true);
        break;
    case AccessClose:
        mainWnd->showLibraryScreen(false);
        break;
    }
}
