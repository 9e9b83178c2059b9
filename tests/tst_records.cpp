/*
 * Checks the header_data record type and the built-in tables of tonic names, interval names, scale
 * categories, scale cells and header presets with Qt Test. Helpers in the anonymous namespace turn
 * the two-dimensional scale table into a list of filled cells, find a cell by its twelve-character
 * mask, and compute rotations of masks, so the tests can compare scales with one another. Each
 * private slot checks one group of rules. A slot with a matching _data slot runs once per row that
 * the _data slot adds, reading that row back with QFETCH. The tests only read the global tables,
 * except where they copy records to show that the copies are independent.
 */
#include <QtTest>

#include <QSet>

#include "records/headerdata.h"
#include "records/librarydata.h"
#include "records/tonickeydata.h"

#include <algorithm>

namespace {

// Linear search for the first entry equal to name, compared exactly with case and blanks counting;
// returns its position or -1 for no match. For example, "F#" in tonicModifierName gives 6, and
// "f#" gives -1.
int indexIn(const QString (&table)[12], const QString& name)
{
    const auto it = std::find(std::begin(table), std::end(table), name);
    return it == std::end(table) ? -1 : int(it - std::begin(table));
}

// All nine fields in order, so one comparison shows which field differs.
QStringList fields(const header_data& h)
{
    // The first seven entries follow the order of the seven-argument constructor; the two anchor
    // fields, which the constructor does not take, come last.
    return { h.NameScenic1, h.NameScenic2, h.NameTonic, h.TonicOn ? "true" : "false", h.TonicData,
             h.ScaleOn ? "true" : "false", h.ScaleData, h.AnchorValid ? "true" : "false",
             QString::number(h.AnchorPos) };
}

// Walks every row but only its first numResetScales[r] columns, in row-major order; row 0
// contributes nothing because its count is 0. The pointers address the table itself, so a result
// can be compared with &resetScaleData[r][c].
QList<const scale_data*> filledCells()
{
    QList<const scale_data*> cells;
    for (int r = 0; r < resetScaleRows; ++r)
        for (int c = 0; c < numResetScales[r]; ++c)
            cells << &resetScaleData[r][c];
    return cells;
}

// Returns the first filled cell whose Scale matches exactly, or nullptr; because every mask is
// distinct, the first match is the only one.
const scale_data* builtInByMask(const QString& mask)
{
    for (const scale_data* cell : filledCells())
        if (cell->Scale == mask)
            return cell;
    return nullptr;
}

// A cell counts as filled as soon as any one of the five text fields is non-empty.
bool isEmpty(const scale_data& s)
{
    return s.Scale.isEmpty() && s.Abbr1.isEmpty() && s.Abbr2.isEmpty() && s.Title.isEmpty()
           && s.LibBody.isEmpty();
}

// Moves the first `by` characters to the end. For example, rotate("xoxoxxoxoxox", 2) is
// "xoxxoxoxox" + "xo" = "xoxxoxoxoxxo", the pattern that starts on the second played note.
QString rotate(const QString& mask, int by)
{
    return mask.mid(by) + mask.left(by);
}

// One rotation per 'x', so each result starts on a played note; the set merges equal rotations, so
// "xoxoxoxoxoxo" yields a single mask.
QSet<QString> rotations(const QString& mask)
{
    QSet<QString> all;
    for (int i = 0; i < mask.size(); ++i)
        if (mask[i] == 'x')
            all.insert(rotate(mask, i));
    return all;
}

// Collects the masks of a row's filled cells as a set, so comparisons ignore column order.
QSet<QString> masksOfRow(int row)
{
    QSet<QString> masks;
    for (int c = 0; c < numResetScales[row]; ++c)
        masks.insert(resetScaleData[row][c].Scale);
    return masks;
}

} // namespace

// Qt Test runs each private slot as a test function, in declaration order.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecordsAreEmpty();
    void constructorLeavesAnchorUnset_data();
    void constructorLeavesAnchorUnset();
    void presetOperations_data();
    void presetOperations();
    void recordsAreValues();

    void nameTables();
    void tonicLookup_data();
    void tonicLookup();
    void intervalLookup_data();
    void intervalLookup();

    void categories_data();
    void categories();
    void unfilledCellsAreEmpty();
    void masksAreWellFormedAndUnique();
    void namesAreUniqueAndShort();
    void noteCountsFitTheCategories();
    void modeFamiliesAreComplete();
    void miscellaneousRow();
    void descriptionForm_data();
    void descriptionForm();

    void headerSlots_data();
    void headerSlots();
    void headerPresetInvariants();
    void headerCaptionsFollowTheLibrary();
};

