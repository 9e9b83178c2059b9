// What a JACK client's thread does inside its process callback, counted from
// outside the program: loaded with LD_PRELOAD, this library wraps every
// process callback a client sets, times it, and counts what its thread does
// while inside it: heap allocations and frees, mutex locks (and which of them
// had to wait, and for how long), lines handed to the Qt message handler, and
// calls that enter the kernel or wake another thread. One record per cycle
// goes into a buffer allocated (and touched) when the callback is set, so the
// counting itself allocates nothing inside a callback.
//
// A summary per client, of the cycles since the previous summary, is
// appended to the file named by MELVARION_CALLBACK_REPORT (stderr when it is
// unset) on SIGUSR2 and at exit. MELVARION_CALLBACK_CYCLES sets how many
// cycles each client keeps between two summaries (default 262144: 87 s at
// 16 frames); older ones are counted as lost.
//
// What it cannot see: calls a library makes to itself without going through
// its symbol table. That leaves out locks of a Qt mutex taken inside Qt
// itself when they do not wait (a waiting one goes through the C library's
// syscall(), which is counted), and the C library's own inner calls (the
// write inside fwrite, say). Allocations are seen wherever they happen: the C
// library sends its own through the interposed malloc.

// JACK ends its threads by cancelling them, which unwinds through whatever
// wrapper of ours they wait in (syscall, for one). A frame with exception
// tables there (any noexcept function) would end the process instead; built
// without exceptions, the wrappers have none.
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "build the callback counter with -fno-exceptions"
#endif

#include <jack/jack.h>
#include <jack/midiport.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

// What one thread did inside one cycle of its callback.
struct Counters
{
    uint32_t allocations = 0;
    uint32_t frees = 0;
    uint32_t locks = 0;
    uint32_t waited = 0;
    uint64_t longestWaitNs = 0;
    uint32_t debugLines = 0;
    uint32_t systemCalls = 0;
};

// Set while this thread runs a wrapped callback. Initial-exec: the library is
// preloaded, and a dynamic TLS access could itself call malloc.
thread_local Counters* current __attribute__((tls_model("initial-exec"))) = nullptr;

struct Record
{
    uint64_t startNs;
    uint32_t durationNs;
    uint32_t longestWaitNs;
    uint16_t in, out;
    uint16_t allocations, frees, locks, waited, debugLines, systemCalls;
};
static_assert(sizeof(Record) == 32, "one record per cycle, kept small");

constexpr int maxPorts = 8;
constexpr int maxSlots = 64;

struct Slot
{
    std::atomic<jack_client_t*> client{nullptr}; // null once closed
    JackProcessCallback callback = nullptr;
    void* argument = nullptr;
    char name[128] = {};
    jack_nframes_t rate = 0;
    std::atomic<jack_nframes_t> frames{0};
    std::atomic<jack_port_t*> inPorts[maxPorts] = {};
    std::atomic<jack_port_t*> outPorts[maxPorts] = {};
    std::atomic<int> inPortsSeen{0}, outPortsSeen{0};
    Record* records = nullptr;
    uint64_t capacity = 0;
    std::atomic<uint64_t> written{0};
    uint64_t reported = 0; // cycles summed up so far; the summary's thread only
    bool closedReported = false;
};

Slot slots[maxSlots];
std::atomic<int> slotCount{0};
int unwatched = 0; // clients beyond maxSlots, or without room for records

// MIDI ports by client, whether or not the client has set its callback yet.
struct PortEntry
{
    jack_client_t* client;
    jack_port_t* port;
    bool input;
};
PortEntry portTable[512];
int portCount = 0;

pthread_mutex_t registry = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t reporting = PTHREAD_MUTEX_INITIALIZER;
sem_t reportRequest;
std::atomic<int> dumps{0};
std::atomic<bool> handlerInstalledByProgram{false};

uint64_t nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

uint16_t clamp16(uint64_t value)
{
    return value > 0xFFFF ? 0xFFFF : uint16_t(value);
}

uint32_t clamp32(uint64_t value)
{
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(value);
}

template<class F>
F next(F& cached, const char* name)
{
    if (!cached)
        cached = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    return cached;
}

