// The raster paint engine hands a fill of more than about a hundred spans
// (any antialiased shape taller than a few dozen pixels, a translucent
// rectangle, a busy ring) to the global thread pool in pieces, and the
// interface thread sleeps until every piece is done. Idle, that is faster.
// On a loaded machine each piece waits for a pool thread to be given a
// processor, and the interface thread again after the last one: a paint of a
// few such shapes then holds the window for a tenth of a second while it
// does under a millisecond of work. The engine fills on the calling thread
// when that thread belongs to the pool, so the interface thread is reported
// as one of the global pool's: its fills, image conversions and smooth
// scales run where they were asked for, with no wake-ups between.
//
// This definition stands in for the library's through the executable's
// symbol table (the GUI library calls it through its procedure linkage);
// every other question goes to the library's own.

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

namespace {

using Contains = bool (*)(const QThreadPool *, const QThread *);

Contains libraryContains()
{
    static const auto next = reinterpret_cast<Contains>(dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return next;
}

} // namespace

bool QThreadPool::contains(const QThread *thread) const
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && thread == app->thread() && this == QThreadPool::globalInstance())
        return true;
    const Contains next = libraryContains();
    return next && next(this, thread);
}