// A default record has empty texts, both switches off, and an unset anchor at 0; a default scale
// cell has all five texts empty.
void TestRecords::defaultRecordsAreEmpty()
{
    const header_data h;
    QCOMPARE(fields(h), QStringList({ "", "", "", "false", "", "false", "", "false", "0" }));
    QVERIFY(isEmpty(scale_data()));
}

void TestRecords::constructorLeavesAnchorUnset_data()
{
    QTest::addColumn<bool>("tonicOn");
    QTest::addColumn<bool>("scaleOn");
    QTest::newRow("both off") << false << false;
    QTest::newRow("tonic on") << true << false;
    QTest::newRow("scale on") << false << true;
    QTest::newRow("both on") << true << true;
}

// In all four on/off combinations the constructor stores its seven arguments as given and leaves
// AnchorValid false and AnchorPos 0.
void TestRecords::constructorLeavesAnchorUnset()
{
    QFETCH(bool, tonicOn);
    QFETCH(bool, scaleOn);
    const header_data h("EXOTIC", "Iwato", "D#", tonicOn, "F", scaleOn, "xxoooxxoooxo");
    QCOMPARE(fields(h), QStringList({ "EXOTIC", "Iwato", "D#", tonicOn ? "true" : "false", "F",
                                      scaleOn ? "true" : "false", "xxoooxxoooxo", "false", "0" }));
}

// The operation column selects erase (0), reset (1) or clearNames (2) in the switches of
// presetOperations. All three operations set the tonic to C and clear the anchor. They differ in
// the captions, the switches and the mask: erase leaves a single played note with both switches
// on, reset loads major, and clearNames loads major with both switches off.
void TestRecords::presetOperations_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("erase") << 0
                           << QStringList({ "", "", "C", "true", "C", "true", "xooooooooooo", "false", "0" });
    QTest::newRow("reset") << 1
                           << QStringList({ "ION", "Major", "C", "true", "C", "true", "xoxoxxoxoxox", "false", "0" });
    QTest::newRow("clearNames")
        << 2 << QStringList({ "", "", "C", "false", "C", "false", "xoxoxxoxoxox", "false", "0" });
}

void TestRecords::presetOperations()
{
    QFETCH(int, operation);
    QFETCH(QStringList, expected);

    // Start from a record where every field differs from every operation's result.
    header_data h("BEBOP", "Bep.Maj", "F#", false, "F#", false, "xoxoxxoxxxox");
    // Sets the anchor by hand because the constructor cannot set it; this shows that each
    // operation clears it.
    h.AnchorValid = true;
    h.AnchorPos = 85;
    switch (operation) {
    case 0: h.erase(); break;
    case 1: h.reset(); break;
    case 2: h.clearNames(); break;
    }
    QCOMPARE(fields(h), expected);

    // Applying it again changes nothing.
    header_data again = h;
    switch (operation) {
    case 0: again.erase(); break;
    case 1: again.reset(); break;
    case 2: again.clearNames(); break;
    }
    QCOMPARE(fields(again), expected);
}

// Mutates a copy-constructed record and an assigned record, then checks that the original still
// matches its snapshot, so no field is shared between copies.
void TestRecords::recordsAreValues()
{
    header_data original("MAJOR", "Lydian", "C", true, "C", true, "xoxoxoxxoxox");
    original.AnchorValid = true;
    original.AnchorPos = -34;
    const QStringList before = fields(original);

    header_data copied(original);
    QCOMPARE(fields(copied), before);
    // These changes come after the comparison, so they test independence and not the copy itself.
    copied.NameScenic1 = "MINOR";
    copied.ScaleData = "xoxxoxoxxoxo";
    copied.AnchorPos = 17;
    copied.erase();

    header_data assigned;
    assigned = original;
    QCOMPARE(fields(assigned), before);
    assigned.clearNames();
    assigned.TonicData.append("#");

    QCOMPARE(fields(original), before);

    // A preset copied out of the built-in table can be changed freely.
    header_data fromTable = resetHeaderData[15];
    fromTable.reset();
    fromTable.NameScenic2 = "Changed";
    // Slot 15 in the table keeps its "Lydian" caption even though its copy was reset and renamed.
    QCOMPARE(resetHeaderData[15].NameScenic2, QString("Lydian"));

    // The same holds for scale cells: emptying the copy's description leaves the table cell's text
    // in place.
    scale_data scale = resetScaleData[1][1];
    scale.Title = "Changed";
    scale.LibBody.clear();
    QCOMPARE(resetScaleData[1][1].Title, QString("Ionian"));
    QVERIFY(!resetScaleData[1][1].LibBody.isEmpty());
}