template<class F>
F anywhere(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

void noteWait(Counters* c, uint64_t startNs)
{
    ++c->waited;
    c->longestWaitNs = std::max(c->longestWaitNs, nowNs() - startNs);
}

// JACK functions the wrapper calls, found when the first callback is set.
using PortGetBuffer = void* (*)(jack_port_t*, jack_nframes_t);
using EventCount = uint32_t (*)(void*);
PortGetBuffer portGetBuffer = nullptr;
EventCount eventCount = nullptr;

uint32_t countEvents(std::atomic<jack_port_t*>* ports, jack_nframes_t frames)
{
    uint32_t count = 0;
    for (int i = 0; i < maxPorts; ++i)
        if (jack_port_t* port = ports[i].load(std::memory_order_acquire))
            if (void* buffer = portGetBuffer(port, frames))
                count += eventCount(buffer);
    return count;
}

// The callback JACK calls in place of the client's. Messages are counted on
// the way in (input ports) and on the way out (output ports), outside the
// counted and timed part.
int wrappedProcess(jack_nframes_t frames, void* argument)
{
    Slot& slot = *static_cast<Slot*>(argument);
    slot.frames.store(frames, std::memory_order_relaxed);
    const uint32_t in = countEvents(slot.inPorts, frames);
    Counters counters;
    const uint64_t start = nowNs();
    current = &counters;
    const int result = slot.callback(frames, slot.argument);
    current = nullptr;
    const uint64_t end = nowNs();
    const uint32_t out = countEvents(slot.outPorts, frames);

    const uint64_t index = slot.written.load(std::memory_order_relaxed);
    Record& r = slot.records[index % slot.capacity];
    r.startNs = start;
    r.durationNs = clamp32(end - start);
    r.longestWaitNs = clamp32(counters.longestWaitNs);
    r.in = clamp16(in);
    r.out = clamp16(out);
    r.allocations = clamp16(counters.allocations);
    r.frees = clamp16(counters.frees);
    r.locks = clamp16(counters.locks);
    r.waited = clamp16(counters.waited);
    r.debugLines = clamp16(counters.debugLines);
    r.systemCalls = clamp16(counters.systemCalls);
    slot.written.store(index + 1, std::memory_order_release);
    return result;
}

// ---- The summary ----

void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0)
        out.append(buffer, std::min(size_t(n), sizeof buffer - 1));
}

void perMessage(std::string& out, const char* what, uint64_t count, uint64_t messages)
{
    if (messages)
        append(out, " %s_per_message=%.2f", what, double(count) / double(messages));
    else
        append(out, " %s_per_message=-", what);
}

