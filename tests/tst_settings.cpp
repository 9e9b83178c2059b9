/*
 * Exercises the process-wide SettingsStore through its static calls: registering defaults, typed
 * getters and setters, per-port MIDI selection keys, and points stored as separate "-PointFX" and
 * "-PointFY" entries. Each slot calls the store directly and compares what a getter returns with
 * an expected QVariant or plain value. The data-driven slots get their rows from the matching
 * _data functions through QTest columns. QtTest runs the slots in the order they are declared, and
 * entries written by one slot are still there for the next.
 */
#include <QtTest>

#include "library/settingsstore.h"

// The store is one table for the whole process and is never cleared: the
// tests up to defaults() rely on running first and in this order, on an empty
// store; the others use keys of their own.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void emptyStore();
    void registerKeepsPresentKeys();
    void defaults_data();
    void defaults();
    void registerSettingProperty();
    void equalValueKeepsEntry();
    void portSelection_data();
    void portSelection();
    void booleanReaders_data();
    void booleanReaders();
    void pointReaders_data();
    void pointReaders();
    void pointRoundTrip();
};

// Before anything is registered, no default key is present and each getter returns its fallback:
// an empty file name, false power, or the default the caller passes (7 for "ActiveHeader", (1, 2)
// for "Knob"). Calling loadAllSettings and then saveAllSettings still leaves "DatabasePath"
// unregistered.
void TestSettings::emptyStore()
{
    for (const QString& key : defaultKeys)
        QVERIFY2(!SettingsStore::containsProperty(key), qPrintable(key));
    QCOMPARE(SettingsStore::getDbFileName(), QString());
    QCOMPARE(SettingsStore::getPowerState(), false);
    QCOMPARE(SettingsStore::settingsProperty("ActiveHeader", 7), QVariant(7));
    QCOMPARE(SettingsStore::getPointFProperty("Knob", QPointF(1, 2)), QPointF(1, 2));
    SettingsStore::loadAllSettings();
    SettingsStore::saveAllSettings();
    QVERIFY(!SettingsStore::containsProperty("DatabasePath"));
}

// Entries written before registerDefaultValues keep their values: "Port A" stays true and
// "TonicModifier" stays "D". Every default key is added, but the bare port prefixes are not.
void TestSettings::registerKeepsPresentKeys()
{
    SettingsStore::setMidiInPortSelected("Port A", true);
    SettingsStore::setSettingsProperty("TonicModifier", "D");

    SettingsStore::registerDefaultValues();

    QCOMPARE(SettingsStore::getMidiInPortSelected("Port A", false), true);
    QCOMPARE(SettingsStore::settingsProperty("TonicModifier"), QVariant("D"));
    // The enum values DatabasePathKey to AnchorPosXKey are used as indices into defaultKeys, so
    // the enum and the list must stay in the same order.
    for (int i = SettingsStore::DatabasePathKey; i <= SettingsStore::AnchorPosXKey; ++i)
        QVERIFY2(SettingsStore::containsProperty(defaultKeys.at(i)), qPrintable(defaultKeys.at(i)));
    QVERIFY(!SettingsStore::containsProperty("MidiInPort-"));
    QVERIFY(!SettingsStore::containsProperty("MidiOutPort-"));
}

// Gives each registered default with its exact type, because defaults() compares types as well as
// values.
void TestSettings::defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    // The database path default depends on the desktop folder of the machine, so this row is
    // worked out at run time.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QTest::newRow("DatabasePath") << "DatabasePath" << QVariant(desktop + "/melvarion.mvdb");
    QTest::newRow("PowerOnState") << "PowerOnState" << QVariant(false);
    QTest::newRow("TonicOnState") << "TonicOnState" << QVariant(false);
    QTest::newRow("ScaleOnState") << "ScaleOnState" << QVariant(false);
    QTest::newRow("ScaleModifier") << "ScaleModifier" << QVariant(QString(""));
    QTest::newRow("ActiveHeader") << "ActiveHeader" << QVariant(QString(""));
    QTest::newRow("CurrentScene") << "CurrentScene" << QVariant(0);
    QTest::newRow("LibViewOpened") << "LibViewOpened" << QVariant(false);
    QTest::newRow("AnchorPosX") << "AnchorPosX" << QVariant(0);
}

