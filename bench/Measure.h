#pragma once

// What the benchmarks that drive a window measure it with: the process's own
// figures from /proc, and an event loop turned until something has happened.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace vuv::bench {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when unread.
inline qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Turns the event loop until `done` or the time runs out. Between events the
// thread sleeps, as the application's own loop does: one that spun through
// empty turns would be a thread that never yields, and on a loaded machine
// the scheduler keeps such a thread waiting longest, which the blocks
// measured would then show. (processEvents with a time limit spins: it
// drops WaitForMoreEvents.)
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    // Wakes the loop now and then, so that the time limit is seen.
    QTimer wake;
    wake.start(50);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The local test server a bench starts runs in a session of its own: with
// the kernel's automatic grouping each session shares the processors as one,
// so the server's work (reading hundreds of megabytes) is not taken from the
// window's share, as a remote server's never is.
inline void runApart(QProcess &process)
{
    process.setChildProcessModifier([] { ::setsid(); });
}

// The monotonic clock in nanoseconds, the same for every thread.
inline qint64 monoNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// On each processor a thread that does nothing but sleep a millisecond at a
// time, and the spans in which it woke late. A loaded virtual machine at times
// holds a processor back (the host runs something else on it) for a tenth of
// a second and more: a block of the window on that processor in such a span
// is the machine's, not the window's work. Blocks are read against these
// spans (Blocks::ownMs).
class MachineStalls
{
public:
    MachineStalls()
    {
        const int cpus = int(std::thread::hardware_concurrency());
        m_spans.resize(std::size_t(std::max(cpus, 1)));
        for (int cpu = 0; cpu < cpus; ++cpu)
            m_threads.emplace_back([this, cpu] { watch(cpu); });
    }
    ~MachineStalls()
    {
        m_stop.store(true);
        for (std::thread &t : m_threads)
            t.join();
    }
    MachineStalls(const MachineStalls &) = delete;
    MachineStalls &operator=(const MachineStalls &) = delete;

    // How much of [from, to) the sleeping thread of processor `cpu` was
    // stalled through too.
    qint64 overlapNs(int cpu, qint64 from, qint64 to) const
    {
        if (cpu < 0 || std::size_t(cpu) >= m_spans.size())
            return 0;
        const std::lock_guard lock(m_mutex);
        qint64 covered = 0;
        qint64 reached = from;
        for (const auto &[begin, end] : m_spans[std::size_t(cpu)]) {
            const qint64 a = std::max(begin, reached);
            const qint64 b = std::min(end, to);
            if (b > a) {
                covered += b - a;
                reached = b;
            }
        }
        return covered;
    }

    // The longest stall on any processor that began in [from, to).
    qint64 longestNs(qint64 from, qint64 to) const
    {
        const std::lock_guard lock(m_mutex);
        qint64 longest = 0;
        for (const auto &spans : m_spans)
            for (const auto &[begin, end] : spans)
                if (begin >= from && begin < to)
                    longest = std::max(longest, end - begin);
        return longest;
    }

private:
    void watch(int cpu)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0)
            return;
        while (!m_stop.load()) {
            const qint64 before = monoNs();
            timespec ms{0, 1'000'000};
            nanosleep(&ms, nullptr);
            const qint64 after = monoNs();
            if (after - before >= kLateNs) {
                const std::lock_guard lock(m_mutex);
                m_spans[std::size_t(cpu)].push_back({before, after});
            }
        }
    }

    static constexpr qint64 kLateNs = 20'000'000;
    mutable std::mutex m_mutex;
    std::vector<std::vector<std::pair<qint64, qint64>>> m_spans;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The gaps between a heartbeat's beats on the interface thread, kept with
// when they were and on which processor the thread was at either end, so
// that each can be read against the machine's stalls.
class Blocks
{
public:
    void start()
    {
        m_gaps.clear();
        m_started = m_last = monoNs();
        m_lastCpu = sched_getcpu();
    }
    void beat()
    {
        const qint64 now = monoNs();
        const int cpu = sched_getcpu();
        if (now - m_last >= kKeptNs)
            m_gaps.push_back({m_last, now, m_lastCpu, cpu});
        m_last = now;
        m_lastCpu = cpu;
    }
    // Closes the span measured (the time since the last beat is a gap too).
    void stop() { beat(); }

    qint64 startedNs() const { return m_started; }

    // The longest gap that overlaps [from, to), in milliseconds.
    qint64 longestMs(qint64 from = 0, qint64 to = std::numeric_limits<qint64>::max()) const
    {
        qint64 longest = 0;
        for (const Gap &g : m_gaps)
            if (g.end > from && g.begin < to)
                longest = std::max(longest, g.end - g.begin);
        return longest / 1'000'000;
    }
    // The same less the part of each gap in which the machine held the
    // processor the thread was on (at the gap's start or end) from a
    // thread that only sleeps: the window's own share of its longest block.
    qint64 ownMs(const MachineStalls &machine, qint64 from = 0,
                 qint64 to = std::numeric_limits<qint64>::max()) const
    {
        qint64 longest = 0;
        for (const Gap &g : m_gaps) {
            if (g.end <= from || g.begin >= to)
                continue;
            qint64 held = machine.overlapNs(g.startCpu, g.begin, g.end);
            if (g.endCpu != g.startCpu)
                held = std::max(held, machine.overlapNs(g.endCpu, g.begin, g.end));
            longest = std::max(longest, g.end - g.begin - held);
        }
        return longest / 1'000'000;
    }

private:
    struct Gap
    {
        qint64 begin;
        qint64 end;
        int startCpu;
        int endCpu;
    };
    static constexpr qint64 kKeptNs = 5'000'000;
    std::vector<Gap> m_gaps;
    qint64 m_started = 0;
    qint64 m_last = 0;
    int m_lastCpu = -1;
};

} // namespace vuv::bench