void summarise(Slot& slot, std::string& out)
{
    const uint64_t written = slot.written.load(std::memory_order_acquire);
    const bool closed = slot.client.load() == nullptr;
    const uint64_t cycles = written - slot.reported;
    if (closed && cycles == 0 && slot.closedReported)
        return;
    const uint64_t kept = std::min(cycles, slot.capacity);
    uint64_t in = 0, outEvents = 0, allocations = 0, frees = 0, locks = 0, waited = 0, debugLines = 0, systemCalls = 0;
    uint64_t longestWait = 0, over90 = 0, overPeriod = 0;
    const jack_nframes_t frames = slot.frames.load();
    const double periodNs = slot.rate ? 1e9 * double(frames) / double(slot.rate) : 0;
    auto* times = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * (kept ? kept : 1)));
    uint64_t first = 0, last = 0;
    for (uint64_t i = 0; i < kept; ++i) {
        const Record& r = slot.records[(written - kept + i) % slot.capacity];
        if (i == 0)
            first = r.startNs;
        last = r.startNs;
        in += r.in;
        outEvents += r.out;
        allocations += r.allocations;
        frees += r.frees;
        locks += r.locks;
        waited += r.waited;
        debugLines += r.debugLines;
        systemCalls += r.systemCalls;
        longestWait = std::max<uint64_t>(longestWait, r.longestWaitNs);
        times[i] = r.durationNs;
        if (periodNs > 0 && r.durationNs > 0.9 * periodNs)
            ++over90;
        if (periodNs > 0 && r.durationNs > periodNs)
            ++overPeriod;
    }
    std::sort(times, times + kept);
    const auto at = [&](double share) {
        return kept ? double(times[std::min(kept - 1, uint64_t(double(kept) * share))]) / 1000.0 : 0.0;
    };
    const double median = at(0.5), p99 = at(0.99), worst = kept ? double(times[kept - 1]) / 1000.0 : 0.0;
    free(times);

    // Ports that went with a closed client still count.
    const int inPorts = slot.inPortsSeen.load(), outPorts = slot.outPortsSeen.load();
    // Per message: per message received, or sent by a client that receives none.
    const uint64_t messages = inPorts ? in : outEvents;
    append(out, "client=\"%s\" state=%s midi_ports_in=%d midi_ports_out=%d frames=%u rate=%u cycles=%llu"
                " lost_cycles=%llu seconds=%.3f",
           slot.name, closed ? "closed" : "open", inPorts, outPorts, unsigned(frames), unsigned(slot.rate),
           (unsigned long long)kept, (unsigned long long)(cycles - kept), kept ? double(last - first) / 1e9 : 0.0);
    append(out, " messages_in=%llu messages_out=%llu allocations=%llu frees=%llu locks=%llu locks_waited=%llu"
                " longest_wait_us=%.1f",
           (unsigned long long)in, (unsigned long long)outEvents, (unsigned long long)allocations,
           (unsigned long long)frees, (unsigned long long)locks, (unsigned long long)waited, double(longestWait) / 1000.0);
    if (handlerInstalledByProgram.load())
        append(out, " debug_lines=%llu", (unsigned long long)debugLines);
    else
        append(out, " debug_lines=-");
    append(out, " system_calls=%llu median_us=%.1f p99_us=%.1f worst_us=%.1f p99_share=%.1f%% over_90pct=%llu"
                " over_period=%llu",
           (unsigned long long)systemCalls, median, p99, worst, periodNs > 0 ? 100.0 * p99 * 1000.0 / periodNs : 0.0,
           (unsigned long long)over90, (unsigned long long)overPeriod);
    perMessage(out, "allocations", allocations, messages);
    perMessage(out, "frees", frees, messages);
    perMessage(out, "locks", locks, messages);
    if (handlerInstalledByProgram.load())
        perMessage(out, "debug_lines", debugLines, messages);
    perMessage(out, "system_calls", systemCalls, messages);
    out += '\n';
    slot.reported = written;
    if (closed)
        slot.closedReported = true;
}

void report(const char* reason)
{
    pthread_mutex_lock(&reporting);
    const int dump = ++dumps;
    std::string out;
    append(out, "# callback report: program=%s pid=%d dump=%d reason=%s clients=%d unwatched=%d\n",
           program_invocation_short_name, int(getpid()), dump, reason, slotCount.load(), unwatched);
    const int count = std::min(slotCount.load(), maxSlots);
    for (int i = 0; i < count; ++i)
        summarise(slots[i], out);
    append(out, "# end program=%s pid=%d dump=%d\n", program_invocation_short_name, int(getpid()), dump);
    const char* path = getenv("MELVARION_CALLBACK_REPORT");
    const int fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : STDERR_FILENO;
    if (fd >= 0) {
        // One write, so that the summaries of two processes do not interleave.
        if (write(fd, out.data(), out.size()) < 0) {
        }
        if (fd != STDERR_FILENO)
            close(fd);
    }
    pthread_mutex_unlock(&reporting);
}

void* reporter(void*)
{
    for (;;) {
        while (sem_wait(&reportRequest) != 0 && errno == EINTR) {
        }
        report("signal");
    }
    return nullptr;
}

// Found before any signal can come: dlsym is no call for a signal handler.
int (*realSemPost)(sem_t*) = nullptr;

void onSignal(int)
{
    const int saved = errno;
    realSemPost(&reportRequest);
    errno = saved;
}

// Started with the first watched client: a process without one gets no thread.
void startReporter()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    pthread_t thread;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_create(&thread, &attributes, &reporter, nullptr);
    pthread_attr_destroy(&attributes);
}

__attribute__((constructor)) void setUp()
{
    sem_init(&reportRequest, 0, 0);
    next(realSemPost, "sem_post");
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
}

__attribute__((destructor)) void tearDown()
{
    if (slotCount.load() > 0)
        report("exit");
}

Slot* slotOf(jack_client_t* client)
{
    for (int i = std::min(slotCount.load(), maxSlots) - 1; i >= 0; --i)
        if (slots[i].client.load() == client)
            return &slots[i];
    return nullptr;
}

void addPort(Slot& slot, jack_port_t* port, bool input)
{
    auto& ports = input ? slot.inPorts : slot.outPorts;
    for (auto& p : ports) {
        if (!p.load()) {
            p.store(port, std::memory_order_release);
            ++(input ? slot.inPortsSeen : slot.outPortsSeen);
            return;
        }
    }
}