void TestRecords::nameTables()
{
    // Twelve distinct names each, so a lookup by text is unambiguous.
    QCOMPARE(QSet<QString>(std::begin(tonicModifierName), std::end(tonicModifierName)).size(), 12);
    QCOMPARE(QSet<QString>(std::begin(scaleModifierName), std::end(scaleModifierName)).size(), 12);

    // The tonic names are the pitch classes in order, sharps only: a natural followed by
    // its sharp, except E-F and B-C, which are a half step apart.
    for (int i = 0; i < 12; ++i) {
        // Indices 1, 3, 6, 8 and 10 must be sharps, each spelt with the natural before it. For
        // example, index 6 is "F#" and its first letter equals entry 5, "F".
        const QString name = tonicModifierName[i];
        QVERIFY2(!name.contains('b'), qPrintable(name));
        const bool black = name.endsWith('#');
        QCOMPARE(black, i == 1 || i == 3 || i == 6 || i == 8 || i == 10);
        if (black)
            QCOMPARE(name.left(1), tonicModifierName[i - 1]);
    }
    QCOMPARE(tonicModifierName[0], QString("C"));
    QCOMPARE(tonicModifierName[1], QString("C#"));
    QCOMPARE(tonicModifierName[11], QString("B"));
    // The interval table uses short names, with "^" at index 6 for the tritone in place of any
    // other spelling.
    QCOMPARE(scaleModifierName[0], QString("P1"));
    QCOMPARE(scaleModifierName[6], QString("^"));
    QCOMPARE(scaleModifierName[7], QString("P5"));
    QCOMPARE(scaleModifierName[11], QString("M7"));
}

void TestRecords::tonicLookup_data()
{
    // Because indexIn compares exactly, flats, lower case, blanks, the empty text and "H" all give
    // -1.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("C") << "C" << 0;
    QTest::newRow("C#") << "C#" << 1;
    QTest::newRow("F#") << "F#" << 6;
    QTest::newRow("A#") << "A#" << 10;
    QTest::newRow("B") << "B" << 11;
    QTest::newRow("flat Db") << "Db" << -1;
    QTest::newRow("flat Bb") << "Bb" << -1;
    QTest::newRow("lower case c") << "c" << -1;
    QTest::newRow("lower case c#") << "c#" << -1;
    QTest::newRow("trailing blank") << "C# " << -1;
    QTest::newRow("leading blank") << " D" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("German H") << "H" << -1;
}

void TestRecords::tonicLookup()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(indexIn(tonicModifierName, name), index);
}

void TestRecords::intervalLookup_data()
{
    // The same exact comparison applies to interval names, so "p5", "A4" and a trailing blank all
    // miss.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("tritone") << "^" << 6;
    QTest::newRow("minor second") << "m2" << 1;
    QTest::newRow("major second") << "M2" << 2;
    QTest::newRow("fifth") << "P5" << 7;
    QTest::newRow("case matters") << "p5" << -1;
    QTest::newRow("augmented fourth spelt out") << "A4" << -1;
    QTest::newRow("trailing blank") << "M7 " << -1;
}

void TestRecords::intervalLookup()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(indexIn(scaleModifierName, name), index);
}

