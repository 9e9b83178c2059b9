/*
 * Exercises DatabaseLibrary only through its public calls. It checks the built-in contents,
 * category ordering, the selected category and remembered scale indexes, the insert and move
 * rules, role marks on records, and export and import through a map keyed by category name. The
 * helpers build a small three-category library and make records whose titles show which write won.
 * They also flatten a library into text lines, so that one QCOMPARE shows any change. The
 * recent-use order has no getter, so recentOrder reads it through findCategoriesWithScale.
 */
#include <QtTest>

#include <functional>

#include "library/databaselibrary.h"

using Edit = std::function<int(DatabaseLibrary&)>;
// Registers the std::function type with Qt's meta-type system so QTest::addColumn<Edit> and QFETCH
// can carry edit lambdas in data rows; each lambda returns an int for the test to compare.
Q_DECLARE_METATYPE(Edit)

namespace {

// Two built-in keys; builtInLibrary expects lydian at index 0 and ionian at index 1 of the first
// built-in category.
const QString ionian = QStringLiteral("xoxoxxoxoxox");
const QString lydian = QStringLiteral("xoxoxoxxoxox");

// The ten built-in names in the order categories() returns for a fresh library; "10 - User Scales"
// comes after "9 - Miscellaneous", so leading numbers are compared as numbers, not as text.
const QStringList builtInNames = {
    "1 - Major Scale Modes", "2 - Melodic Minor Modes", "3 - Symmetric Scales",
    "4 - Pentatonic Scales", "5 - Blues Scales", "6 - Bebop Scales",
    "7 - Harmonic Scales", "8 - Exotic Scales", "9 - Miscellaneous", "10 - User Scales",
};

// Scale repeats the key, Abbr1 and Abbr2 are fixed filler and LibBody is derived from the title,
// so a later getScaleData shows by its Title alone which write is in place.
scale_data record(const QString& key, const QString& title)
{
    return scale_data{key, "TAG", "Short", title, "Body of " + title};
}

// The recent list shows only through findCategoriesWithScale: list a probe
// key in every category, ask, and take the probe out again.
QStringList recentOrder(DatabaseLibrary& lib)
{
    const QString probe = QStringLiteral("probe");
    // The probe needs a record, because appendScaleToCategory refuses keys without one (see
    // refusedEditsChangeNothing).
    lib.setScaleData(probe, record(probe, "Probe"), DatabaseLibrary::AnyRole);
    for (const QString& name : lib.categories())
        lib.appendScaleToCategory(name, probe);
    // Appending does not change the recent order. In currentSelection, after setCurrentCategory("1
    // - A"), this returns 1 - A, 10 - C, 2 - B rather than the categories() order.
    const QStringList order = lib.findCategoriesWithScale(probe);
    // removeScale takes the probe out of every list and drops its record;
    // refusedEditsChangeNothing compares two snapshots and relies on this leaving no trace.
    lib.removeScale(probe);
    return order;
}

// Everything an edit could touch, as lines that QCOMPARE can show.
QStringList snapshot(DatabaseLibrary& lib)
{
    QStringList lines;
    // Starts from the custom keys so that marked records no category lists still get a title line.
    QStringList keys = lib.customScales();
    lines << "categories " + lib.categories().join('|');
    for (const QString& name : lib.categories()) {
        // Each category line carries its list and its remembered scale index, so a reorder or a
        // lost selection changes the text.
        lines << name + ": " + lib.scalesFromCategory(name).join('|') + " @"
                + QString::number(lib.currentScaleIndex(name));
        keys << lib.scalesFromCategory(name);
    }
    lines << "custom " + lib.customScales().join('|');
    lines << "current " + QString::number(lib.currentCagetoryIndex());
    // A key listed in several categories, or also marked custom, is printed once.
    keys.removeDuplicates();
    for (const QString& key : keys) {
        scale_data data;
        // AnyRole finds marked and unmarked records alike; a listed key without a record prints
        // (none).
        const bool found = lib.getScaleData(key, data, DatabaseLibrary::AnyRole);
        lines << key + " = " + (found ? data.Title : QStringLiteral("(none)"));
    }
    // Read last, because recentOrder briefly adds a key and lists it everywhere.
    lines << "recent " + recentOrder(lib).join('|');
    return lines;
}

// A small library: three categories sharing the key "s".
void fillSmall(DatabaseLibrary& lib)
{
    // Removes every category and record, built-in ones included; removalsAndRecords checks that
    // clear leaves zero categories.
    lib.clear();
    // Records come first, since appendScalesToCategory refuses keys that have none.
    for (const QString& key : QStringList{"a", "b", "c", "s", "t"})
        lib.setScaleData(key, record(key, "Title " + key), DatabaseLibrary::AnyRole);
    lib.insertCategory("1 - A");
    lib.appendScalesToCategory("1 - A", {"a", "b", "c", "s"});
    lib.insertCategory("2 - B");
    lib.appendScalesToCategory("2 - B", {"s", "t"});
    // Inserted last, yet it sorts after "2 - B". The recent order after setup is the reverse of
    // insertion: 10 - C, 2 - B, 1 - A.
    lib.insertCategory("10 - C");
    lib.appendScalesToCategory("10 - C", {"s"});
}

} // namespace

