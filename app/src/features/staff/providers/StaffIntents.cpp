/*
 * Hands one-shot requests to staff pages, with the inbox taking two of them together. Setting
 * either inbox intent queues a step on the event loop; that step reads both, applies them in one
 * call and empties them.
 */
#include "features/staff/providers/StaffIntents.h"

#include "platform/async/RunDetached.h"

#include <QMetaObject>

namespace vuv::staff {

namespace detail {

void postIntentStep(QWidget *target, std::function<void()> step)
{
    // With `target` as context object, Qt drops the queued call if the widget is destroyed first.
    QMetaObject::invokeMethod(
        target, [step = std::move(step)] { runGuarded(step); }, Qt::QueuedConnection);
}

} // namespace detail

void consumeInboxIntents(QWidget *target, ProviderContainer &container,
                         std::function<void(std::optional<InboxTab>, std::optional<qint64>)> apply)
{
    QPointer<ProviderContainer> c(&container);
    QPointer<QWidget> page(target);
    auto step = [c, page, apply = std::move(apply)] {
        if (!c || !page)
            return;
        auto &tab = c->notifier(inboxTabIntent);
        auto &select = c->notifier(inboxSelectIntent);
        const std::optional<InboxTab> wantedTab = tab.value();
        const std::optional<qint64> wantedReport = select.value();
        // Setting tab `missing` and report 42 in one turn queues two steps: the first applies
        // both, the second finds both empty and stops here.
        if (!wantedTab && !wantedReport)
            return;
        apply(wantedTab, wantedReport);
        tab.set(std::nullopt);
        select.set(std::nullopt);
    };
    detail::postIntentStep(target, step);
    container.listen(target, inboxTabIntent,
                     [target, step](const std::optional<InboxTab> *, const std::optional<InboxTab> &next) {
                         // Emptying an intent is a change too; this check keeps it from queuing
                         // another step.
                         if (next)
                             detail::postIntentStep(target, step);
                     });
    container.listen(target, inboxSelectIntent,
                     [target, step](const std::optional<qint64> *, const std::optional<qint64> &next) {
                         if (next)
                             detail::postIntentStep(target, step);
                     });
}

} // namespace vuv::staff

namespace vuv::staff {

// KeepAlive keeps a value while nothing listens yet.
const NotifierProvider<HrIntent<QString>> settingsTabIntent{Lifetime::KeepAlive};
const NotifierProvider<HrIntent<QString>> directorySearchIntent{Lifetime::KeepAlive};
const NotifierProvider<HrIntent<InboxTab>> inboxTabIntent{Lifetime::KeepAlive};
const NotifierProvider<HrIntent<qint64>> inboxSelectIntent{Lifetime::KeepAlive};

} // namespace vuv::staff
