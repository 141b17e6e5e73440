#pragma once

// What the benchmarks that drive a window measure it with: the process's own
// figures from /proc, and an event loop turned until something has happened.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <functional>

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

} // namespace vuv::bench