// Qt Test runs each private slot as a test function. A slot named X_data supplies the rows for X,
// and cleanup runs after every test function.
class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    // categoryOrder changes the process-wide default locale; restoring the captured one keeps
    // later tests from running under it.
    void cleanup() { QLocale::setDefault(m_locale); }

    void builtInLibrary();
    void loadDefaultRestoresAfterEdits();
    void categoryOrder_data();
    void categoryOrder();
    void renameKeepsPlaceUntilNextInsert();
    void currentSelection();
    void refusedEditsChangeNothing_data();
    void refusedEditsChangeNothing();
    void insertPosition_data();
    void insertPosition();
    void moveWithinCategory_data();
    void moveWithinCategory();
    void moveBetweenCategories_data();
    void moveBetweenCategories();
    void removalsAndRecords();
    void roleFilters_data();
    void roleFilters();
    void roleFlags();
    void exportView();
    void importView();
    void importMatchesInsertingOneByOne_data();
    void importMatchesInsertingOneByOne();
    void exportImportRoundTrip();
    void emptyCategoryTravels();

private:
    // Default-constructed when the test object is created, so it holds the default locale from
    // before any test changed it.
    QLocale m_locale;
};

void TestLibrary::builtInLibrary()
{
    DatabaseLibrary lib;
    QCOMPARE(lib.categories(), builtInNames);
    QCOMPARE(lib.categoryCount(), 10);

    // Expected list length per category, in builtInNames order. They add up to 50, and the key set
    // below also reaches 50, so no key appears in two built-in lists.
    const QList<int> counts = {7, 7, 3, 6, 1, 4, 3, 13, 6, 0};
    QSet<QString> keys;
    for (int c = 0; c < builtInNames.size(); ++c) {
        const QStringList list = lib.scalesFromCategory(builtInNames.at(c));
        QCOMPARE(list.size(), counts.at(c));
        for (const QString& key : list) {
            scale_data data;
            // Built-in records are found under LibraryRole, so they are not marked custom.
            QVERIFY(lib.getScaleData(key, data, DatabaseLibrary::LibraryRole));
            QCOMPARE(data.Scale, key);
            QVERIFY(!data.Title.isEmpty());
            keys.insert(key);
        }
        // -1 means no scale is remembered for that category.
        QCOMPARE(lib.currentScaleIndex(builtInNames.at(c)), -1);
    }
    QCOMPARE(keys.size(), 50);

    QVERIFY(lib.isEmptyCategory("10 - User Scales"));
    QCOMPARE(lib.scaleFromCategory("1 - Major Scale Modes", 0), lydian);
    QCOMPARE(lib.scaleFromCategory("1 - Major Scale Modes", 1), ionian);
    QCOMPARE(lib.scalesFromCategory("9 - Miscellaneous").mid(0, 2),
             QStringList({"xoxooxoxoooo", "xoxxoooxxoxo"}));
    scale_data data;
    QVERIFY(lib.getScaleData(lydian, data, DatabaseLibrary::AnyRole));
    QCOMPARE(data.Abbr1, QString("MAJOR"));
    QCOMPARE(data.Abbr2, QString("Lydian"));
    QCOMPARE(data.Title, QString("Lydian"));

    // A fresh library has no selected category, so the category and scale readers return empty
    // strings.
    QCOMPARE(lib.currentCagetoryIndex(), -1);
    QCOMPARE(lib.currentCategory(), QString());
    QCOMPARE(lib.currentScale(), QString());
    QVERIFY(lib.customScales().isEmpty());
    QCOMPARE(lib.findCategoriesWithScale(ionian), QStringList("1 - Major Scale Modes"));

    // A negative start counts from the end.
    QCOMPARE(lib.indexOfCategory("10 - User Scales", -1), 9);
    // In a list of ten, a start of -1 becomes 9, and the forward search from there cannot reach
    // index 0; a start of -100 is clamped to 0, so the whole list is searched.
    QCOMPARE(lib.indexOfCategory("1 - Major Scale Modes", -1), -1);
    QCOMPARE(lib.indexOfCategory("1 - Major Scale Modes", -100), 0);
    // -7 on the seven-key list lands on 0, where lydian sits; -1 starts at the last key, past
    // ionian at index 1.
    QCOMPARE(lib.indexOfScaleFromCategory("1 - Major Scale Modes", lydian, -7), 0);
    QCOMPARE(lib.indexOfScaleFromCategory("1 - Major Scale Modes", ionian, -1), -1);
    QCOMPARE(lib.indexOfScaleFromCategory("1 - Major Scale Modes", QString()), -1);
    QCOMPARE(lib.indexOfScaleFromCategory("missing", lydian), -1);

    QStringList reversed = builtInNames;
    std::reverse(reversed.begin(), reversed.end());
    // With no selection made yet, the recent order is the reverse of the built-in order.
    QCOMPARE(recentOrder(lib), reversed);
}

