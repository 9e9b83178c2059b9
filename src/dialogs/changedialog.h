#pragma once

#include "dialogs/abstractdialog.h"

#include <QString>

class MainWnd;
struct ChangeDialogPrivate;

// The overlay that asks for one line of text: a prompt, a field and OK and
// Cancel. It judges nothing; the caller decides what the text means.
class ChangeDialog : public AbstractDialog
{
    Q_OBJECT
public:
    explicit ChangeDialog(MainWnd* parent);
    ~ChangeDialog() override;

    void setLabel(const QString& text);
    QString label() const;
    void setText(const QString& text);
    QString text() const;
    void setOkButtonTitle(const QString& title);

private slots:
    void specialKeyPress(int key);

private:
    void initialize();

    ChangeDialogPrivate* d;
};
