#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// Icon of an alert.
enum alert_type
{
    alert_info = 0,
    alert_warning = 1,
    alert_error = 2
};

// The panel of an alert: title, icon, rich-text message and the buttons,
// painted on the message background picture.
class AlertMessageBoxWidget : public QWidget
{
    Q_OBJECT
public:
    AlertMessageBoxWidget(const QString& title, const QString& messageText, const QString& okText,
                          const QString& cancelText, alert_type type, QWidget* parent);

    QString title;
    QString messageText;
    QString okText;
    QString cancelText;
    QPixmap icon;

signals:
    void sgOk();
    void sgCancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
};
