/*
 * Exercises the logging library through Qt Test. LoggerModel keeps a ring of entries and hands
 * them to registered LoggerObserver objects, either inside log() or from its own observer thread.
 * LoggerStream builds one entry from << insertions, and LoggerFile is an observer that writes
 * lines to a rotating file. DebugOutput forwards debug lines to a pipe without waiting for the
 * reader. The helper observers record or hold what they receive, so tests can check order, thread
 * and count. init, cleanup and ModelGuard delete the model singleton, so every test starts with a
 * fresh model in its default state.
 */
#include "logger/debugoutput.h"
#include "logger/loggerfile.h"
#include "logger/loggeritem.h"
#include "logger/loggermodel.h"
#include "logger/loggerobserver.h"
#include "logger/loggerstream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWaitCondition>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <unistd.h>
#include <functional>
#include <memory>
#include <vector>

using Level = LoggerModel::LoggerModelLogLevel;
using Inserter = std::function<void(LoggerStream&)>;
// Registers the std::function type so a QTest data column can carry it; each row of
// streamInsertions_data then holds the insertion it checks.
Q_DECLARE_METATYPE(Inserter)

namespace {

// Class bits of a filter id, as filters_data expects them: bit 63 sets or matches filter A, bit 60
// filter B, and an id with both goes to A; the bits below them are the filter value.
constexpr unsigned long long classA = 1ULL << 63;
// Bit 61 marks an id the model derived from the logging thread; for such ids the low 32 bits are
// what a file line prints as PID.
constexpr unsigned long long threadTag = 1ULL << 61;
constexpr unsigned long long classB = 1ULL << 60;
// Upper bound in milliseconds for every wait on another thread, so a stuck delivery fails the test
// after 20 s instead of hanging it.
constexpr int deliveryTimeout = 20000;

// Reproduces the id the tests expect the model to give an entry logged with id 0: the thread
// handle as an integer, with the thread-tag bit ORed in.
unsigned long long tagOf(Qt::HANDLE thread)
{
    return static_cast<unsigned long long>(reinterpret_cast<quintptr>(thread)) | threadTag;
}

// One delivered entry copied out of the LoggerItem, plus the thread that ran mpLogEvent, so a test
// can tell delivery inside log() from delivery by the observer thread.
struct Received
{
    Level level;
    QString message;
    unsigned long long id;
    QThread* thread;
};

// Keeps what it is handed; every observer of a test may share one sequence
// so that the order across observers shows.
class RecordingObserver : public LoggerObserver
{
public:
    // Both pointers are optional. The base is given LogLevelAll so that no level is held back, and
    // the destroyed counter lets a test see whether the model deleted the observer.
    explicit RecordingObserver(int* destroyed = nullptr, QStringList* sequence = nullptr,
                               QString name = QString())
        : LoggerObserver(LoggerModel::LogLevelAll), destroyed(destroyed), sequence(sequence),
          name(std::move(name))
    {
    }
    // Counting destructions is how observerRegistration and removeObserverWithNullObserver see
    // that removeObserver(..., true) deleted the observer.
    ~RecordingObserver() override
    {
        if (destroyed)
            ++*destroyed;
    }

    // Can run on the observer thread while the test thread reads through count, messages or
    // entries, so the received list is changed only under the mutex.
    void mpLogEvent(LoggerItem& item) override
    {
        QMutexLocker locker(&mutex);
        received.append({item.level, item.message, item.id, QThread::currentThread()});
        if (sequence)
            sequence->append(name + QLatin1Char(':') + item.message);
    }

    // Each reader takes the same mutex as mpLogEvent, so a test polling with QTRY never sees the
    // list half-appended.
    int count() const
    {
        QMutexLocker locker(&mutex);
        return received.size();
    }
    QStringList messages() const
    {
        QMutexLocker locker(&mutex);
        QStringList result;
        for (Received const& entry : received)
            result.append(entry.message);
        return result;
    }
    // Returns a copy, so the caller can look through it while deliveries go on.
    QVector<Received> entries() const
    {
        QMutexLocker locker(&mutex);
        return received;
    }

    // Expose the base class's two filter masks, which filters and unsetFilterClearsOnlyItsBits
    // compare after mpSetFilter and mpUnsetFilter.
    unsigned long long maskA() const { return filterA; }
    unsigned long long maskB() const { return filterB; }

private:
    // Mutable so the const accessors can lock it.
    mutable QMutex mutex;
    QVector<Received> received;
    int* destroyed;
    QStringList* sequence;
    QString name;
};

// With the observer thread running on a short interval, switches it to a
// very long one and logs "asleep". Either a pass still delivers that entry
// and the thread then sleeps long (true), or the thread already sleeps long
// and the entry stays queued (false). Either way no pass runs afterwards.
bool putObserverThreadToSleep(LoggerModel* model, const RecordingObserver& observer)
{
    const int before = observer.count();
    // 600000 ms is ten minutes, far longer than any test runs, so once the observer thread reads
    // this interval it makes no further pass.
    model->setObserverUpdateInterval(600000);
    model->log(QStringLiteral("asleep"), 1);
    // Two seconds is far more than the 10 ms interval the callers set before, so a pass that was
    // already due has time to deliver "asleep" if it is going to.
    return QTest::qWaitFor([&] { return observer.count() > before; }, 2000);
}

// Holds the first entry it is handed until the test lets it go.
class GateObserver : public LoggerObserver
{
public:
    // Takes every level so that the first entry always reaches the gate.
    GateObserver() : LoggerObserver(LoggerModel::LogLevelAll) {}

    // The exchange lets only the first call hold; any later call returns at once, so the gate
    // stops exactly one delivery pass.
    void mpLogEvent(LoggerItem&) override
    {
        if (used.exchange(true))
            return;
        QMutexLocker locker(&mutex);
        entered = true;
        // Waits in a loop so that a spurious wake-up does not let the pass through; if open() ran
        // first, opened is already true and the loop never waits.
        while (!opened)
            openedCondition.wait(&mutex);
        returned = true;
    }

    // Sets the flag under the same mutex that mpLogEvent holds while checking it, so the wake-up
    // cannot fall between that check and the wait.
    void open()
    {
        QMutexLocker locker(&mutex);
        opened = true;
        openedCondition.wakeAll();
    }

    // Atomic because the delivering thread sets these flags while the test thread polls them.
    std::atomic<bool> used{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};

private:
    QMutex mutex;
    QWaitCondition openedCondition;
    bool opened = false;
};

// Declared after a test's observers, so the model is gone before they are.
struct ModelGuard
{
    // Locals are destroyed in reverse order, so deleting the model here stops its deliveries and
    // its observer thread before the test's observers, declared earlier, are destroyed.
    ~ModelGuard() { LoggerModel::deleteInstance(); }
};

// Decimal strings from `from` to `to`, both included; numbered(2, 5) gives "2", "3", "4", "5", and
// from > to gives an empty list.
QStringList numbered(int from, int to)
{
    QStringList result;
    for (int i = from; i <= to; ++i)
        result.append(QString::number(i));
    return result;
}

// A file that cannot be opened reads as empty, so a check on a missing file fails on its content
// rather than on an error.
QByteArray readAll(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Truncates and writes the content; the tests use it to seed existing backups or the text of a
// previous run.
void writeFile(QString const& path, QByteArray const& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The fixed time 13:04:05.067 lets a full-layout line be compared as literal text; without further
// arguments an entry is an Error with id 0.
LoggerItem entry(QString const& text, Level level = LoggerModel::LogLevelError,
                 unsigned long long id = 0)
{
    return LoggerItem(text, QTime(13, 4, 5, 67), level, id);
}

// The thread is already running on return. Callers wait on it before the unique_ptr goes out of
// scope and deletes the QThread.
std::unique_ptr<QThread> startThread(std::function<void()> work)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->start();
    return thread;
}

// A pipe for a DebugOutput to write into, read without waiting.
struct ReadPipe
{
    // Both ends stay -1 when pipe() fails, which is what isOpen checks.
    int ends[2] = {-1, -1};
    // Everything read so far.
    QByteArray text;

    ReadPipe()
    {
        // The read end is made non-blocking, so readSome returns once the pipe is empty instead of
        // waiting for the writer.
        if (pipe(ends) == 0)
            fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~ReadPipe()
    {
        close(ends[0]);
        close(ends[1]);
    }
    ReadPipe(const ReadPipe&) = delete;
    ReadPipe& operator=(const ReadPipe&) = delete;

    bool isOpen() const { return ends[0] >= 0; }
    int writeEnd() const { return ends[1]; }
    // Reads until read() returns 0, or -1 when the pipe is empty, appending every chunk; it
    // returns all text gathered so far, not just the new bytes.
    const QByteArray& readSome()
    {
        char buffer[65536];
        for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, int(got));
        return text;
    }
};

} // namespace

// Qt Test runs each private slot as a test and runs a slot with a matching _data slot once per
// data row; init and cleanup run around every test.
class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Model
    void levelFromString_data();
    void levelFromString();
    void levelToString_data();
    void levelToString();
    void filters_data();
    void filters();
    void unsetFilterClearsOnlyItsBits();
    void threadTagIdentifiesTheLoggingThread();
    void immediateModeDeliversInsideLog();
    void observerRegistration();
    void removeObserverWithNullObserver_data();
    void removeObserverWithNullObserver();
    void fullQueueReusesOldestEntry();
    void queueLengthTrimsOldestEntries();
    void historyReplayHandsOnlyDeliveredEntries();
    void queuedModeDeliversFromObserverThread();
    void switchingToImmediateDeliversPendingEntries();
    void queuedModeRestartsAfterImmediate();
    void queueOverrunDropsUndeliveredEntries();
    void stoppingWaitsForRunningPass_data();
    void stoppingWaitsForRunningPass();
    void concurrentFirstGetInstanceMakesOneModel();
    void modeSwitchesUnderLoadLoseNoEntry();
    void extraPassBesideObserverThreadDeliversOnce();

