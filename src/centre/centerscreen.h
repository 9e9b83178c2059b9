#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class CategoryListWidget;
class DescriptionEditor;
class LibraryButton;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;
class QTimer;
class ScaleListWidget;

// Controller of the centre display: its modes, the credits scroller, the port
// lists and the library browser. Never shown itself; it owns the slots and
// points to the items and widgets that it switches.
class CenterScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CenterScreen(QGraphicsScene* scene);

    // Modes
    void setSceneDefault();
    void setSceneClean();
    void setSceneMIDIinOut();
    void setSceneCredits();
    void setSceneLibrary();
    void setScenePrevious();

    // Credits
    void hideCreditText();
    void resetCreditText();
    QVector<QString> parseCreditFile(QString path);
    QString getMainTextData(QString path);

    // Port lists
    void addMidiPortsListView();
    void addInPort(QString name, bool select);
    void addOutPort(QString name, bool select);
    QString getInPort(int row);
    QString getOutPort(int row);
    void setMidiInputItems();
    void setMidiOutputItems();
    void showMIDIPortsListView(bool show);

    // Library browser
    void addLibraryView();
    void showLibraryView(bool show);
    void updateBrowser();
    void updateCategoryItems();
    void updateNameItems(QString category, int row);
    void updateSceneDescr(QString mask);
    void showExclamationMark(bool show);
    bool isMatches() const { return matches; }
    void setGhostCopyButtonsEnabled(bool enable);
    bool editCategory();

    // Library edits started by the browser's buttons; each asks through an
    // overlay dialog and changes the library only when it is accepted.
    void appendCategory();
    bool deleteCategory();
    void renameCategory();
    void deleteScale();
    void appendScale(int focusField);
    void copyScale();
    void moveScale();
    // Edit hook for a header's scale; nothing opens from it.
    void openEditSceneDlg(QString mask, int field);
    // The rule for a scale's abbreviations: short, from a fixed set of
    // characters, and narrow enough for a header's name line.
    bool canBeRightLibraryName(QString text);

    // A style sheet resource: its bytes up to the first zero byte, as Latin-1.
    static QString readStyleSheet(const QString& path);

    QGraphicsScene* scene;
    QGraphicsPixmapItem* portsBackground = nullptr;
    QListWidget* midiInList = nullptr;
    QListWidget* midiOutList = nullptr;
    QGraphicsPixmapItem* libraryBackground = nullptr;
    CategoryListWidget* categoryList = nullptr;
    ScaleListWidget* scaleList = nullptr;
    DescriptionEditor* descriptionEditor = nullptr;
    LibraryButton* categoryAdd = nullptr;
    LibraryButton* categoryRemove = nullptr;
    LibraryButton* categoryRename = nullptr;
    LibraryButton* scaleCopy = nullptr;
    LibraryButton* scaleMove = nullptr;
    LibraryButton* scaleDelete = nullptr;
    LibraryButton* abbreviation1 = nullptr;
    LibraryButton* abbreviation2 = nullptr;
    LibraryButton* scaleAdd = nullptr;
    LibraryButton* exclamationMark = nullptr;
    LibraryButton* accessOpen = nullptr;
    LibraryButton* accessClose = nullptr;
    LibraryButton* scaleLabel = nullptr;
    QLabel* editionLabel = nullptr;
    QPushButton* centerButtons[6] = {};
    QLabel* logo = nullptr;
    QLabel* labelBottom = nullptr;
    QTextBrowser* about = nullptr;
    QVector<QGraphicsTextItem*> creditItems;
    QVector<QString> creditLines;
    bool libraryShown = false;
    bool matches = false;
    bool libraryShownBeforePowerOff = false;
    // The mode shown, or the one the library overlay returns to; stored as an
    // integer in the settings.
    enum SceneType : int {
        SceneNone = 0, // before the first mode
        SceneDefault = 1,
        SceneClean = 2,
        SceneMIDIinOut = 3,
        SceneCredits = 4,
    };
    int sceneType = SceneNone;
    QTimer* creditTimer = nullptr;

public slots:
    void delayedSelect();

private slots:
    void moveCreditsText();
    void categoryListItemClicked(QListWidgetItem* item);
    void scaleListItemClicked(QListWidgetItem* item);
    void scaleListItemDblClicked(QListWidgetItem* item);
    void descrButtonClicked();

private:
    void startCreditText();
    enum class Elements { Default, Clean, MIDIinOut, Credits, Library };
    void showModeElements(Elements mode);
};
