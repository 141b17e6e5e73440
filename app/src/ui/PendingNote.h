#pragma once

#include "ui/OverlayHost.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace vuv {

// The pending bar of one write's check ("No answer yet. Checking whether it
// was saved…"). It stays while the check runs and never outlives it: when
// the note ends (end(), or the last holder goes with the write's task) the
// bar leaves, unless the outcome's own message has already replaced it. So no
// pending bar stays over another page, or after the outcome said nothing.
//
//   auto pending = std::make_shared<PendingNote>();
//   write.onChecking = [self, pending] { if (self) pending->hold(toastPending(self, writeCheckingText()), self); };
//   ... co_await writeChecked(...) ...; the outcome's toast replaces the pending one
class PendingNote
{
public:
    PendingNote() = default;
    PendingNote(const PendingNote &) = delete;
    PendingNote &operator=(const PendingNote &) = delete;
    ~PendingNote() { end(); }

    // The bar that now says the check runs (another one held before leaves).
    // With `page`: it leaves with the page too, whose check it speaks of.
    void hold(FloatingBar *bar, QObject *page = nullptr)
    {
        if (bar != m_bar)
            end();
        m_bar = bar;
        // Later, from the event loop: a page goes with its window too, and
        // then the bar goes as well (and the call with it).
        if (bar && page)
            QObject::connect(
                page, &QObject::destroyed, bar, [bar] { withdraw(bar); }, Qt::QueuedConnection);
    }
    // Whether the bar held is still showing or waiting for its turn.
    bool isShowing() const { return m_bar && !m_bar->isLeaving(); }
    // The check ended: the bar leaves, if no other bar took its place yet.
    void end()
    {
        if (m_bar)
            withdraw(m_bar);
        m_bar = nullptr;
    }

private:
    static void withdraw(FloatingBar *bar)
    {
        if (auto *host = qobject_cast<OverlayHost *>(bar->parentWidget()))
            host->withdrawBar(bar);
    }

    QPointer<FloatingBar> m_bar;
};

} // namespace vuv