    // Stream front end
    void streamInsertions_data();
    void streamInsertions();
    void streamLogsOneEntryAtStatementEnd();
    void streamWithoutModelLogsNothing();

    // Log file
    void lineLayout_data();
    void lineLayout();
    void levelThreshold_data();
    void levelThreshold();
    void filtersExcludeOnlyUntaggedEntries();
    void rotationMakesNumberedBackups();
    void backupNames_data();
    void backupNames();
    void zeroBackupsEmptiesFileInPlace_data();
    void zeroBackupsEmptiesFileInPlace();
    void zeroLimitNeverRotates();
    void appendOrTruncate_data();
    void appendOrTruncate();
    void simpleLogging_data();
    void simpleLogging();
    void portVariantWritesNothing();
    void openStreamVariant();
    void defaultName_data();
    void defaultName();
    void unopenableFileWritesNothing();
    void largeSizeLimitKeepsItsValue();
    void concurrentWritersKeepEveryLine();
    void filterAndLevelChangesDuringDelivery();
    void fileThroughModel_data();
    void fileThroughModel();
    void debugOutputNeverWaitsForItsReader();
    void debugOutputWritesWithoutBeingAsked();
    void debugOutputCanLetTheNewestLinesGoFirst();
};

// Starts from no model at all, so the next getInstance builds a fresh one with default mode, queue
// length and interval. Both spellings of the variable are removed because simpleLogging expects
// its name to match in any case.
void TestLogger::init()
{
    LoggerModel::deleteInstance();
    qunsetenv("zq_simple_logging");
    qunsetenv("ZQ_SIMPLE_LOGGING");
}

// The same reset after each test, so a test that stopped early on a failed check leaves neither a
// model nor the variable behind for the next one.
void TestLogger::cleanup()
{
    LoggerModel::deleteInstance();
    qunsetenv("zq_simple_logging");
    qunsetenv("ZQ_SIMPLE_LOGGING");
}

// ---------------------------------------------------------------- model

void TestLogger::levelFromString_data()
{
    // Names match in any case; anything else, including "none", the empty string, a padded name or
    // a prefix, falls back to Error.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::newRow("all") << "all" << int(LoggerModel::LogLevelAll);
    QTest::newRow("debug") << "debug" << int(LoggerModel::LogLevelDebug);
    QTest::newRow("diag") << "diag" << int(LoggerModel::LogLevelDiag);
    QTest::newRow("info") << "info" << int(LoggerModel::LogLevelInfo);
    QTest::newRow("capitals") << "WARN" << int(LoggerModel::LogLevelWarn);
    QTest::newRow("mixed case") << "FaTaL" << int(LoggerModel::LogLevelFatal);
    QTest::newRow("error") << "error" << int(LoggerModel::LogLevelError);
    QTest::newRow("none is no level name") << "none" << int(LoggerModel::LogLevelError);
    QTest::newRow("empty") << "" << int(LoggerModel::LogLevelError);
    QTest::newRow("padded") << " info" << int(LoggerModel::LogLevelError);
    QTest::newRow("prefix") << "inf" << int(LoggerModel::LogLevelError);
}

void TestLogger::levelFromString()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    // Compared as int because the data column holds the level as int.
    QCOMPARE(int(LoggerModel::logLevelFromString(text)), level);
}

void TestLogger::levelToString_data()
{
    // 0 to 6 map to the lower-case names from all to fatal; -1 and 7, outside that range, give
    // "error", the same fallback that parsing uses.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("all") << 0 << "all";
    QTest::newRow("debug") << 1 << "debug";
    QTest::newRow("diag") << 2 << "diag";
    QTest::newRow("info") << 3 << "info";
    QTest::newRow("warn") << 4 << "warn";
    QTest::newRow("error") << 5 << "error";
    QTest::newRow("fatal") << 6 << "fatal";
    QTest::newRow("none") << -1 << "error";
    QTest::newRow("above fatal") << 7 << "error";
}

void TestLogger::levelToString()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QCOMPARE(LoggerModel::logLevelToString(Level(level)), text);
}

void TestLogger::filters_data()
{
    QTest::addColumn<unsigned long long>("setId");
    QTest::addColumn<unsigned long long>("probeId");
    QTest::addColumn<bool>("match");
    QTest::addColumn<unsigned long long>("maskA");
    QTest::addColumn<unsigned long long>("maskB");

    // Each row sets one id, probes another, and gives the expected match and both masks after the
    // set. For example "A shares a bit" sets classA|4 and probes classA|6: 4 & 6 is 4, so it
    // matches, while classA|8 gives 4 & 8 = 0 and no match.
    QTest::newRow("no class bit sets nothing") << 4ULL << (classA | 4) << false << 0ULL << 0ULL;
    QTest::newRow("both class bits go to A") << (classA | classB | 4) << (classA | 4) << true << 4ULL
                                             << 0ULL;
    QTest::newRow("A shares a bit") << (classA | 4) << (classA | 6) << true << 4ULL << 0ULL;
    QTest::newRow("A shares no bit") << (classA | 4) << (classA | 8) << false << 4ULL << 0ULL;
    QTest::newRow("A filter is not B") << (classA | 4) << (classB | 4) << false << 4ULL << 0ULL;
    QTest::newRow("B shares a bit") << (classB | 0x30) << (classB | 0x10) << true << 0ULL << 0x30ULL;
    QTest::newRow("B filter is not A") << (classB | 0x30) << (classA | 0x10) << false << 0ULL
                                       << 0x30ULL;
    // A class bit with no value bits shares nothing with the mask, so it never matches.
    QTest::newRow("class bit alone is no value") << (classA | 4) << classA << false << 4ULL << 0ULL;
    QTest::newRow("probe without class bit") << (classA | 4) << 4ULL << false << 4ULL << 0ULL;
    QTest::newRow("bit 59 is a value") << (classA | (1ULL << 59)) << (classA | (1ULL << 59)) << true
                                       << (1ULL << 59) << 0ULL;
    // The stored mask is 1 and not 1 plus bit 61, so the thread-tag bit is not kept as a value,
    // and a probe made of classA and threadTag shares no bit with it.
    QTest::newRow("thread-tag bit is no value")
        << (classA | threadTag | 1) << (classA | threadTag) << false << 1ULL << 0ULL;
}

void TestLogger::filters()
{
    QFETCH(unsigned long long, setId);
    QFETCH(unsigned long long, probeId);
    QFETCH(bool, match);
    QFETCH(unsigned long long, maskA);
    QFETCH(unsigned long long, maskB);

    // The "no class bit" row expects both masks to be 0 after the set, which is also what a fresh
    // observer holds.
    RecordingObserver observer;
    observer.mpSetFilter(setId);
    QCOMPARE(observer.mfMatchFilter(probeId), match);
    QCOMPARE(observer.maskA(), maskA);
    QCOMPARE(observer.maskB(), maskB);
}

void TestLogger::unsetFilterClearsOnlyItsBits()
{
    RecordingObserver observer;
    observer.mpSetFilter(classA | 6);
    observer.mpSetFilter(classB | 6);
    // Clears only bit 1 from mask A: 6 becomes 4, and mask B stays at 6 because the id carries
    // only the class A bit.
    observer.mpUnsetFilter(classA | 2);
    QCOMPARE(observer.maskA(), 4ULL);
    QCOMPARE(observer.maskB(), 6ULL);
    QVERIFY(!observer.mfMatchFilter(classA | 2));
    QVERIFY(observer.mfMatchFilter(classA | 4));

    observer.mpUnsetFilter(2); // no class bit: nothing changes
    QCOMPARE(observer.maskB(), 6ULL);
    // Clearing with every low bit set empties mask B, and mask A stays untouched at 4.
    observer.mpUnsetFilter(classB | 0xff);
    QCOMPARE(observer.maskB(), 0ULL);
    QCOMPARE(observer.maskA(), 4ULL);
}

void TestLogger::threadTagIdentifiesTheLoggingThread()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);

    // Id 0 asks the model to tag the entry with the logging thread.
    model->log(LoggerModel::LogLevelInfo, QStringLiteral("main"), 0);
    Qt::HANDLE workerId = nullptr;
    // The model's default mode is immediate, so the worker's entry is delivered inside its own log
    // call, before wait returns.
    auto worker = startThread([&] {
        workerId = QThread::currentThreadId();
        LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, QStringLiteral("worker"), 0);
    });
    QVERIFY(worker->wait(deliveryTimeout));
    // A non-zero id is kept as given: got[2].id is 5, with no tag added.
    model->log(LoggerModel::LogLevelInfo, QStringLiteral("explicit"), 5);

    QVector<Received> const got = observer.entries();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].id, tagOf(QThread::currentThreadId()));
    QCOMPARE(got[1].id, tagOf(workerId));
    QVERIFY(got[0].id != got[1].id);
    // For a tagged id mfMatchPID yields its low 32 bits; for the untagged 5 and for the bare tag
    // bit it yields 0.
    QCOMPARE(observer.mfMatchPID(got[1].id), unsigned(got[1].id & 0xffffffffULL));
    QCOMPARE(got[2].id, 5ULL);
    QCOMPARE(observer.mfMatchPID(got[2].id), 0u);
    QCOMPARE(observer.mfMatchPID(threadTag), 0u);
}

