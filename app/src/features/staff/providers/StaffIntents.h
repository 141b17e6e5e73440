#pragma once

#include "platform/providers/Providers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vuv::staff {

// A one-shot hand-over from one staff page to another: the sender sets a
// value and navigates; the target applies it and empties the intent. Intents
// live as long as the container, so a value waits for a page that does not
// exist yet.
template<typename T>
class HrIntent : public Notifier<std::optional<T>>
{
public:
    std::optional<T> build() override { return std::nullopt; }
    // Replaces the value (none empties it); listeners hear of the change.
    void set(std::optional<T> value) { this->setState(std::move(value)); }
    std::optional<T> value() const { return this->state(); }
};

// The two tabs of the report inbox, in their order; the inbox opens on filed.
enum class InboxTab { filed, missing };

// The name of a settings tab to open ("timing").
extern const NotifierProvider<HrIntent<QString>> settingsTabIntent;
// The employee directory's search text, already trimmed.
extern const NotifierProvider<HrIntent<QString>> directorySearchIntent;
// The inbox tab to switch to.
extern const NotifierProvider<HrIntent<InboxTab>> inboxTabIntent;
// The report id the inbox selects.
extern const NotifierProvider<HrIntent<qint64>> inboxSelectIntent;

namespace detail {
// Runs `step` on a later turn of the event loop while `target` lives, so a
// page applies an intent after its first frame and never from inside the
// notification that set it.
void postIntentStep(QWidget *target, std::function<void()> step);
} // namespace detail

// Applies `intent` on `target`: once after the target's first frame (a value
// set before the page existed), then whenever it is set while the target
// lives. Each applied value is emptied afterwards; an empty intent applies
// nothing.
template<typename T>
void consumeIntent(QWidget *target, ProviderContainer &container, const NotifierProvider<HrIntent<T>> &intent,
                   std::function<void(const T &)> apply)
{
    QPointer<ProviderContainer> c(&container);
    QPointer<QWidget> page(target);
    const auto *provider = &intent;
    auto step = [c, page, provider, apply = std::move(apply)] {
        if (!c || !page)
            return;
        HrIntent<T> &notifier = c->notifier(*provider);
        const std::optional<T> value = notifier.value();
        if (!value)
            return;
        apply(*value);
        notifier.set(std::nullopt);
    };
    detail::postIntentStep(target, step);
    container.listen(target, intent, [target, step](const std::optional<T> *, const std::optional<T> &next) {
        if (next)
            detail::postIntentStep(target, step);
    });
}

// The inbox takes its tab and its selection in one step: either may be
// missing; when both are, nothing happens. Both are emptied after applying.
void consumeInboxIntents(QWidget *target, ProviderContainer &container,
                         std::function<void(std::optional<InboxTab> tab, std::optional<qint64> reportId)> apply);

} // namespace vuv::staff
