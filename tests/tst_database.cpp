/*
 * Exercises the settings store's reading and writing of database files against one live main
 * window. It covers export/import round trips, the written file layout, the parsing rules for each
 * member, save failures, and robustness against hostile, truncated and randomly mutated files. A
 * MessageLog captures the store's debug and warning output so that tests can check it or keep it
 * off the terminal. One MainWnd serves every test, and cleanup puts back the library, header
 * records and positions, anchors and power after each one. The settings store itself is never
 * reset, so test order matters. main prepares an optional private mount namespace and keeps JACK
 * from starting a server before QApplication exists.
 */
#include "centre/centerscreen.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeycontroller.h"
#include "headers/anchorsgroup.h"
#include "headers/headercontroller.h"
#include "library/headerinfo.h"
#include "library/settingsstore.h"
#include "window/mainwnd.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set by main when the test runs in a mount namespace of its own, where it
// may mount a small file system that vanishes with the process.
bool privateMounts = false;

// Collects every message while it lives; quiet keeps them off the terminal.
class MessageLog
{
public:
    // All state lives in function-local statics, because qInstallMessageHandler takes a plain
    // function pointer that carries no context.
    explicit MessageLog(bool quiet = false)
    {
        // Clearing on construction means lines() reports only the messages that arrived after this
        // log was built.
        entries().clear();
        silent() = quiet;
        // The returned handler is kept so the destructor can reinstall it and so non-silent
        // logging can still forward to it.
        previous() = qInstallMessageHandler(&MessageLog::handler);
    }
    ~MessageLog() { qInstallMessageHandler(previous()); }

    // Returns the texts of one message type in arrival order. For example, lines(QtWarningMsg)
    // after a failed save holds just that save's warning.
    QStringList lines(QtMsgType type) const
    {
        QStringList result;
        for (const auto& entry : entries())
            if (entry.first == type)
                result.append(entry.second);
        return result;
    }

private:
    // Shared by every MessageLog and by handler(), so only one log should be collecting at a time.
    static QList<QPair<QtMsgType, QString>>& entries()
    {
        static QList<QPair<QtMsgType, QString>> list;
        return list;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static bool& silent()
    {
        static bool quiet = false;
        return quiet;
    }
    // Records the message before forwarding it. Forwarding happens only when not silent and a
    // previous handler was returned at install time.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        entries().append({type, text});
        if (!silent() && previous())
            previous()(type, context, text);
    }
};

// Returns an empty array when the file cannot be opened, so callers cannot tell a missing file
// from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Truncate keeps a shorter new text from leaving the tail of a longer old one behind. The result
// is true only if every byte was written.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Text that is not JSON, or that has a non-object root, yields an empty QJsonObject.
QJsonObject readRoot(const QString& path)
{
    return QJsonDocument::fromJson(readAll(path)).object();
}

// Uses the same indented form that writtenFileLayout expects the store to produce.
QByteArray json(const QJsonObject& root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The library as text: "name[key,key] name[]" in category order.
QString libraryText(const DatabaseLibrary& library)
{
    // For categories "1 - A" holding two keys and an empty "10 - C", the result is "1 - A[k1,k2]
    // 10 - C[]". An empty library gives an empty string, which the scaleMembers rows use as
    // QString().
    QStringList parts;
    for (const QString& name : library.categories())
        parts.append(name + '[' + library.scalesFromCategory(name).join(',') + ']');
    return parts.join(' ');
}

// Joins nine fields with '|'. A default record gives three empty names, "off", an empty tonic,
// "off", an empty mask, "invalid" and "0", that is "|||off||off||invalid|0".
QString headerText(const header_data& d)
{
    return QStringList{d.NameScenic1, d.NameScenic2, d.NameTonic, d.TonicOn ? "on" : "off", d.TonicData,
                       d.ScaleOn ? "on" : "off", d.ScaleData, d.AnchorValid ? "valid" : "invalid",
                       QString::number(d.AnchorPos)}
        .join('|');
}

} // namespace

// One fixture for all cases. The window, its controllers and a temporary folder live for the whole
// run, and initTestCase snapshots the starting header state that cleanup restores.
class TestDatabase : public QObject
{
    Q_OBJECT
private:
    MainWnd* w = nullptr;
    // Every file a test writes goes here, and the folder is removed when the test object is
    // destroyed.
    QTemporaryDir dir;
    // Snapshot taken before any test runs, so cleanup can undo record edits made through
    // reloadHeaders.
    QList<header_data> startHeaders;
    QList<QPointF> startPositions;
    QPointF startAnchors;

    // Casts the window's generic controller pointers to the concrete types whose switches and
    // modifiers the tests read.
    TonicKeyController* tonic() const { return static_cast<TonicKeyController*>(w->tonicController); }
    ScaleKeyController* scale() const { return static_cast<ScaleKeyController*>(w->scaleController); }
    HeaderController* headers() const { return w->headerController; }
    AnchorsGroup* anchors() const { return w->powerItem->anchorsGroup; }
    QString path(const QString& name) const { return dir.filePath(name); }

    QList<header_data> headerRecords() const;
    QList<QPointF> headerPositions() const;

    // A file holding just the given root members.
    QString fileWith(const QJsonObject& root, const QString& name = QStringLiteral("members.mvdb"));

    // What must hold after any file, however hostile, has been read.
    void checkLiveStateSound();
    // Power on, header 66 active, F# Aeolian with both switches on, the axis at -68.
    void playHeader66InFSharpAeolian();

private slots:
    void initTestCase();
    void cleanup();
    // The store is one table for the process and is never cleared: the two
    // tests that need it empty run first, in this order.
    void saveWithEmptyStoreWritesTheDataMembersOnly();
    void importOfMissingFileAppliesTheDefaults();
    void exportThenImportRestoresTheLiveState();
    void importedLiveStateStaysWhenThePowerComesOn();
    void writtenFileLayout();
    void scaleMembers_data();
    void scaleMembers();
    void headerMembers_data();
    void headerMembers();
    void headersMemberReloadsEveryHeader();
    void positionMembers_data();
    void positionMembers();
    void settingsApplied_data();
    void settingsApplied();
    void valuesKeepTheStoreTypes();
    void unusedRootMemberSurvives();
    void saveFailures_data();
    void saveFailures();
    void saveReportsSuccessOnlyWithTheFileInPlace();
    void hostileFiles_data();
    void hostileFiles();
    void everyTruncationOfAnExport();
    void seededMutations();
};