void TestLogger::immediateModeDeliversInsideLog()
{
    QStringList sequence;
    RecordingObserver first(nullptr, &sequence, QStringLiteral("first"));
    RecordingObserver second(nullptr, &sequence, QStringLiteral("second"));
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    // A freshly built model starts in immediate mode.
    QCOMPARE(model->getMode(), LoggerModel::ModeImmediate);

    // The overload without a level logs at LogLevelNone, as the check on "b" below shows.
    model->log(QStringLiteral("before anyone listens"), 7);
    model->registerObserver(&first);
    model->registerObserver(nullptr); // a null slot is skipped on delivery
    model->registerObserver(&second);

    model->log(LoggerModel::LogLevelWarn, QStringLiteral("a"), 7);
    // Both observers have received "a" by the time log returns, in the order they were registered.
    QCOMPARE(sequence, QStringList({"first:a", "second:a"}));
    model->log(QStringLiteral("b"), 7);
    QCOMPARE(sequence, QStringList({"first:a", "second:a", "first:b", "second:b"}));
    QCOMPARE(first.entries().last().level, LoggerModel::LogLevelNone);
    QCOMPARE(first.entries().first().thread, QThread::currentThread());

    // An entry logged with nobody listening still counts as delivered.
    RecordingObserver late;
    // Replays to the one observer given, and to no registered observer, the entries already
    // delivered, in the order they were logged.
    model->fireLogEntries(&late);
    QCOMPARE(late.messages(), QStringList({"before anyone listens", "a", "b"}));
}

void TestLogger::observerRegistration()
{
    int destroyed = 0;
    // Declared before the guard, so they outlive the model; owned is left for the model to delete.
    RecordingObserver kept(&destroyed);
    RecordingObserver stranger(&destroyed);
    auto* owned = new RecordingObserver(&destroyed);
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();

    model->registerObserver(&kept);
    // A second registration of the same observer adds nothing: kept receives "one" once.
    model->registerObserver(&kept);
    model->registerObserver(owned);
    model->log(QStringLiteral("one"), 1);
    QCOMPARE(kept.messages(), QStringList({"one"}));

    model->removeObserver(&stranger, true); // not registered: left alone
    QCOMPARE(destroyed, 0);

    // false only unregisters: kept stops receiving, and the destroyed counter stays at 0.
    model->removeObserver(&kept, false);
    model->log(QStringLiteral("two"), 1);
    QCOMPARE(kept.messages(), QStringList({"one"}));
    QCOMPARE(owned->messages(), QStringList({"one", "two"}));
    QCOMPARE(destroyed, 0);

    // true also deletes the observer, which the counter shows as 1.
    model->removeObserver(owned, true);
    QCOMPARE(destroyed, 1);
    model->log(QStringLiteral("three"), 1); // must not reach the deleted observer

    // Re-registering works; kept misses "two" and "three", logged while it was out.
    model->registerObserver(&kept);
    model->log(QStringLiteral("four"), 1);
    QCOMPARE(kept.messages(), QStringList({"one", "four"}));
    model->removeObserver(&kept, false);
}

void TestLogger::removeObserverWithNullObserver_data()
{
    QTest::addColumn<bool>("deleteObservers");
    QTest::newRow("delete") << true;
    QTest::newRow("keep") << false;
}

void TestLogger::removeObserverWithNullObserver()
{
    QFETCH(bool, deleteObservers);
    int destroyed = 0;
    auto* first = new RecordingObserver(&destroyed);
    auto* second = new RecordingObserver(&destroyed);
    // The scope guard runs even when a check returns early, so the observers the model did not
    // delete are always freed.
    auto cleanupObservers = qScopeGuard([&] {
        if (!deleteObservers) {
            delete first;
            delete second;
        }
    });
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(first);
    model->registerObserver(second);

    // A null observer stands for all of them: both are unregistered, and with true both are
    // deleted.
    model->removeObserver(nullptr, deleteObservers);
    QCOMPARE(destroyed, deleteObservers ? 2 : 0);
    model->log(QStringLiteral("nobody hears this"), 1);
    if (!deleteObservers) {
        QCOMPARE(first->count(), 0);
        QCOMPARE(second->count(), 0);
    }
}

void TestLogger::fullQueueReusesOldestEntry()
{
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    // The default ring holds 512 entries, so the 513th entry takes the slot of "1".
    QCOMPARE(model->getQueueLength(), 512u);
    for (int i = 1; i <= 513; ++i)
        model->log(QString::number(i), 1);

    RecordingObserver history;
    model->fireLogEntries(&history);
    // The replay starts at the oldest entry still held, "2".
    QCOMPARE(history.messages(), numbered(2, 513));

    // A reused entry carries its new values, not its old ones.
    QVector<Received> const got = history.entries();
    QCOMPARE(got.last().level, LoggerModel::LogLevelNone);
    // One more entry pushes out "2" and takes a reused slot; the replay shows Fatal and 99 there,
    // not the None level and id 1 the slot held before.
    model->log(LoggerModel::LogLevelFatal, QStringLiteral("514"), 99);
    RecordingObserver after;
    model->fireLogEntries(&after);
    QCOMPARE(after.entries().last().level, LoggerModel::LogLevelFatal);
    QCOMPARE(after.entries().last().id, 99ULL);
    QCOMPARE(after.messages().first(), QStringLiteral("3"));
}

void TestLogger::queueLengthTrimsOldestEntries()
{
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    for (int i = 1; i <= 512; ++i)
        model->log(QString::number(i), 1);

    // A length of 0 is ignored: the length stays 512 and all 512 entries remain.
    model->setQueueLength(0);
    QCOMPARE(model->getQueueLength(), 512u);
    RecordingObserver unchanged;
    model->fireLogEntries(&unchanged);
    QCOMPARE(unchanged.count(), 512);

    // Shrinking keeps the newest entries: with 10, the replay holds 503 to 512.
    model->setQueueLength(10);
    QCOMPARE(model->getQueueLength(), 10u);
    RecordingObserver trimmed;
    model->fireLogEntries(&trimmed);
    QCOMPARE(trimmed.messages(), numbered(503, 512));

    // With length 10 the ring rolls: "513" pushes out "503".
    model->log(QStringLiteral("513"), 1);
    RecordingObserver rolling;
    model->fireLogEntries(&rolling);
    QCOMPARE(rolling.messages(), numbered(504, 513));

    // After growing to 20 nothing is dropped, so the eleven entries 504 to 514 remain.
    model->setQueueLength(20); // growing keeps what is there
    model->log(QStringLiteral("514"), 1);
    RecordingObserver grown;
    model->fireLogEntries(&grown);
    QCOMPARE(grown.messages(), numbered(504, 514));
}

void TestLogger::historyReplayHandsOnlyDeliveredEntries()
{
    RecordingObserver live;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&live);
    model->log(QStringLiteral("x"), 1);
    model->log(QStringLiteral("y"), 1);

    // Marks every entry undelivered, so a replay finds nothing, while a pass without an argument
    // hands all of them again to the registered observers.
    model->resetFired();
    RecordingObserver history;
    model->fireLogEntries(&history);
    QCOMPARE(history.count(), 0);

    // Without an argument, fireLogEntries delivers the entries not yet delivered to every
    // registered observer and marks them delivered.
    model->fireLogEntries();
    QCOMPARE(live.messages(), QStringList({"x", "y", "x", "y"}));
    model->fireLogEntries(); // all delivered now: nothing goes out twice
    QCOMPARE(live.count(), 4);
    model->fireLogEntries(&history);
    QCOMPARE(history.messages(), QStringList({"x", "y"}));
}

void TestLogger::queuedModeDeliversFromObserverThread()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    // The default interval is 1000 ms; 20 ms keeps the test short.
    QCOMPARE(model->getObserverUpdateInterval(), 1000u);
    model->registerObserver(&observer);
    model->setObserverUpdateInterval(20);
    QCOMPARE(model->getObserverUpdateInterval(), 20u);
    model->setMode(LoggerModel::ModeQueued);
    QCOMPARE(model->getMode(), LoggerModel::ModeQueued);

    for (int i = 1; i <= 100; ++i)
        model->log(QString::number(i), 1);
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 100, deliveryTimeout);
    QCOMPARE(observer.messages(), numbered(1, 100));
    // In queued mode each entry arrives from the observer thread, never from the thread that
    // logged it.
    for (Received const& got : observer.entries())
        QVERIFY(got.thread != QThread::currentThread());
}

void TestLogger::switchingToImmediateDeliversPendingEntries()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);
    model->setObserverUpdateInterval(10);
    model->setMode(LoggerModel::ModeQueued);
    // Seeing "marker" delivered shows the observer thread is running its passes.
    model->log(QStringLiteral("marker"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 1, deliveryTimeout);
    // 2 when a pass still delivered "asleep" and 1 when it stayed queued; see
    // putObserverThreadToSleep.
    const int delivered = putObserverThreadToSleep(model, observer) ? 2 : 1;

    for (int i = 1; i <= 5; ++i)
        model->log(QString::number(i), 1);
    // The sleeping thread makes no pass, so the five new entries wait in the queue.
    QCOMPARE(observer.count(), delivered);

    // The switch delivers the pending entries on the calling thread before it returns, in log
    // order, "asleep" included whichever case held above.
    model->setMode(LoggerModel::ModeImmediate);
    QCOMPARE(model->getMode(), LoggerModel::ModeImmediate);
    QStringList expected = numbered(1, 5);
    expected.prepend(QStringLiteral("asleep"));
    expected.prepend(QStringLiteral("marker"));
    QCOMPARE(observer.messages(), expected);
    QCOMPARE(observer.entries().last().thread, QThread::currentThread());

    // From now on each entry is delivered inside its own log call.
    model->log(QStringLiteral("now"), 1);
    QCOMPARE(observer.messages().last(), QStringLiteral("now"));
}

