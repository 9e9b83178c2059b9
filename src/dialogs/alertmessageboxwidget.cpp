/*
 * Builds the alert panel once in the constructor: the icon is chosen from the alert type, then
 * initUI stacks an optional title row, an optional icon-and-message row and a right-aligned button
 * row. paintEvent fills the whole panel with the message background picture. The buttons only emit
 * sgOk and sgCancel; whoever holds the panel decides what they do.
 */
#include "dialogs/alertmessageboxwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

AlertMessageBoxWidget::AlertMessageBoxWidget(const QString& title, const QString& messageText,
                                             const QString& okText, const QString& cancelText, alert_type type,
                                             QWidget* parent)
    : QWidget(parent)
    , title(title)
    , messageText(messageText)
    , okText(okText.isEmpty() ? QStringLiteral("Ok") : okText)
    , cancelText(cancelText)
{
    // A transparent palette adds no colour of its own over the background picture painted in
    // paintEvent.
    setPalette(QPalette(QColor(Qt::transparent)));
    switch (type) {
    case alert_info:
        icon = QPixmap(QStringLiteral(":/Resources/message_info.png"));
        break;
    case alert_warning:
        icon = QPixmap(QStringLiteral(":/Resources/message_warning.png"));
        break;
    case alert_error:
        icon = QPixmap(QStringLiteral(":/Resources/message_error.png"));
        break;
    }
    initUI();
}

void AlertMessageBoxWidget::initUI()
{
    auto* column = new QVBoxLayout(this);

    if (!title.isEmpty()) {
        auto* row = new QHBoxLayout();
        auto* titleLabel = new QLabel(title);
        titleLabel->setAlignment(Qt::AlignCenter);
        row->addWidget(titleLabel);
        column->addLayout(row);
    }

    if (!messageText.isEmpty()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(5);
        row->setContentsMargins(0, 0, 0, 0);
        auto* iconLabel = new QLabel();
        iconLabel->setContentsMargins(0, 0, 0, 0);
        iconLabel->setPixmap(icon);
        auto* textLabel = new QLabel();
        textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        textLabel->setContentsMargins(0, 0, 0, 0);
        textLabel->setTextFormat(Qt::RichText);
        // Links in the rich-text message are opened through Qt's desktop services rather than
        // reported to the panel.
        textLabel->setOpenExternalLinks(true);
        textLabel->setWordWrap(true);
        textLabel->setText(messageText);
        row->addWidget(iconLabel);
        row->addWidget(textLabel);
        column->addLayout(row);
    }

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    // The stretch pushes the buttons to the right edge, and Cancel, when there is one, sits to the
    // left of OK.
    buttons->addStretch();
    if (!cancelText.isEmpty()) {
        auto* cancel = new QPushButton(cancelText);
        connect(cancel, &QPushButton::clicked, this, &AlertMessageBoxWidget::sgCancel);
        buttons->addWidget(cancel);
    }
    auto* ok = new QPushButton(okText);
    connect(ok, &QPushButton::clicked, this, &AlertMessageBoxWidget::sgOk);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    // OK is only drawn pressed so that it reads as the default; this does not change what it
    // emits.
    ok->setDown(true);
}

void AlertMessageBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // The rectangle reaches one pixel past each edge and has no corner radius, so the picture
    // brush covers the border pixels too.
    path.addRoundedRect(QRectF(-1, -1, width() + 2, height() + 2), 0, 0);
    painter.fillPath(path, QBrush(QPixmap(QStringLiteral(":/Resources/Background/message_background.png"))));
}
