/*
 * Supplies the bodies behind a reactive provider container: elements that compute and cache a
 * state, and the container, Ref and notifier calls that reach them. A read, watch or listen finds
 * the provider's element, has it built if needed, then returns its state or subscribes to it.
 * Asynchronous elements publish a loading state first and settle later from a detached coroutine,
 * which compares generation, disposed flag and hand-set count to decide whether its result still
 * counts. Notifiers write back into the state of the element that owns them.
 */
#pragma once

// Template definitions of Providers.h. Not included on its own.

#include "platform/async/RunDetached.h"

namespace vuv {
namespace detail {

struct NotifierAccess
{
    static void attach(NotifierBase &notifier, std::weak_ptr<ElementBase> element)
    {
        // The link back is weak because the element owns the controller through its holder; a
        // shared pointer would form a cycle that keeps both alive.
        notifier.m_element = std::move(element);
    }
};

template<typename T>
class ValueElement : public Element<T>
{
public:
    ValueElement(ProviderContainer &container, const ProviderBase &provider,
                 std::shared_ptr<const typename Provider<T>::Body> body)
        : Element<T>(container, provider), m_body(std::move(body))
    {}

    void runBuild() override
    {
        try {
            this->setState((*m_body)(Ref(this->weak_from_this(), this->generation)));
        } catch (...) {
            // The try spans setState() too, so an exception leaving it is recorded as the failure
            // just like one from the body.
            this->setFailure(std::current_exception());
        }
    }

private:
    // A share of the body, so the element can rebuild even after the provider object is gone.
    std::shared_ptr<const typename Provider<T>::Body> m_body;
};

// Runs loads; the element keeps its previous value while loading and after a failure.
template<typename T>
class AsyncElement : public Element<AsyncValue<T>>
{
public:
    using Element<AsyncValue<T>>::Element;

    // A state a controller sets itself is newer than whatever its running build will bring.
    void setByHand(AsyncValue<T> state)
    {
        // A load that started at count 0 finds 1 after this, and finish() drops its result.
        ++m_handSets;
        this->setState(std::move(state));
    }

    void runBuild() override
    {
        // Both values are read before the loading state is published, so a change made in the
        // course of that setState() already counts as newer than this load.
        const quint64 generation = this->generation;
        const quint64 handSets = m_handSets;
        this->setState(this->state ? this->state->asReloading() : AsyncValue<T>::loading());
        if (this->disposed || this->generation != generation)
            return;
        // Optional, because the task is made inside the try and used after it. Only a throw on the
        // way to a task is caught here; an error inside the coroutine surfaces at the co_await in
        // finish().
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(startLoad(Ref(this->weak_from_this(), generation)));
        } catch (...) {
            settleError(std::current_exception());
            return;
        }
        // QCoro tasks start at once, so a load that is already complete settles the state before
        // runBuild() returns.
        finish(this->weak_from_this(), generation, handSets, std::move(*task));
    }

protected:
    virtual QCoro::Task<T> startLoad(Ref ref) = 0;

private:
    void settleError(std::exception_ptr error)
    {
        this->setState(this->state ? this->state->withError(std::move(error)) : AsyncValue<T>::error(std::move(error)));
    }

    // Detached: the element may be invalidated or disposed while this awaits,
    // so it holds only a weak reference and drops a result that is no longer wanted.
    static QCoro::Task<void> finish(std::weak_ptr<ElementBase> weak, quint64 generation, quint64 handSets,
                                    QCoro::Task<T> task)
    {
        // At most one of the two gets filled. The outcome is put aside until it is known whether
        // it is still wanted.
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        // Locked only after the await, so a pending load does not keep the element alive. The cast
        // holds because runBuild() passes its own element.
        auto self = std::static_pointer_cast<AsyncElement<T>>(weak.lock());
        if (!self || self->disposed || self->generation != generation || self->m_handSets != handSets)
            co_return;
        // Nobody awaits this coroutine, so an exception from publishing the state has to end in
        // the log.
        try {
            if (error)
                self->settleError(error);
            else
                self->setState(AsyncValue<T>::data(std::move(*value)));
        } catch (...) {
            logError(std::current_exception(), "provider update");
        }
    }

    // Only ever grows; finish() compares it for equality with the count its build started from.
    quint64 m_handSets = 0;
};

template<typename T>
class FutureElement : public AsyncElement<T>
{
public:
    FutureElement(ProviderContainer &container, const ProviderBase &provider,
                  std::shared_ptr<const typename FutureProvider<T>::Body> body)
        : AsyncElement<T>(container, provider), m_body(std::move(body))
    {}

protected:
    QCoro::Task<T> startLoad(Ref ref) override { return (*m_body)(std::move(ref)); }

private:
    std::shared_ptr<const typename FutureProvider<T>::Body> m_body;
};

// Creates a provider's controller on first use and owns it until disposal.
template<typename N>
class NotifierHolder
{
public:
    explicit NotifierHolder(std::shared_ptr<const CreateNotifier<N>> create) : m_create(std::move(create)) {}

