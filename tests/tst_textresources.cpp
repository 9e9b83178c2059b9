/*
 * Checks the text and style-sheet resources built into the program. The about HTML must lay out as
 * three centred single-line blocks inside a 271 by 51 pixel box. The credits lines must fit their
 * screen. Each style sheet must be ASCII, contain the expected selectors and url() pictures, and
 * apply to a matching widget without Qt parse warnings. sheets() is the one table that three data
 * functions draw rows from. selectorsOf and urlsOf are regex readers that feed styleSheet.
 * collectParseWarnings fills the namespace-level list only while styleSheet has it installed.
 */
#include <QtTest>
#include <memory>
#include <QFontMetricsF>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextLayout>

namespace {

const char* const aboutPath = ":/Resources/CenterScreen/MainCenterScreenTextData.html";
const char* const creditsPath = ":/Resources/CreditsScreen/CreditsData.txt";

// One row per style sheet. Every entry of selectors must appear in the sheet and no entry of
// absentSelectors may. pictures must equal the sheet's url() targets exactly, once both are
// sorted.
struct SheetExpectation {
    const char* path;
    const char* widget; // kind of widget the program puts the sheet on
    int fontPixelSize;  // 0: the sheet sets no widget font
    QStringList selectors;
    QStringList absentSelectors;
    QStringList pictures;
};

// The page and line parts of a scroll bar, added to the selectors of every sheet that styles a
// scroll bar.
const QStringList scrollBarParts = {
    "QScrollBar::add-page", "QScrollBar::sub-page", "QScrollBar::add-line", "QScrollBar::sub-line"};

// The table is a function-local static, built on the first call and shared by every data function
// after that. It appends scrollBarParts, which is already set up by then.
const QList<SheetExpectation>& sheets()
{
    static const QList<SheetExpectation> list = {
        {":/Resources/CenterScreen/button.qss", "button", 10,
         {"QPushButton", "QPushButton:disabled", "QPushButton:checked", "QPushButton:pressed"},
         {"QPushButton:hover"},
         {":/Resources/CenterScreen/CenterScreenButton_basis.png",
          ":/Resources/CenterScreen/CenterScreenButton_basis_disable.png",
          ":/Resources/CenterScreen/CenterScreenButton_active.png"}},
        {":/Resources/Headers/context_menu.qss", "menu", 0,
         {"QMenu", "QMenu::separator", "QMenu::item", "QMenu::item:selected", "QMenu::item:disabled"},
         {},
         {":/Resources/Headers/ContextMenuBG.png", ":/Resources/Headers/Context_Menu_ActiveBar.png"}},
        {":/Resources/MidiIoScreen/MIDI_Ports_list-mac.qss", "list", 10,
         QStringList{"QListWidget", "QListWidget::item", "QListWidget::item:hover",
                     "QListWidget::item:selected", "QScrollBar", "QScrollBar:vertical", "QScrollBar::handle"}
             + scrollBarParts,
         {},
         {":/Resources/MidiIoScreen/MIDI_IO_ActiveBar.png",
          ":/Resources/MidiIoScreen/MIDI_IO_VerticalMoveBar.png"}},
        {":/Resources/LibraryScreen/Library_list-mac.qss", "list", 10,
         QStringList{"QListWidget", "QListWidget::item", "QListWidget::icon", "QListWidget::text",
                     "QListWidget::item:selected", "QScrollBar:vertical", "QScrollBar::handle:vertical"}
             + scrollBarParts,
         {"QListWidget::item:hover"}, // the category list adds its own hover tint while a scale is carried
         {":/Resources/LibraryScreen/Library_ActiveBar.png",
          ":/Resources/LibraryScreen/Library_VerticalMoveBar.png"}},
        {":/Resources/LibraryScreen/Library_descr.qss", "browser", 10,
         QStringList{"QTextBrowser", "QScrollBar:vertical", "QScrollBar::handle:vertical"} + scrollBarParts,
         {},
         {":/Resources/LibraryScreen/Library_VerticalMoveBar.png"}},
    };
    return list;
}

// Returns an empty array when the file cannot be opened, which looks the same as an empty file.
// compiledIn checks the size on its own.
QByteArray readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Decodes into *text, which must not be null. Returns false if the codec met bytes it could not
// decode, or was left holding an unfinished multi-byte sequence at the end.
bool isValidUtf8(const QByteArray& bytes, QString* text)
{
    QTextCodec::ConverterState state;
    *text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

QStringList selectorsOf(QString sheet)
{
    sheet.remove(QRegularExpression("/\\*.*?\\*/", QRegularExpression::DotMatchesEverythingOption));
    QStringList result;
    // Each match captures the text from the end of the previous rule up to a '{'. For example,
    // "QScrollBar::add-page, QScrollBar::sub-page { }" is split on the comma and simplified into
    // two selectors.
    QRegularExpressionMatchIterator it = QRegularExpression("([^{}]+)\\{[^}]*\\}").globalMatch(sheet);
    while (it.hasNext()) {
        const QStringList group = it.next().captured(1).split(',');
        for (const QString& selector : group)
            result << selector.simplified();
    }
    return result;
}

// Captures the argument of each url(...) that has no blank or ')' inside it. Duplicates are
// removed and the list is sorted, so a picture used by two rules counts once and the result
// compares directly with the sorted list from styleSheet_data.
QStringList urlsOf(const QString& sheet)
{
    QStringList result;
    QRegularExpressionMatchIterator it = QRegularExpression("url\\(\\s*([^)\\s]+)\\s*\\)").globalMatch(sheet);
    while (it.hasNext())
        result << it.next().captured(1);
    result.removeDuplicates();
    result.sort();
    return result;
}

// Cleared by styleSheet before it installs the handler, and read after the handler is removed.
QStringList parseWarnings;

// Keeps only messages that contain "Could not parse". Every other message that arrives while it is
// installed is dropped, not passed on.
void collectParseWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains("Could not parse"))
        parseWarnings << message;
}

} // namespace