void TestSettings::defaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    // The fallback "absent" is a string, so a key that is not registered fails both comparisons
    // below.
    const QVariant value = SettingsStore::settingsProperty(key, "absent");
    // QVariant equality can match values of different types, so the stored type is checked on its
    // own first.
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
}

// registerSettingProperty returns true only when it adds a key. It refuses an empty name, a second
// "Registered" (the first value, 1, is kept) and the already-registered "DatabasePath".
void TestSettings::registerSettingProperty()
{
    QVERIFY(!SettingsStore::registerSettingProperty(QString(), 1));
    QVERIFY(!SettingsStore::containsProperty(QString()));

    QVERIFY(SettingsStore::registerSettingProperty("Registered", 1));
    QVERIFY(!SettingsStore::registerSettingProperty("Registered", 2));
    QCOMPARE(SettingsStore::settingsProperty("Registered"), QVariant(1));
    QVERIFY(!SettingsStore::registerSettingProperty("DatabasePath", "x"));

    // The path contains a space to show that the file name is stored and returned unchanged.
    SettingsStore::setDbFileName("/tmp/my library.mvdb");
    QCOMPARE(SettingsStore::getDbFileName(), QString("/tmp/my library.mvdb"));
    SettingsStore::setPowerState(true);
    QCOMPARE(SettingsStore::getPowerState(), true);
}

// Writing 61 over 61.0 leaves the stored type as Double, so a value that compares equal does not
// replace the entry. Writing 62 differs, so it replaces the entry and its type becomes Int.
void TestSettings::equalValueKeepsEntry()
{
    SettingsStore::setSettingsProperty("Equal", 61.0);
    SettingsStore::setSettingsProperty("Equal", 61);
    QCOMPARE(SettingsStore::settingsProperty("Equal").userType(), int(QMetaType::Double));

    SettingsStore::setSettingsProperty("Equal", 62);
    QCOMPARE(SettingsStore::settingsProperty("Equal"), QVariant(62));
    QCOMPARE(SettingsStore::settingsProperty("Equal").userType(), int(QMetaType::Int));

    // "ActiveHeader" keeps its empty-string default, which reads as note 0.
    QCOMPARE(SettingsStore::settingsProperty("ActiveHeader", 50).toInt(), 0);
}

// The port name is used as-is after the "MidiInPort-" or "MidiOutPort-" prefix. The punctuation
// rows check that colons, parentheses, '#' and '-' survive in the key.
void TestSettings::portSelection_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<QString>("portName");

    QTest::newRow("input") << false << "Synth In";
    QTest::newRow("output") << true << "Synth Out";
    QTest::newRow("punctuation, input") << false << "USB MIDI 1: Port (2) #a-b";
    QTest::newRow("punctuation, output") << true << "USB MIDI 2: Port (1) #b-a";
    QTest::newRow("own virtual port") << true << "Melvarion MIDI Out";
}

// The getter returns the caller's default until the setter writes a value; after that the stored
// bool wins. For example, after set(name, false), get(name, true) returns false.
void TestSettings::portSelection()
{
    QFETCH(bool, output);
    QFETCH(QString, portName);
    // Static member function pointers are chosen by direction, so one body covers input and output
    // ports.
    const auto get = output ? SettingsStore::getMidiOutPortSelected : SettingsStore::getMidiInPortSelected;
    const auto set = output ? SettingsStore::setMidiOutPortSelected : SettingsStore::setMidiInPortSelected;
    const auto otherGet = output ? SettingsStore::getMidiInPortSelected : SettingsStore::getMidiOutPortSelected;
    const QString key = (output ? "MidiOutPort-" : "MidiInPort-") + portName;

    QCOMPARE(get(portName, true), true);
    QCOMPARE(get(portName, false), false);
    // Reading with a default does not create the key.
    QVERIFY(!SettingsStore::containsProperty(key));

    set(portName, false);
    QVERIFY(SettingsStore::containsProperty(key));
    QCOMPARE(get(portName, true), false);
    set(portName, true);
    QCOMPARE(get(portName, false), true);
    QCOMPARE(SettingsStore::settingsProperty(key), QVariant(true));

    // Neither the other direction nor a name in other letter case is the same port.
    QCOMPARE(otherGet(portName, false), false);
    QCOMPARE(get(portName.toUpper(), false), false);
    QVERIFY(!SettingsStore::containsProperty(key.toLower()));
}

