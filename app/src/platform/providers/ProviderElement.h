#pragma once

// Internals of the provider container: the per-container state of one
// provider ("element") and of one subscription. Nothing here is for screens;
// include "platform/providers/Providers.h" instead.

#include "Errors.h"
#include "platform/providers/AsyncValue.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vuv {

class ProviderContainer;
class ProviderBase;

namespace detail {

class ElementBase;

// One subscription: a screen's watch/listen, a provider's ref.listen, or a
// pending future().
struct ListenerBase
{
    virtual ~ListenerBase() = default;
    // Told when the element goes away while this listener is still attached,
    // which happens only when the container itself is destroyed.
    virtual void elementDisposed() {}
    bool alive() const { return active && (!hasContext || context); }

    QPointer<QObject> context;
    bool hasContext = false;
    bool active = true;
    std::weak_ptr<ElementBase> element;
    QMetaObject::Connection destroyedConnection;
};

void closeListener(ListenerBase &listener);

// Calls a subscriber; whatever it throws is logged, never let through, since
// notifications arrive from timers and finished network replies.
void guardedCall(const std::function<void()> &fn);

class ElementBase : public std::enable_shared_from_this<ElementBase>
{
public:
    ElementBase(ProviderContainer &container, const ProviderBase &provider);
    virtual ~ElementBase();

    bool hasListeners() const { return subscribers > 0 || !dependents.empty(); }

    // Builds on first use and after an invalidation that happened while nothing listened.
    void ensureBuilt();
    // Drops what the last build set up (dispose callbacks, dependencies, a
    // running load) and builds again now.
    void rebuild();
    // Rebuilds now when anything listens, else on the next read.
    void invalidate();
    void dispose();

    void addDependency(ElementBase &dependency);
    void notifyDependents();

    virtual void runBuild() = 0;
    virtual void removeListener(ListenerBase *listener) = 0;
    virtual void detachAllListeners() = 0;
    virtual void releaseResources() {}

    ProviderContainer *container;
    const ProviderBase *provider;
    quint64 generation = 0;
    bool built = false;
    bool dirty = false;
    bool building = false;
    bool rebuildPending = false;
    bool disposed = false;
    bool keepAlive = false;
    int subscribers = 0;
    std::set<ElementBase *> dependencies;
    std::set<ElementBase *> dependents;
    std::vector<std::function<void()>> disposeCallbacks;

protected:
    void endGeneration();
};

template<typename S>
bool sameState(const S &a, const S &b)
{
    if constexpr (std::equality_comparable<S>)
        return a == b;
    else
        return false;
}

template<typename T>
bool sameState(const AsyncValue<T> &a, const AsyncValue<T> &b)
{
    return a.sameAs(b);
}

// The state of one provider of state type S inside one container.
template<typename S>
class Element : public ElementBase
{
public:
    struct Listener : ListenerBase
    {
        std::function<void(const S *, const S &)> fn;
        std::function<void()> onDisposed;
        void elementDisposed() override
        {
            if (onDisposed)
                onDisposed();
        }
    };

    using ElementBase::ElementBase;

    // The current state; rethrows the failure of a value provider whose body threw.
    const S &current()
    {
        ensureBuilt();
        if (failure)
            std::rethrow_exception(failure);
        if (!state)
            throw StateError(QStringLiteral("A provider was read while it was being built"));
        return *state;
    }

    // Stores the new state and, unless it equals the old one, tells the
    // subscribers (in the order they subscribed) and then the dependent providers.
    void setState(S next)
    {
        if (disposed)
            return;
        failure = nullptr;
        std::optional<S> previous = std::move(state);
        state.emplace(std::move(next));
        if (previous && sameState(*previous, *state))
            return;
        notify(previous ? &*previous : nullptr);
    }

    void setFailure(std::exception_ptr error)
    {
        if (disposed)
            return;
        state.reset();
        failure = std::move(error);
        notifyDependents();
    }

    void notify(const S *previous)
    {
        auto keep = shared_from_this();
        const S next = *state;
        const auto snapshot = listeners;
        for (const auto &l : snapshot) {
            if (disposed)
                return;
            if (l->alive())
                guardedCall([&] { l->fn(previous, next); });
        }
        if (!disposed)
            notifyDependents();
    }

    void removeListener(ListenerBase *listener) override
    {
        std::erase_if(listeners, [listener](const auto &l) { return l.get() == listener; });
    }

    void detachAllListeners() override
    {
        const auto snapshot = std::move(listeners);
        listeners.clear();
        for (const auto &l : snapshot) {
            l->active = false;
            QObject::disconnect(l->destroyedConnection);
            l->elementDisposed();
        }
    }

    std::optional<S> state;
    std::exception_ptr failure;
    std::vector<std::shared_ptr<Listener>> listeners;
};

// A one-shot awaitable result, resumed from a provider notification.
template<typename V>
struct OneShot
{
    void set(V v)
    {
        if (done)
            return;
        value.emplace(std::move(v));
        finish();
    }
    void fail(std::exception_ptr e)
    {
        if (done)
            return;
        error = std::move(e);
        finish();
    }
    // Awaiters may be copied on their way into co_await, so the awaiter only
    // points at the shared state.
    struct Awaiter
    {
        OneShot *shot;
        bool await_ready() const noexcept { return shot->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { shot->waiting = h; }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

    std::optional<V> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiting;

private:
    void finish()
    {
        done = true;
        if (auto h = std::exchange(waiting, {}))
            h.resume();
    }
};

} // namespace detail
} // namespace vuv