class TestTextResources : public QObject
{
    Q_OBJECT
private slots:
    void compiledIn_data();
    void compiledIn();
    void aboutText();
    void creditsText();
    void styleSheet_data();
    void styleSheet();
    void referencedPictures_data();
    void referencedPictures();
};

void TestTextResources::compiledIn_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("about") << QString(aboutPath);
    QTest::newRow("credits") << QString(creditsPath);
    // Each sheet's path is also used as its row tag.
    for (const SheetExpectation& sheet : sheets())
        QTest::newRow(sheet.path) << QString(sheet.path);
}

void TestTextResources::compiledIn()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // A resource that exists but is empty fails here, not later as confusing parse results.
    QVERIFY(file.size() > 0);
}

// Decodes the about text, lays it out at the box's font and width, then checks each block's text,
// format and line count.
void TestTextResources::aboutText()
{
    QString html;
    QVERIFY(isValidUtf8(readResource(aboutPath), &html));
    QVERIFY(Qt::mightBeRichText(html));

    QTextDocument doc;
    // The about box: 271 by 51 pixels, body in 10-pixel Arial.
    QFont boxFont("Arial");
    boxFont.setPixelSize(10);
    doc.setDefaultFont(boxFont);
    doc.setHtml(html);
    doc.setTextWidth(271);
    const qreal height = doc.size().height(); // lays the document out

    QVERIFY(!doc.toPlainText().trimmed().isEmpty());
    QCOMPARE(doc.blockCount(), 3);
    QVERIFY(doc.firstBlock().text().startsWith("Melvarion"));
    QVERIFY(doc.firstBlock().next().text().startsWith("Version "));
    QVERIFY(doc.lastBlock().text().contains(QChar(0xA9)));

    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
        // A stray blank (a line break after the closing tag) would pull the centred line aside.
        QCOMPARE(block.text(), block.text().trimmed());
        const QTextBlockFormat format = block.blockFormat();
        // The mask keeps only the horizontal bits, so a vertical alignment flag does not affect
        // the comparison.
        QCOMPARE(format.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(format.topMargin(), 0.0);
        QCOMPARE(format.bottomMargin(), 0.0);
        QCOMPARE(format.textIndent(), 0.0);
        // The document's default font is 10 pixels, so this passes only if the HTML sets 9 pixels
        // itself.
        QCOMPARE(block.charFormat().font().pixelSize(), 9);
        // One line each: a wrapped paragraph would push the owner line out of the box.
        QCOMPARE(block.layout()->lineCount(), 1);
    }
    // 51 pixels is the height of the about box.
    QVERIFY(height <= 51);
}

void TestTextResources::creditsText()
{
    QString text;
    QVERIFY(isValidUtf8(readResource(creditsPath), &text));
    // Lines must end with LF alone, and the last line must end with a newline too.
    QVERIFY(!text.contains('\r'));
    QVERIFY(text.endsWith('\n'));

    // Dropping the final newline before splitting avoids an empty last element. For example, "a\n
    // \nb\n" gives "a", " " and "b".
    const QStringList lines = text.left(text.size() - 1).split('\n');
    QFont font("Arial");
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    // Each credit line is a text item 270 pixels wide with the default 4-pixel document margin.
    const qreal usableWidth = 270 - 2 * 4;

    // The width limit comes to 270 - 8 = 262 pixels of Arial at 10 pixels.
    int spacers = 0;
    for (const QString& line : lines) {
        // The screen drops empty lines, so a gap has to be a single blank.
        QVERIFY2(!line.isEmpty(), "empty line would vanish from the credits");
        if (line.trimmed().isEmpty()) {
            QCOMPARE(line, QString(" "));
            ++spacers;
            continue;
        }
        QCOMPARE(line, line.trimmed());
        // Well inside the 45 characters past which the screen re-wraps a line at its punctuation.
        QVERIFY2(line.size() <= 40, qPrintable(line));
        QVERIFY2(metrics.horizontalAdvance(line) <= usableWidth, qPrintable(line));
    }
    QVERIFY(spacers > 0);
    // Text lines must outnumber spacers. For example, 10 lines with 3 spacers passes, because 7 >
    // 3.
    QVERIFY(lines.size() - spacers > spacers);
}