void TestLibrary::loadDefaultRestoresAfterEdits()
{
    // Untouched library that supplies the expected state.
    DatabaseLibrary fresh;
    DatabaseLibrary lib;
    // The selected category index is set before the edits and must survive loadDefault; every
    // other change below (categories, lists, records, custom marks) must be undone.
    lib.setCurrentCategoryIndex(3);
    lib.setCurrentScaleIndex("1 - Major Scale Modes", 2);
    lib.insertCategory("0 - Mine");
    lib.setScaleData("xxxxxxxxxxxo", record("xxxxxxxxxxxo", "User 1"), DatabaseLibrary::CustomRole);
    lib.appendScaleToCategory("0 - Mine", ionian);
    lib.removeCategory("3 - Symmetric Scales");
    QVERIFY(lib.renameCategory("5 - Blues Scales", "Blues"));
    lib.removeScale(lydian);
    lib.moveScale(0, 3, "2 - Melodic Minor Modes", "10 - User Scales");
    // LibraryRole overwrites the built-in record in place.
    lib.setScaleData(ionian, record(ionian, "Changed"), DatabaseLibrary::LibraryRole);

    lib.loadDefault();

    QCOMPARE(lib.currentCagetoryIndex(), 3);
    QStringList expected = snapshot(fresh);
    // The current line is the only expected difference: the remembered scale index set above comes
    // back as -1, and the recent order matches a fresh library.
    expected.replace(expected.indexOf("current -1"), "current 3");
    QCOMPARE(snapshot(lib), expected);
    QVERIFY(!lib.containsScale("xxxxxxxxxxxo", DatabaseLibrary::AnyRole));
}

void TestLibrary::categoryOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("expected");

    // Reversed, then one entry moved, so the input order follows no simple pattern.
    QStringList shuffled = builtInNames;
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.move(3, 8);

    // Leading numbers are compared numerically: 9 before 10 before 100.
    const QStringList numbers = {"100 - x", "9 - y", "10 - z", "2 - w", "1 - v"};
    const QStringList numbersSorted = {"1 - v", "2 - w", "9 - y", "10 - z", "100 - x"};
    // Case is ignored first and lowercase wins a tie (alpha before Alpha); embedded numbers also
    // compare numerically (alpha 2 before alpha 10), and a bare prefix comes before its longer
    // forms.
    const QStringList cases = {"beta", "Alpha", "alpha 10", "alpha 2", "Beta", "alpha"};
    const QStringList casesSorted = {"alpha", "Alpha", "alpha 2", "alpha 10", "beta", "Beta"};

    // The same expectations hold under all three default locales.
    for (const char* locale : {"C", "en_US", "de_DE"}) {
        QTest::addRow("built-in, %s", locale) << locale << shuffled << builtInNames;
        QTest::addRow("numbers, %s", locale) << locale << numbers << numbersSorted;
        QTest::addRow("case, %s", locale) << locale << cases << casesSorted;
    }
}

void TestLibrary::categoryOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, expected);
    // Set globally; cleanup restores it after each row.
    QLocale::setDefault(QLocale(locale));

    DatabaseLibrary lib;
    lib.clear();
    for (const QString& name : inserted) {
        // The name doubles as its own key and title, so each category's list shows whether it
        // moved with its name.
        lib.setScaleData(name, record(name, name), DatabaseLibrary::AnyRole);
        lib.insertCategory(name);
        // The first append into an empty list returns position 0.
        QCOMPARE(lib.appendScaleToCategory(name, name), 0);
    }
    QCOMPARE(lib.categories(), expected);
    // Every list moved with its name.
    for (const QString& name : expected)
        QCOMPARE(lib.scalesFromCategory(name), QStringList(name));

    QVector<QString> names = inserted.toVector();
    // The static sorter orders a plain vector of names the same way the library keeps its
    // categories.
    DatabaseLibrary::sortStringVector(names);
    QCOMPARE(QStringList(names.toList()), expected);
}

void TestLibrary::renameKeepsPlaceUntilNextInsert()
{
    DatabaseLibrary lib;
    fillSmall(lib);
    // Gives "2 - B" a remembered index, to see the rename drop it.
    lib.setCurrentScaleIndex("2 - B", 1);
    QCOMPARE(recentOrder(lib), QStringList({"10 - C", "2 - B", "1 - A"}));

    // The renamed category keeps its old position although "99 - Z" would sort last. Its list
    // follows it, its remembered index is reset, and it keeps its place in the recent order.
    QVERIFY(lib.renameCategory("2 - B", "99 - Z"));
    QCOMPARE(lib.categories(), QStringList({"1 - A", "99 - Z", "10 - C"}));
    QCOMPARE(lib.scalesFromCategory("99 - Z"), QStringList({"s", "t"}));
    QCOMPARE(lib.indexOfCategory("2 - B"), -1);
    QCOMPARE(lib.currentScaleIndex("99 - Z"), -1);
    QCOMPARE(recentOrder(lib), QStringList({"10 - C", "99 - Z", "1 - A"}));

    // The next insertion re-sorts every category, moving "99 - Z" to the end with its list intact;
    // the new category goes to the front of the recent order.
    lib.insertCategory("5 - E");
    QCOMPARE(lib.categories(), QStringList({"1 - A", "5 - E", "10 - C", "99 - Z"}));
    QCOMPARE(lib.scalesFromCategory("1 - A"), QStringList({"a", "b", "c", "s"}));
    QCOMPARE(lib.scalesFromCategory("5 - E"), QStringList());
    QCOMPARE(lib.scalesFromCategory("10 - C"), QStringList("s"));
    QCOMPARE(lib.scalesFromCategory("99 - Z"), QStringList({"s", "t"}));
    QCOMPARE(recentOrder(lib), QStringList({"5 - E", "10 - C", "99 - Z", "1 - A"}));

    // A category created again under an old name starts without a selection.
    lib.setCurrentScaleIndex("5 - E", 0);
    lib.removeCategory("5 - E");
    lib.insertCategory("5 - E");
    QCOMPARE(lib.currentScaleIndex("5 - E"), -1);
}

