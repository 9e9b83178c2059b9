// Linked into the tests of a ThreadSanitizer build only. Qt is not built
// with ThreadSanitizer, so the sanitizer does not see Qt's locks order
// anything and reports every access they guard as a race. These wrappers
// take the place of Qt's out-of-line lock functions, call Qt's own, and tell
// the sanitizer that an unlock happens before the next lock of the same lock.
// QBasicMutex's uncontended paths are inline atomics that it sees already.
// Only calls from outside Qt's own library reach a wrapper: ours, and those
// between Qt's libraries.
//
// A read lock counts as a full lock here, so a race between two readers that
// both write would go unseen; the logger writes only under its write locks
// or in the single delivering thread.

#include <QDeadlineTimer>
#include <QMutex>
#include <QReadWriteLock>
#include <QThread>
#include <QThreadPool>
#include <QVariant>
#include <QWaitCondition>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

template<typename Function>
Function qtFunction(char const* symbol)
{
    void* found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        std::fprintf(stderr, "tsan/qtlocks: %s not found in Qt\n", symbol);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

} // namespace

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto const qt = qtFunction<void (*)(QBasicMutex*)>("_ZN11QBasicMutex12lockInternalEv");
    qt(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static auto const qt = qtFunction<bool (*)(QBasicMutex*, int)>("_ZN11QBasicMutex12lockInternalEi");
    bool const locked = qt(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    static auto const qt = qtFunction<void (*)(QBasicMutex*)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    qt(this);
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static auto const qt = qtFunction<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    qt(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static auto const qt = qtFunction<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    bool const locked = qt(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static auto const qt = qtFunction<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    qt(this);
}

void QReadWriteLock::lockForRead()
{
    static auto const qt = qtFunction<void (*)(QReadWriteLock*)>("_ZN14QReadWriteLock11lockForReadEv");
    qt(this);
    __tsan_acquire(this);
}

void QReadWriteLock::lockForWrite()
{
    static auto const qt = qtFunction<void (*)(QReadWriteLock*)>("_ZN14QReadWriteLock12lockForWriteEv");
    qt(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForRead()
{
    static auto const qt = qtFunction<bool (*)(QReadWriteLock*)>("_ZN14QReadWriteLock14tryLockForReadEv");
    bool const locked = qt(this);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    static auto const qt = qtFunction<bool (*)(QReadWriteLock*, int)>("_ZN14QReadWriteLock14tryLockForReadEi");
    bool const locked = qt(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForWrite()
{
    static auto const qt = qtFunction<bool (*)(QReadWriteLock*)>("_ZN14QReadWriteLock15tryLockForWriteEv");
    bool const locked = qt(this);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    static auto const qt = qtFunction<bool (*)(QReadWriteLock*, int)>("_ZN14QReadWriteLock15tryLockForWriteEi");
    bool const locked = qt(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::unlock()
{
    static auto const qt = qtFunction<void (*)(QReadWriteLock*)>("_ZN14QReadWriteLock6unlockEv");
    __tsan_release(this);
    qt(this);
}

// Waiting unlocks the mutex and locks it again inside Qt.
bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    static auto const qt = qtFunction<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(lockedMutex);
    bool const woken = qt(this, lockedMutex, deadline);
    __tsan_acquire(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    static auto const qt = qtFunction<bool (*)(QWaitCondition*, QMutex*, unsigned long)>(
        "_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(lockedMutex);
    bool const woken = qt(this, lockedMutex, time);
    __tsan_acquire(lockedMutex);
    return woken;
}

// A thread that has finished before wait() is called passes only through
// Qt's own mutex on its way out: its finished signal, emitted on the thread
// after run(), stands in for that.
void QThread::start(Priority priority)
{
    static auto const qt = qtFunction<void (*)(QThread*, Priority)>("_ZN7QThread5startENS_8PriorityE");
    char const* const property = "tsanFinishedReleases";
    if (!this->property(property).toBool()) {
        setProperty(property, true);
        connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    qt(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static auto const qt = qtFunction<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    bool const finished = qt(this, deadline);
    if (finished)
        __tsan_acquire(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    static auto const qt = qtFunction<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    bool const finished = qt(this, time);
    if (finished)
        __tsan_acquire(this);
    return finished;
}

// Qt Gui cuts the scaling and conversion of a large image into tasks for the
// global thread pool and waits for them all. The pool's threads keep their
// own lists under a lock inside Qt Core, where no wrapper reaches, so the
// sanitizer would report Qt's bookkeeping as races. The tasks run at once on
// the thread that hands them over instead: the image comes out the same, and
// the pool starts no thread. Nothing of ours uses the pool.
void QThreadPool::start(std::function<void()> functionToRun, int)
{
    if (functionToRun)
        functionToRun();
}
