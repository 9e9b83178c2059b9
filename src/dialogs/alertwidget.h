#pragma once

#include "dialogs/abstractdialog.h"
#include "dialogs/alertmessageboxwidget.h"

// The overlay that carries every question and error message: the panel in
// the middle of the window. Made for one run.
class AlertWidget : public AbstractDialog
{
    Q_OBJECT
public:
    AlertWidget(const QString& title, const QString& messageText, const QString& okText,
                const QString& cancelText, alert_type type, QWidget* parent);

    AlertMessageBoxWidget* messageBox = nullptr;

public slots:
    void accept();
    void reject();
    void onMainAppClosed();

private slots:
    void specialKeyPress(int key);
};