void TestLogger::queuedModeRestartsAfterImmediate()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);
    model->setObserverUpdateInterval(10);

    model->setMode(LoggerModel::ModeQueued);
    model->log(QStringLiteral("first"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 1, deliveryTimeout);
    model->setMode(LoggerModel::ModeImmediate);
    model->setMode(LoggerModel::ModeQueued);
    // A second setMode(ModeQueued) in a row must not start another thread; the check below sees
    // each entry once.
    model->setMode(LoggerModel::ModeQueued); // already queued: nothing
    model->log(QStringLiteral("second"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 2, deliveryTimeout);
    // "second" comes from an observer thread again, so switching back to queued restarts delivery.
    QVERIFY(observer.entries().last().thread != QThread::currentThread());
    QCOMPARE(observer.messages(), QStringList({"first", "second"}));
}

void TestLogger::queueOverrunDropsUndeliveredEntries()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);
    // A ring of four, so that ten undelivered entries overrun it.
    model->setQueueLength(4);
    model->setObserverUpdateInterval(10);
    model->setMode(LoggerModel::ModeQueued);
    model->log(QStringLiteral("marker"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(observer.count(), 1, deliveryTimeout);
    // Unless a pass delivered it, "asleep" stays queued and is overrun below.
    const bool delivered = putObserverThreadToSleep(model, observer);

    for (int i = 1; i <= 10; ++i)
        model->log(QString::number(i), 1);
    // Ten entries in four slots leave 7 to 10; "asleep", if still undelivered, and 1 to 6 were
    // overwritten before any pass, so they never arrive.
    model->setMode(LoggerModel::ModeImmediate);
    QStringList expected = numbered(7, 10);
    if (delivered)
        expected.prepend(QStringLiteral("asleep"));
    expected.prepend(QStringLiteral("marker"));
    QCOMPARE(observer.messages(), expected);
}

void TestLogger::stoppingWaitsForRunningPass_data()
{
    QTest::addColumn<bool>("deleteModel");
    QTest::newRow("switch to immediate") << false;
    QTest::newRow("delete the model") << true;
}

void TestLogger::stoppingWaitsForRunningPass()
{
    QFETCH(bool, deleteModel);
    GateObserver gate;
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    // The gate comes first, so the observer sees "held" only after the gate has let the pass go
    // on.
    model->registerObserver(&gate);
    model->registerObserver(&observer);
    model->setObserverUpdateInterval(20);
    model->setMode(LoggerModel::ModeQueued);

    std::atomic<bool> stopped{false};
    std::unique_ptr<QThread> stopper;
    // Whatever check fails, the gate is opened and the stopper joined, so no thread stays blocked
    // and the QThread is not destroyed while running.
    auto releaseGate = qScopeGuard([&] {
        gate.open();
        if (stopper)
            stopper->wait();
    });

    model->log(QStringLiteral("held"), 1);
    // The observer thread is now inside a pass, held in the gate's mpLogEvent.
    QTRY_VERIFY_WITH_TIMEOUT(gate.entered, deliveryTimeout);
    // Stops queued delivery from another thread, because the stop is expected to block until the
    // held pass returns.
    stopper = startThread([&] {
        if (deleteModel)
            LoggerModel::deleteInstance();
        else
            LoggerModel::getInstance()->setMode(LoggerModel::ModeImmediate);
        stopped = true;
    });

    // Far longer than two intervals: a stop that gave up on the pass would be done by now.
    QTest::qWait(500);
    QVERIFY(!stopped);
    QVERIFY(!gate.returned);

    gate.open();
    // Once the gate opens the pass finishes, the stop completes, and the observer has received
    // "held".
    QTRY_VERIFY_WITH_TIMEOUT(stopped, deliveryTimeout);
    QVERIFY(gate.returned);
    QCOMPARE(observer.messages(), QStringList({"held"}));

    // The pass let go of every lock: logging goes on without waiting.
    LoggerModel* current = LoggerModel::getInstance();
    if (deleteModel)
        current->registerObserver(&observer);
    QCOMPARE(current->getMode(), LoggerModel::ModeImmediate);
    current->log(QStringLiteral("after"), 1);
    QCOMPARE(observer.messages(), QStringList({"held", "after"}));
}

void TestLogger::concurrentFirstGetInstanceMakesOneModel()
{
    constexpr int threadCount = 8;
    // Twenty-five rounds of eight threads, each round starting from no model, give concurrent
    // first calls of getInstance many chances to race.
    for (int round = 0; round < 25; ++round) {
        LoggerModel::deleteInstance();
        std::atomic<bool> go{false};
        std::atomic<int> ready{0};
        std::vector<LoggerModel*> seen(threadCount, nullptr);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < threadCount; ++i) {
            // Each thread counts itself ready and spins until go, so that all eight call
            // getInstance at about the same moment.
            threads.push_back(startThread([&, i] {
                ++ready;
                while (!go)
                    QThread::yieldCurrentThread();
                seen[i] = LoggerModel::getInstance();
            }));
        }
        while (ready < threadCount)
            QThread::yieldCurrentThread();
        go = true;
        for (auto& thread : threads)
            QVERIFY(thread->wait(deliveryTimeout));

        // The main thread's call must return the very instance that all eight threads saw, so only
        // one model was built in the round.
        LoggerModel* model = LoggerModel::getInstance();
        for (LoggerModel* got : seen)
            QCOMPARE(got, model);
    }
}

void TestLogger::modeSwitchesUnderLoadLoseNoEntry()
{
    constexpr int threadCount = 4;
    constexpr int perThread = 3000;
    for (int round = 0; round < 3; ++round) {
        RecordingObserver observer;
        ModelGuard guard;
        LoggerModel* model = LoggerModel::getInstance();
        model->registerObserver(&observer);
        // 12001 slots hold every entry of the round, so no entry is lost to an overrun even if
        // none is delivered for a while.
        model->setQueueLength(threadCount * perThread + 1);
        model->setObserverUpdateInterval(1);

        std::atomic<int> finished{0};
        std::vector<std::unique_ptr<QThread>> loggers;
        for (int t = 0; t < threadCount; ++t) {
            loggers.push_back(startThread([&, t] {
                for (int i = 0; i < perThread; ++i)
                    LoggerModel::getInstance()->log(QStringLiteral("%1:%2").arg(t).arg(i), 1);
                ++finished;
            }));
        }
        // Toggles the mode as fast as it can while the four threads log, so switches land between
        // and during delivery passes.
        while (finished < threadCount) {
            model->setMode(LoggerModel::ModeQueued);
            QThread::yieldCurrentThread();
            model->setMode(LoggerModel::ModeImmediate);
        }
        for (auto& thread : loggers)
            QVERIFY(thread->wait(deliveryTimeout));
        // Ends in immediate mode, which delivers whatever is still queued.
        model->setMode(LoggerModel::ModeImmediate);

        // Every entry exactly once, and each thread's entries in their order.
        QVector<int> next(threadCount, 0);
        // Each message is "t:i"; i must equal next[t], so no entry of a thread is missing,
        // repeated or out of order.
        for (QString const& message : observer.messages()) {
            int const t = message.section(QLatin1Char(':'), 0, 0).toInt();
            int const i = message.section(QLatin1Char(':'), 1, 1).toInt();
            QCOMPARE(i, next[t]);
            ++next[t];
        }
        for (int t = 0; t < threadCount; ++t)
            QCOMPARE(next[t], perThread);
    }
}

void TestLogger::extraPassBesideObserverThreadDeliversOnce()
{
    constexpr int count = 20000;
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);
    // The ring holds all 20000 entries, so every entry can still be delivered even if passes lag
    // behind the logger.
    model->setQueueLength(count);
    // With an interval of 0 the observer thread passes again at once, so its passes overlap those
    // of the main thread.
    model->setObserverUpdateInterval(0);
    model->setMode(LoggerModel::ModeQueued);

    std::atomic<bool> done{false};
    auto logger = startThread([&] {
        for (int i = 0; i < count; ++i)
            LoggerModel::getInstance()->log(QString::number(i), 1);
        done = true;
    });
    // Extra passes from the main thread beside the observer thread; each entry must still be
    // delivered exactly once.
    while (!done)
        model->fireLogEntries();
    QVERIFY(logger->wait(deliveryTimeout));
    model->setMode(LoggerModel::ModeImmediate);

    QCOMPARE(observer.messages(), numbered(0, count - 1));
}

// ---------------------------------------------------------- stream front end