// getHeadersData fills an out-parameter, and returning a copy keeps later header changes out of
// the comparisons.
QList<header_data> TestDatabase::headerRecords() const
{
    QList<header_data> list;
    headers()->getHeadersData(list);
    return list;
}

QList<QPointF> TestDatabase::headerPositions() const
{
    QList<QPointF> list;
    headers()->getHeadersPosition(list);
    return list;
}

// The write result is ignored. Every call with the default name overwrites the previous members
// file.
QString TestDatabase::fileWith(const QJsonObject& root, const QString& name)
{
    const QString file = path(name);
    writeAll(file, json(root));
    return file;
}

// Holds after any import, whatever the file contained: 36 header items, an accepted live scale
// mask, header masks empty or accepted, a finite anchor x within 32-bit int magnitude, key
// mappings -1 or 21..108, and only accepted keys in the library.
void TestDatabase::checkLiveStateSound()
{
    QCOMPARE(headers()->headerItems.size(), 36);
    QVERIFY(ScaleKeyController::acceptsScaleModifier(scale()->scaleModifier()));
    for (const header_data& record : headerRecords())
        QVERIFY2(record.ScaleData.isEmpty() || ScaleKeyController::acceptsScaleModifier(record.ScaleData),
                 qPrintable(record.ScaleData));
    // The finiteness check comes first, so infinities and NaN fail here rather than slipping past
    // the magnitude comparison below.
    QVERIFY(std::isfinite(anchors()->x()));
    QVERIFY(qAbs(anchors()->x()) <= 2147483647.0);
    for (QGraphicsItem* key : w->inKeyItems) {
        const int mapped = key->data(roleMapping).toInt();
        QVERIFY2(mapped == -1 || (mapped >= 21 && mapped <= 108), qPrintable(QString::number(mapped)));
    }
    for (const QString& name : w->library.categories())
        for (const QString& key : w->library.scalesFromCategory(name))
            QVERIFY2(ScaleKeyController::acceptsScaleModifier(key), qPrintable(key));
}

// Builds a distinctive live state that differs from the defaults in every field the export writes.
// The anchor is refreshed after setPos so the group takes the new position into account.
void TestDatabase::playHeader66InFSharpAeolian()
{
    w->setPower(true);
    headers()->setActiveHeader(headers()->findHeader(66), true);
    tonic()->setSwitchOn(true);
    tonic()->setTonicModifier("F#", true, true);
    scale()->setSwitchOn(true);
    scale()->setScaleModifier("xoxxoxoxxoxo", true);
    anchors()->setPos(-68, anchors()->y());
    anchors()->refresh();
}

// The window is never shown here. The tests drive it through its controllers and the store only.
void TestDatabase::initTestCase()
{
    QVERIFY(dir.isValid());
    w = new MainWnd();
    startHeaders = headerRecords();
    startPositions = headerPositions();
    startAnchors = anchors()->pos();
}

// Runs after every test function and every data row. The settings store is left untouched on
// purpose, so values written by one test remain visible to the next.
void TestDatabase::cleanup()
{
    w->dialogOpen = false;
    w->showLibraryScreen(false);
    w->setPower(false);
    w->library.loadDefault();
    headers()->updatePostions(startPositions);
    headers()->reloadHeaders(startHeaders);
    anchors()->setPos(startAnchors);
    anchors()->refresh();
}

// While the store holds no "PowerOnState", save writes exactly the four data members. keys() comes
// back sorted, which fixes the order compared here.
void TestDatabase::saveWithEmptyStoreWritesTheDataMembersOnly()
{
    QVERIFY(!SettingsStore::containsProperty("PowerOnState"));
    QVERIFY(SettingsStore::save(path("empty-store.mvdb")));
    const QJsonObject root = readRoot(path("empty-store.mvdb"));
    QCOMPARE(root.keys(), (QStringList{"MelvarionAnchorPosition", "MelvarionDefaultHeadersArray",
                                      "MelvarionDefaultScalesArray", "MelvarionPowerButtonPosition"}));
}

// Sets up a live state unlike the defaults, then imports a path that does not exist. The
// expectations split the state in two: switches, anchor, power and library view return to
// defaults, while header 58, tonic index 2, the mask and scene 3 are kept.
void TestDatabase::importOfMissingFileAppliesTheDefaults()
{
    QVERIFY(!SettingsStore::containsProperty("PowerOnState"));
    w->setPower(true);
    headers()->setActiveHeader(headers()->findHeader(58), true);
    tonic()->setSwitchOn(true);
    tonic()->setTonicModifier("D", true, true);
    scale()->setSwitchOn(true);
    scale()->setScaleModifier("xoxxoxoxxoxo", true);
    anchors()->setPos(34, anchors()->y());
    w->centerScreen->setSceneMIDIinOut();
    w->showLibraryScreen(true);

    SettingsStore::importDatabase(path("no such file.mvdb"));

    QVERIFY(SettingsStore::containsProperty("DatabasePath"));
    QVERIFY(!tonic()->switchOn);
    QVERIFY(!scale()->switchOn);
    QCOMPARE(anchors()->x(), 0.0);
    QVERIFY(!w->powerItem->isSwitchOn());
    QVERIFY(!w->centerScreen->libraryShown);
    QCOMPARE(headers()->activeHeader->key, 58);
    QCOMPARE(tonic()->tonicModifierIndex(), 2);
    QCOMPARE(scale()->scaleModifier(), QStringLiteral("xoxxoxoxxoxo"));
    QCOMPARE(w->centerScreen->sceneType, 3);
}