void removePort(Slot& slot, jack_port_t* port)
{
    for (auto& p : slot.inPorts)
        if (p.load() == port)
            p.store(nullptr);
    for (auto& p : slot.outPorts)
        if (p.load() == port)
            p.store(nullptr);
}

} // namespace

// ---- JACK ----

extern "C" int jack_set_process_callback(jack_client_t* client, JackProcessCallback callback, void* argument)
{
    static int (*real)(jack_client_t*, JackProcessCallback, void*) = nullptr;
    next(real, "jack_set_process_callback");
    if (!callback)
        return real(client, callback, argument);
    pthread_mutex_lock(&registry);
    const int index = slotCount.load();
    Slot* slot = index < maxSlots ? &slots[index] : nullptr;
    if (slot) {
        uint64_t capacity = 1u << 18;
        if (const char* cycles = getenv("MELVARION_CALLBACK_CYCLES"))
            capacity = std::max<uint64_t>(1024, strtoull(cycles, nullptr, 10));
        void* memory = mmap(nullptr, capacity * sizeof(Record), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) {
            slot = nullptr;
        } else {
            slot->records = static_cast<Record*>(memory);
            slot->capacity = capacity;
        }
    }
    if (!slot) {
        ++unwatched;
        pthread_mutex_unlock(&registry);
        return real(client, callback, argument);
    }
    if (!portGetBuffer) {
        portGetBuffer = anywhere<PortGetBuffer>("jack_port_get_buffer");
        eventCount = anywhere<EventCount>("jack_midi_get_event_count");
    }
    slot->callback = callback;
    slot->argument = argument;
    if (auto name = anywhere<char* (*)(jack_client_t*)>("jack_get_client_name"))
        snprintf(slot->name, sizeof slot->name, "%s", name(client));
    if (auto rate = anywhere<jack_nframes_t (*)(jack_client_t*)>("jack_get_sample_rate"))
        slot->rate = rate(client);
    if (auto size = anywhere<jack_nframes_t (*)(jack_client_t*)>("jack_get_buffer_size"))
        slot->frames = size(client);
    for (int i = 0; i < portCount; ++i)
        if (portTable[i].client == client)
            addPort(*slot, portTable[i].port, portTable[i].input);
    slot->client = client;
    slotCount = index + 1;
    startReporter();
    pthread_mutex_unlock(&registry);
    return real(client, &wrappedProcess, slot);
}

extern "C" jack_port_t* jack_port_register(jack_client_t* client, const char* name, const char* type,
                                           unsigned long flags, unsigned long bufferSize)
{
    static jack_port_t* (*real)(jack_client_t*, const char*, const char*, unsigned long, unsigned long) = nullptr;
    jack_port_t* port = next(real, "jack_port_register")(client, name, type, flags, bufferSize);
    if (!port || !type || strcmp(type, JACK_DEFAULT_MIDI_TYPE) != 0)
        return port;
    const bool input = flags & JackPortIsInput;
    pthread_mutex_lock(&registry);
    if (portCount < int(sizeof portTable / sizeof *portTable))
        portTable[portCount++] = {client, port, input};
    if (Slot* slot = slotOf(client))
        addPort(*slot, port, input);
    pthread_mutex_unlock(&registry);
    return port;
}

extern "C" int jack_port_unregister(jack_client_t* client, jack_port_t* port)
{
    static int (*real)(jack_client_t*, jack_port_t*) = nullptr;
    pthread_mutex_lock(&registry);
    for (int i = 0; i < portCount; ++i) {
        if (portTable[i].port == port) {
            portTable[i] = portTable[--portCount];
            break;
        }
    }
    if (Slot* slot = slotOf(client))
        removePort(*slot, port);
    pthread_mutex_unlock(&registry);
    return next(real, "jack_port_unregister")(client, port);
}

extern "C" int jack_client_close(jack_client_t* client)
{
    static int (*real)(jack_client_t*) = nullptr;
    // Closing stops the client first: its last cycles still go to its slot.
    const int result = next(real, "jack_client_close")(client);
    pthread_mutex_lock(&registry);
    for (int i = 0; i < portCount;) {
        if (portTable[i].client == client)
            portTable[i] = portTable[--portCount];
        else
            ++i;
    }
    // Another client may get the same address later.
    if (Slot* slot = slotOf(client))
        slot->client = nullptr;
    pthread_mutex_unlock(&registry);
    return result;
}