void TestLibrary::currentSelection()
{
    DatabaseLibrary lib;
    fillSmall(lib);

    // Selecting a category moves it to the front of the recent order.
    lib.setCurrentCategory("1 - A");
    QCOMPARE(lib.currentCagetoryIndex(), 0);
    QCOMPARE(lib.currentCategory(), QString("1 - A"));
    QCOMPARE(lib.currentScale(), QString());
    QCOMPARE(recentOrder(lib), QStringList({"1 - A", "10 - C", "2 - B"}));

    // currentScale reads the remembered index of the current category, here position 2 of a, b, c,
    // s.
    lib.setCurrentScaleIndex("1 - A", 2);
    QCOMPARE(lib.currentScale(), QString("c"));
    lib.setCurrentScaleIndex("1 - A", 4); // the key count
    // An out-of-range index is stored as -1, not kept.
    QCOMPARE(lib.currentScaleIndex("1 - A"), -1);
    QCOMPARE(lib.currentScale(), QString());
    lib.setCurrentScaleIndex("1 - A", 3);
    lib.removeScaleFromCategory("1 - A", 3); // the remembered index now lies past the end
    // currentScale returns an empty string instead of reading past the three remaining keys.
    QCOMPARE(lib.currentScale(), QString());

    lib.setCurrentCategoryIndex(1);
    QCOMPARE(lib.currentCategory(), QString("2 - B"));
    QCOMPARE(recentOrder(lib), QStringList({"2 - B", "1 - A", "10 - C"}));

    // An index equal to the count is out of range and clears the selection.
    lib.setCurrentCategoryIndex(lib.categoryCount());
    QCOMPARE(lib.currentCagetoryIndex(), -1);
    QCOMPARE(lib.currentCategory(), QString());
    lib.setCurrentCategory("1 - A");
    lib.setCurrentCategory("missing");
    QCOMPARE(lib.currentCagetoryIndex(), -1);
    // Selecting "1 - A" moved it to the front; the later selection of a missing name cleared the
    // index but left the recent order alone.
    QCOMPARE(recentOrder(lib), QStringList({"1 - A", "2 - B", "10 - C"}));

    // The index is kept as a number: removing a category shifts what it names.
    lib.setCurrentCategoryIndex(1);
    lib.removeCategory("1 - A");
    // Index 1 named "2 - B" before; after "1 - A" goes, the same number names "10 - C".
    QCOMPARE(lib.currentCagetoryIndex(), 1);
    QCOMPARE(lib.currentCategory(), QString("10 - C"));
}

void TestLibrary::refusedEditsChangeNothing_data()
{
    // Each row is an edit the library must refuse, with the int the lambda returns: -1 from
    // refused list inserts, 0 from a refused rename, and -1 as a placeholder after void calls.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("result");

    QTest::newRow("append to missing category") << Edit([](DatabaseLibrary& l) {
        return l.appendScaleToCategory("missing", "a"); }) << -1;
    QTest::newRow("append key without record") << Edit([](DatabaseLibrary& l) {
        return l.appendScaleToCategory("2 - B", "norecord"); }) << -1;
    // "t" is already in "2 - B"; a list does not take the same key twice.
    QTest::newRow("append listed key") << Edit([](DatabaseLibrary& l) {
        return l.appendScaleToCategory("2 - B", "t"); }) << -1;
    QTest::newRow("insert into missing category") << Edit([](DatabaseLibrary& l) {
        return l.insertScaleToCategory("missing", 0, "a"); }) << -1;
    QTest::newRow("insert listed key") << Edit([](DatabaseLibrary& l) {
        // "a" is already in "1 - A", so the insert is refused even at a position past the end.
        return l.insertScaleToCategory("1 - A", 99, "a"); }) << -1;
    QTest::newRow("rename missing") << Edit([](DatabaseLibrary& l) {
        return int(l.renameCategory("missing", "new")); }) << 0;
    QTest::newRow("rename onto existing") << Edit([](DatabaseLibrary& l) {
        return int(l.renameCategory("1 - A", "10 - C")); }) << 0;
    QTest::newRow("rename onto itself") << Edit([](DatabaseLibrary& l) {
        return int(l.renameCategory("1 - A", "1 - A")); }) << 0;
    QTest::newRow("insert existing category") << Edit([](DatabaseLibrary& l) {
        l.insertCategory("1 - A"); return -1; }) << -1;
    QTest::newRow("remove missing category") << Edit([](DatabaseLibrary& l) {
        l.removeCategory("missing"); return -1; }) << -1;
    // "1 - A" holds four keys, so 4 is one past the last.
    QTest::newRow("remove entry past the end") << Edit([](DatabaseLibrary& l) {
        l.removeScaleFromCategory("1 - A", 4); return -1; }) << -1;
    QTest::newRow("remove entry below zero") << Edit([](DatabaseLibrary& l) {
        l.removeScaleFromCategory("1 - A", -1); return -1; }) << -1;
    QTest::newRow("move from past the end") << Edit([](DatabaseLibrary& l) {
        l.moveScale(4, 0, "1 - A"); return -1; }) << -1;
    QTest::newRow("move from below zero") << Edit([](DatabaseLibrary& l) {
        l.moveScale(-1, 0, "1 - A"); return -1; }) << -1;
    QTest::newRow("move out of missing category") << Edit([](DatabaseLibrary& l) {
        l.moveScale(0, 0, "missing", "2 - B"); return -1; }) << -1;
    QTest::newRow("move across from past the end") << Edit([](DatabaseLibrary& l) {
        l.moveScale(4, 0, "1 - A", "2 - B"); return -1; }) << -1;
    QTest::newRow("move into missing category") << Edit([](DatabaseLibrary& l) {
        l.moveScale(0, 0, "1 - A", "missing"); return -1; }) << -1;
    QTest::newRow("scale index of missing category") << Edit([](DatabaseLibrary& l) {
        l.setCurrentScaleIndex("missing", 0); return l.currentScaleIndex("missing"); }) << -1;
    QTest::newRow("remove scales of missing category") << Edit([](DatabaseLibrary& l) {
        l.removeScalesWithCategory("missing"); return -1; }) << -1;
    // setCustomScale needs an existing record; without one, no custom entry appears.
    QTest::newRow("mark key without record") << Edit([](DatabaseLibrary& l) {
        l.setCustomScale("norecord"); return -1; }) << -1;
}