void TestRecords::categories_data()
{
    // The scale counts add up to 7+7+3+6+1+4+3+13+6+0 = 50, which is the total that
    // unfilledCellsAreEmpty expects.
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scales");
    QTest::newRow("0") << 0 << "1 - Major Scale Modes" << 7;
    QTest::newRow("1") << 1 << "2 - Melodic Minor Modes" << 7;
    QTest::newRow("2") << 2 << "3 - Symmetric Scales" << 3;
    QTest::newRow("3") << 3 << "4 - Pentatonic Scales" << 6;
    QTest::newRow("4") << 4 << "5 - Blues Scales" << 1;
    QTest::newRow("5") << 5 << "6 - Bebop Scales" << 4;
    QTest::newRow("6") << 6 << "7 - Harmonic Scales" << 3;
    QTest::newRow("7") << 7 << "8 - Exotic Scales" << 13;
    QTest::newRow("8") << 8 << "9 - Miscellaneous" << 6;
    QTest::newRow("9") << 9 << "10 - User Scales" << 0;
}

void TestRecords::categories()
{
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(int, scales);
    QCOMPARE(QString::fromUtf8(resetCatrgoryData[category]), name);
    // Category c is loaded from row c + 1.
    QCOMPARE(numResetScales[category + 1], scales);
    // A count above the column count would make the filled-cell loops read past the end of the
    // row.
    QVERIFY(numResetScales[category + 1] <= resetScaleColumns);
}

void TestRecords::unfilledCellsAreEmpty()
{
    // Row 0 holds no scales, which is why category c maps to row c + 1.
    QCOMPARE(numResetScales[0], 0);
    int total = 0;
    for (int r = 0; r < resetScaleRows; ++r) {
        total += numResetScales[r];
        for (int c = 0; c < resetScaleColumns; ++c) {
            // Only columns below the row's count may hold text, and each of those must hold some;
            // a filled cell beyond the count, or a blank one inside it, fails with its row and
            // column.
            const bool filled = c < numResetScales[r];
            QVERIFY2(isEmpty(resetScaleData[r][c]) != filled,
                     qPrintable(QString("row %1 column %2").arg(r).arg(c)));
        }
    }
    QCOMPARE(total, 50);

    // The spare name slots exist and are empty texts, not null pointers.
    QVERIFY(resetCategorySlots > resetCategoryCount);
    for (int i = resetCategoryCount; i < resetCategorySlots; ++i) {
        QVERIFY(resetCatrgoryData[i] != nullptr);
        QCOMPARE(QString::fromUtf8(resetCatrgoryData[i]), QString());
    }
}

void TestRecords::masksAreWellFormedAndUnique()
{
    // Twelve characters, one per semitone, with the first always 'x', so the root is always
    // played; rotations() relies on this when it starts only at 'x'.
    const QRegularExpression maskForm("^x[xo]{11}$");
    QSet<QString> masks;
    for (const scale_data* cell : filledCells()) {
        QVERIFY2(maskForm.match(cell->Scale).hasMatch(), qPrintable(cell->Scale));
        masks.insert(cell->Scale);
    }
    // The library keys its records by mask, so one record per cell needs distinct masks.
    QCOMPARE(masks.size(), 50);
    QVERIFY(!masks.contains("xoxoxxoxoxoo"));
}

void TestRecords::namesAreUniqueAndShort()
{
    QSet<QString> abbr2;
    QSet<QString> titles;
    for (const scale_data* cell : filledCells()) {
        // Length limits are 7 for Abbr1, 9 for Abbr2 and 27 for Title. Abbr1 is not required to be
        // unique because it serves as the group tag shared within a category.
        QVERIFY2(!cell->Abbr1.isEmpty() && cell->Abbr1.size() <= 7, qPrintable(cell->Abbr1));
        QVERIFY2(!cell->Abbr2.isEmpty() && cell->Abbr2.size() <= 9, qPrintable(cell->Abbr2));
        QVERIFY2(!cell->Title.isEmpty() && cell->Title.size() <= 27, qPrintable(cell->Title));
        abbr2.insert(cell->Abbr2);
        titles.insert(cell->Title);
    }
    QCOMPARE(abbr2.size(), 50);
    QCOMPARE(titles.size(), 50);

    // One group tag per category, except the major/minor split of the first.
    for (int r = 2; r <= 8; ++r)
        for (int c = 1; c < numResetScales[r]; ++c)
            QCOMPARE(resetScaleData[r][c].Abbr1, resetScaleData[r][0].Abbr1);
    // Row 1 splits its tag: the first three cells are MAJOR and the other four are MINOR.
    for (int c = 0; c < numResetScales[1]; ++c)
        QCOMPARE(resetScaleData[1][c].Abbr1, QString(c < 3 ? "MAJOR" : "MINOR"));
}

