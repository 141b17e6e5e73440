// Stands in for the C library's fsync and fdatasync through the test
// executable's symbol table (Qt and SQLite call them through their procedure
// linkage): a call made on the interface thread is noted with its file's
// path, then every call goes on to the library's own.

#include "DiskSyncs.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex g_mutex;
QStringList g_onGuiThread;

void note(int descriptor)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    const QString path = length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
    const std::lock_guard lock(g_mutex);
    g_onGuiThread.append(path);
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

namespace vuv::test {

QStringList diskSyncsOnGuiThread()
{
    const std::lock_guard lock(g_mutex);
    return g_onGuiThread;
}

void clearDiskSyncs()
{
    const std::lock_guard lock(g_mutex);
    g_onGuiThread.clear();
}

} // namespace vuv::test