void TestLibrary::refusedEditsChangeNothing()
{
    QFETCH(Edit, edit);
    QFETCH(int, result);
    DatabaseLibrary lib;
    fillSmall(lib);
    // A selection and a remembered index are set before the snapshot, so an edit that reset them
    // would change it.
    lib.setCurrentCategory("2 - B");
    lib.setCurrentScaleIndex("1 - A", 1);
    const QStringList before = snapshot(lib);

    QCOMPARE(edit(lib), result);
    QCOMPARE(snapshot(lib), before);
}

void TestLibrary::insertPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("expected");

    // Positions are clamped into the list: past the end appends, below zero puts the key first.
    QTest::newRow("past the end appends") << 99 << QStringList({"a", "b", "c", "n"});
    QTest::newRow("at the length appends") << 3 << QStringList({"a", "b", "c", "n"});
    QTest::newRow("below zero goes first") << -5 << QStringList({"n", "a", "b", "c"});
    QTest::newRow("zero goes first") << 0 << QStringList({"n", "a", "b", "c"});
    QTest::newRow("middle") << 2 << QStringList({"a", "b", "n", "c"});
}

void TestLibrary::insertPosition()
{
    QFETCH(int, position);
    QFETCH(QStringList, expected);
    DatabaseLibrary lib;
    lib.clear();
    lib.insertCategory("X");
    // Inserting with 99 appends, so the list starts as a, b, c.
    for (const QString& key : QStringList{"a", "b", "c"})
        lib.insertScaleToCategory("X", 99, key); // no record needed to insert

    // The return value is the requested position as given, not the clamped one: 99 comes back
    // although "n" lands at index 3.
    QCOMPARE(lib.insertScaleToCategory("X", position, "n"), position);
    QCOMPARE(lib.scalesFromCategory("X"), expected);
    QCOMPARE(lib.indexOfScaleFromCategory("X", "n"), expected.indexOf("n"));
}

void TestLibrary::moveWithinCategory_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");

    // A target past the end moves the key last and a target below zero moves it first; a source
    // outside the list leaves the order unchanged.
    QTest::newRow("first to past the end") << 0 << 99 << QStringList({"b", "c", "a"});
    QTest::newRow("third to below zero") << 2 << -1 << QStringList({"c", "a", "b"});
    QTest::newRow("one step down") << 0 << 1 << QStringList({"b", "a", "c"});
    QTest::newRow("onto itself") << 1 << 1 << QStringList({"a", "b", "c"});
    QTest::newRow("from past the end") << 5 << 0 << QStringList({"a", "b", "c"});
    QTest::newRow("from below zero") << -1 << 2 << QStringList({"a", "b", "c"});
}

void TestLibrary::moveWithinCategory()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);
    DatabaseLibrary lib;
    lib.clear();
    lib.insertCategory("X");
    lib.insertCategory("Y");
    lib.appendScalesToCategory("X", {"a", "b", "c"}); // no records: refused
    QVERIFY(lib.isEmptyCategory("X"));
    for (const QString& key : QStringList{"a", "b", "c"})
        lib.insertScaleToCategory("X", 99, key);

    lib.moveScale(from, to, "X");
    QCOMPARE(lib.scalesFromCategory("X"), expected);
    // Naming the same category twice is the same move.
    lib.clearScalesFromCategory("X");
    for (const QString& key : QStringList{"a", "b", "c"})
        lib.insertScaleToCategory("X", 99, key);
    lib.moveScale(from, to, "X", "X");
    QCOMPARE(lib.scalesFromCategory("X"), expected);
    // "Y" stays empty, so the two-name form touched no other category.
    QVERIFY(lib.isEmptyCategory("Y"));
}

void TestLibrary::moveBetweenCategories_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("target");

    // Source "1 - A" holds a, b, c, s and target "2 - B" holds s, t; position 2 is the target's
    // end, so b is appended there.
    QTest::newRow("append to target") << 1 << 2 << QStringList({"a", "c", "s"})
                                      << QStringList({"s", "t", "b"});
    QTest::newRow("to the front") << 0 << 0 << QStringList({"b", "c", "s"})
                                  << QStringList({"a", "s", "t"});
    // s is already in the target: it leaves the source, and the target keeps its single listing at
    // the old place instead of adding one at position 2.
    QTest::newRow("target already lists it") << 3 << 2 << QStringList({"a", "b", "c"})
                                             << QStringList({"s", "t"});
}