// Changes library order, adds an empty category, edits header records and nudges a position. It
// exports, sets every value differently, imports, and expects each captured value back.
void TestDatabase::exportThenImportRestoresTheLiveState()
{
    DatabaseLibrary& library = w->library;
    const QString first = library.categories().at(0);
    const QString second = library.categories().at(1);
    library.moveScale(0, 3, first);
    library.moveScale(1, 0, first, second);
    library.insertCategory("0 - Empty");
    QList<header_data> records = headerRecords();
    // Quote, backslash and a non-ASCII letter check that names survive JSON escaping and UTF-8.
    records[5].NameScenic1 = "Ab\"c\\ é";
    records[5].AnchorValid = true;
    records[5].AnchorPos = -51;
    records[7].ScaleData = "xoxoxxoxoxox";
    records[7].ScaleOn = true;
    headers()->reloadHeaders(records);
    QList<QPointF> positions = headerPositions();
    // A fractional offset of 2.5 checks that positions are not rounded on the way through the
    // file.
    positions[3] += QPointF(0, 2.5);
    headers()->updatePostions(positions);

    playHeader66InFSharpAeolian();
    w->centerScreen->setSceneClean();
    w->showLibraryScreen(true);

    const QString expectedLibrary = libraryText(library);
    const QList<header_data> expectedRecords = headerRecords();
    const QList<QPointF> expectedPositions = headerPositions();
    const qreal powerX = w->powerItem->x();

    QVERIFY(SettingsStore::exportDatabase(path("roundtrip.mvdb")));

    // Everything different before reading the file back.
    w->setPower(false);
    library.loadDefault();
    headers()->updatePostions(startPositions);
    headers()->reloadHeaders(startHeaders);
    tonic()->setSwitchOff(true);
    scale()->setSwitchOff(true);
    // A mask different from the exported one makes it visible whether the import restored it.
    scale()->setScaleModifier("xooooooooooo", true);
    anchors()->setPos(0, anchors()->y());
    w->centerScreen->setSceneDefault();
    w->showLibraryScreen(false);

    SettingsStore::importDatabase(path("roundtrip.mvdb"));

    QCOMPARE(libraryText(library), expectedLibrary);
    QVERIFY(library.isEmptyCategory("0 - Empty"));
    QCOMPARE(headerPositions(), expectedPositions);
    QCOMPARE(headers()->activeHeader->key, 66);
    const QList<header_data> records2 = headerRecords();
    // Comparing record by record, as text, makes a failure name the header and show every field.
    for (int i = 0; i < 36; ++i)
        QCOMPARE(headerText(records2[i]), headerText(expectedRecords[i]));
    QVERIFY(tonic()->switchOn);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("F#"));
    QVERIFY(scale()->switchOn);
    QCOMPARE(scale()->scaleModifier(), QStringLiteral("xoxxoxoxxoxo"));
    QCOMPARE(anchors()->x(), -68.0);
    QVERIFY(w->powerItem->isSwitchOn());
    QCOMPARE(w->powerItem->x(), powerX);
    QCOMPARE(w->centerScreen->sceneType, 2);
    QVERIFY(w->centerScreen->libraryShown);
}

// The live state read from a file is the imported active header's own, also
// when that header became active while the power was off.
void TestDatabase::importedLiveStateStaysWhenThePowerComesOn()
{
    // Power-on state and the active header are exported, then the header is switched to 58 and
    // power turned off. The import must restore header 66's tonic, mask and anchor even though the
    // power comes back on during the import.
    playHeader66InFSharpAeolian();
    QVERIFY(SettingsStore::exportDatabase(path("live.mvdb")));

    headers()->setActiveHeader(headers()->findHeader(58), true);
    w->setPower(false);
    SettingsStore::importDatabase(path("live.mvdb"));

    QVERIFY(w->powerItem->isSwitchOn());
    QCOMPARE(headers()->activeHeader->key, 66);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("F#"));
    QCOMPARE(scale()->scaleModifier(), QStringLiteral("xoxxoxoxxoxo"));
    QCOMPARE(anchors()->x(), -68.0);
}

// Categories are inserted in the order 2, 10, 1 and three scales are appended to "1 - A". This
// checks member layout, value types and the order of the scales array, then reads the file back.
void TestDatabase::writtenFileLayout()
{
    DatabaseLibrary& library = w->library;
    library.clear();
    library.insertCategory("2 - B");
    library.insertCategory("10 - C");
    library.insertCategory("1 - A");
    const QStringList masks{"xoxoxxoxoxox", "xoxxoxoxxoxo", "xxoxoxxoxoxo"};
    for (const QString& mask : masks) {
        // The same three masks are stored with the library role. The custom-role "User 1" scale
        // below must not appear in the file.
        library.setScaleData(mask, scale_data{mask, "a1", "a2", "T " + mask, "body"}, DatabaseLibrary::LibraryRole);
        library.appendScaleToCategory("1 - A", mask);
    }
    library.appendScaleToCategory("2 - B", masks[1]);
    // A temporary header record: never written, nor its category.
    library.insertCategory("3 - Temp");
    library.setScaleData("xxxxxxxxxxxx", scale_data{"xxxxxxxxxxxx", "", "", "User 1", ""}, DatabaseLibrary::CustomRole);
    library.appendScaleToCategory("3 - Temp", "xxxxxxxxxxxx");

    QVERIFY(SettingsStore::exportDatabase(path("layout.mvdb")));
    const QByteArray bytes = readAll(path("layout.mvdb"));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QVERIFY(document.isObject());
    // The toolkit's indented form: four blanks a level, sorted members, a final line break.
    QCOMPARE(bytes, document.toJson(QJsonDocument::Indented));
    // Top-level members sit at four blanks of indentation.
    QVERIFY(bytes.contains("\n    \"MelvarionAnchorPosition\": "));

    QStringList order;
    for (const QJsonValue& value : document.object().value("MelvarionDefaultScalesArray").toArray()) {
        const QJsonObject object = value.toObject();
        // Every scale entry carries the same six members, listed here in sorted order.
        QCOMPARE(object.keys(), (QStringList{"Abbr1", "Abbr2", "Category", "LibBody", "Scale", "Title"}));
        order.append(object.value("Category").toString() + ':' + object.value("Scale").toString());
    }
    // Categories are written in string order, where "10 - C" sorts before "2 - B". Inside "1 - A"
    // the scales come out in reverse of their append order. The empty "10 - C" is one entry with
    // an empty Scale, and "3 - Temp" is absent.
    QCOMPARE(order, (QStringList{"1 - A:xxoxoxxoxoxo", "1 - A:xoxxoxoxxoxo", "1 - A:xoxoxxoxoxox", "10 - C:",
                                 "2 - B:xoxxoxoxxoxo"}));

    const QJsonArray headerArray = document.object().value("MelvarionDefaultHeadersArray").toArray();
    QCOMPARE(headerArray.size(), 36);
    // Every one of the 36 header objects carries eleven members, positions included.
    for (const QJsonValue& value : headerArray)
        QCOMPARE(value.toObject().keys(),
                 (QStringList{"AnchorPos", "AnchorValid", "NameScenic1", "NameScenic2", "NameTonic", "ScaleData",
                              "ScaleOn", "TonicData", "TonicOn", "XPos", "YPos"}));
    const QJsonObject root = document.object();
    // The settings members must keep JSON types: booleans for switches and the library view,
    // numbers for the header, scene and positions, strings for modifiers and the path.
    for (const char* key : {"PowerOnState", "TonicOnState", "ScaleOnState", "LibViewOpened"})
        QVERIFY2(root.value(key).isBool(), key);
    for (const char* key : {"ActiveHeader", "CurrentScene", "AnchorPosX", "MelvarionAnchorPosition",
                            "MelvarionPowerButtonPosition"})
        QVERIFY2(root.value(key).isDouble(), key);
    for (const char* key : {"TonicModifier", "ScaleModifier", "DatabasePath"})
        QVERIFY2(root.value(key).isString(), key);

    // Read back, every category keeps its order and the empty one comes back empty.
    const QString written = libraryText(library);
    library.loadDefault();
    SettingsStore::importDatabase(path("layout.mvdb"));
    // Reading restores the numeric order of categories (1, 2, 10) and the append order inside "1 -
    // A", undoing the reversed order of the file.
    QCOMPARE(libraryText(library), QStringLiteral("1 - A[xoxoxxoxoxox,xoxxoxoxxoxo,xxoxoxxoxoxo] 2 - B[xoxxoxoxxoxo] "
                                                  "10 - C[]"));
    QVERIFY(written.contains("3 - Temp[xxxxxxxxxxxx]"));
}

