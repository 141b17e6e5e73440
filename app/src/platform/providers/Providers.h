#pragma once

// The provider container: how every screen and service reads application
// state and server data.
//
// DECLARING PROVIDERS (at namespace scope: `extern const` in the header, the
// definition once in the area's source file, so that files including the
// header do not instantiate every provider's element and loader again; a
// provider's identity is its address, the state lives in each container):
//
//   // In the header:
//   extern const FutureProvider<QList<DprReport>> myReportsProvider;
//
//   // In the source file, one of:
//
//   // A value computed from other providers. Rebuilt whenever what it watched changes.
//   const Provider<std::shared_ptr<const ApiClient>> apiProvider{&detail::makeApiClient, Lifetime::KeepAlive};
//
//   // An asynchronous value: a QCoro task. Screens get AsyncValue<T>.
//   const FutureProvider<QList<DprReport>> myReportsProvider{
//       [](Ref ref) -> QCoro::Task<QList<DprReport>> {
//           const auto api = requireApi(ref);        // watches; throws StateError without a server
//           co_return co_await api->myReports();
//       }};
//
//   // One provider per key. Each key is loaded once and disposed on its own.
//   const FutureProviderFamily<Payslip, QString> myPayslipProvider{
//       [](Ref ref, QString month) -> QCoro::Task<Payslip> { ... }};
//   ... container.watch(this, myPayslipProvider(month), ...);
//
//   // A controller object with state and methods.
//   class OutboxController : public Notifier<QList<OutboxItem>> {
//       QList<OutboxItem> build() override { ref().watch(sessionProvider); ... }
//   public:
//       void discard(const QString &day) { ...; setState(newList); }
//   };
//   const NotifierProvider<OutboxController> outboxProvider{Lifetime::KeepAlive};
//   ... container.notifier(outboxProvider).discard(day);
//
// Async bodies take `Ref` BY VALUE (it is a small handle; a reference would
// dangle across co_await). Bodies that are coroutine lambdas must not capture
// anything: capture-less lambdas and their parameters are safe, captures are
// not (the closure may be gone when the coroutine resumes).
//
// LIFETIME. By default a provider is disposed when its last subscriber goes:
// the check runs on the next event-loop turn, so a subscriber that is replaced
// within the same turn (a page rebuilt) keeps the state and causes no reload.
// Lifetime::KeepAlive providers (and ones whose body calls ref.keepAlive())
// live as long as the container. A read without a subscription builds the
// provider and lets it go on the next turn unless someone subscribed by then.
//
// SUBSCRIBING from a widget (ties the subscription to the widget's lifetime; a
// destroyed widget is never called back):
//
//   m_sub = container.watch(this, myReportsProvider, [this](const AsyncValue<QList<DprReport>> &v) {
//       m_list->setData(v);                          // called now, then on every change
//   });
//   container.listen(this, sessionProvider, [this](const AsyncValue<SessionState> *previous,
//                                                  const AsyncValue<SessionState> &next) { ... });
//   m_sub.close();                                    // to switch to another family key early
//
// Subscribers are told in the order they subscribed, then dependent providers
// are rebuilt. A new state equal (==) to the old one notifies nobody.
// Exceptions thrown by a subscriber are logged and go no further.
// A synchronous provider whose body throws rethrows from read/watch (and from
// ref.watch, so the failure travels into the async loaders built on it, where
// it becomes their error state); its subscribers hear again once it has a
// value. Screens therefore watch async providers and notifiers.
//
// CHANGING DATA: call the API, then `container.invalidate(provider)` (or a
// whole family). A watched provider reloads at once and keeps showing its
// previous value while it loads; an unwatched one reloads when next watched.
// `refresh` is invalidate + read. A failed async provider stays failed (its
// previous value kept) until it is invalidated: there is no automatic retry.
// A load whose provider is invalidated or disposed while it awaits runs to its
// end, and its result is dropped.
//
// FINDING THE CONTAINER: the entry point creates one ProviderContainer and
// attaches it to the main window; any widget below it finds it with
// ProviderContainer::of(this). Tests create their own container with overrides:
//
//   ProviderContainer c({localStoreProvider.overrideWithValue(&store),
//                        myReportsProvider.overrideWith([](Ref) -> QCoro::Task<...> { co_return {...}; })});