void TestRecords::noteCountsFitTheCategories()
{
    // The number of 'x' characters in a mask is its note count. Rows 3, 8 and 9 mix sizes, so
    // their cells are checked one by one by title below.
    struct Expect { int row; int notes; };
    // Modes, pentatonics, the hexatonic blues scale and the eight-note bebop scales.
    const Expect expected[] = { { 1, 7 }, { 2, 7 }, { 4, 5 }, { 5, 6 }, { 6, 8 }, { 7, 7 } };
    for (const Expect& e : expected)
        for (int c = 0; c < numResetScales[e.row]; ++c)
            QVERIFY2(resetScaleData[e.row][c].Scale.count('x') == e.notes,
                     qPrintable(resetScaleData[e.row][c].Title));

    // Returns -1 when no title matches, so a renamed cell fails the comparison instead of being
    // skipped.
    const auto notesOf = [](const char* title) {
        for (const scale_data* cell : filledCells())
            if (cell->Title == QLatin1String(title))
                return int(cell->Scale.count('x'));
        return -1;
    };
    QCOMPARE(notesOf("Whole Tone"), 6);
    QCOMPARE(notesOf("Diminished Whole-/Half Tone"), 8);
    QCOMPARE(notesOf("Diminished Half-/Whole Tone"), 8);
    QCOMPARE(notesOf("Traditional Japanese"), 5);
    QCOMPARE(notesOf("Iwato"), 5);
    QCOMPARE(notesOf("Eight-tone Spanish"), 8);
    QCOMPARE(notesOf("Prometheus"), 6);
    QCOMPARE(notesOf("Augmented"), 6);
    QCOMPARE(notesOf("Chromatic"), 12);
    QCOMPARE(notesOf("Octaves Only"), 1);
}

void TestRecords::modeFamiliesAreComplete()
{
    // The first category holds the seven modes of the major scale, the second the seven
    // modes of melodic minor; a transposed or mistyped cell breaks the family.
    QCOMPARE(masksOfRow(1), rotations("xoxoxxoxoxox"));
    QCOMPARE(masksOfRow(2), rotations("xoxxoxoxoxox"));

    // The two symmetric diminished scales are rotations of each other.
    QCOMPARE(rotate(resetScaleData[3][1].Scale, 2), resetScaleData[3][2].Scale);

    // Modes named after other scales in the table.
    QCOMPARE(rotate(resetScaleData[7][1].Scale, 7), resetScaleData[8][7].Scale); // Phrygian dominant
    QCOMPARE(rotate(resetScaleData[7][2].Scale, 5), resetScaleData[8][3].Scale); // Hungarian minor
    QCOMPARE(rotate(resetScaleData[4][5].Scale, 4), resetScaleData[4][0].Scale); // Man Gong
    QCOMPARE(rotate(resetScaleData[4][5].Scale, 9), resetScaleData[4][1].Scale); // minor pentatonic
}

void TestRecords::miscellaneousRow()
{
    QStringList abbr2;
    // Row 9 holds the six miscellaneous cells in this fixed column order.
    for (int c = 0; c < numResetScales[9]; ++c)
        abbr2 << resetScaleData[9][c].Abbr2;
    QCOMPARE(abbr2, QStringList({ "Scale1", "Scale2", "Augm.", "Ly.Min", "Chrom", "Oct." }));

    // The two placeholders carry crossed titles and fixed texts.
    QCOMPARE(resetScaleData[9][0].Abbr1, QString("ZEB"));
    QCOMPARE(resetScaleData[9][0].Title, QString("ZEB 2 Scale Name"));
    QCOMPARE(resetScaleData[9][0].LibBody, QString("ZEB 2 Scale Description Text"));
    QCOMPARE(resetScaleData[9][1].Abbr1, QString("ZEB"));
    QCOMPARE(resetScaleData[9][1].Title, QString("ZEB 1 Scale Name"));
    QCOMPARE(resetScaleData[9][1].LibBody, QString("ZEB 1 Scale Description Text"));

    // The mask with only the root played belongs to the Octaves Only cell, whose description is
    // just "...".
    const scale_data* octaves = builtInByMask("xooooooooooo");
    QVERIFY(octaves);
    QCOMPARE(octaves->Title, QString("Octaves Only"));
    QCOMPARE(octaves->Abbr1, QString("MISC"));
    QCOMPARE(octaves->Abbr2, QString("Oct."));
    QCOMPARE(octaves->LibBody, QString("..."));

    // The major mask sits in column 1 of row 1, while column 0 is Lydian, so the row does not
    // start with Ionian.
    const scale_data* ionian = builtInByMask("xoxoxxoxoxox");
    QCOMPARE(ionian, &resetScaleData[1][1]);
    QCOMPARE(resetScaleData[1][0].Title, QString("Lydian"));
    QCOMPARE(ionian->Abbr1, QString("MAJOR"));
    QCOMPARE(ionian->Abbr2, QString("Ionian"));
}