void TestDatabase::scaleMembers_data()
{
    QTest::addColumn<QByteArray>("scales");
    QTest::addColumn<QString>("library");

    QTest::newRow("empty array") << QByteArray("[]") << QString();
    QTest::newRow("not an array") << QByteArray("{\"a\": 1}") << QString();
    // File entries x1, x2, x1 give K[x1,x2]. Order is rebuilt and the repeated key is kept once.
    QTest::newRow("reverse order within a category, repeats listed once")
        << QByteArray(R"([{"Category":"K","Scale":"xoxoxxoxoxox","Title":"t"},
                          {"Category":"K","Scale":"xxxxxxxxxxxx","Title":"t"},
                          {"Category":"K","Scale":"xoxoxxoxoxox","Title":"t"}])")
        << "K[xoxoxxoxoxox,xxxxxxxxxxxx]";
    QTest::newRow("empty category name skipped") << QByteArray(R"([{"Category":"","Scale":"xoxoxxoxoxox","Title":"t"}])")
                                                 << QString();
    // An empty Scale, or a missing Title, still creates the category but adds no scale to it.
    QTest::newRow("no mask or no title: the category only")
        << QByteArray(R"([{"Category":"A","Scale":"","Title":"t"},{"Category":"B","Scale":"xoxoxxoxoxox"}])")
        << "A[] B[]";
    // A mask with a letter other than x and o, or a mask of four characters, is dropped. Only the
    // twelve-character valid mask remains.
    QTest::newRow("malformed masks count as missing")
        << QByteArray(R"([{"Category":"A","Scale":"xoxoQxoxoxox","Title":"t"},
                          {"Category":"A","Scale":"xoxo","Title":"t"},
                          {"Category":"A","Scale":"xoxoxxoxoxox","Title":"t"}])")
        << "A[xoxoxxoxoxox]";
    // Non-object elements are skipped. A numeric Category drops the entry, while a numeric Scale
    // still creates category A.
    QTest::newRow("wrong types") << QByteArray(R"([1, "x", null, {"Category":7,"Scale":"xoxoxxoxoxox","Title":"t"},
                                                    {"Category":"A","Scale":5,"Title":"t"}])")
                                 << "A[]";
}

// Only the scales member is written, and load is used rather than importDatabase. The library must
// become exactly the expected text, so an unusable member empties the default library.
void TestDatabase::scaleMembers()
{
    QFETCH(QByteArray, scales);
    QFETCH(QString, library);
    const QString file = path("scales.mvdb");
    writeAll(file, "{\"MelvarionDefaultScalesArray\": " + scales + "}");
    SettingsStore::load(file);
    QCOMPARE(libraryText(w->library), library);
}

void TestDatabase::headerMembers_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QPointF>("position");

    // Every member well formed. XPos 12.5 survives as a fraction and AnchorPos -34 is kept.
    QTest::newRow("all members")
        << QByteArray(R"({"NameScenic1":"a","NameScenic2":"b","NameTonic":"C#","TonicOn":true,"TonicData":"C#",
                         "ScaleOn":true,"ScaleData":"xoxoxxoxoxox","AnchorValid":true,"AnchorPos":-34,
                         "XPos":12.5,"YPos":3})")
        << "a|b|C#|on|C#|on|xoxoxxoxoxox|valid|-34" << QPointF(12.5, 3);
    QTest::newRow("missing members, no position") << QByteArray("{}") << "|||off||off||invalid|0" << QPointF(0, 0);
    QTest::newRow("not an object") << QByteArray("17") << "|||off||off||invalid|0" << QPointF(0, 0);
    QTest::newRow("wrong types")
        << QByteArray(R"({"NameScenic1":1,"TonicOn":1,"ScaleOn":"true","ScaleData":false,"AnchorValid":null,
                         "AnchorPos":"5","XPos":"1","YPos":[]})")
        << "|||off||off||invalid|0" << QPointF(0, 0);
    // A non-integral AnchorPos is refused and leaves the anchor invalid at 0, while XPos and YPos
    // still give the position (1, 2).
    QTest::newRow("anchor position not whole") << QByteArray(R"({"AnchorPos":2.5,"XPos":1,"YPos":2})")
                                               << "|||off||off||invalid|0" << QPointF(1, 2);
    // Numbers too large for whole pixels are all refused, so the position falls back to (0, 0).
    QTest::newRow("numbers beyond whole pixels")
        << QByteArray(R"({"AnchorPos":1e12,"XPos":1e300,"YPos":-3e9})") << "|||off||off||invalid|0"
        << QPointF(0, 0);
    // The malformed mask is dropped, yet ScaleOn stays on, as "on||" in the expected text shows.
    QTest::newRow("malformed mask counts as missing")
        << QByteArray(R"({"ScaleOn":true,"ScaleData":"xoxoxxoxoxoQ","XPos":1,"YPos":2})")
        << "|||off||on||invalid|0" << QPointF(1, 2);
}