#include "Errors.h"
#include "platform/providers/AsyncValue.h"
#include "platform/providers/ProviderElement.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace vuv {

class ProviderContainer;
template<typename P, typename Key>
class Family;

enum class Lifetime {
    AutoDispose, // disposed on the event-loop turn after its last subscriber went
    KeepAlive,   // lives as long as the container
};

// Replaces a provider's (or a whole family's) body in one container. Made by
// `provider.overrideWith(...)` / `overrideWithValue(...)`.
class Override
{
public:
    using BodyFor = std::function<std::shared_ptr<const void>(const ProviderBase &)>;
    Override(const void *target, BodyFor bodyFor) : m_target(target), m_bodyFor(std::move(bodyFor)) {}
    const void *target() const { return m_target; }
    std::shared_ptr<const void> bodyFor(const ProviderBase &provider) const { return m_bodyFor(provider); }

private:
    const void *m_target;
    BodyFor m_bodyFor;
};

class ProviderBase
{
public:
    explicit ProviderBase(Lifetime lifetime) : m_lifetime(lifetime) {}
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;
    virtual ~ProviderBase() = default;

    Lifetime lifetime() const { return m_lifetime; }
    // The family this provider is a member of, or null.
    const void *family() const { return m_family; }

    // Internal: the container calls this with the override's body or null.
    virtual std::shared_ptr<detail::ElementBase> createElement(ProviderContainer &container,
                                                               std::shared_ptr<const void> overrideBody) const = 0;

private:
    template<typename P, typename Key>
    friend class Family;
    Lifetime m_lifetime;
    const void *m_family = nullptr;
};

// A handle on one subscription. Copies refer to the same subscription;
// dropping the handle does NOT end it (the context object's lifetime does).
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::ListenerBase> listener) : m_listener(std::move(listener)) {}
    void close();
    bool isActive() const;

private:
    std::weak_ptr<detail::ListenerBase> m_listener;
};

template<typename N>
class NotifierProvider;
template<typename N>
class AsyncNotifierProvider;

// What a provider body (and a notifier, through ref()) uses to reach other
// providers. A small handle, cheap to copy; safe to keep across co_await.
// Once its build is over (the provider was invalidated or disposed), watch()
// no longer records a dependency and behaves like read(); once the provider
// was disposed every call but mounted() throws StateError.
class Ref
{
public:
    Ref() = default;
    Ref(std::weak_ptr<detail::ElementBase> element, quint64 generation)
        : m_element(std::move(element)), m_generation(generation)
    {}

    // The provider's value; this provider is rebuilt when it changes.
    template<typename P>
    typename P::State watch(const P &provider) const;
    // The provider's value, without depending on it.
    template<typename P>
    typename P::State read(const P &provider) const;
    // Calls `fn` on every change of `provider` until this build ends.
    template<typename P>
    void listen(const P &provider, std::function<void(const typename P::State *, const typename P::State &)> fn) const;
    // The controller object of a notifier provider (no dependency).
    template<typename N>
    N &notifier(const NotifierProvider<N> &provider) const;
    template<typename N>
    N &notifier(const AsyncNotifierProvider<N> &provider) const;
    // Waits for an async provider's next settled value (depends on it, like watch).
    template<typename P>
    QCoro::Task<typename P::State::ValueType> future(const P &provider) const;
    template<typename P>
    void invalidate(const P &provider) const;
    void invalidateSelf() const;

    // Runs when this build ends: on a rebuild, an invalidation or disposal.
    void onDispose(std::function<void()> fn) const;
    // Keeps this provider alive for the rest of the container's life.
    void keepAlive() const;
    // This build is still the current one.
    bool mounted() const;
    ProviderContainer &container() const;

private:
    detail::ElementBase &element() const;
    bool current() const;

    std::weak_ptr<detail::ElementBase> m_element;
    quint64 m_generation = 0;
};

