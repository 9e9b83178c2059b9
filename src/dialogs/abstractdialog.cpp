/*
 * Runs an overlay dialog modally. exec shows it, sets the main window's dialogOpen flag and spins
 * a local loop until accept or reject calls finish. finish exits that loop with 1 or 0, hides the
 * widget, emits accepted or rejected and clears the flag. Destroying a running dialog finishes it
 * with 0.
 */
#include "dialogs/abstractdialog.h"

#include "window/mainwnd.h"

#include <QEventLoop>
#include <QPalette>
#include <QPointer>

namespace {

void setDialogOpen(bool open)
{
    if (mainWnd)
        mainWnd->dialogOpen = open;
}

} // namespace

AbstractDialog::AbstractDialog(QWidget* parent) : QWidget(parent)
{
    setPalette(QPalette(QColor(Qt::transparent)));
    hide();
}

AbstractDialog::~AbstractDialog()
{
    if (eventLoop)
        finish(0);
}

int AbstractDialog::exec()
{
    QEventLoop loop;
    eventLoop = &loop;
    setDialogOpen(true);
    show();
    // The guard tells exec whether the dialog was destroyed inside the loop before it touches
    // eventLoop again.
    QPointer<AbstractDialog> alive(this);
    const int code = loop.exec();
    if (alive && eventLoop == &loop)
        eventLoop = nullptr;
    return code;
}

void AbstractDialog::accept()
{
    finish(1);
}

void AbstractDialog::reject()
{
    finish(0);
}

void AbstractDialog::finish(int code)
{
    if (eventLoop) {
        eventLoop->exit(code);
        eventLoop = nullptr;
    }
    hide();
    if (code == 1)
        emit accepted();
    else
        emit rejected();
    setDialogOpen(false);
}