void TestLogger::streamInsertions_data()
{
    QTest::addColumn<Inserter>("insert");
    QTest::addColumn<QString>("text");

    // An array of unsigned char is inserted as text, while a single unsigned char is inserted as a
    // number.
    static const unsigned char bytes[] = "bytes";
    // Zero-terminated UTF-16 code units: 0x00e9 is é, so the expected text is "wéde".
    static const unsigned short wide[] = {'w', 0x00e9, 'd', 'e', 0};
    static int const local = 0;
    void const* const pointer = &local;
    QString pointerText;
    // The expected pointer text comes from QTextStream itself, so the row does not depend on how
    // the platform prints a pointer.
    QTextStream(&pointerText) << pointer;

    QTest::newRow("unsigned long") << Inserter([](LoggerStream& s) { s << 4000000000UL; })
                                   << "4000000000";
    QTest::newRow("long") << Inserter([](LoggerStream& s) { s << -5L; }) << "-5";
    QTest::newRow("unsigned int") << Inserter([](LoggerStream& s) { s << 7u; }) << "7";
    QTest::newRow("int") << Inserter([](LoggerStream& s) { s << -42; }) << "-42";
    QTest::newRow("unsigned short") << Inserter([](LoggerStream& s) { s << (unsigned short)65535; })
                                    << "65535";
    QTest::newRow("short") << Inserter([](LoggerStream& s) { s << (short)-3; }) << "-3";
    QTest::newRow("unsigned char is a number")
        << Inserter([](LoggerStream& s) { s << (unsigned char)200; }) << "200";
    QTest::newRow("char is a character") << Inserter([](LoggerStream& s) { s << 'z'; }) << "z";
    QTest::newRow("unsigned char text") << Inserter([](LoggerStream& s) { s << bytes; }) << "bytes";
    QTest::newRow("char text") << Inserter([](LoggerStream& s) { s << "text"; }) << "text";
    // A null char pointer inserts nothing and gives an empty message.
    QTest::newRow("null char text")
        << Inserter([](LoggerStream& s) { s << static_cast<char const*>(nullptr); }) << "";
    QTest::newRow("QString") << Inserter([](LoggerStream& s) { s << QStringLiteral("Grüße ♪"); })
                             << "Grüße ♪";
    QTest::newRow("QByteArray") << Inserter([](LoggerStream& s) { s << QByteArray("raw"); }) << "raw";
    QTest::newRow("pointer")
        << Inserter([pointer](LoggerStream& s) { s << pointer; })
        << pointerText;
    QTest::newRow("UTF-16 text") << Inserter([](LoggerStream& s) { s << wide; }) << "w\u00e9de";
    QTest::newRow("null UTF-16 text")
        << Inserter([](LoggerStream& s) { s << static_cast<unsigned short const*>(nullptr); }) << "";
    // Qt::hex holds until Qt::dec: 255 is written as "ff" and then as "255".
    QTest::newRow("manipulator") << Inserter([](LoggerStream& s) { s << Qt::hex << 255 << Qt::dec << 255; })
                                 << "ff255";
    // Qt::endl puts a line feed inside the one message; it does not start a new entry.
    QTest::newRow("line end manipulator")
        << Inserter([](LoggerStream& s) { s << "a" << Qt::endl << "b"; }) << "a\nb";
    QTest::newRow("chained") << Inserter([](LoggerStream& s) { s << "n=" << 3 << ',' << QString("x"); })
                             << "n=3,x";
}

void TestLogger::streamInsertions()
{
    QFETCH(Inserter, insert);
    QFETCH(QString, text);
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);
    {
        LoggerStream stream(model, LoggerModel::LogLevelDebug, 3);
        insert(stream);
        // Nothing is logged while the stream lives; the entry is logged when it is destroyed at
        // the end of the block.
        QCOMPARE(observer.count(), 0);
    }
    QCOMPARE(observer.messages(), QStringList({text}));
}

void TestLogger::streamLogsOneEntryAtStatementEnd()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    model->registerObserver(&observer);

    // log(level, id) returns a stream that is destroyed at the end of this statement, so the entry
    // already exists on the next line.
    model->log(LoggerModel::LogLevelInfo, 0) << "abc" << 42;
    QVector<Received> const got = observer.entries();
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].message, QStringLiteral("abc42"));
    QCOMPARE(got[0].level, LoggerModel::LogLevelInfo);
    // Id 0 is tagged with the current thread here too, as in the plain log call.
    QCOMPARE(got[0].id, tagOf(QThread::currentThreadId()));

    // A non-zero id passes through the stream unchanged.
    model->log(LoggerModel::LogLevelWarn, classB | 8) << "second";
    QCOMPARE(observer.entries().last().id, classB | 8);
    QCOMPARE(observer.count(), 2);
}

void TestLogger::streamWithoutModelLogsNothing()
{
    RecordingObserver observer;
    ModelGuard guard;
    LoggerModel::getInstance()->registerObserver(&observer);
    {
        // A stream with a null model accepts insertions, and the entry appears nowhere, not even
        // in the model's history.
        LoggerStream stream(nullptr, LoggerModel::LogLevelFatal, 1);
        stream << "lost" << 1;
    }
    QCOMPARE(observer.count(), 0);
    RecordingObserver history;
    LoggerModel::getInstance()->fireLogEntries(&history);
    QCOMPARE(history.count(), 0);
}

// ---------------------------------------------------------------- log file

void TestLogger::lineLayout_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<unsigned long long>("id");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("line");

    // For a tagged id only the low 32 bits print as PID: 0x1234 is 4660, and 0xabcd above bit 31
    // does not appear.
    unsigned long long const tagged = threadTag | 0xabcd00001234ULL;
    QTest::newRow("tagged") << 3 << tagged << false << "Info\tPID 4660 : 13:04:05.067\thello\n";
    // An untagged id leaves the PID field empty, which gives two tabs before the colon.
    QTest::newRow("untagged") << 3 << 5ULL << false << "Info\t\t: 13:04:05.067\thello\n";
    QTest::newRow("simple tagged") << 3 << tagged << true << "Info\t: hello\n";
    QTest::newRow("simple untagged") << 4 << 5ULL << true << "Warn\t: hello\n";
    QTest::newRow("negative level") << -1 << tagged << false << "hello\n";
    QTest::newRow("negative level simple") << -1 << 5ULL << true << "hello\n";
    QTest::newRow("all") << 0 << 5ULL << true << "All\t: hello\n";
    QTest::newRow("debug") << 1 << 5ULL << true << "Debug\t: hello\n";
    QTest::newRow("diag") << 2 << 5ULL << true << "Diag\t: hello\n";
    QTest::newRow("error") << 5 << 5ULL << true << "Error\t: hello\n";
    QTest::newRow("fatal") << 6 << 5ULL << true << "Fatal\t: hello\n";
    // Level 7 prints as "Unknown", where levelToString gave "error".
    QTest::newRow("above fatal") << 7 << 5ULL << true << "Unknown\t: hello\n";
}

void TestLogger::lineLayout()
{
    QFETCH(int, level);
    QFETCH(unsigned long long, id);
    QFETCH(bool, simple);
    QFETCH(QString, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Set before the LoggerFile is built; init has removed it for the other rows.
    if (simple)
        qputenv("zq_simple_logging", "1");
    QString const path = dir.filePath(QStringLiteral("layout.log"));
    {
        // The arguments after the level are the size limit in kB, the backup count and whether to
        // append, as rotationMakesNumberedBackups shows with a limit of 1 and its "1 kB" notice:
        // here 512 kB, 5 backups, truncate.
        LoggerFile file(path, LoggerModel::LogLevelAll, 512, 5, false);
        QVERIFY(file.mfIsValid());
        LoggerItem item = entry(QStringLiteral("hello"), Level(level), id);
        file.mpLogEvent(item);
        // Each line is flushed as it is written.
        QCOMPARE(QString::fromUtf8(readAll(path)), line);
    }
    // Destroying the LoggerFile adds nothing to the file.
    QCOMPARE(QString::fromUtf8(readAll(path)), line);
}

void TestLogger::levelThreshold_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("written");
    // A line is written when its level is at or above the threshold; -1 is written even with a
    // threshold of 7, above fatal.
    QTest::newRow("info below error") << 5 << 3 << false;
    QTest::newRow("warn below error") << 5 << 4 << false;
    QTest::newRow("error at error") << 5 << 5 << true;
    QTest::newRow("fatal above error") << 5 << 6 << true;
    QTest::newRow("no level always") << 5 << -1 << true;
    QTest::newRow("no level above fatal") << 7 << -1 << true;
    QTest::newRow("all takes debug") << 0 << 1 << true;
    QTest::newRow("all takes all") << 0 << 0 << true;
}

void TestLogger::levelThreshold()
{
    QFETCH(int, threshold);
    QFETCH(int, level);
    QFETCH(bool, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("level.log"));
    LoggerFile file(path, LoggerModel::LogLevelAll, 512, 5, false);
    file.mpSetLogLevel(Level(threshold));
    QCOMPARE(int(file.mfGetLogLevel()), threshold);
    LoggerItem item = entry(QStringLiteral("payload"), Level(level), 5);
    file.mpLogEvent(item);
    QCOMPARE(readAll(path).contains("payload"), written);
}

void TestLogger::filtersExcludeOnlyUntaggedEntries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("filter.log"));
    LoggerFile file(path, LoggerModel::LogLevelAll, 512, 5, false);
    // Mask A becomes 4.
    file.mpSetFilter(classA | 4);

    LoggerItem excluded = entry(QStringLiteral("excluded"), LoggerModel::LogLevelError, classA | 6);
    LoggerItem tagged = entry(QStringLiteral("tagged"), LoggerModel::LogLevelError,
                              classA | threadTag | 6 | 0x100);
    LoggerItem otherClass = entry(QStringLiteral("other class"), LoggerModel::LogLevelError,
                                  classB | 4);
    LoggerItem missed = entry(QStringLiteral("missed"), LoggerModel::LogLevelError, classA | 8);
    // All four entries are at Error, so only the filter and the thread tag decide what is written.
    for (LoggerItem* item : {&excluded, &tagged, &otherClass, &missed})
        file.mpLogEvent(*item);

    QString const text = QString::fromUtf8(readAll(path));
    // classA|6 shares bit 2 with mask 4 and carries no thread tag, so the filter keeps it out of
    // the file.
    QVERIFY(!text.contains(QLatin1String("excluded")));
    // The tagged entry is written although it matches; its PID is the low 32 bits, 6 | 0x100 =
    // 0x106 = 262.
    QVERIFY(text.contains(QLatin1String("PID 262 : ")));
    QVERIFY(text.contains(QLatin1String("tagged")));
    QVERIFY(text.contains(QLatin1String("other class")));
    QVERIFY(text.contains(QLatin1String("missed")));

    // With the filter bit cleared, the same entry is written.
    file.mpUnsetFilter(classA | 4);
    file.mpLogEvent(excluded);
    QVERIFY(readAll(path).contains("excluded"));
}

