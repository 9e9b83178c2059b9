#pragma once

#include "dialogs/abstractdialog.h"

#include <QString>
#include <QStringList>

class QShowEvent;
struct AddWindowPrivate;

// The overlay form that stores a scale in the library: title, two short
// abbreviations, category and description. An abbreviation change that the
// library's rule refuses is undone at once, and Save waits until every field
// is acceptable.
class AddWindow : public AbstractDialog
{
    Q_OBJECT
public:
    // focusField: 1 title, 2 first abbreviation, 3 second abbreviation,
    // 4 description; anything else leaves the focus on Save.
    AddWindow(int focusField, QWidget* parent);
    ~AddWindow() override;

    int exec() override;

    void setName(const QString& name);
    void setAbbr1(const QString& text);
    void setAbbr2(const QString& text);
    void setDescription(const QString& text);
    void setCategoryList(const QStringList& names);
    void setCurrentCategory(const QString& name);

    QString name() const;
    QString abbr1() const;
    QString abbr2() const;
    QString category() const;
    QString description() const;

    // The longest beginning of the text that the abbreviation rule accepts.
    QString findRightAbbrText(const QString& text) const;

public slots:
    void accept();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void specialKeyPress(int key);
    void abbr1TextChange(QString text);
    void abbr2TextChange(QString text);

private:
    void initialize();
    void checkAbbreviation(int field, const QString& text);

    AddWindowPrivate* d;
};