// Reads a two-element array whose first element is fixed. This shows that a bad second element
// neither disturbs its neighbour nor changes the count.
void TestDatabase::headerMembers()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, record);
    QFETCH(QPointF, position);
    HeaderInfo info(true);
    // Preset positions (7,7) and (8,8) are not kept: an element without coordinates yields (0, 0),
    // as the first expected position shows.
    info.setPositions({QPointF(7, 7), QPointF(8, 8)});
    info.read(QJsonDocument::fromJson("[{\"NameScenic1\": \"first\"}, " + object + "]").array());
    QList<header_data> records;
    QList<QPointF> positions;
    info.getData(records);
    info.getPositions(positions);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].NameScenic1, QStringLiteral("first"));
    QCOMPARE(headerText(records[1]), record);
    QCOMPARE(positions, (QList<QPointF>{QPointF(0, 0), position}));
}

// Through load, header 0 takes (5, 6) from the file and header 1 gets a valid anchor at 17.
// Headers the file omits keep their start positions but get default records.
void TestDatabase::headersMemberReloadsEveryHeader()
{
    QList<QPointF> moved = startPositions;
    moved[1] = QPointF(5, 6);
    writeAll(path("headers.mvdb"), R"({"MelvarionDefaultHeadersArray": [{"TonicData": "first", "XPos": 5, "YPos": 6},
                                   {"TonicOn": true, "TonicData": "D", "AnchorValid": true, "AnchorPos": 17}]})");
    SettingsStore::load(path("headers.mvdb"));
    const QList<header_data> records = headerRecords();
    QCOMPARE(records[0].TonicData, QStringLiteral("first"));
    QCOMPARE(headerText(records[1]), QStringLiteral("|||on|D|off||valid|17"));
    QCOMPARE(headerPositions()[0], QPointF(5, 6));
    // Headers the file has no object for keep their place and get an empty record.
    for (int i = 2; i < 36; ++i) {
        QCOMPARE(headerText(records[i]), QStringLiteral("|||off||off||invalid|0"));
        QCOMPARE(headerPositions()[i], startPositions[i]);
    }
}

// The same text is written for the anchor and the power button. A number is used as is, while a
// string or -1e300 sends the anchor x to 0.
void TestDatabase::positionMembers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qreal>("anchorX");
    QTest::newRow("number") << QByteArray("-85") << qreal(-85);
    QTest::newRow("not a number") << QByteArray("\"-85\"") << qreal(0);
    QTest::newRow("beyond whole pixels") << QByteArray("-1e300") << qreal(0);
}

void TestDatabase::positionMembers()
{
    QFETCH(QByteArray, value);
    QFETCH(qreal, anchorX);
    // Starting at 17 shows that an unusable value resets the anchor to 0 instead of leaving it
    // where it was.
    anchors()->setPos(17, anchors()->y());
    const QPointF power = w->powerItem->pos();
    writeAll(path("positions.mvdb"), "{\"MelvarionAnchorPosition\": " + value
                                         + ", \"MelvarionPowerButtonPosition\": " + value + "}");
    SettingsStore::load(path("positions.mvdb"));
    QCOMPARE(anchors()->x(), anchorX);
    // No header lies under such a point: the power button goes home.
    QCOMPARE(w->powerItem->pos(), power);
    checkLiveStateSound();
}

void TestDatabase::settingsApplied_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<int>("activeHeader");
    QTest::addColumn<int>("sceneType");
    QTest::addColumn<QString>("scaleMask");
    QTest::addColumn<bool>("power");

    const QString start = QStringLiteral("xoxxoxoxxoxo");
    // 21 is refused and 22 is accepted, so 22 is the lowest header key the import takes.
    QTest::newRow("header 21 ignored") << QByteArray(R"("ActiveHeader": 21)") << 58 << 3 << start << false;
    QTest::newRow("header 22 is the lowest") << QByteArray(R"("ActiveHeader": 22)") << 22 << 3 << start << false;
    QTest::newRow("white key note changes nothing") << QByteArray(R"("ActiveHeader": 60)") << 58 << 3 << start << false;
    QTest::newRow("header from a number") << QByteArray(R"("ActiveHeader": 61)") << 61 << 3 << start << false;
    // 1e300 lies outside any header key and leaves 58 active.
    QTest::newRow("header far out of range") << QByteArray(R"("ActiveHeader": 1e300)") << 58 << 3 << start << false;
    QTest::newRow("scene 0 and 5 change nothing") << QByteArray(R"("CurrentScene": 5)") << 58 << 3 << start << false;
    QTest::newRow("scene 2") << QByteArray(R"("CurrentScene": 2)") << 58 << 2 << start << false;
    QTest::newRow("scale mask") << QByteArray(R"("ScaleModifier": "xoxoxxoxoxox")") << 58 << 3
                                << "xoxoxxoxoxox" << false;
    QTest::newRow("malformed scale mask changes nothing")
        << QByteArray(R"("ScaleModifier": "xoxoxxoxQxox")") << 58 << 3 << start << false;
    QTest::newRow("scale mask of another type changes nothing") << QByteArray(R"("ScaleModifier": [1])") << 58 << 3
                                                                << start << false;
    QTest::newRow("power on") << QByteArray(R"("PowerOnState": true)") << 58 << 3 << start << true;
}

// Each row imports a file holding one or two members. The expectations name which of header,
// scene, mask and power that member may change, and the others must stay at the values set up
// here.
void TestDatabase::settingsApplied()
{
    QFETCH(QByteArray, members);
    QFETCH(int, activeHeader);
    QFETCH(int, sceneType);
    QFETCH(QString, scaleMask);
    QFETCH(bool, power);

    headers()->setActiveHeader(headers()->findHeader(58), true);
    scale()->setScaleModifier("xoxxoxoxxoxo", true);
    w->centerScreen->setSceneMIDIinOut();
    // Each key this table touches starts out absent or as the live state.
    SettingsStore::setSettingsProperty("ActiveHeader", 58);
    SettingsStore::setSettingsProperty("CurrentScene", 3);
    SettingsStore::setSettingsProperty("ScaleModifier", "xoxxoxoxxoxo");
    SettingsStore::setSettingsProperty("ScaleOnState", true);
    SettingsStore::setSettingsProperty("PowerOnState", false);
    SettingsStore::setSettingsProperty("AnchorPosX", 0);

    // The row text is parsed and rewritten through fileWith, so the file the store reads is
    // well-formed JSON holding exactly these members.
    SettingsStore::importDatabase(fileWith(QJsonDocument::fromJson("{" + members + "}").object()));

    QCOMPARE(headers()->activeHeader->key, activeHeader);
    QCOMPARE(w->centerScreen->sceneType, sceneType);
    QCOMPARE(scale()->scaleModifier(), scaleMask);
    QCOMPARE(w->powerItem->isSwitchOn(), power);
    checkLiveStateSound();
}