void TestLogger::rotationMakesNumberedBackups()
{
    qputenv("zq_simple_logging", "1"); // fixed-width lines
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("app.log"));
    QString const backup1 = dir.filePath(QStringLiteral("app_1.log"));
    QString const backup2 = dir.filePath(QStringLiteral("app_2.log"));
    QString const backup3 = dir.filePath(QStringLiteral("app_3.log"));
    writeFile(backup1, "old backup 1\n");
    writeFile(backup2, "old backup 2\n");

    // A 1 kB limit and two backups; the getters return the values as given.
    LoggerFile file(path, LoggerModel::LogLevelAll, 1, 2, false);
    QCOMPARE(file.mfGetFileSize(), 1u);
    QCOMPARE(file.mfGetBackupFileCount(), 2u);

    // "Error\t: " + 90 characters + "\n" is 99 bytes: ten lines stay under the
    // limit, the eleventh passes it, the twelfth triggers the rotation.
    auto line = [](int n) { return QStringLiteral("%1").arg(n, 90, 10, QLatin1Char('.')); };
    QByteArray written;
    for (int n = 1; n <= 11; ++n) {
        LoggerItem item = entry(line(n));
        file.mpLogEvent(item);
        written += "Error\t: " + line(n).toUtf8() + "\n";
    }
    QCOMPARE(readAll(path), written);
    QVERIFY(written.size() > 1024);
    // The existing backups are left alone until the first rotation.
    QCOMPARE(readAll(backup1), QByteArray("old backup 1\n"));

    LoggerItem trigger = entry(line(12));
    // The rotation appends the notice to the full file and moves it to _1, moves the old _1 to _2,
    // drops the old _2 because the count is 2, and writes the new line to an empty file.
    file.mpLogEvent(trigger);
    // Forty-eight dashes and a line giving the limit in kB.
    QByteArray const notice = QByteArray(48, '-') + "\nMaximum file size reached (1 kB).\n";
    QCOMPARE(readAll(backup1), written + notice);
    QCOMPARE(readAll(backup2), QByteArray("old backup 1\n"));
    QCOMPARE(readAll(path), "Error\t: " + line(12).toUtf8() + "\n");
    QVERIFY(file.mfIsValid());

    // A second rotation shifts again and never goes past the backup count.
    QByteArray second;
    for (int n = 12; n <= 22; ++n)
        second += "Error\t: " + line(n).toUtf8() + "\n";
    for (int n = 13; n <= 22; ++n) {
        LoggerItem item = entry(line(n));
        file.mpLogEvent(item);
    }
    QCOMPARE(readAll(path), second);
    LoggerItem again = entry(line(23));
    file.mpLogEvent(again);
    QCOMPARE(readAll(backup1), second + notice);
    QCOMPARE(readAll(backup2), written + notice);
    QCOMPARE(readAll(path), "Error\t: " + line(23).toUtf8() + "\n");
    QVERIFY(!QFile::exists(backup3));
}

void TestLogger::backupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    // The backup number goes before the first dot of the file name, so "app.tar.log" becomes
    // "app_1.tar.log"; a name with no dot gets "_1" and a trailing dot.
    QTest::newRow("one suffix") << "app.log" << "app_1.log";
    QTest::newRow("two suffixes") << "app.tar.log" << "app_1.tar.log";
    QTest::newRow("no suffix") << "app" << "app_1.";
}

void TestLogger::backupNames()
{
    QFETCH(QString, name);
    QFETCH(QString, backup);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(name);
    {
        LoggerFile file(path, LoggerModel::LogLevelAll, 1, 1, false);
        // Full-layout lines of 40 characters take 63 bytes each, so 40 of them make 2520 bytes and
        // rotate past 1 kB at least once; with one backup the folder holds just two files.
        for (int n = 0; n < 40; ++n) {
            LoggerItem item = entry(QString(40, QLatin1Char('x')));
            file.mpLogEvent(item);
        }
    }
    QVERIFY2(QFile::exists(dir.filePath(backup)), qPrintable(QDir(dir.path()).entryList().join(',')));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void TestLogger::zeroBackupsEmptiesFileInPlace_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("append") << true;
    QTest::newRow("truncate") << false;
}

void TestLogger::zeroBackupsEmptiesFileInPlace()
{
    QFETCH(bool, append);
    qputenv("zq_simple_logging", "1");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("solo.log"));
    // A backup count of 0.
    LoggerFile file(path, LoggerModel::LogLevelAll, 1, 0, append);
    QString const text(90, QLatin1Char('y'));
    for (int n = 0; n < 11; ++n) {
        LoggerItem item = entry(text);
        file.mpLogEvent(item);
    }
    QVERIFY(QFileInfo(path).size() > 1024);
    LoggerItem trigger = entry(QStringLiteral("after"));
    file.mpLogEvent(trigger);

    // The file is emptied in place, without the notice and without any backup, in append and in
    // truncate mode alike.
    QCOMPARE(readAll(path), QByteArray("Error\t: after\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"solo.log"}));
}

void TestLogger::zeroLimitNeverRotates()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("endless.log"));
    // A size of 0 turns rotation off: 100 full-layout lines of 83 bytes make 8300 bytes, all in
    // the one file.
    LoggerFile file(path, LoggerModel::LogLevelAll, 0, 3, false);
    QCOMPARE(file.mfGetFileSize(), 0u);
    for (int n = 0; n < 100; ++n) {
        LoggerItem item = entry(QString(60, QLatin1Char('z')));
        file.mpLogEvent(item);
    }
    QVERIFY(QFileInfo(path).size() > 5000);
    QCOMPARE(readAll(path).count('\n'), 100);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"endless.log"}));
}

void TestLogger::appendOrTruncate_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("append keeps the file") << true;
    QTest::newRow("no append empties it") << false;
}

void TestLogger::appendOrTruncate()
{
    QFETCH(bool, append);
    qputenv("zq_simple_logging", "1");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("existing.log"));
    // The text of a previous run, which only append mode keeps.
    writeFile(path, "previous run\n");
    {
        LoggerFile file(path, LoggerModel::LogLevelAll, 512, 5, append);
        LoggerItem item = entry(QStringLiteral("this run"));
        file.mpLogEvent(item);
    }
    QByteArray const expected = QByteArray(append ? "previous run\n" : "") + "Error\t: this run\n";
    QCOMPARE(readAll(path), expected);
}

void TestLogger::simpleLogging_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("simple");
    // The test expects simple layout whenever a variable's name begins with zq_simple_logging in
    // any case, whatever its value, even "0" or empty; a shorter name, the text in the middle of a
    // name, or the text only in a value does not count.
    QTest::newRow("absent") << QByteArray() << QByteArray() << false;
    QTest::newRow("lower case") << QByteArray("zq_simple_logging") << QByteArray("1") << true;
    QTest::newRow("upper case, value 0") << QByteArray("ZQ_SIMPLE_LOGGING") << QByteArray("0") << true;
    QTest::newRow("empty value") << QByteArray("zq_simple_logging") << QByteArray("") << true;
    QTest::newRow("longer name") << QByteArray("Zq_Simple_Logging_More") << QByteArray("x") << true;
    QTest::newRow("shorter name") << QByteArray("zq_simple_loggin") << QByteArray("1") << false;
    QTest::newRow("name inside another") << QByteArray("x_zq_simple_logging") << QByteArray("1")
                                         << false;
    QTest::newRow("only in the value") << QByteArray("ZQ_OTHER") << QByteArray("zq_simple_logging")
                                       << false;
}

void TestLogger::simpleLogging()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(bool, simple);

    // A row without a name sets nothing; the guard below removes the variable even when a check
    // returns early.
    if (!name.isEmpty())
        qputenv(name.constData(), value);
    auto unset = qScopeGuard([&] {
        if (!name.isEmpty())
            qunsetenv(name.constData());
    });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("simple.log"));
    {
        LoggerFile file(path, LoggerModel::LogLevelAll, 512, 5, false);
        LoggerItem item = entry(QStringLiteral("text"), LoggerModel::LogLevelInfo, threadTag | 9);
        file.mpLogEvent(item);
    }
    // The full line shows PID 9 from threadTag | 9, and the simple line drops the PID and the
    // time.
    QByteArray const expected = simple ? "Info\t: text\n" : "Info\tPID 9 : 13:04:05.067\ttext\n";
    QCOMPARE(readAll(path), expected);
}

