#pragma once

// A watchdog for blocks of the interface thread, for the benchmarks that
// measure them: while a dispatch runs past a threshold, or the heartbeat has
// not beaten for that long (the thread kept off a processor, or asleep in the
// kernel between dispatches), it samples the thread's state, its kernel stack
// and, through a signal, its own stack; stop() prints the stacks seen most.
//
// Started by an environment variable: <NAME>=1 samples past 40 ms,
// <NAME>=<ms> past that.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <execinfo.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vuv::bench {

// The calling thread's CPU time, kernel time included, in microseconds.
inline qint64 threadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

class Watchdog
{
public:
    // What the interface thread tells it: a dispatch begins and ends, the
    // heartbeat beats.
    static void dispatchBegins() { s_dispatchStartNs.store(now()); }
    static void dispatchEnds() { s_dispatchStartNs.store(0); }
    static void beat() { s_lastBeatNs.store(now()); }
    // The heartbeat stopped: no beat is late until it beats again.
    static void heartbeatStopped() { s_lastBeatNs.store(0); }

    // Starts sampling the calling thread when `variable` is set.
    explicit Watchdog(const char *variable)
    {
        if (!qEnvironmentVariableIsSet(variable))
            return;
        if (const int ms = qEnvironmentVariableIntValue(variable); ms > 0)
            m_thresholdNs = qint64(ms) * 1'000'000;
        m_tid = pid_t(syscall(SYS_gettid));
        m_handle = pthread_self();
        std::signal(SIGUSR2, onSample);
        backtrace(s_frames, 1); // loads what backtrace needs outside a handler
        m_thread = std::thread([this] { run(); });
    }
    ~Watchdog() { stop(); }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop.store(true);
        m_thread.join();
        print("kernel", m_kernel);
        print("user", m_user);
    }

private:
    static qint64 now()
    {
        static const QElapsedTimer mono = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        // Never 0, which stands for "not running".
        return mono.nsecsElapsed() + 1;
    }

    static void onSample(int) { s_frameCount.store(backtrace(s_frames, 64)); }

    void run()
    {
        while (!m_stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const qint64 started = s_dispatchStartNs.load();
            const qint64 beat = s_lastBeatNs.load();
            const qint64 at = now();
            const bool inDispatch = started != 0 && at - started >= m_thresholdNs;
            if (!inDispatch && (beat == 0 || at - beat < m_thresholdNs))
                continue;
            QByteArray k = inDispatch ? "in a dispatch\n" : "between dispatches\n";
            if (QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(m_tid)); stat.open(QIODevice::ReadOnly)) {
                const QByteArray line = stat.readAll();
                k += "state " + line.mid(line.lastIndexOf(')') + 2, 1) + '\n';
            }
            if (QFile wchan(QStringLiteral("/proc/self/task/%1/wchan").arg(m_tid)); wchan.open(QIODevice::ReadOnly))
                k += "wchan " + wchan.readAll() + '\n';
            if (QFile stack(QStringLiteral("/proc/self/task/%1/stack").arg(m_tid)); stack.open(QIODevice::ReadOnly))
                k += stack.readAll();
            ++m_kernel[k];
            s_frameCount.store(-1);
            pthread_kill(m_handle, SIGUSR2);
            for (int i = 0; i < 200 && s_frameCount.load() < 0; ++i)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (const int n = s_frameCount.load(); n > 0) {
                char **names = backtrace_symbols(s_frames, n);
                QByteArray u;
                for (int i = 2; i < n && i < 40; ++i)
                    u += QByteArray("    ") + names[i] + '\n';
                std::free(names);
                ++m_user[u];
            }
        }
    }

    static void print(const char *what, const std::map<QByteArray, int> &seen)
    {
        std::vector<std::pair<int, QByteArray>> order;
        for (const auto &[k, n] : seen)
            order.push_back({n, k});
        std::sort(order.begin(), order.end(), [](auto &a, auto &b) { return a.first > b.first; });
        for (std::size_t i = 0; i < order.size() && i < 6; ++i)
            std::fprintf(stderr, "%s stack seen %d times:\n%s\n", what, order[i].first, order[i].second.constData());
    }

    static inline std::atomic<qint64> s_dispatchStartNs{0};
    static inline std::atomic<qint64> s_lastBeatNs{0};
    static inline void *s_frames[64];
    static inline std::atomic<int> s_frameCount{-1};

    pid_t m_tid = 0;
    pthread_t m_handle{};
    qint64 m_thresholdNs = 40'000'000;
    std::atomic<bool> m_stop{false};
    std::map<QByteArray, int> m_kernel;
    std::map<QByteArray, int> m_user;
    std::thread m_thread;
};

} // namespace vuv::bench