void TestLibrary::moveBetweenCategories()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, source);
    QFETCH(QStringList, target);
    DatabaseLibrary lib;
    fillSmall(lib);
    // Read before the move, so the record check below follows the key that moved.
    const QString key = lib.scaleFromCategory("1 - A", from);

    lib.moveScale(from, to, "1 - A", "2 - B");
    QCOMPARE(lib.scalesFromCategory("1 - A"), source);
    QCOMPARE(lib.scalesFromCategory("2 - B"), target);
    scale_data data;
    // Moving between lists leaves the key's record and its LibraryRole status unchanged.
    QVERIFY(lib.getScaleData(key, data, DatabaseLibrary::LibraryRole));
    QCOMPARE(data.Title, "Title " + key);
}

void TestLibrary::removalsAndRecords()
{
    DatabaseLibrary lib;
    fillSmall(lib);

    // Taking keys out of lists, or whole categories away, keeps the records.
    lib.removeScaleFromCategory("2 - B", 1);
    lib.clearScalesFromCategory("1 - A");
    lib.removeCategory("10 - C");
    QCOMPARE(lib.categories(), QStringList({"1 - A", "2 - B"}));
    for (const QString& key : QStringList{"a", "b", "c", "s", "t"})
        QVERIFY2(lib.containsScale(key, DatabaseLibrary::AnyRole), qPrintable(key));
    // "t" was listed only in "2 - B" at index 1, so now no category lists it, though its record
    // stays.
    QVERIFY(lib.findCategoriesWithScale("t").isEmpty());

    // removeScale reaches every category, the first in category order included.
    fillSmall(lib);
    // Marked so the check below also covers the custom list.
    lib.setCustomScale("s");
    lib.removeScale("s");
    for (const QString& name : lib.categories())
        QVERIFY(!lib.scalesFromCategory(name).contains("s"));
    QVERIFY(!lib.containsScale("s", DatabaseLibrary::AnyRole));
    QVERIFY(lib.customScales().isEmpty());
    QCOMPARE(lib.scalesFromCategory("1 - A"), QStringList({"a", "b", "c"}));

    // removeScalesWithCategory drops the records of its keys but no other listing.
    fillSmall(lib);
    lib.removeScalesWithCategory("2 - B");
    QVERIFY(lib.isEmptyCategory("2 - B"));
    QVERIFY(!lib.containsScale("s", DatabaseLibrary::AnyRole));
    QVERIFY(!lib.containsScale("t", DatabaseLibrary::AnyRole));
    QVERIFY(lib.containsScale("a", DatabaseLibrary::AnyRole));
    // "10 - C" still lists s, which now has no record.
    QCOMPARE(lib.scalesFromCategory("10 - C"), QStringList("s"));

    lib.clear();
    QCOMPARE(lib.categoryCount(), 0);
    QVERIFY(!lib.containsScale("a", DatabaseLibrary::AnyRole));
}

void TestLibrary::roleFilters_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("found");

    // In these rows AnyRole finds both kinds, LibraryRole finds only unmarked records and
    // CustomRole only marked ones.
    QTest::newRow("library record, any") << false << int(DatabaseLibrary::AnyRole) << true;
    QTest::newRow("library record, library") << false << int(DatabaseLibrary::LibraryRole) << true;
    QTest::newRow("library record, custom") << false << int(DatabaseLibrary::CustomRole) << false;
    QTest::newRow("custom record, any") << true << int(DatabaseLibrary::AnyRole) << true;
    QTest::newRow("custom record, library") << true << int(DatabaseLibrary::LibraryRole) << false;
    QTest::newRow("custom record, custom") << true << int(DatabaseLibrary::CustomRole) << true;
}

void TestLibrary::roleFilters()
{
    QFETCH(bool, marked);
    QFETCH(int, role);
    QFETCH(bool, found);
    // The role is stored in the data table as an int and cast back to the enum here.
    const auto filter = DatabaseLibrary::UserRole(role);
    DatabaseLibrary lib;
    const QString key = "xoxoxoxoxoxx";
    lib.setScaleData(key, record(key, "User 7"),
                     marked ? DatabaseLibrary::CustomRole : DatabaseLibrary::LibraryRole);

    // Prefilled, so a failed lookup can be seen to leave the output untouched.
    scale_data data = record("untouched", "untouched");
    QCOMPARE(lib.getScaleData(key, data, filter), found);
    QCOMPARE(data.Title, QString(found ? "User 7" : "untouched"));
    QCOMPARE(lib.containsScale(key, filter), found);
    // isCustomScale reports the mark whatever filter the lookups used.
    QCOMPARE(lib.isCustomScale(key), marked);

    QVERIFY(!lib.getScaleData("missing", data, filter));
    QVERIFY(!lib.containsScale("missing", filter));
}

void TestLibrary::roleFlags()
{
    DatabaseLibrary lib;
    lib.setScaleData("u1", record("u1", "User 1"), DatabaseLibrary::CustomRole);
    lib.setScaleData("u2", record("u2", "User 2"), DatabaseLibrary::CustomRole);
    // Writing u1 again with CustomRole replaces its record without adding a second custom entry;
    // the custom list keeps first-marked order.
    lib.setScaleData("u1", record("u1", "User 1b"), DatabaseLibrary::CustomRole);
    QCOMPARE(lib.customScales(), QStringList({"u1", "u2"}));

    // AnyRole overwrites the record and keeps the mark.
    lib.setScaleData("u1", record("u1", "Renamed"), DatabaseLibrary::AnyRole);
    QVERIFY(lib.isCustomScale("u1"));
    // LibraryRole overwrites and clears the mark.
    lib.setScaleData("u1", scale_data{"u1", "A", "B", "Library", "D"}, DatabaseLibrary::LibraryRole);
    QCOMPARE(lib.customScales(), QStringList("u2"));
    scale_data data;
    QVERIFY(lib.getScaleData("u1", data, DatabaseLibrary::LibraryRole));
    QCOMPARE(QStringList({data.Scale, data.Abbr1, data.Abbr2, data.Title, data.LibBody}),
             QStringList({"u1", "A", "B", "Library", "D"}));

    // Marking a built-in record hides it from library readers.
    lib.setCustomScale(ionian);
    QVERIFY(!lib.containsScale(ionian, DatabaseLibrary::LibraryRole));
    // setCustomScale adds the key after the custom entries already present.
    QCOMPARE(lib.customScales(), QStringList({"u2", ionian}));
}