// ---- The heap ----

extern "C" void* malloc(size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    return __libc_realloc(pointer, size);
}

extern "C" void* reallocarray(void* pointer, size_t count, size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(pointer, bytes);
}

extern "C" void free(void* pointer) noexcept
{
    if (pointer)
        if (Counters* c = current)
            ++c->frees;
    __libc_free(pointer);
}

extern "C" void* memalign(size_t alignment, size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    return __libc_memalign(alignment, size);
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    return __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** result, size_t alignment, size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;
    void* memory = __libc_memalign(alignment, size);
    if (!memory)
        return ENOMEM;
    *result = memory;
    return 0;
}

extern "C" void* valloc(size_t size) noexcept
{
    if (Counters* c = current)
        ++c->allocations;
    return __libc_memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

// ---- Locks and waits ----
// A lock is taken with a try first: when that fails, the lock waited, and
// the wait is timed. Try-locks themselves are not locks here.

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
{
    static int (*real)(pthread_mutex_t*) = nullptr;
    static int (*tryLock)(pthread_mutex_t*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "pthread_mutex_lock")(mutex);
    ++c->locks;
    const int tried = next(tryLock, "pthread_mutex_trylock")(mutex);
    if (tried != EBUSY)
        return tried == 0 || tried == EOWNERDEAD ? tried : next(real, "pthread_mutex_lock")(mutex);
    const uint64_t start = nowNs();
    const int result = next(real, "pthread_mutex_lock")(mutex);
    noteWait(c, start);
    return result;
}

extern "C" int pthread_mutex_timedlock(pthread_mutex_t* mutex, const timespec* until) noexcept
{
    static int (*real)(pthread_mutex_t*, const timespec*) = nullptr;
    static int (*tryLock)(pthread_mutex_t*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "pthread_mutex_timedlock")(mutex, until);
    ++c->locks;
    const int tried = next(tryLock, "pthread_mutex_trylock")(mutex);
    if (tried != EBUSY)
        return tried == 0 || tried == EOWNERDEAD ? tried : next(real, "pthread_mutex_timedlock")(mutex, until);
    const uint64_t start = nowNs();
    const int result = next(real, "pthread_mutex_timedlock")(mutex, until);
    noteWait(c, start);
    return result;
}

extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t* lock) noexcept
{
    static int (*real)(pthread_rwlock_t*) = nullptr;
    static int (*tryLock)(pthread_rwlock_t*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "pthread_rwlock_rdlock")(lock);
    ++c->locks;
    if (next(tryLock, "pthread_rwlock_tryrdlock")(lock) == 0)
        return 0;
    const uint64_t start = nowNs();
    const int result = next(real, "pthread_rwlock_rdlock")(lock);
    noteWait(c, start);
    return result;
}

extern "C" int pthread_rwlock_wrlock(pthread_rwlock_t* lock) noexcept
{
    static int (*real)(pthread_rwlock_t*) = nullptr;
    static int (*tryLock)(pthread_rwlock_t*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "pthread_rwlock_wrlock")(lock);
    ++c->locks;
    if (next(tryLock, "pthread_rwlock_trywrlock")(lock) == 0)
        return 0;
    const uint64_t start = nowNs();
    const int result = next(real, "pthread_rwlock_wrlock")(lock);
    noteWait(c, start);
    return result;
}

extern "C" int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    static int (*real)(pthread_cond_t*, pthread_mutex_t*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "pthread_cond_wait")(condition, mutex);
    const uint64_t start = nowNs();
    const int result = next(real, "pthread_cond_wait")(condition, mutex);
    noteWait(c, start);
    return result;
}

extern "C" int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* until)
{
    static int (*real)(pthread_cond_t*, pthread_mutex_t*, const timespec*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "pthread_cond_timedwait")(condition, mutex, until);
    const uint64_t start = nowNs();
    const int result = next(real, "pthread_cond_timedwait")(condition, mutex, until);
    noteWait(c, start);
    return result;
}

extern "C" int sem_wait(sem_t* semaphore)
{
    static int (*real)(sem_t*) = nullptr;
    static int (*tryWait)(sem_t*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "sem_wait")(semaphore);
    if (next(tryWait, "sem_trywait")(semaphore) == 0)
        return 0;
    const uint64_t start = nowNs();
    const int result = next(real, "sem_wait")(semaphore);
    noteWait(c, start);
    return result;
}