    // Returns the same controller until release(), so a rebuild calls build() on the existing
    // object and its fields survive. It is attached before it is returned, so that build() can
    // already reach the element.
    N &obtain(std::weak_ptr<ElementBase> element)
    {
        if (!m_notifier) {
            m_notifier = (*m_create)();
            NotifierAccess::attach(*m_notifier, std::move(element));
        }
        return *m_notifier;
    }
    // References handed out by obtain() end here; the next obtain() creates a new controller.
    void release() { m_notifier.reset(); }

private:
    std::shared_ptr<const CreateNotifier<N>> m_create;
    std::unique_ptr<N> m_notifier;
};

template<typename N>
class NotifierElement : public Element<typename N::State>
{
public:
    NotifierElement(ProviderContainer &container, const ProviderBase &provider,
                    std::shared_ptr<const CreateNotifier<N>> create)
        : Element<typename N::State>(container, provider), m_holder(std::move(create))
    {}

    N &notifier()
    {
        this->ensureBuilt();
        return m_holder.obtain(this->weak_from_this());
    }

    void runBuild() override
    {
        try {
            // The first build also creates the controller, so a throw from its factory becomes the
            // element's failure as well.
            this->setState(m_holder.obtain(this->weak_from_this()).build());
        } catch (...) {
            this->setFailure(std::current_exception());
        }
    }

    void releaseResources() override { m_holder.release(); }

private:
    NotifierHolder<N> m_holder;
};

template<typename N>
class AsyncNotifierElement : public AsyncElement<typename N::ValueType>
{
public:
    AsyncNotifierElement(ProviderContainer &container, const ProviderBase &provider,
                         std::shared_ptr<const CreateNotifier<N>> create)
        : AsyncElement<typename N::ValueType>(container, provider), m_holder(std::move(create))
    {}

    // ensureBuilt() only gets the load going, so the caller may receive the controller while its
    // state is still loading.
    N &notifier()
    {
        this->ensureBuilt();
        return m_holder.obtain(this->weak_from_this());
    }

    void releaseResources() override { m_holder.release(); }

protected:
    QCoro::Task<typename N::ValueType> startLoad(Ref) override
    {
        return m_holder.obtain(this->weak_from_this()).build();
    }

private:
    NotifierHolder<N> m_holder;
};

// Turns a settled state into a plain value or a thrown error. The parameters are taken by value so
// that the coroutine frame keeps the shot and the subscription across the wait.
template<typename V>
QCoro::Task<typename V::ValueType> awaitSettled(std::shared_ptr<OneShot<V>> shot, Subscription subscription)
{
    co_await shot->wait();
    // One settled state is enough, so the subscription is closed before the paths that throw.
    subscription.close();
    if (shot->error)
        std::rethrow_exception(shot->error);
    const V &settled = *shot->value;
    if (settled.hasError())
        std::rethrow_exception(settled.error());
    co_return settled.value();
}

template<typename S>
Subscription subscribe(ProviderContainer &container, Element<S> &element, QObject *context,
                       std::function<void(const S *, const S &)> fn, std::function<void()> onDisposed = {})
{
    auto listener = std::make_shared<typename Element<S>::Listener>();
    listener->fn = std::move(fn);
    listener->onDisposed = std::move(onDisposed);
    listener->context = context;
    listener->hasContext = context != nullptr;
    listener->element = element.weak_from_this();
    if (context) {
        // A shared pointer in the lambda would keep the listener alive for as long as the context
        // lives. With the container as receiver, the connection also ends when the container goes.
        std::weak_ptr<ListenerBase> weak = listener;
        listener->destroyedConnection = QObject::connect(context, &QObject::destroyed, &container, [weak] {
            if (auto l = weak.lock())
                closeListener(*l);
        });
    }
    element.listeners.push_back(listener);
    ++element.subscribers;
    return Subscription(listener);
}

} // namespace detail

template<typename P>
typename P::State ProviderContainer::read(const P &provider)
{
    auto &e = element(provider);
    auto keep = e.shared_from_this();
    // A read leaves no listener behind, so an unwatched element is queued for a dispose check, and
    // this happens before current() in case that throws.
    if (!e.hasListeners())
        scheduleDisposeCheck(e);
    return e.current();
}

template<typename P>
Subscription ProviderContainer::listen(QObject *context, const P &provider,
                                       std::function<void(const typename P::State *, const typename P::State &)> fn,
                                       bool fireImmediately)
{
    using S = typename P::State;
    auto &e = element(provider);
    auto keep = e.shared_from_this();
    // Built before subscribing, so the first state does not reach fn as a change. If that throws,
    // no subscription exists and the element is left to the dispose check.
    try {
        e.ensureBuilt();
    } catch (...) {
        scheduleDisposeCheck(e);
        throw;
    }
    auto sub = detail::subscribe<S>(*this, e, context, fn);
    if (fireImmediately && e.state && !e.failure) {
        // A copy, because fn may cause the element to replace its state while still using the
        // reference.
        const S current = *e.state;
        detail::guardedCall([&] { fn(nullptr, current); });
    }
    return sub;
}