// Reading keeps JSON's own types: 61 becomes a double, [2] a list holding 2.0, and null a present
// key with an invalid value, for which even the default 5 is not returned.
void TestDatabase::valuesKeepTheStoreTypes()
{
    writeAll(path("numbers.mvdb"), R"({"ActiveHeader": 61, "Knob-PointFY": 12.5, "Nothing": null, "List": [2]})");
    SettingsStore::load(path("numbers.mvdb"));
    QCOMPARE(SettingsStore::settingsProperty("ActiveHeader").userType(), int(QMetaType::Double));
    QCOMPARE(SettingsStore::settingsProperty("List"), QVariant(QVariantList{2.0}));
    QVERIFY(SettingsStore::containsProperty("Nothing"));
    QVERIFY(!SettingsStore::settingsProperty("Nothing", 5).isValid());
    // "Knob-PointFY" supplies y = 12.5 and no "Knob-PointFX" exists, so x comes from the default,
    // giving (1, 12.5).
    QCOMPARE(SettingsStore::getPointFProperty("Knob", QPointF(1, 2)), QPointF(1, 12.5));
}

// Members the program never uses pass through load and save unchanged, including a nested array of
// mixed types and a key containing a blank.
void TestDatabase::unusedRootMemberSurvives()
{
    writeAll(path("unused.mvdb"), R"({"ZzFuture": {"a": [1, "b", null, true]}, "MidiInPort-Keys 1": true})");
    SettingsStore::load(path("unused.mvdb"));
    QVERIFY(SettingsStore::save(path("unused-out.mvdb")));
    const QJsonObject root = readRoot(path("unused-out.mvdb"));
    QCOMPARE(root.value("ZzFuture").toObject(), QJsonDocument::fromJson(R"({"a": [1, "b", null, true]})").object());
    QCOMPARE(root.value("MidiInPort-Keys 1"), QJsonValue(true));
}

void TestDatabase::saveFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("missing folder") << "missing folder";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("file system full") << "full";
    QTest::newRow("file size limit") << "size limit";
}