void TestLogger::portVariantWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const previous = QDir::currentPath();
    // Runs inside the temporary folder, so that any file the port variant made would show up
    // there.
    QVERIFY(QDir::setCurrent(dir.path()));
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    // Built from a port number, the LoggerFile is named "socket:8080" and is not valid.
    LoggerFile port(8080, LoggerModel::LogLevelAll);
    QCOMPARE(port.mfGetLogFileName(), QStringLiteral("socket:8080"));
    QVERIFY(!port.mfIsValid());
    port.mpSetFileSize(64);
    port.mpSetBackupFileCount(3);
    // The size and backup setters change nothing here: both getters stay at 0.
    QCOMPARE(port.mfGetFileSize(), 0u);
    QCOMPARE(port.mfGetBackupFileCount(), 0u);
    LoggerItem item = entry(QStringLiteral("into the void"));
    port.mpLogEvent(item);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestLogger::openStreamVariant()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("stdio.log"));
    FILE* handle = std::fopen(QFile::encodeName(path).constData(), "w");
    QVERIFY(handle);
    {
        // Built from an open FILE* and a display name, the LoggerFile reports that name and no
        // size limit or backups.
        LoggerFile file(handle, LoggerModel::LogLevelAll, QStringLiteral("console"));
        QCOMPARE(file.mfGetLogFileName(), QStringLiteral("console"));
        QVERIFY(file.mfIsValid());
        QCOMPARE(file.mfGetFileSize(), 0u);
        QCOMPARE(file.mfGetBackupFileCount(), 0u);
        // These setters have no effect on this variant: thirty 61-byte lines, 1830 bytes, pass 1
        // kB, yet no backup appears.
        file.mpSetFileSize(1);
        file.mpSetBackupFileCount(2);
        for (int n = 0; n < 30; ++n) {
            LoggerItem item = entry(QString(60, QLatin1Char('s')), LoggerModel::LogLevelNone);
            file.mpLogEvent(item);
        }
    }
    // The caller's stream stays open.
    QVERIFY(std::fputs("caller\n", handle) >= 0);
    QCOMPARE(std::fclose(handle), 0);

    QByteArray const text = readAll(path);
    // Thirty entries plus the caller's own line.
    QCOMPARE(text.count('\n'), 31);
    QVERIFY(text.endsWith("caller\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"stdio.log"}));
}

void TestLogger::defaultName_data()
{
    QTest::addColumn<bool>("byCharPointer");
    QTest::newRow("null 8-bit name") << true;
    QTest::newRow("null string") << false;
}

void TestLogger::defaultName()
{
    QFETCH(bool, byCharPointer);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const previous = QDir::currentPath();
    QString const previousName = QCoreApplication::applicationName();
    QVERIFY(QDir::setCurrent(dir.path()));
    QCoreApplication::setApplicationName(QStringLiteral("melvtest"));
    auto restore = qScopeGuard([&] {
        QDir::setCurrent(previous);
        QCoreApplication::setApplicationName(previousName);
    });

    std::unique_ptr<LoggerFile> file;
    // Both the null char pointer and the null QString are expected to fall back to a name built in
    // the current folder.
    if (byCharPointer)
        file.reset(new LoggerFile(static_cast<char const*>(nullptr), LoggerModel::LogLevelAll, 512, 5, true));
    else
        file.reset(new LoggerFile(QString(), LoggerModel::LogLevelAll, 512, 5, true));
    QVERIFY(file->mfIsValid());
    // The reported name stays empty although a file was created.
    QVERIFY(file->mfGetLogFileName().isEmpty());

    QStringList const files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // The file is named after the application, followed by three two-digit groups separated by
    // underscores and ".log".
    QVERIFY2(QRegularExpression(QStringLiteral("^melvtest\\d\\d_\\d\\d_\\d\\d\\.log$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
}

void TestLogger::unopenableFileWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("missing/folder/app.log"));
    // A path in folders that do not exist: the file is not valid, keeps its name, and no folder or
    // file is created.
    LoggerFile file(path, LoggerModel::LogLevelAll, 1, 2, true);
    QVERIFY(!file.mfIsValid());
    QCOMPARE(file.mfGetLogFileName(), path);
    LoggerItem item = entry(QStringLiteral("nowhere"));
    file.mpLogEvent(item);
    QVERIFY(!QFile::exists(path));

    // The char pointer constructor decodes the 8-bit name back to the same path.
    LoggerFile named(QFile::encodeName(dir.filePath(QStringLiteral("bytes.log"))).constData(),
                     LoggerModel::LogLevelAll, 1, 2, true);
    QVERIFY(named.mfIsValid());
    QCOMPARE(named.mfGetLogFileName(), dir.filePath(QStringLiteral("bytes.log")));
}

void TestLogger::largeSizeLimitKeepsItsValue()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 8 GB: more bytes than 32 bits hold.
    LoggerFile file(dir.filePath(QStringLiteral("big.log")), LoggerModel::LogLevelAll, 8388608, 1,
                    false);
    // 8388608 kB is 2^23 kB, 2^33 bytes, and the getter returns the kB figure unchanged.
    QCOMPARE(file.mfGetFileSize(), 8388608u);
    file.mpSetFileSize(5000000);
    QCOMPARE(file.mfGetFileSize(), 5000000u);
    LoggerItem item = entry(QStringLiteral("still one file"));
    file.mpLogEvent(item);
    file.mpLogEvent(item);
    // Two short lines are far below either limit, so both stay in the one file.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("big.log"))).count('\n'), 2);
}

void TestLogger::concurrentWritersKeepEveryLine()
{
    qputenv("zq_simple_logging", "1");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("busy.log"));
    constexpr int threadCount = 4;
    constexpr int perThread = 150;
    // Writes straight to the LoggerFile from four threads. Each line is about 46 bytes, so 600
    // lines make some 28 KB and about 27 rotations at 1 kB, fewer than the 100 backups, so no line
    // is dropped.
    LoggerFile file(path, LoggerModel::LogLevelAll, 1, 100, false);

    std::vector<std::unique_ptr<QThread>> writers;
    for (int t = 0; t < threadCount; ++t) {
        writers.push_back(startThread([&file, t] {
            for (int i = 0; i < perThread; ++i) {
                LoggerItem item = entry(QStringLiteral("writer %1 line %2 ").arg(t).arg(i)
                                        + QString(20, QLatin1Char('#')));
                file.mpLogEvent(item);
            }
        }));
    }
    for (auto& writer : writers)
        QVERIFY(writer->wait(deliveryTimeout));

    // Oldest backup first, the current file last.
    QByteArray all;
    // Backups that were never made read as empty, so looping over every number is enough.
    for (int n = 100; n >= 1; --n)
        all += readAll(dir.filePath(QStringLiteral("busy_%1.log").arg(n)));
    all += readAll(path);

    QRegularExpression const shape(QStringLiteral("^Error\\t: writer (\\d) line (\\d+) #{20}$"));
    QVector<int> next(threadCount, 0);
    for (QByteArray const& raw : all.split('\n')) {
        QString const line = QString::fromUtf8(raw);
        // Skips the dashes and the notice that each rotation adds.
        if (line.isEmpty() || line.startsWith(QLatin1Char('-')) || line.startsWith(QLatin1String("Maximum")))
            continue;
        QRegularExpressionMatch const match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        int const t = match.captured(1).toInt();
        // Each writer's numbers must follow one another, so no line was lost, split or reordered,
        // even across a rotation.
        QCOMPARE(match.captured(2).toInt(), next[t]);
        ++next[t];
    }
    for (int t = 0; t < threadCount; ++t)
        QCOMPARE(next[t], perThread);
}

// The GUI thread sets the filters and the level while the observer thread
// reads them in its passes; a ThreadSanitizer build (scripts/sanitize thread
// tst_logger) reports it if they are not safe to share.
void TestLogger::filterAndLevelChangesDuringDelivery()
{
    qputenv("zq_simple_logging", "1");
    constexpr int count = 2000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("switched.log"));
    // A size of 0 and no backups, so every line stays in one file.
    auto* file = new LoggerFile(path, LoggerModel::LogLevelAll, 0, 0, false);
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    // Declared after the guard, so it runs first: the model removes and deletes the file while the
    // model still exists.
    auto dropFile = qScopeGuard([model] { model->removeObserver(nullptr, true); });
    model->registerObserver(file);
    model->setQueueLength(count + 1);
    model->setObserverUpdateInterval(0);
    model->setMode(LoggerModel::ModeQueued);

    std::atomic<bool> done{false};
    auto logger = startThread([&] {
        for (int i = 0; i < count; ++i)
            LoggerModel::getInstance()->log(LoggerModel::LogLevelError, QString::number(i), classA | 4);
        done = true;
    });
    for (int round = 0; !done; ++round) {
        // Odd rounds block every Error entry with both the filter and the level; even rounds let
        // them all through.
        if (round % 2) {
            file->mpSetFilter(classA | 4);
            file->mpSetLogLevel(LoggerModel::LogLevelFatal);
        } else {
            file->mpUnsetFilter(classA | 4);
            file->mpSetLogLevel(LoggerModel::LogLevelAll);
        }
        QThread::yieldCurrentThread();
    }
    QVERIFY(logger->wait(deliveryTimeout));
    // The final settings: no filter and an Error threshold. The switch to immediate then delivers
    // whatever is still queued.
    file->mpUnsetFilter(classA | 4);
    file->mpSetLogLevel(LoggerModel::LogLevelError);
    model->setMode(LoggerModel::ModeImmediate);
    model->log(LoggerModel::LogLevelError, QStringLiteral("last"), classA | 4);
    // Info is below the Error threshold, so "below" is not written.
    model->log(LoggerModel::LogLevelInfo, QStringLiteral("below"), classA | 4);

    // Whatever each pass let through came whole and in order; the settings
    // in force at the end hold.
    QList<QByteArray> lines = readAll(path).split('\n');
    // The text ends in a line feed, so the split leaves an empty last element.
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.takeLast(), QByteArray("Error\t: last"));
    int previous = -1;
    for (QByteArray const& line : qAsConst(lines)) {
        QVERIFY2(line.startsWith("Error\t: "), line.constData());
        bool number = false;
        int const value = line.mid(8).toInt(&number);
        // Numbers rise strictly: passes may skip entries but never repeat or reorder them.
        QVERIFY2(number && value > previous && value < count, line.constData());
        previous = value;
    }
}