void TestRecords::descriptionForm_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("nonAscii");

    // Each entry gives a cell, the approximate length of its description, and whether the
    // description contains non-ASCII characters. Row 9 lists only columns 2 to 4, because columns
    // 0, 1 and 5 hold the fixed texts checked in miscellaneousRow.
    struct Cell { int row; int column; int length; bool nonAscii; };
    const Cell cells[] = {
        { 1, 0, 598, false }, { 1, 1, 732, false }, { 1, 2, 560, true },  { 1, 3, 560, false },
        { 1, 4, 599, true },  { 1, 5, 539, false }, { 1, 6, 627, false },
        { 2, 0, 450, false }, { 2, 1, 662, true },  { 2, 2, 500, false }, { 2, 3, 933, false },
        { 2, 4, 480, false }, { 2, 5, 448, false }, { 2, 6, 633, false },
        { 3, 0, 772, true },  { 3, 1, 786, false }, { 3, 2, 736, false },
        { 4, 0, 594, false }, { 4, 1, 529, false }, { 4, 2, 545, false }, { 4, 3, 407, true },
        { 4, 4, 439, false }, { 4, 5, 568, false },
        { 5, 0, 872, false },
        { 6, 0, 670, false }, { 6, 1, 629, false }, { 6, 2, 650, false }, { 6, 3, 645, false },
        { 7, 0, 487, false }, { 7, 1, 698, false }, { 7, 2, 535, true },
        { 8, 0, 536, false }, { 8, 1, 543, false }, { 8, 2, 602, true },  { 8, 3, 505, false },
        { 8, 4, 355, true },  { 8, 5, 379, false }, { 8, 6, 632, false }, { 8, 7, 605, true },
        { 8, 8, 490, false }, { 8, 9, 639, false }, { 8, 10, 580, false }, { 8, 11, 338, false },
        { 8, 12, 407, true },
        { 9, 2, 724, false }, { 9, 3, 541, false }, { 9, 4, 565, false },
    };
    // Row names carry the cell's title, so a failure names the scale.
    for (const Cell& c : cells)
        QTest::addRow("%d/%d %s", c.row, c.column, qPrintable(resetScaleData[c.row][c.column].Title))
            << c.row << c.column << c.length << c.nonAscii;
}