// Qt's mutexes, where they are locked from outside Qt (QMutexLocker calls
// the out-of-line QMutex::lock). Declared here without Qt's headers: only
// the names matter, and the real functions are looked up by them.
class QMutex
{
public:
    void lock();
    bool tryLock(int timeout);
};

class QBasicMutex
{
public:
    void lockInternal();
};

class QReadWriteLock
{
public:
    void lockForRead();
    void lockForWrite();
};

namespace {
bool (*realMutexTryLock)(QMutex*, int) = nullptr;
} // namespace

void QMutex::lock()
{
    static void (*real)(QMutex*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "_ZN6QMutex4lockEv")(this);
    ++c->locks;
    if (next(realMutexTryLock, "_ZN6QMutex7tryLockEi")(this, 0))
        return;
    const uint64_t start = nowNs();
    next(real, "_ZN6QMutex4lockEv")(this);
    noteWait(c, start);
}

bool QMutex::tryLock(int timeout)
{
    Counters* c = current;
    next(realMutexTryLock, "_ZN6QMutex7tryLockEi");
    if (!c || timeout == 0)
        return realMutexTryLock(this, timeout);
    ++c->locks;
    if (realMutexTryLock(this, 0))
        return true;
    const uint64_t start = nowNs();
    const bool result = realMutexTryLock(this, timeout);
    noteWait(c, start);
    return result;
}

// Reached from an inlined QBasicMutex::lock() only when the quick way failed.
void QBasicMutex::lockInternal()
{
    static void (*real)(QBasicMutex*) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "_ZN11QBasicMutex12lockInternalEv")(this);
    ++c->locks;
    const uint64_t start = nowNs();
    next(real, "_ZN11QBasicMutex12lockInternalEv")(this);
    noteWait(c, start);
}

void QReadWriteLock::lockForRead()
{
    static void (*real)(QReadWriteLock*) = nullptr;
    static bool (*tryLock)(QReadWriteLock*, int) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "_ZN14QReadWriteLock11lockForReadEv")(this);
    ++c->locks;
    if (next(tryLock, "_ZN14QReadWriteLock14tryLockForReadEi")(this, 0))
        return;
    const uint64_t start = nowNs();
    next(real, "_ZN14QReadWriteLock11lockForReadEv")(this);
    noteWait(c, start);
}

void QReadWriteLock::lockForWrite()
{
    static void (*real)(QReadWriteLock*) = nullptr;
    static bool (*tryLock)(QReadWriteLock*, int) = nullptr;
    Counters* c = current;
    if (!c)
        return next(real, "_ZN14QReadWriteLock12lockForWriteEv")(this);
    ++c->locks;
    if (next(tryLock, "_ZN14QReadWriteLock15tryLockForWriteEi")(this, 0))
        return;
    const uint64_t start = nowNs();
    next(real, "_ZN14QReadWriteLock12lockForWriteEv")(this);
    noteWait(c, start);
}

// ---- Debug lines ----
// The program's message handler is wrapped, so that each line the toolkit
// hands it from inside a callback is counted.

enum QtMsgType : int;
class QMessageLogContext;
class QString;
using QtMessageHandler = void (*)(QtMsgType, const QMessageLogContext&, const QString&);

namespace {
std::atomic<QtMessageHandler> programHandler{nullptr};

void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (Counters* c = current)
        ++c->debugLines;
    if (QtMessageHandler handler = programHandler.load())
        handler(type, context, message);
}
} // namespace

QtMessageHandler qInstallMessageHandler(QtMessageHandler handler)
{
    static QtMessageHandler (*real)(QtMessageHandler) = nullptr;
    next(real, "_Z22qInstallMessageHandlerPFv9QtMsgTypeRK18QMessageLogContextRK7QStringE");
    if (!handler) {
        // Back to the toolkit's own output, which this library cannot see.
        const QtMessageHandler previous = real(nullptr);
        handlerInstalledByProgram = false;
        const QtMessageHandler before = programHandler.exchange(nullptr);
        return previous == &countingHandler ? before : previous;
    }
    const QtMessageHandler before = programHandler.exchange(handler);
    handlerInstalledByProgram = true;
    const QtMessageHandler previous = real(&countingHandler);
    return previous == &countingHandler ? before : previous;
}

