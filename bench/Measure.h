#pragma once

// What the benchmarks that drive a window measure it with: the process's own
// figures from /proc, and an event loop turned until something has happened.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <functional>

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

// Turns the event loop until `done` or the time runs out.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

} // namespace vuv::bench