void TestRecords::descriptionForm()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, length);
    QFETCH(bool, nonAscii);
    const scale_data& cell = resetScaleData[row][column];
    const QString body = cell.LibBody;

    // Opens with the scale's own name ("The Melodic Minor scale in its ascending form ...").
    const QString name = cell.Title.section(" (", 0, 0);
    QVERIFY2(body.startsWith("The " + name + " "), qPrintable(body.left(40)));

    // Accepts a length within a tenth of the expected value. For 598 the allowed range is 539 to
    // 657: a difference of 59 gives 590 <= 598, and a difference of 60 gives 600 > 598.
    QVERIFY2(qAbs(body.length() - length) * 10 <= length,
             qPrintable(QString("%1 characters, expected about %2").arg(body.length()).arg(length)));

    // None of these six characters may occur anywhere in a description.
    for (const QChar bad : { QChar('"'), QChar('<'), QChar('&'), QChar('\n'), QChar('\r'), QChar('\t') })
        QVERIFY2(!body.contains(bad), qPrintable(QString("contains U+%1").arg(bad.unicode(), 4, 16, QChar('0'))));
    // No final period, and no leading or trailing whitespace.
    QVERIFY(!body.endsWith('.'));
    QCOMPARE(body, body.trimmed());

    // Closes with a list of pieces, each credited or marked traditional.
    const int singular = body.lastIndexOf("Example: ");
    const int plural = body.lastIndexOf("Examples: ");
    QVERIFY(singular >= 0 || plural >= 0);
    // Whichever label comes last starts the list; "Examples: " never contains "Example: ", so the
    // two searches cannot find the same text. The list begins after the first blank following the
    // label and is split on ", ".
    const int at = qMax(singular, plural);
    const QStringList pieces = body.mid(body.indexOf(' ', at) + 1).split(", ");
    // The plural label must appear exactly when the list has more than one piece.
    QCOMPARE(pieces.size() > 1, plural > singular);
    for (const QString& piece : pieces)
        QVERIFY2(piece.contains(" by ") || piece.contains("(traditional"), qPrintable(piece));

    // Non-ASCII only where expected, and decoded from UTF-8: a mis-decoded text shows
    // control or symbol characters in place of the accented letters and the dash.
    bool hasNonAscii = false;
    for (const QChar ch : body) {
        if (ch.unicode() < 0x80)
            continue;
        hasNonAscii = true;
        // Apart from letters, only U+2014 is allowed. Requiring more than 0x9f rules out the C1
        // control range that appears when UTF-8 bytes are read one by one.
        QVERIFY2(ch.isLetter() || ch.unicode() == 0x2014,
                 qPrintable(QString("U+%1").arg(ch.unicode(), 4, 16, QChar('0'))));
        QVERIFY(ch.unicode() > 0x9f);
    }
    // Presence must match the table's flag, so accented text appearing in a description marked
    // ASCII also fails.
    QCOMPARE(hasNonAscii, nonAscii);
}

void TestRecords::headerSlots_data()
{
    // Each slot lists its expected note number, which switches are on ("tonic", "scale", "both" or
    // "empty") and the tonic text.
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("tonic");

    struct Slot { int note; const char* group; const char* tonic; };
    const Slot keys[headerCount] = {
        { 22, "empty", "" },   { 25, "empty", "" },   { 27, "empty", "" },   { 30, "empty", "" },
        { 32, "empty", "" },   { 34, "empty", "" },   { 37, "empty", "" },   { 39, "empty", "" },
        { 42, "empty", "" },   { 44, "empty", "" },   { 46, "empty", "" },   { 49, "empty", "" },
        { 51, "tonic", "D#" }, { 54, "tonic", "F#" }, { 56, "tonic", "G" },  { 58, "both", "C" },
        { 61, "both", "G" },   { 63, "empty", "" },   { 66, "scale", "" },   { 68, "scale", "" },
        { 70, "scale", "" },   { 73, "both", "C#" },  { 75, "both", "D#" },  { 78, "both", "F#" },
        { 80, "scale", "" },   { 82, "scale", "" },   { 85, "both", "D#" },  { 87, "both", "C" },
        { 90, "both", "F#" },  { 92, "both", "G" },   { 94, "both", "C" },   { 97, "empty", "" },
        { 99, "empty", "" },   { 102, "empty", "" },  { 104, "empty", "" },  { 106, "empty", "" },
    };
    for (int s = 0; s < headerCount; ++s)
        QTest::addRow("slot %d", s) << s << keys[s].note << QString(keys[s].group)
                                    << QString(keys[s].tonic);
}

void TestRecords::headerSlots()
{
    QFETCH(int, slot);
    QFETCH(int, note);
    QFETCH(QString, group);
    QFETCH(QString, tonic);

    // Slot s sits on the s-th black key from the bottom of the 88-key keyboard.
    int expectedNote = 22;
    // Slot 0 is note 22, and each later group of five slots covers one octave. For example, slot
    // 13 gives octave 12/5+1 = 3 and offset index 12%5 = 2, so 36 + 18 = 54, the value listed for
    // slot 13.
    if (slot > 0) {
        const int octave = (slot - 1) / 5 + 1;
        const int offsets[5] = { 13, 15, 18, 20, 22 };
        expectedNote = 12 * octave + offsets[(slot - 1) % 5];
    }
    QCOMPARE(note, expectedNote);
    // The note's pitch class must name a sharp; for example, 22 % 12 = 10 gives "A#".
    QVERIFY(tonicModifierName[note % 12].endsWith('#'));

    const header_data& h = resetHeaderData[slot];
    // The group decides both switches, and NameTonic and TonicData must both equal the listed
    // tonic, which is empty where the tonic is off.
    QCOMPARE(h.TonicOn, group == "tonic" || group == "both");
    QCOMPARE(h.ScaleOn, group == "scale" || group == "both");
    QCOMPARE(h.TonicData, tonic);
    QCOMPARE(h.NameTonic, tonic);
}

