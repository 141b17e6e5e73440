// Stands in for the C library's fsync, fdatasync, write and pwrite through
// the test executable's symbol table (Qt and SQLite call them through their
// procedure linkage): a call made on the interface thread is noted with its
// file's path (a write only to a regular file), then every call goes on to
// the library's own.

#include "DiskSyncs.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
QStringList g_onGuiThread;
QStringList g_writtenOnGuiThread;

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QString pathOf(int descriptor)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

void note(int descriptor)
{
    if (!onGuiThread())
        return;
    const QString path = pathOf(descriptor);
    const std::lock_guard lock(g_mutex);
    g_onGuiThread.append(path);
}

// Called for every write of the process, a signal handler's into its pipe
// included: the thread is told apart without Qt (whose first look at a
// thread it does not know makes an object for it), and only a regular
// file's write goes on to be noted.
void noteWrite(int descriptor)
{
    struct stat st
    {};
    if (::gettid() != ::getpid() || !QCoreApplication::instance() || ::fstat(descriptor, &st) != 0 ||
        !S_ISREG(st.st_mode))
        return;
    const QString path = pathOf(descriptor);
    const std::lock_guard lock(g_mutex);
    if (!g_writtenOnGuiThread.contains(path))
        g_writtenOnGuiThread.append(path);
}

template<typename Call>
Call next(const char *name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int descriptor)
{
    static const auto library = next<int (*)(int)>("fsync");
    note(descriptor);
    return library(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    static const auto library = next<int (*)(int)>("fdatasync");
    note(descriptor);
    return library(descriptor);
}

extern "C" ssize_t write(int descriptor, const void *bytes, size_t count)
{
    static const auto library = next<ssize_t (*)(int, const void *, size_t)>("write");
    noteWrite(descriptor);
    return library(descriptor, bytes, count);
}

extern "C" ssize_t pwrite(int descriptor, const void *bytes, size_t count, off_t at)
{
    static const auto library = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    noteWrite(descriptor);
    return library(descriptor, bytes, count, at);
}

extern "C" ssize_t pwrite64(int descriptor, const void *bytes, size_t count, off64_t at)
{
    static const auto library = next<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    noteWrite(descriptor);
    return library(descriptor, bytes, count, at);
}

namespace vuv::test {

QStringList diskSyncsOnGuiThread()
{
    const std::lock_guard lock(g_mutex);
    return g_onGuiThread;
}

QStringList diskWritesOnGuiThread()
{
    const std::lock_guard lock(g_mutex);
    return g_writtenOnGuiThread;
}

void clearDiskSyncs()
{
    const std::lock_guard lock(g_mutex);
    g_onGuiThread.clear();
    g_writtenOnGuiThread.clear();
}

} // namespace vuv::test