// ---- Calls into the kernel, and wake-ups of other threads ----
// The C library's wrappers as a program or library calls them. A wake-up
// (a condition signalled, a semaphore posted) enters the kernel when a
// thread waits, and may hand this thread's processor to it.

#define COUNT_CALL()                                                                                                   \
    do {                                                                                                               \
        if (Counters* c = current)                                                                                     \
            ++c->systemCalls;                                                                                          \
    } while (0)

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static ssize_t (*real)(int, const void*, size_t) = nullptr;
    COUNT_CALL();
    return next(real, "write")(fd, data, size);
}

extern "C" ssize_t writev(int fd, const iovec* parts, int count)
{
    static ssize_t (*real)(int, const iovec*, int) = nullptr;
    COUNT_CALL();
    return next(real, "writev")(fd, parts, count);
}

extern "C" ssize_t read(int fd, void* data, size_t size)
{
    static ssize_t (*real)(int, void*, size_t) = nullptr;
    COUNT_CALL();
    return next(real, "read")(fd, data, size);
}

extern "C" ssize_t send(int fd, const void* data, size_t size, int flags)
{
    static ssize_t (*real)(int, const void*, size_t, int) = nullptr;
    COUNT_CALL();
    return next(real, "send")(fd, data, size, flags);
}

extern "C" ssize_t sendto(int fd, const void* data, size_t size, int flags, const sockaddr* to, socklen_t length)
{
    static ssize_t (*real)(int, const void*, size_t, int, const sockaddr*, socklen_t) = nullptr;
    COUNT_CALL();
    return next(real, "sendto")(fd, data, size, flags, to, length);
}

extern "C" int eventfd_write(int fd, eventfd_t value)
{
    static int (*real)(int, eventfd_t) = nullptr;
    COUNT_CALL();
    return next(real, "eventfd_write")(fd, value);
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeout)
{
    static int (*real)(pollfd*, nfds_t, int) = nullptr;
    COUNT_CALL();
    return next(real, "poll")(fds, count, timeout);
}

extern "C" int nanosleep(const timespec* duration, timespec* rest)
{
    static int (*real)(const timespec*, timespec*) = nullptr;
    COUNT_CALL();
    return next(real, "nanosleep")(duration, rest);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* duration, timespec* rest)
{
    static int (*real)(clockid_t, int, const timespec*, timespec*) = nullptr;
    COUNT_CALL();
    return next(real, "clock_nanosleep")(clock, flags, duration, rest);
}

extern "C" int usleep(useconds_t microseconds)
{
    static int (*real)(useconds_t) = nullptr;
    COUNT_CALL();
    return next(real, "usleep")(microseconds);
}

extern "C" int sched_yield() noexcept
{
    static int (*real)() = nullptr;
    COUNT_CALL();
    return next(real, "sched_yield")();
}

extern "C" int pthread_cond_signal(pthread_cond_t* condition) noexcept
{
    static int (*real)(pthread_cond_t*) = nullptr;
    COUNT_CALL();
    return next(real, "pthread_cond_signal")(condition);
}

extern "C" int pthread_cond_broadcast(pthread_cond_t* condition) noexcept
{
    static int (*real)(pthread_cond_t*) = nullptr;
    COUNT_CALL();
    return next(real, "pthread_cond_broadcast")(condition);
}

extern "C" int sem_post(sem_t* semaphore) noexcept
{
    COUNT_CALL();
    return next(realSemPost, "sem_post")(semaphore);
}

// Qt's own mutexes and wait conditions sleep and wake through syscall(SYS_futex):
// a futex wait inside a callback is a lock or condition that waited.
extern "C" long syscall(long number, ...) noexcept
{
    static long (*real)(long, ...) = nullptr;
    va_list args;
    va_start(args, number);
    long a[6];
    for (long& arg : a)
        arg = va_arg(args, long);
    va_end(args);
    Counters* c = current;
    if (!c)
        return next(real, "syscall")(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    ++c->systemCalls;
    const int operation = int(a[1]) & FUTEX_CMD_MASK;
    const bool wait = number == SYS_futex
                      && (operation == FUTEX_WAIT || operation == FUTEX_WAIT_BITSET || operation == FUTEX_LOCK_PI);
    const uint64_t start = wait ? nowNs() : 0;
    const long result = next(real, "syscall")(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    if (wait)
        noteWait(c, start);
    return result;
}
