/*
 * A read-only text browser for the library's description, with no horizontal scroll bar, context
 * menu, text interaction or link following. It shares one resource style sheet with its vertical
 * scroll bar and emits pressed before each mouse press is handled.
 */
#include "centre/descriptioneditor.h"

#include "centre/centerscreen.h"

#include <QScrollBar>

DescriptionEditor::DescriptionEditor(QWidget* parent) : QTextBrowser(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    const QString sheet = CenterScreen::readStyleSheet(QStringLiteral(":/Resources/LibraryScreen/Library_descr.qss"));
    setStyleSheet(sheet);
    verticalScrollBar()->setStyleSheet(sheet);
    verticalScrollBar()->setSingleStep(15);
}

void DescriptionEditor::mousePressEvent(QMouseEvent* event)
{
    emit pressed();
    QTextBrowser::mousePressEvent(event);
}