namespace detail {
template<typename T>
QCoro::Task<T> readyTask(T value)
{
    co_return value;
}

// The body a provider runs: the override's or its own.
template<typename Body>
std::shared_ptr<const Body> chooseBody(const Body &own, std::shared_ptr<const void> overrideBody)
{
    if (overrideBody)
        return std::static_pointer_cast<const Body>(overrideBody);
    return std::shared_ptr<const Body>(std::shared_ptr<const Body>(), &own);
}

template<typename Body>
Override overrideFor(const void *target, Body body)
{
    auto shared = std::make_shared<const Body>(std::move(body));
    return Override(target, [shared](const ProviderBase &) -> std::shared_ptr<const void> { return shared; });
}

template<typename T>
class ValueElement;
template<typename T>
class FutureElement;
template<typename N>
class NotifierElement;
template<typename N>
class AsyncNotifierElement;
struct NotifierAccess;
} // namespace detail

// A synchronously computed value.
template<typename T>
class Provider : public ProviderBase
{
public:
    using State = T;
    using Body = std::function<T(Ref)>;
    template<typename Key>
    using FamilyBody = std::function<T(Ref, Key)>;

    explicit Provider(Body body, Lifetime lifetime = Lifetime::AutoDispose)
        : ProviderBase(lifetime), m_body(std::move(body))
    {}

    Override overrideWith(Body body) const { return detail::overrideFor<Body>(this, std::move(body)); }
    Override overrideWithValue(T value) const
    {
        return overrideWith([value](Ref) { return value; });
    }

    template<typename Key>
    static Body bind(FamilyBody<Key> body, Key key)
    {
        return [body = std::move(body), key = std::move(key)](Ref ref) { return body(std::move(ref), key); };
    }

    std::shared_ptr<detail::ElementBase> createElement(ProviderContainer &container,
                                                       std::shared_ptr<const void> overrideBody) const override
    {
        return std::make_shared<detail::ValueElement<T>>(container, *this,
                                                         detail::chooseBody(m_body, std::move(overrideBody)));
    }

private:
    Body m_body;
};

// An asynchronously loaded value; its state is AsyncValue<T>.
template<typename T>
class FutureProvider : public ProviderBase
{
public:
    using State = AsyncValue<T>;
    using Body = std::function<QCoro::Task<T>(Ref)>;
    template<typename Key>
    using FamilyBody = std::function<QCoro::Task<T>(Ref, Key)>;

    explicit FutureProvider(Body body, Lifetime lifetime = Lifetime::AutoDispose)
        : ProviderBase(lifetime), m_body(std::move(body))
    {}

    Override overrideWith(Body body) const { return detail::overrideFor<Body>(this, std::move(body)); }
    // Settles at once with `value` (no loading state is ever seen).
    Override overrideWithValue(T value) const
    {
        return overrideWith([value](Ref) { return detail::readyTask<T>(value); });
    }

    template<typename Key>
    static Body bind(FamilyBody<Key> body, Key key)
    {
        return [body = std::move(body), key = std::move(key)](Ref ref) { return body(std::move(ref), key); };
    }

    std::shared_ptr<detail::ElementBase> createElement(ProviderContainer &container,
                                                       std::shared_ptr<const void> overrideBody) const override
    {
        return std::make_shared<detail::FutureElement<T>>(container, *this,
                                                          detail::chooseBody(m_body, std::move(overrideBody)));
    }

private:
    Body m_body;
};

// The base of controllers. One instance per container, created at first use
// and destroyed when the provider is disposed; a rebuild (something build()
// watched changed, or an invalidation) calls build() again on the SAME
// instance. A QObject, so that a coroutine method can guard itself:
//
//   QCoro::Task<void> OutboxController::flush() {
//       QPointer<OutboxController> self(this);
//       co_await ...;
//       if (!self) co_return;                          // the provider was disposed meanwhile
//
class NotifierBase : public QObject
{
public:
    NotifierBase() = default;
    // A ref for the current build (dependencies recorded through it make build() run again).
    Ref ref() const;
    // False once the provider was disposed.
    bool mounted() const;

protected:
    detail::ElementBase *element() const;

private:
    friend struct detail::NotifierAccess;
    std::weak_ptr<detail::ElementBase> m_element;
};