// Each row makes the export fail in a different way: a missing folder, a folder at the path, a
// full 64k tmpfs, or a 1024-byte file size limit. Each must return false, warn exactly once,
// report no success, leave the old content and add no file beside it.
void TestDatabase::saveFailures()
{
    QFETCH(QString, failure);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QString target = place.filePath("melvarion.mvdb");
    const QByteArray old("{\"old\": true}\n");
    // Unmounts before the temporary folder goes, whichever way the test ends.
    struct Mount
    {
        QByteArray point;
        ~Mount()
        {
            if (!point.isEmpty())
                umount2(point.constData(), MNT_DETACH);
        }
    } small;
    rlimit previousLimit{};

    if (failure == "missing folder") {
        target = place.filePath("no such folder/melvarion.mvdb");
    } else if (failure == "folder") {
        QVERIFY(QDir(place.path()).mkdir("melvarion.mvdb"));
    } else if (failure == "full") {
        // privateMounts is set by main only when the process got its own mount namespace.
        if (!privateMounts)
            QSKIP("no mount namespace of our own here");
        const QString mountPoint = place.filePath("small");
        QVERIFY(QDir(place.path()).mkdir("small"));
        if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small file system here");
        small.point = QFile::encodeName(mountPoint);
        target = mountPoint + "/melvarion.mvdb";
        // The old content is written before filling, so a failed save can be checked against it.
        QVERIFY(writeAll(target, old));
        // Fill every block that is left.
        QFile filler(mountPoint + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes until one write falls short or a flush fails. QFile buffers, so the flush is what
        // reaches the disk and meets the full file system.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
    } else {
        QVERIFY(writeAll(target, old));
    }
    // Only the size-limit row still needs this check; the three other rows have set up their own
    // target above.
    if (failure != "missing folder" && failure != "folder" && failure != "full")
        QVERIFY(QFileInfo(target).isFile());

    // The listing is taken before the save, so any temporary copy the save leaves behind shows up
    // as a new entry.
    QDir before(QFileInfo(target).path());
    const QStringList entriesBefore = before.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    bool result = true;
    QStringList warnings;
    QStringList debug;
    {
        MessageLog log;
        if (failure == "size limit") {
            // SIGXFSZ would otherwise end the process when the limit is passed. Ignored, the write
            // fails with an error the store can report.
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
            rlimit small = previousLimit;
            small.rlim_cur = 1024;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        result = SettingsStore::exportDatabase(target);
        // The limit is restored straight after the export, before the log or QtTest write
        // anything.
        if (failure == "size limit")
            setrlimit(RLIMIT_FSIZE, &previousLimit);
        // Copied out while the log still exists, because its destructor hands messages back to the
        // previous handler.
        warnings = log.lines(QtWarningMsg);
        debug = log.lines(QtDebugMsg);
    }

    // The failed save must give its one warning and no "Success Write File" debug line.
    QVERIFY(!result);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith("SettingsStore::save cannot"), qPrintable(warnings.first()));
    for (const QString& line : debug)
        QVERIFY2(!line.startsWith("Success Write File"), qPrintable(line));
    // The missing folder stays without the file, the folder stays a folder, and an existing file
    // keeps its old bytes.
    if (failure == "missing folder")
        QVERIFY(!QFileInfo::exists(target));
    else if (failure == "folder")
        QVERIFY(QFileInfo(target).isDir());
    else
        QCOMPARE(readAll(target), old);
    // No half-written copy is left beside it.
    QCOMPARE(before.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entriesBefore);
}

// Overwrites an existing file and expects exactly one debug line, with the path in quotes as
// qDebug prints a QString, plus no warning.
void TestDatabase::saveReportsSuccessOnlyWithTheFileInPlace()
{
    const QString target = path("success.mvdb");
    writeAll(target, "old");
    MessageLog log;
    QVERIFY(SettingsStore::exportDatabase(target));
    const QStringList lines = log.lines(QtDebugMsg).filter("Success Write File");
    QCOMPARE(lines, QStringList{"Success Write File \"" + target + "\""});
    QVERIFY(readRoot(target).contains("MelvarionDefaultScalesArray"));
    QVERIFY(log.lines(QtWarningMsg).isEmpty());
}

void TestDatabase::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("special");

    // Seed 9 makes the 4096 noise bytes the same on every run.
    QRandomGenerator random(9);
    QByteArray noise(4096, 0);
    for (char& c : noise)
        c = char(random.bounded(256));
    QTest::newRow("random bytes") << noise << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("root is an array") << QByteArray("[1, 2]") << QString();
    // 100000 opening brackets with no closing ones.
    QTest::newRow("deep nesting") << QByteArray(100000, '[') << QString();
    QTest::newRow("deep nesting in a member")
        << "{\"MelvarionDefaultScalesArray\": " + QByteArray(3000, '[') + QByteArray(3000, ']') + "}" << QString();
    // A category name of 16 << 20 bytes, that is 16777216 characters.
    QTest::newRow("huge string") << "{\"MelvarionDefaultScalesArray\": [{\"Category\": \""
                                        + QByteArray(16 << 20, 'c') + "\", \"Scale\": \"xoxoxxoxoxox\", \"Title\": \"t\"}]}"
                                 << QString();
    // 200000 header objects with huge XPos values and short masks, followed by 200000 empty arrays
    // and a bare 7 in the scales member.
    QByteArray many = "{\"MelvarionDefaultHeadersArray\": [";
    for (int i = 0; i < 200000; ++i)
        many += "{\"XPos\": 1e308, \"ScaleData\": \"xoxo\"},";
    many += "{}], \"MelvarionDefaultScalesArray\": [";
    for (int i = 0; i < 200000; ++i)
        many += "[],";
    many += "7]}";
    QTest::newRow("huge arrays") << many << QString();
    QTest::newRow("duplicate keys")
        << QByteArray(R"({"ScaleModifier": "xoxoxxoxoxox", "ScaleModifier": "xo?", "MelvarionDefaultScalesArray": [],
                        "MelvarionDefaultScalesArray": [{"Category": "A", "Category": "B", "Scale": "xoxoxxoxoxox",
                        "Title": "t"}]})")
        << QString();
    QTest::newRow("every member of every type")
        << QByteArray(R"({"PowerOnState": "yes", "TonicOnState": [], "ScaleOnState": {}, "TonicModifier": 3,
                        "ScaleModifier": null, "ActiveHeader": "x", "CurrentScene": true, "LibViewOpened": 1.5,
                        "AnchorPosX": "far", "DatabasePath": 1, "MelvarionDefaultScalesArray": "s",
                        "MelvarionDefaultHeadersArray": 4, "MelvarionPowerButtonPosition": [],
                        "MelvarionAnchorPosition": {}})")
        << QString();
    QTest::newRow("extreme numbers")
        << QByteArray(R"({"AnchorPosX": -1.7e308, "ActiveHeader": -1e300, "CurrentScene": 4e9,
                        "MelvarionAnchorPosition": 2147483648, "MelvarionPowerButtonPosition": -1e308,
                        "MelvarionDefaultHeadersArray": [{"AnchorValid": true, "AnchorPos": 2147483647,
                        "TonicOn": true, "XPos": -2147483647, "YPos": 2147483647}]})")
        << QString();
    // These rows have no bytes; special selects a path built in hostileFiles instead: a sparse
    // file, /dev/zero, or a FIFO.
    QTest::newRow("far beyond any database") << QByteArray() << "sparse";
    QTest::newRow("endless device") << QByteArray() << "/dev/zero";
    QTest::newRow("pipe") << QByteArray() << "fifo";
}

void TestDatabase::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, special);
    QString file = path("hostile.mvdb");
    QFile::remove(file);
    // An empty special means the row's bytes are written as an ordinary file.
    if (special.isEmpty()) {
        QVERIFY(writeAll(file, bytes));
    } else if (special == "sparse") {
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.write("{\"a\": ") == 6);
        // Six bytes of text followed by a hole, 3 << 30 = 3221225472 bytes in all.
        QVERIFY(big.resize(qint64(3) << 30));
    } else if (special == "fifo") {
        // A FIFO with no writer at the file's path.
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
        file = special;
    }
    const QString libraryBefore = libraryText(w->library);
    {
        // Silent, so the parser's complaints about these files stay off the terminal.
        MessageLog quiet(true);
        SettingsStore::importDatabase(file);
    }
    checkLiveStateSound();
    // The special files and the empty file must leave the library exactly as it was.
    if (!special.isEmpty() || bytes.isEmpty())
        QCOMPARE(libraryText(w->library), libraryBefore);
    // Removes the fixture's path rather than file, since file may name /dev/zero.
    QFile::remove(path("hostile.mvdb"));
}

// Exports a one-scale library, then loads every prefix of that file shorter than the last brace
// and expects none of them to change the library.
void TestDatabase::everyTruncationOfAnExport()
{
    // A small library keeps the export short: every cut is read in full.
    DatabaseLibrary& library = w->library;
    library.clear();
    library.insertCategory("1 - A");
    // The é in the body puts a two-byte UTF-8 character in the file, so some cuts fall inside it.
    library.setScaleData("xoxoxxoxoxox", scale_data{"xoxoxxoxoxox", "a", "b", "Major", "é"}, DatabaseLibrary::LibraryRole);
    library.appendScaleToCategory("1 - A", "xoxoxxoxoxox");
    const QString file = path("truncated.mvdb");
    QVERIFY(SettingsStore::exportDatabase(file));
    const QByteArray whole = readAll(file);
    const QString libraryBefore = libraryText(library);
    // Emptied before the loop, so any category appearing afterwards proves a cut file was applied.
    library.clear();

    MessageLog quiet(true);
    QFile cut(file);
    QVERIFY(cut.open(QIODevice::ReadWrite));
    // Short of the last brace no prefix parses, so nothing is applied.
    for (qint64 size = whole.size() - 2; size >= 0; --size) {
        QVERIFY(cut.resize(size));
        SettingsStore::load(file);
        if (!library.categories().isEmpty())
            QFAIL(qPrintable(QString("a file cut after %1 bytes changed the library").arg(size)));
    }
    cut.close();
    checkLiveStateSound();
    // Whole, the same file gives the library back.
    QVERIFY(writeAll(file, whole));
    SettingsStore::load(file);
    QCOMPARE(libraryText(library), libraryBefore);
}