template<typename P>
Subscription ProviderContainer::watch(QObject *context, const P &provider,
                                      std::function<void(const typename P::State &)> fn)
{
    using S = typename P::State;
    return listen<P>(
        context, provider, [fn = std::move(fn)](const S *, const S &next) { fn(next); }, true);
}

template<typename N>
N &ProviderContainer::notifier(const NotifierProvider<N> &provider)
{
    auto &e = static_cast<detail::NotifierElement<N> &>(elementBase(provider));
    if (!e.hasListeners())
        scheduleDisposeCheck(e);
    // The reference is good only while the element keeps its controller; without a listener the
    // scheduled check may end that.
    return e.notifier();
}

template<typename N>
N &ProviderContainer::notifier(const AsyncNotifierProvider<N> &provider)
{
    auto &e = static_cast<detail::AsyncNotifierElement<N> &>(elementBase(provider));
    if (!e.hasListeners())
        scheduleDisposeCheck(e);
    return e.notifier();
}

template<typename P>
QCoro::Task<typename P::State::ValueType> ProviderContainer::future(const P &provider)
{
    using S = typename P::State;
    auto &e = element(provider);
    auto keep = e.shared_from_this();
    e.ensureBuilt();
    auto shot = std::make_shared<detail::OneShot<S>>();
    // A settled state fills the shot at once and needs no listener. Otherwise the listener below
    // passes over loading states until one settles or the provider is disposed.
    if (!e.state->isLoading()) {
        shot->set(*e.state);
        if (!e.hasListeners())
            scheduleDisposeCheck(e);
        return detail::awaitSettled<S>(shot, Subscription());
    }
    auto sub = detail::subscribe<S>(
        *this, e, nullptr,
        [shot](const S *, const S &next) {
            if (!next.isLoading())
                shot->set(next);
        },
        [shot] { shot->fail(std::make_exception_ptr(StateError(QStringLiteral("The provider was disposed")))); });
    return detail::awaitSettled<S>(shot, sub);
}

template<typename P>
void ProviderContainer::reload(const P &provider)
{
    // exists() comes first because read() would create the element. A load still running is left
    // alone, so repeated calls do not restart it.
    if (exists(provider) && !read(provider).isLoading())
        invalidate(provider);
}

template<typename P>
typename P::State ProviderContainer::refresh(const P &provider)
{
    invalidate(provider);
    return read(provider);
}

// --- Ref ---

template<typename P>
typename P::State Ref::watch(const P &provider) const
{
    auto &self = element();
    auto &dep = self.container->element(provider);
    // Built before the link is made, so that its first state does not count
    // as a change; linked even when it failed, so that its recovery rebuilds us.
    dep.ensureBuilt();
    // An outdated Ref still gets the value but must not add dependencies to a newer build.
    if (current())
        self.addDependency(dep);
    return dep.current();
}

template<typename P>
typename P::State Ref::read(const P &provider) const
{
    return element().container->read(provider);
}

template<typename P>
void Ref::listen(const P &provider, std::function<void(const typename P::State *, const typename P::State &)> fn) const
{
    auto &self = element();
    auto sub = self.container->listen(nullptr, provider, std::move(fn));
    // The subscription lasts as long as this build. An outdated Ref has no build to tie it to, so
    // it is closed at once.
    if (current())
        onDispose([sub]() mutable { sub.close(); });
    else
        sub.close();
}

template<typename N>
N &Ref::notifier(const NotifierProvider<N> &provider) const
{
    return element().container->notifier(provider);
}

template<typename N>
N &Ref::notifier(const AsyncNotifierProvider<N> &provider) const
{
    return element().container->notifier(provider);
}

template<typename P>
QCoro::Task<typename P::State::ValueType> Ref::future(const P &provider) const
{
    auto &self = element();
    auto task = self.container->future(provider);
    // future() has built the dependency by now, so its first state does not count as a change.
    if (current())
        self.addDependency(self.container->element(provider));
    return task;
}

template<typename P>
void Ref::invalidate(const P &provider) const
{
    element().container->invalidate(provider);
}

// --- Notifiers ---

template<typename S>
const S &Notifier<S>::state() const
{
    auto *e = static_cast<detail::Element<S> *>(element());
    if (!e || !e->state)
        throw StateError(QStringLiteral("The notifier has no state yet"));
    // The reference points into the element, so a later setState() can change what it shows.
    return *e->state;
}

template<typename S>
void Notifier<S>::setState(S state)
{
    // Without an element the new state is dropped silently, whereas state() throws.
    if (auto *e = static_cast<detail::Element<S> *>(element()))
        e->setState(std::move(state));
}

template<typename S>
const AsyncValue<S> &AsyncNotifier<S>::state() const
{
    auto *e = static_cast<detail::Element<AsyncValue<S>> *>(element());
    if (!e || !e->state)
        throw StateError(QStringLiteral("The notifier has no state yet"));
    return *e->state;
}

template<typename S>
void AsyncNotifier<S>::setState(AsyncValue<S> state)
{
    // setByHand() outdates a load still running; a plain setState() would let its result overwrite
    // this state.
    if (auto *e = static_cast<detail::AsyncElement<S> *>(element()))
        e->setByHand(std::move(state));
}

} // namespace vuv