// A controller with synchronous state S.
template<typename S>
class Notifier : public NotifierBase
{
public:
    using State = S;
    // The initial state; also called again on every rebuild.
    virtual S build() = 0;

    // The current state; during the first build() there is none yet (StateError).
    const S &state() const;
    // Replaces the state and tells subscribers when it differs.
    void setState(S state);
};

// A controller whose state is loaded asynchronously: AsyncValue<S>.
template<typename S>
class AsyncNotifier : public NotifierBase
{
public:
    using State = AsyncValue<S>;
    using ValueType = S;
    virtual QCoro::Task<S> build() = 0;

    const AsyncValue<S> &state() const;
    // Replaces the state; a build still running then has its result dropped.
    void setState(AsyncValue<S> state);
    void setData(S value) { setState(AsyncValue<S>::data(std::move(value))); }
};

namespace detail {
template<typename N>
using CreateNotifier = std::function<std::unique_ptr<N>()>;

// What the two controller providers share; E is the element kind they create.
template<typename N, typename S, typename E>
class ControllerProvider : public ProviderBase
{
public:
    using State = S;
    using Body = CreateNotifier<N>;
    template<typename Key>
    using FamilyBody = std::function<std::unique_ptr<N>(Key)>;

    explicit ControllerProvider(Lifetime lifetime = Lifetime::AutoDispose)
        : ControllerProvider([] { return std::make_unique<N>(); }, lifetime)
    {}
    explicit ControllerProvider(Body create, Lifetime lifetime = Lifetime::AutoDispose)
        : ProviderBase(lifetime), m_body(std::move(create))
    {}

    // `create` may return a subclass of N (a test double).
    Override overrideWith(Body create) const { return overrideFor<Body>(this, std::move(create)); }

    template<typename Key>
    static Body bind(FamilyBody<Key> body, Key key)
    {
        return [body = std::move(body), key = std::move(key)] { return body(key); };
    }

    std::shared_ptr<ElementBase> createElement(ProviderContainer &container,
                                               std::shared_ptr<const void> overrideBody) const override
    {
        return std::make_shared<E>(container, *this, chooseBody(m_body, std::move(overrideBody)));
    }

private:
    Body m_body;
};
} // namespace detail

// A controller of type N (a Notifier<S>); its state is S.
template<typename N>
class NotifierProvider : public detail::ControllerProvider<N, typename N::State, detail::NotifierElement<N>>
{
public:
    using detail::ControllerProvider<N, typename N::State, detail::NotifierElement<N>>::ControllerProvider;
};

// A controller of type N (an AsyncNotifier<S>); its state is AsyncValue<S>.
template<typename N>
class AsyncNotifierProvider
    : public detail::ControllerProvider<N, AsyncValue<typename N::ValueType>, detail::AsyncNotifierElement<N>>
{
public:
    using detail::ControllerProvider<N, AsyncValue<typename N::ValueType>,
                                     detail::AsyncNotifierElement<N>>::ControllerProvider;
};

// Providers keyed by a value (needs operator<): family(key) is the member
// provider of that key, the same object for equal keys. Members share the
// family's lifetime; each member is disposed on its own.
template<typename P, typename Key>
class Family
{
public:
    using FamilyBody = typename P::template FamilyBody<Key>;

    explicit Family(FamilyBody body, Lifetime lifetime = Lifetime::AutoDispose)
        : m_body(std::move(body)), m_lifetime(lifetime)
    {}
    Family(const Family &) = delete;
    Family &operator=(const Family &) = delete;

    const P &operator()(const Key &key) const
    {
        auto it = m_members.find(key);
        if (it == m_members.end()) {
            auto member = std::make_unique<P>(P::template bind<Key>(m_body, key), m_lifetime);
            member->m_family = this;
            m_keys.emplace(member.get(), key);
            it = m_members.emplace(key, std::move(member)).first;
        }
        return *it->second;
    }