// Starting from a real export, applies thousands of seeded mutations, imports each one and checks
// the live state after it. Every third run edits bytes; the others change one to three values in
// the JSON tree.
void TestDatabase::seededMutations()
{
    QVERIFY(SettingsStore::exportDatabase(path("seed.mvdb")));
    const QByteArray original = readAll(path("seed.mvdb"));
    const QJsonObject originalRoot = QJsonDocument::fromJson(original).object();
    // Setting the variable replays another run. A value that is not a number reads as 0, which is
    // still a usable seed.
    const quint32 seed = qEnvironmentVariableIsSet("MELVARION_MUTATION_SEED")
        ? quint32(qEnvironmentVariableIntValue("MELVARION_MUTATION_SEED"))
        : 20261214u;
    QRandomGenerator random(seed);
    const QString file = path("mutant.mvdb");

    // Values of every JSON type, including edge numbers, an empty string, a malformed mask and an
    // object whose Category is a number.
    const QList<QJsonValue> replacements{QJsonValue(), QJsonValue(true), QJsonValue(0), QJsonValue(2.5),
                                         QJsonValue(-1e300), QJsonValue(1e12), QJsonValue(""),
                                         QJsonValue("xoxoQxoxoxox"), QJsonValue(QJsonArray{1, "a"}),
                                         QJsonValue(QJsonObject{{"Category", 3}})};
    auto anyReplacement = [&]() { return replacements.at(random.bounded(replacements.size())); };

    // Changes one value somewhere in the document, keeping it JSON.
    auto mutateTree = [&](QJsonObject root) {
        const QStringList keys = root.keys();
        const QString key = keys.at(random.bounded(keys.size()));
        QJsonValue value = root.value(key);
        // A non-empty array gets an element-level change three times in four; otherwise the whole
        // member is removed or replaced.
        if (value.isArray() && !value.toArray().isEmpty() && random.bounded(4) != 0) {
            QJsonArray array = value.toArray();
            const int i = random.bounded(array.size());
            switch (random.bounded(4)) {
            case 0:
                array.removeAt(i);
                break;
            case 1:
                // Duplicates a random element at i, which gives repeated scales and an extra
                // header object.
                array.insert(i, array.at(random.bounded(array.size())));
                break;
            case 2:
                array[i] = anyReplacement();
                break;
            default: {
                // A non-object element converts to an empty object, so this case replaces it with
                // {}.
                QJsonObject element = array.at(i).toObject();
                const QStringList members = element.keys();
                if (!members.isEmpty()) {
                    const QString member = members.at(random.bounded(members.size()));
                    if (random.bounded(3) == 0)
                        element.remove(member);
                    else
                        element.insert(member, anyReplacement());
                }
                array[i] = element;
            }
            }
            value = array;
        } else if (random.bounded(3) == 0) {
            root.remove(key);
            return root;
        } else {
            value = anyReplacement();
        }
        root.insert(key, value);
        return root;
    };

    // Changes a few bytes, most often making the text no JSON at all.
    auto mutateBytes = [&](QByteArray bytes) {
        // Makes one to four edits. The loop stops once the text is empty, because bounded needs a
        // positive bound.
        const int count = 1 + random.bounded(4);
        for (int n = 0; n < count && !bytes.isEmpty(); ++n) {
            const int at = random.bounded(bytes.size());
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                // Removes 1 to 64 bytes; QByteArray::remove stops at the end of the data.
                bytes.remove(at, 1 + random.bounded(64));
                break;
            case 2:
                // Inserts up to 255 bytes copied from another place in the same text.
                bytes.insert(at, bytes.mid(random.bounded(bytes.size()), random.bounded(256)));
                break;
            default:
                // Inserts JSON-like tokens, including 1e999, which overflows a double.
                bytes.insert(at, "\"xoxo\",{}[]:1e999 -");
                break;
            }
        }
        return bytes;
    };

    constexpr int mutations = 3000;
    // Bounded in time too, so a slow machine cannot run away with the suite.
    constexpr qint64 budgetMs = 60000;
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    // Stops after 3000 mutations or 60 s, whichever comes first. done counts the mutations that
    // ran.
    for (; done < mutations && clock.elapsed() < budgetMs; ++done) {
        QByteArray bytes;
        // Byte mutations fall on indexes 0, 3, 6 and so on, so the very first run is one of them.
        if (done % 3 == 0) {
            bytes = mutateBytes(original);
        } else {
            QJsonObject root = originalRoot;
            const int depth = 1 + random.bounded(3);
            for (int i = 0; i < depth; ++i)
                root = mutateTree(root);
            bytes = json(root);
        }
        writeAll(file, bytes);
        {
            MessageLog quiet(true);
            SettingsStore::importDatabase(file);
        }
        checkLiveStateSound();
        // A QVERIFY inside checkLiveStateSound returns only from that helper, so the failure is
        // caught here. The failing bytes are saved and the loop stops with the seed and index.
        if (QTest::currentTestFailed()) {
            writeAll(path("failing-mutant.mvdb"), bytes);
            QFAIL(qPrintable(QString("mutation %1 of seed %2 broke the live state").arg(done).arg(seed)));
        }
    }
    qInfo("%d mutations of seed %u in %lld ms", done, seed, clock.elapsed());
    // At least one mutation must have run even on a very slow machine.
    QVERIFY(done > 0);
}

int main(int argc, char** argv)
{
    // Before any thread starts: a mount namespace of our own lets the test
    // mount a tiny file system that disappears with the process.
    privateMounts = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // No MIDI ports: a port scan must not put port keys into the settings
    // store before the tests that need it empty.
    qputenv("JACK_NO_START_SERVER", "1");
    // The default server name carries this process's id, so it names no server that another
    // process started.
    qputenv("JACK_DEFAULT_SERVER", QByteArray("melvarion-no-server-") + QByteArray::number(getpid()));
    // A QApplication, not a core application, because the window and its dialogs are widgets.
    QApplication app(argc, argv);
    TestDatabase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