void TestRecords::headerPresetInvariants()
{
    for (int s = 0; s < headerCount; ++s) {
        const header_data& h = resetHeaderData[s];
        const QByteArray slotName = QByteArray("slot ") + QByteArray::number(s);
        const char* where = slotName.constData();
        // Every preset starts with its anchor unset at 0.
        QVERIFY2(!h.AnchorValid && h.AnchorPos == 0, where);
        QVERIFY2(h.NameTonic == h.TonicData, where);
        // Tonic text is present exactly when the tonic is on, and when present it must be one of
        // the twelve table names.
        QVERIFY2(h.TonicData.isEmpty() == !h.TonicOn, where);
        QVERIFY2(h.TonicData.isEmpty() || indexIn(tonicModifierName, h.TonicData) >= 0, where);
        // A mask is present exactly when the scale is on. A preset with the scale off carries no
        // captions, and one with the scale on must use a mask from the library.
        QVERIFY2(h.ScaleData.isEmpty() == !h.ScaleOn, where);
        if (!h.ScaleOn)
            QVERIFY2(h.NameScenic1.isEmpty() && h.NameScenic2.isEmpty(), where);
        else
            QVERIFY2(builtInByMask(h.ScaleData), where);
    }

    // Where the power switch starts and the header that starts active are empty presets.
    QVERIFY(!resetHeaderData[11].TonicOn && !resetHeaderData[11].ScaleOn);
    QVERIFY(!resetHeaderData[17].TonicOn && !resetHeaderData[17].ScaleOn);

    // Slots 15 and 30 are identical in all nine fields.
    QCOMPARE(fields(resetHeaderData[15]), fields(resetHeaderData[30]));
    // Slots 16 and 26 share a mask but differ in tonic and caption.
    QCOMPARE(resetHeaderData[16].ScaleData, resetHeaderData[26].ScaleData);
    QVERIFY(resetHeaderData[16].TonicData != resetHeaderData[26].TonicData);
    QVERIFY(resetHeaderData[16].NameScenic1 != resetHeaderData[26].NameScenic1);
}

void TestRecords::headerCaptionsFollowTheLibrary()
{
    for (int s = 0; s < headerCount; ++s) {
        const header_data& h = resetHeaderData[s];
        // Skips presets with the scale off, and slots 21 and 26, whose captions are checked
        // separately below.
        if (!h.ScaleOn || s == 21 || s == 26)
            continue;
        const scale_data* scale = builtInByMask(h.ScaleData);
        QVERIFY(scale);
        QCOMPARE(h.NameScenic1, scale->Abbr1);
        QCOMPARE(h.NameScenic2, scale->Abbr2);
    }

    // Two presets keep captions of their own; the headers replace them from the library.
    QCOMPARE(resetHeaderData[21].NameScenic1, QString("ZEB"));
    QCOMPARE(resetHeaderData[21].NameScenic2, QString("Scale1"));
    // Slot 21 shows "Scale1" while the library cell for its mask is named "Scale2".
    QCOMPARE(builtInByMask(resetHeaderData[21].ScaleData)->Abbr2, QString("Scale2"));
    QCOMPARE(resetHeaderData[26].NameScenic1, QString("MyScale"));
    QCOMPARE(resetHeaderData[26].NameScenic2, QString("ZEB1"));
    // Neither of slot 26's captions appears anywhere in the library.
    for (const scale_data* cell : filledCells())
        QVERIFY(cell->Abbr1 != "MyScale" && cell->Abbr2 != "ZEB1");
}

// Creates the application and runs every slot; including the moc output supplies the meta-object
// for a Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