    // Replaces the body of every member, keyed as before.
    Override overrideWith(FamilyBody body) const
    {
        auto shared = std::make_shared<const FamilyBody>(std::move(body));
        return Override(this, [this, shared](const ProviderBase &member) -> std::shared_ptr<const void> {
            return std::make_shared<const typename P::Body>(P::template bind<Key>(*shared, m_keys.at(&member)));
        });
    }

private:
    FamilyBody m_body;
    Lifetime m_lifetime;
    mutable std::map<Key, std::unique_ptr<P>> m_members;
    mutable std::map<const ProviderBase *, Key> m_keys;
};

template<typename T, typename Key>
using ProviderFamily = Family<Provider<T>, Key>;
template<typename T, typename Key>
using FutureProviderFamily = Family<FutureProvider<T>, Key>;
template<typename N, typename Key>
using NotifierProviderFamily = Family<NotifierProvider<N>, Key>;
template<typename N, typename Key>
using AsyncNotifierProviderFamily = Family<AsyncNotifierProvider<N>, Key>;

// Holds the state of every provider in use. One per application (created by
// the entry point with its overrides), one per test.
class ProviderContainer : public QObject
{
    Q_OBJECT
public:
    explicit ProviderContainer(QList<Override> overrides = {}, QObject *parent = nullptr);
    // Disposes every provider (their onDispose callbacks run); pending future()s fail.
    ~ProviderContainer() override;

    // The current value, without subscribing (see LIFETIME above).
    template<typename P>
    typename P::State read(const P &provider);

    // Calls `fn` with the current value now and then on every change, until
    // `context` is destroyed or the subscription is closed. A null context
    // ties the subscription to nothing (close it yourself).
    template<typename P>
    Subscription watch(QObject *context, const P &provider, std::function<void(const typename P::State &)> fn);

    // Calls `fn(previous, next)` on every change; previous is null when there
    // was no value before. With fireImmediately, first `fn(nullptr, current)`.
    template<typename P>
    Subscription listen(QObject *context, const P &provider,
                        std::function<void(const typename P::State *, const typename P::State &)> fn,
                        bool fireImmediately = false);

    template<typename N>
    N &notifier(const NotifierProvider<N> &provider);
    template<typename N>
    N &notifier(const AsyncNotifierProvider<N> &provider);

    // The next settled value of an async provider: its value now when it is
    // not loading, else the outcome of the running load. Failures are rethrown
    // as the loader threw them. The provider is kept alive while this waits.
    template<typename P>
    QCoro::Task<typename P::State::ValueType> future(const P &provider);

    // Reload now when something listens, else when it is next read or watched.
    // No effect on a provider that is not in use.
    void invalidate(const ProviderBase &provider);
    // Every member of the family that is in use.
    template<typename P, typename Key>
    void invalidate(const Family<P, Key> &family)
    {
        invalidateFamily(&family);
    }
    // invalidate() then read().
    template<typename P>
    typename P::State refresh(const P &provider);
    // For a page that opens on an async provider: a copy the container still
    // holds (someone else watches it, or its last watcher went this turn) is
    // loaded again and stays on show only while the new one loads. Nothing
    // happens to a provider not in use or already loading.
    template<typename P>
    void reload(const P &provider);

    // The provider has state in this container (it was used and is not disposed).
    bool exists(const ProviderBase &provider) const;
    int activeCount() const { return int(m_elements.size()); }

    // Makes this container the one ProviderContainer::of() finds for `root`
    // and everything below it.
    void attachTo(QObject *root);
    static ProviderContainer *of(const QObject *object);

    // Internal.
    detail::ElementBase &elementBase(const ProviderBase &provider);
    template<typename P>
    detail::Element<typename P::State> &element(const P &provider)
    {
        return static_cast<detail::Element<typename P::State> &>(elementBase(provider));
    }
    void scheduleDisposeCheck(detail::ElementBase &element);
    void invalidateFamily(const void *family);

private:
    void runDisposeChecks();

    QList<Override> m_overrides;
    std::map<const ProviderBase *, std::shared_ptr<detail::ElementBase>> m_elements;
    std::vector<std::weak_ptr<detail::ElementBase>> m_pendingDispose;
    bool m_disposeScheduled = false;
    bool m_tearingDown = false;
    QList<QPointer<QObject>> m_roots;
};

} // namespace vuv

#include "platform/providers/ProvidersImpl.h"