void TestTextResources::styleSheet_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("fontPixelSize");
    QTest::addColumn<QStringList>("selectors");
    QTest::addColumn<QStringList>("absentSelectors");
    QTest::addColumn<QStringList>("pictures");
    for (const SheetExpectation& sheet : sheets()) {
        QStringList pictures = sheet.pictures;
        // Sorted here to match the sorted list that urlsOf returns.
        pictures.sort();
        QTest::newRow(sheet.path) << QString(sheet.path) << QString(sheet.widget) << sheet.fontPixelSize
                                  << sheet.selectors << sheet.absentSelectors << pictures;
    }
}

// Checks the sheet's bytes, selectors and pictures. It then applies the sheet to a widget of the
// listed kind, collects any parse warnings raised while polishing and painting, and finally checks
// the font when the sheet sets one.
void TestTextResources::styleSheet()
{
    QFETCH(QString, path);
    QFETCH(QString, widget);
    QFETCH(int, fontPixelSize);
    QFETCH(QStringList, selectors);
    QFETCH(QStringList, absentSelectors);
    QFETCH(QStringList, pictures);

    const QByteArray bytes = readResource(path);
    // The program reads a sheet as Latin-1 and stops at the first zero byte.
    QVERIFY(!bytes.contains('\0'));
    // In ASCII, Latin-1 and UTF-8 read the same, so how the program decodes the sheet cannot
    // matter.
    for (char byte : bytes)
        QVERIFY2(static_cast<unsigned char>(byte) < 0x80, "style sheets stay plain ASCII");
    const QString sheet = QString::fromLatin1(bytes);

    const QStringList found = selectorsOf(sheet);
    for (const QString& selector : selectors)
        QVERIFY2(found.contains(selector), qPrintable(selector));
    for (const QString& selector : absentSelectors)
        QVERIFY2(!found.contains(selector), qPrintable(selector));
    QCOMPARE(urlsOf(sheet), pictures);

    // The unique_ptr owns the widget. scrollBar points to a child of that widget, so it is valid
    // only while target lives.
    std::unique_ptr<QWidget> target;
    QScrollBar* scrollBar = nullptr;
    if (widget == "button") {
        target.reset(new QPushButton("MIDI I/O"));
    } else if (widget == "menu") {
        auto* menu = new QMenu;
        menu->addAction("Copy Header");
        menu->addSeparator();
        // The separator and the disabled action give the sheet's ::separator and ::item:disabled
        // rules something to style.
        menu->addAction("Paste Header")->setEnabled(false);
        target.reset(menu);
    } else if (widget == "list") {
        auto* list = new QListWidget;
        // Two items give the ::item rules something to style.
        list->addItems({"first", "second"});
        scrollBar = list->verticalScrollBar();
        target.reset(list);
    } else {
        // Every kind other than button, menu and list is treated as a text browser.
        auto* browser = new QTextBrowser;
        scrollBar = browser->verticalScrollBar();
        target.reset(browser);
    }

    parseWarnings.clear();
    // The handler is installed only around applying, polishing and painting, so no other message
    // in the run is swallowed.
    const QtMessageHandler previous = qInstallMessageHandler(collectParseWarnings);
    target->setStyleSheet(sheet);
    // The sheet is also set on the scroll bar itself, so its QScrollBar rules are applied to that
    // widget directly.
    if (scrollBar)
        scrollBar->setStyleSheet(sheet);
    target->ensurePolished();
    // grab() paints the widget once, so warnings raised while drawing are caught too.
    target->grab();
    // The previous handler is restored before the check, because a failing QVERIFY2 returns at
    // once and would otherwise leave the collector in place.
    qInstallMessageHandler(previous);
    QVERIFY2(parseWarnings.isEmpty(), qPrintable(parseWarnings.join('\n')));

    // A size of 0 means the sheet sets no font, so there is nothing to check.
    if (fontPixelSize > 0) {
        QCOMPARE(target->font().pixelSize(), fontPixelSize);
        QCOMPARE(target->font().family(), QString("Arial"));
    }
}

// Makes one row per distinct picture across all sheets. Library_VerticalMoveBar.png appears in two
// sheets but gets one row, since QTest row tags should not repeat.
void TestTextResources::referencedPictures_data()
{
    QTest::addColumn<QString>("picture");
    QSet<QString> seen;
    for (const SheetExpectation& sheet : sheets()) {
        for (const QString& picture : sheet.pictures) {
            if (!seen.contains(picture)) {
                seen.insert(picture);
                QTest::newRow(qPrintable(picture)) << picture;
            }
        }
    }
}

void TestTextResources::referencedPictures()
{
    QFETCH(QString, picture);
    // A picture file that is not there yet is skipped, not failed. One that exists must decode to
    // a non-null image.
    if (!QFile::exists(picture))
        QSKIP("picture not drawn by the artwork tool yet");
    QVERIFY(!QImage(picture).isNull());
}

// Creates a QApplication, which widgets and font metrics need.
QTEST_MAIN(TestTextResources)
#include "tst_textresources.moc"
