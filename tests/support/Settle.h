#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

namespace vuv::test {

// Delivers what this thread's event loop already holds (posted events, queued
// calls, deferred deletes, ready sockets) and what they post in turn, without
// waiting for anything that comes later. For a check that an input caused
// nothing: whatever it set going in this process has run by the time this
// returns, so the check needs no sleep.
inline void deliverQueued()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Bounded: a zero-interval timer would keep it busy forever.
    for (int pass = 0; pass < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vuv::test