// Rows map a stored variant to the bool that every reader returns. Any non-zero number reads true
// (0.5, 2). Text "true" and "false" read as written. Empty text, a list and a null variant read
// false.
void TestSettings::booleanReaders_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");

    QTest::newRow("number one") << QVariant(1.0) << true;
    QTest::newRow("number zero") << QVariant(0.0) << false;
    QTest::newRow("fraction") << QVariant(0.5) << true;
    QTest::newRow("integer") << QVariant(2) << true;
    QTest::newRow("text true") << QVariant("true") << true;
    QTest::newRow("text false") << QVariant("false") << false;
    QTest::newRow("empty text") << QVariant(QString("")) << false;
    QTest::newRow("list") << QVariant(QVariantList({1, 2})) << false;
    QTest::newRow("null") << QVariant() << false;
}

void TestSettings::booleanReaders()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    // A stored value is read as stored, whatever default the caller passes.
    const QString port = QString("Typed ") + QTest::currentDataTag();
    SettingsStore::setSettingsProperty("MidiInPort-" + port, stored);
    SettingsStore::setSettingsProperty("MidiOutPort-" + port, stored);
    // Every row overwrites "PowerOnState", and getPowerState takes no default, so this is the only
    // way its conversion is checked.
    SettingsStore::setSettingsProperty("PowerOnState", stored);

    QCOMPARE(SettingsStore::getMidiInPortSelected(port, !expected), expected);
    QCOMPARE(SettingsStore::getMidiOutPortSelected(port, !expected), expected);
    QCOMPARE(SettingsStore::getPowerState(), expected);
}

// Rows map a stored x to the number the point reader returns. Numeric text is parsed ("-4.25"
// gives -4.25), other and empty text read 0, and true reads 1.
void TestSettings::pointReaders_data()
{
    QTest::addColumn<QVariant>("storedX");
    QTest::addColumn<qreal>("expectedX");

    QTest::newRow("number") << QVariant(12.5) << 12.5;
    QTest::newRow("integer") << QVariant(3) << 3.0;
    QTest::newRow("numeric text") << QVariant("-4.25") << -4.25;
    QTest::newRow("other text") << QVariant("left") << 0.0;
    QTest::newRow("empty text") << QVariant(QString("")) << 0.0;
    QTest::newRow("boolean") << QVariant(true) << 1.0;
}

void TestSettings::pointReaders()
{
    QFETCH(QVariant, storedX);
    QFETCH(qreal, expectedX);
    const QString name = QString("Typed ") + QTest::currentDataTag();
    // Only the x entry is written for this name.
    SettingsStore::setSettingsProperty(name + "-PointFX", storedX);

    // The absent y falls back on its own.
    QCOMPARE(SettingsStore::getPointFProperty(name, QPointF(7, 8)), QPointF(expectedX, 8));
}

// setPointFProperty stores x under "Knob-PointFX" as a Double, so integer-looking 3 reads back as
// 3.0. A lone "-PointFY" entry supplies y while x falls back. Point names are case-sensitive:
// "half" finds nothing and returns (-1, -2).
void TestSettings::pointRoundTrip()
{
    SettingsStore::setPointFProperty("Knob", QPointF(3, 12.5));
    QCOMPARE(SettingsStore::getPointFProperty("Knob", QPointF()), QPointF(3, 12.5));
    const QVariant x = SettingsStore::settingsProperty("Knob-PointFX");
    QCOMPARE(x.userType(), int(QMetaType::Double));
    QCOMPARE(x.toDouble(), 3.0);

    SettingsStore::setSettingsProperty("Half-PointFY", 12.5);
    QCOMPARE(SettingsStore::getPointFProperty("Half", QPointF(-1, -2)), QPointF(-1, 12.5));
    QCOMPARE(SettingsStore::getPointFProperty("half", QPointF(-1, -2)), QPointF(-1, -2));
}

// Runs with a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