void TestLibrary::exportView()
{
    DatabaseLibrary lib;
    // Marked custom, so the export leaves it out.
    lib.setCustomScale(ionian);
    // A key without a record in a built-in list; the export skips it.
    lib.insertScaleToCategory("5 - Blues Scales", 0, "norecord");
    lib.insertCategory("0 - Only skipped keys");
    lib.insertScaleToCategory("0 - Only skipped keys", 0, "norecord");
    lib.setScaleData("u1", record("u1", "User 1"), DatabaseLibrary::CustomRole);
    // This category lists only a record-less key and a custom one, so it exports nothing and its
    // name is absent below.
    lib.insertScaleToCategory("0 - Only skipped keys", 0, "u1");

    QMap<QString, scale_data> data;
    // The stale entry is gone afterwards, so getData replaces the map's content rather than adding
    // to it.
    data.insert("stale", scale_data());
    lib.getData(data);
    // Read as a QMultiMap to reach every record stored under one category name.
    const QMultiMap<QString, scale_data> view(data);

    // uniqueKeys follows plain string order, so "10 - User Scales" comes second here, unlike in
    // categories().
    QCOMPARE(view.uniqueKeys(), QList<QString>({
        "1 - Major Scale Modes", "10 - User Scales", "2 - Melodic Minor Modes",
        "3 - Symmetric Scales", "4 - Pentatonic Scales", "5 - Blues Scales",
        "6 - Bebop Scales", "7 - Harmonic Scales", "8 - Exotic Scales", "9 - Miscellaneous"}));
    QCOMPARE(view.size(), 50 - 1 + 1); // Ionian hidden, one blank record for the user scales

    QStringList majorKeys;
    // The records under one category come out in the reverse of that category's list.
    for (auto it = view.constFind("1 - Major Scale Modes"); it != view.constEnd() && it.key() == "1 - Major Scale Modes"; ++it)
        majorKeys << it.value().Scale;
    QStringList expected = lib.scalesFromCategory("1 - Major Scale Modes");
    expected.removeAll(ionian);
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(majorKeys, expected);

    const QList<scale_data> user = view.values("10 - User Scales");
    QCOMPARE(user.size(), 1);
    // An empty category is exported as one blank record, so its name still travels.
    QVERIFY(user.first().Scale.isEmpty() && user.first().Title.isEmpty()
            && user.first().LibBody.isEmpty());
    // Blues holds one built-in key, and the added record-less key adds nothing.
    QCOMPARE(view.values("5 - Blues Scales").size(), 1);
}

void TestLibrary::importView()
{
    DatabaseLibrary lib;
    // Set before the import, to check that the selected index survives it.
    lib.setCurrentCategoryIndex(2);
    // A marked record that the import replaces; afterwards no key is custom.
    lib.setScaleData("k1", record("k1", "Marked"), DatabaseLibrary::CustomRole);

    QMultiMap<QString, scale_data> view;
    view.insert("B", record("k1", "From B"));
    view.insert("B", record("k2", "Two"));
    view.insert("B", record("k1", "From B again")); // second listing in one category
    view.insert("A", record("k1", "From A"));
    // A blank record makes "C" an empty category.
    view.insert("C", scale_data());
    view.insert("D", record("k3", ""));
    // Records with an empty title or an empty key are dropped, leaving "D" empty and creating no
    // record for k3.
    view.insert("D", scale_data{"", "T", "S", "No key", "..."});
    view.insert("10 - N", record("k4", "Four"));
    // k4 is under both categories. "10 - N" is read first in string order, so its record is kept,
    // although "9 - N" sorts first among the categories.
    view.insert("9 - N", record("k4", "Four again"));
    lib.setData(view);

    // The import replaces everything: built-in categories and records are gone.
    QCOMPARE(lib.categories(), QStringList({"9 - N", "10 - N", "A", "B", "C", "D"}));
    QCOMPARE(lib.scalesFromCategory("A"), QStringList("k1"));
    // The second k1 under "B" is listed once.
    QCOMPARE(lib.scalesFromCategory("B"), QStringList({"k1", "k2"}));
    QVERIFY(lib.isEmptyCategory("C"));
    QVERIFY(lib.isEmptyCategory("D"));
    QVERIFY(!lib.containsScale("k3", DatabaseLibrary::AnyRole));
    QVERIFY(!lib.containsScale(ionian, DatabaseLibrary::AnyRole));
    QVERIFY(lib.customScales().isEmpty());

    // The first record met in ascending name order wins.
    scale_data data;
    QVERIFY(lib.getScaleData("k1", data, DatabaseLibrary::LibraryRole));
    QCOMPARE(data.Title, QString("From A"));
    QVERIFY(lib.getScaleData("k4", data, DatabaseLibrary::LibraryRole));
    QCOMPARE(data.Title, QString("Four"));
    // Results follow recent order, not category order, so "B" comes before "A".
    QCOMPARE(lib.findCategoriesWithScale("k1"), QStringList({"B", "A"}));
    // Recent order is the reverse of import order, and the import follows the map's string order:
    // 10 - N, 9 - N, A, B, C, D.
    QCOMPARE(recentOrder(lib), QStringList({"D", "C", "B", "A", "9 - N", "10 - N"}));

    QCOMPARE(lib.currentCagetoryIndex(), 2);
    lib.setCurrentScaleIndex("B", 1);
    lib.setData(view);
    // Importing again resets remembered scale indexes.
    QCOMPARE(lib.currentScaleIndex("B"), -1);
}

