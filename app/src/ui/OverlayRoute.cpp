#include "ui/OverlayRoute.h"

#include "platform/accessibility/Accessibility.h"
#include "ui/Motion.h"

#include <QCoreApplication>

#include <algorithm>
#include <coroutine>

namespace vuv {

namespace detail {

// The end of a route, shared with whoever awaits it so it outlives the route.
// The waiter is resumed on a later turn of the event loop, never from inside
// the click or key handler that closed the route.
struct OverlayOutcome
{
    bool done = false;
    QVariant value;
    std::coroutine_handle<> waiter;

    void finish(const QVariant &result, const std::shared_ptr<OverlayOutcome> &self)
    {
        if (done)
            return;
        done = true;
        value = result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (auto h = std::exchange(self->waiter, {}))
                    h.resume();
            },
            Qt::QueuedConnection);
    }

    struct Awaiter
    {
        std::shared_ptr<OverlayOutcome> outcome;
        bool await_ready() const noexcept { return outcome->done && !outcome->waiter; }
        void await_suspend(std::coroutine_handle<> h) noexcept { outcome->waiter = h; }
        QVariant await_resume() const { return outcome->value; }
    };
};

} // namespace detail

OverlayRoute::OverlayRoute(OverlayHost *host, QWidget *panel, Placement placement, Corners radii, int shadowLevel,
                           OverlayEntry entry)
    : QObject(host), m_panel(panel), m_placement(placement), m_radii(radii), m_shadowLevel(shadowLevel),
      m_entry(std::move(entry)),
      m_progress(new AnimatedValue(host, 0,
                                   m_entry.fadeUnderReducedMotion ? AnimatedValue::ReducedMotion::animate
                                                                  : AnimatedValue::ReducedMotion::jump)),
      m_outcome(std::make_shared<detail::OverlayOutcome>())
{
    m_progress->setParent(this);
}

qreal OverlayRoute::progress() const
{
    return m_progress->value();
}

qreal OverlayRoute::shownOpacity() const
{
    return std::clamp<qreal>(m_entry.fade.valueForProgress(progress()), 0, 1);
}

qreal OverlayRoute::shownScale() const
{
    if (m_entry.fadeUnderReducedMotion && Accessibility::instance().reducedMotion())
        return 1;
    return lerp(m_entry.startScale, 1, m_entry.scale.valueForProgress(progress()));
}

void OverlayRoute::close(const QVariant &result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_outcome->finish(result, m_outcome);
    emit closing(result);
    if (m_panel)
        m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress->animateTo(0, m_entry.durationMs, linearEasing());
}

void OverlayRoute::abandon()
{
    m_closing = true;
    m_outcome->finish({}, m_outcome);
}

QCoro::Task<QVariant> OverlayRoute::result() const
{
    // A named awaiter in this coroutine's frame holds the outcome: the route
    // may be deleted meanwhile. (A temporary awaiter inside the co_await
    // expression is destroyed twice by g++ 12.)
    detail::OverlayOutcome::Awaiter awaiter{m_outcome};
    QVariant value = co_await awaiter;
    co_return value;
}

void OverlayRoute::dismiss()
{
    if (m_closing)
        return;
    if (m_onDismiss)
        m_onDismiss();
    else
        close();
}

} // namespace vuv