void TestLogger::fileThroughModel_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("immediate") << int(LoggerModel::ModeImmediate);
    QTest::newRow("queued") << int(LoggerModel::ModeQueued);
}

void TestLogger::fileThroughModel()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString const path = dir.filePath(QStringLiteral("melvarion.log"));
    // Threshold Error, 512 kB, 5 backups, append.
    auto* file = new LoggerFile(path, LoggerModel::LogLevelError, 512, 5, true);
    ModelGuard guard;
    LoggerModel* model = LoggerModel::getInstance();
    auto dropFile = qScopeGuard([model] { model->removeObserver(nullptr, true); });
    model->registerObserver(file);
    model->setObserverUpdateInterval(20);
    model->setMode(LoggerModel::LoggerModelMode(mode));

    model->log(LoggerModel::LogLevelInfo, 0) << "below the threshold";
    model->log(LoggerModel::LogLevelError, 0) << "disk " << 3 << " failed";
    // An entry without a level passes the Error threshold and is written as the bare message.
    model->log(QStringLiteral("plain"), 11);

    // Two lines: the Info entry is below the threshold; QTRY waits for queued mode to deliver.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(path).count('\n'), 2, deliveryTimeout);
    QList<QByteArray> const lines = readAll(path).split('\n');
    // The PID printed is the low 32 bits of the calling thread's tag.
    QString const tag = QString::number(unsigned(tagOf(QThread::currentThreadId()) & 0xffffffffULL));
    QVERIFY2(QRegularExpression(QStringLiteral("^Error\\tPID %1 : \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\tdisk 3 failed$")
                                    .arg(tag))
                 .match(QString::fromUtf8(lines[0]))
                 .hasMatch(),
             lines[0].constData());
    QCOMPARE(lines[1], QByteArray("plain"));
}

void TestLogger::debugOutputNeverWaitsForItsReader()
{
    int pipeEnds[2];
    QCOMPARE(pipe(pipeEnds), 0);
    const auto closePipe = qScopeGuard([&] {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    });
    const std::string line(79, 'x');
    const int lines = 5000; // six times what the pipe and the queue hold together
    // The second argument sizes the output's queue in bytes, as the comment on lines reads it.
    DebugOutput output(pipeEnds[1], 64 * 1024);
    // Reads everything the output has to say, until it is idle.
    const auto readAll = [&] {
        fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        QByteArray text;
        char buffer[4096];
        for (;;) {
            ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got <= 0 && output.flush(1)) {
                // Idle: what it wrote is in the pipe.
                got = read(pipeEnds[0], buffer, sizeof buffer);
                if (got <= 0)
                    return text;
            }
            if (got > 0)
                text.append(buffer, int(got));
        }
    };
    // Whatever happens below, the writer must not be left blocked on the pipe.
    const auto drain = qScopeGuard([&] { readAll(); });

    // Through the message handler, as the program's debug lines go.
    DebugOutput::setHandlerTarget(&output);
    const QtMessageHandler previous = qInstallMessageHandler(&DebugOutput::messageHandler);
    std::future<void> logging = std::async(std::launch::async, [&] {
        for (int i = 0; i < lines; ++i)
            qDebug("%05d %s", i, line.c_str());
    });
    // Nobody reads yet; a logger that waited for the reader would still be
    // at it. The bound is for a stuck logger, not a slow one.
    bool done = logging.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // If the logger is stuck, reading lets it finish, so the handler is not removed while the
    // other thread is still logging.
    if (!done) {
        while (logging.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            readAll();
    }
    // The handler is restored before the check, so a failure does not leave qDebug pointing at a
    // local object.
    qInstallMessageHandler(previous);
    DebugOutput::setHandlerTarget(nullptr);
    QVERIFY2(done, "logging waited for the reader");
    const uint64_t dropped = output.droppedLines();
    // Some lines were dropped because nobody read, but not every line.
    QVERIFY(dropped > 0);
    QVERIFY(dropped < uint64_t(lines));

    // Now it is read: what was kept comes whole and in order, and how much
    // was lost is said.
    const QByteArray text = readAll();
    QVERIFY(text.endsWith('\n'));
    int previousNumber = -1;
    int kept = 0;
    uint64_t told = 0;
    for (const QByteArray& entry : text.split('\n')) {
        if (entry.isEmpty())
            continue;
        // A notice such as "(N debug lines dropped: nobody was reading)"; N is the word after the
        // parenthesis.
        if (entry.startsWith('(')) {
            QVERIFY2(entry.endsWith(" debug lines dropped: nobody was reading)"), entry.constData());
            told += entry.mid(1).split(' ').first().toULongLong();
            continue;
        }
        // Each kept line is the five-digit number, a space and 79 characters: 85 bytes.
        QCOMPARE(entry.size(), 6 + int(line.size()));
        const int number = entry.left(5).toInt();
        QVERIFY(number > previousNumber);
        previousNumber = number;
        ++kept;
    }
    QCOMPARE(told, dropped);
    // Every line was either kept or counted, none silently lost.
    QCOMPARE(uint64_t(kept) + dropped, uint64_t(lines));
    // Read again, it writes again.
    output.write("after");
    QCOMPARE(readAll(), QByteArray("after\n"));
}

void TestLogger::debugOutputWritesWithoutBeingAsked()
{
    // The writer is not woken for every line; every line still goes out
    // soon, without a flush: after a quiet spell, while lines keep coming,
    // and when a flood fills the queue.
    ReadPipe reader;
    QVERIFY(reader.isOpen());
    QByteArray& text = reader.text;
    const auto readSome = [&] { return reader.readSome(); };
    DebugOutput output(reader.writeEnd(), 16 * 1024);
    output.write("first");
    QTRY_COMPARE(readSome(), QByteArray("first\n"));
    QTest::qWait(100); // the writer has gone back to sleep
    text.clear();
    QByteArray expected;
    for (int i = 0; i < 50; ++i) {
        const std::string line = "line " + std::to_string(i);
        output.write(line);
        expected += QByteArray::fromStdString(line) + '\n';
        // 300 µs between lines, so they trickle in rather than arrive at once.
        QThread::usleep(300);
    }
    QTRY_COMPARE(readSome(), expected);
    // A flood: what the queue could not hold is counted, the rest arrives.
    text.clear();
    const std::string longLine(199, 'y');
    // 300 lines of 200 bytes make 60000 bytes, far more than the 16 KiB queue; reading every fifty
    // lines lets part of the flood through.
    for (int i = 0; i < 300; ++i) {
        output.write(longLine);
        if (i % 50 == 0)
            readSome();
    }
    // A line counts once, either as arrived in the pipe or as dropped, so the sum must reach 300.
    const auto arrived = [&] {
        return uint64_t(readSome().count(QByteArray::fromStdString(longLine) + '\n')) + output.droppedLines();
    };
    QTRY_COMPARE(arrived(), uint64_t(300));
}

void TestLogger::debugOutputCanLetTheNewestLinesGoFirst()
{
    // At exit a reader that has fallen behind gets the last lines, which say
    // how the program ended, without the backlog before them; every line is
    // still either written or counted.
    ReadPipe reader;
    QVERIFY(reader.isOpen());
    const QByteArray& text = reader.text;
    const auto readSome = [&] { reader.readSome(); };
    const std::string line(79, 'x');
    const int lines = 5000;
    DebugOutput output(reader.writeEnd(), 64 * 1024);
    // Whatever happens below, the writer must not be left blocked on the pipe.
    const auto drain = qScopeGuard([&] {
        while (!output.flush(1))
            readSome();
    });
    // Nobody reads: the pipe fills, the writer stops in the middle of a
    // batch, the queue fills behind it.
    for (int i = 0; i < lines; ++i) {
        output.write(line);
        // A pause halfway lets the writer fill the pipe and block in the middle of a batch while
        // the queue fills behind it.
        if (i == lines / 2)
            QTest::qWait(50);
    }
    output.write("the end");
    // Nobody has read yet, so the output cannot go idle within 50 ms.
    QVERIFY(!output.flush(50));

    // After this call the test expects the reader to get what the pipe already held and then the
    // newest lines, ending with "the end", with the skipped backlog reported as dropped.
    output.dropAllButNewest(16);
    QElapsedTimer clock;
    clock.start();
    // Reads until idle, for at most 10 s.
    while (!output.flush(1) && clock.elapsed() < 10000)
        readSome();
    readSome();
    int kept = 0;
    uint64_t told = 0;
    QByteArray last;
    for (const QByteArray& entry : text.split('\n')) {
        if (!entry.isEmpty() && !entry.startsWith('('))
            last = entry;
        if (entry.startsWith('(')) {
            QVERIFY2(entry.endsWith(" debug lines dropped: nobody was reading)"), entry.constData());
            told += entry.mid(1).split(' ').first().toULongLong();
        } else if (entry == QByteArray::fromStdString(line)) {
            ++kept;
        }
    }
    QCOMPARE(last, QByteArray("the end"));
    // What the pipe held when reading began, and not the rest of the batch.
    QVERIFY2(kept * int(line.size() + 1) <= 2 * 64 * 1024, qPrintable(QString::number(kept)));
    QCOMPARE(told, output.droppedLines());
    // As in the previous test, every one of the 5000 lines was either read or counted.
    QCOMPARE(uint64_t(kept) + told, uint64_t(lines));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