void TestLibrary::importMatchesInsertingOneByOne_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("perCategory");

    // "2 - Y" and "02 - Z" share a leading number, so both paths must break that tie the same way.
    QTest::newRow("numbered") << QStringList{"10 - X", "9 - X", "1 - X", "100 - X", "2 - Y", "02 - Z"} << 3;
    QTest::newRow("case and accents") << QStringList{"b", "B", "\u00e9", "e", "Z", "a b", "ab"} << 2;
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("%1 - Set %2").arg((i * 7919) % 1000).arg(QChar('a' + i % 26));
    QTest::newRow("many categories") << many << 4;
}

void TestLibrary::importMatchesInsertingOneByOne()
{
    QFETCH(QStringList, names);
    QFETCH(int, perCategory);

    // Keys shared between categories, with a title per listing.
    QMultiMap<QString, scale_data> view;
    for (int c = 0; c < names.size(); ++c)
        for (int j = 0; j < perCategory; ++j) {
            // Modulo 17 makes keys repeat across categories: c=0, j=0 and c=5, j=2 both give k0,
            // with titles "0/0" and "5/2".
            const QString key = QStringLiteral("k%1").arg((c * 3 + j) % 17);
            view.insert(names[c], record(key, QStringLiteral("%1/%2").arg(c).arg(j)));
        }
    // A keyless record that both paths must skip.
    view.insert(names.first(), record(QString(), "no key"));

    DatabaseLibrary lib;
    // Both libraries get the same selected index before their content changes, so the current
    // lines can match.
    lib.setCurrentCategoryIndex(1);
    lib.setData(view);

    // The same library built one insertion and one append at a time.
    DatabaseLibrary reference;
    reference.setCurrentCategoryIndex(1);
    reference.clear();
    // The reference follows the import rules seen in importView: map string order for categories,
    // records with an empty key or title skipped, and the first record met for a key kept.
    for (const QString& name : view.uniqueKeys()) {
        reference.insertCategory(name);
        for (const scale_data& data : view.values(name)) {
            if (data.Scale.isEmpty() || data.Title.isEmpty())
                continue;
            if (!reference.containsScale(data.Scale, DatabaseLibrary::AnyRole))
                reference.setScaleData(data.Scale, data, DatabaseLibrary::AnyRole);
            reference.appendScaleToCategory(name, data.Scale);
        }
    }
    QCOMPARE(snapshot(lib), snapshot(reference));
}

void TestLibrary::exportImportRoundTrip()
{
    DatabaseLibrary lib;
    // Moves the fifth Exotic key to the front, so the lists no longer match the built-in order.
    lib.moveScale(4, 0, "8 - Exotic Scales");
    const QStringList names = lib.categories();
    QMap<QString, QStringList> lists;
    for (const QString& name : names)
        lists.insert(name, lib.scalesFromCategory(name));

    QMap<QString, scale_data> data;
    lib.getData(data);
    // After one round trip each list comes back reversed.
    lib.setData(data);
    QCOMPARE(lib.categories(), names);
    for (const QString& name : names) {
        QStringList reversed = lists.value(name);
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(lib.scalesFromCategory(name), reversed);
    }

    // A second round trip reverses them again, giving back the original lists.
    lib.getData(data);
    lib.setData(data);
    for (const QString& name : names)
        QCOMPARE(lib.scalesFromCategory(name), lists.value(name));
    DatabaseLibrary fresh;
    scale_data before, after;
    QVERIFY(fresh.getScaleData(lydian, before, DatabaseLibrary::AnyRole));
    QVERIFY(lib.getScaleData(lydian, after, DatabaseLibrary::AnyRole));
    // Fields other than the key and title survive the trip.
    QCOMPARE(after.LibBody, before.LibBody);
    QCOMPARE(after.Abbr2, before.Abbr2);
}

void TestLibrary::emptyCategoryTravels()
{
    DatabaseLibrary lib;
    lib.clear();
    lib.insertCategory("X");
    QMap<QString, scale_data> data;
    lib.getData(data);
    // The one empty category exports as a single blank record under its name.
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.firstKey(), QString("X"));
    QVERIFY(data.first().Scale.isEmpty() && data.first().Title.isEmpty());

    DatabaseLibrary other;
    other.setData(data);
    QCOMPARE(other.categories(), QStringList("X"));
    QVERIFY(other.isEmptyCategory("X"));
    // Import turns the blank record back into an empty category without creating a record for the
    // empty key.
    QVERIFY(!other.containsScale(QString(), DatabaseLibrary::AnyRole));
}

// Generates a main that runs TestLibrary without a GUI application; the moc include supplies the
// Q_OBJECT code for the class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
