#include "platform/providers/Providers.h"

#include <QDebug>
#include <QVariant>

namespace vuv {
namespace detail {

namespace {
// A provider that keeps invalidating itself while it builds would otherwise loop forever.
constexpr int kMaxRebuildsInARow = 100;
const char *const kContainerProperty = "vuv.providerContainer";
} // namespace

void guardedCall(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (...) {
        logError(std::current_exception(), "provider subscriber");
    }
}

void closeListener(ListenerBase &listener)
{
    if (!listener.active)
        return;
    listener.active = false;
    QObject::disconnect(listener.destroyedConnection);
    auto element = listener.element.lock();
    if (!element || element->disposed)
        return;
    auto keep = element->shared_from_this();
    element->removeListener(&listener);
    --element->subscribers;
    element->container->scheduleDisposeCheck(*element);
}

ElementBase::ElementBase(ProviderContainer &container, const ProviderBase &provider)
    : container(&container), provider(&provider), keepAlive(provider.lifetime() == Lifetime::KeepAlive)
{}

ElementBase::~ElementBase() = default;

void ElementBase::ensureBuilt()
{
    if (disposed)
        throw StateError(QStringLiteral("The provider was disposed"));
    if (building && !dirty)
        return;
    if (!built || dirty)
        rebuild();
}

void ElementBase::endGeneration()
{
    ++generation;
    auto callbacks = std::move(disposeCallbacks);
    disposeCallbacks.clear();
    for (auto &fn : callbacks)
        guardedCall(fn);
    auto old = std::move(dependencies);
    dependencies.clear();
    for (ElementBase *dep : old) {
        dep->dependents.erase(this);
        if (!dep->disposed)
            container->scheduleDisposeCheck(*dep);
    }
}

void ElementBase::rebuild()
{
    if (disposed)
        return;
    if (building) {
        rebuildPending = true;
        return;
    }
    auto keep = shared_from_this();
    int rounds = 0;
    do {
        rebuildPending = false;
        endGeneration();
        dirty = false;
        built = true;
        building = true;
        runBuild();
        building = false;
        if (disposed)
            return;
    } while (rebuildPending && ++rounds < kMaxRebuildsInARow);
    if (rebuildPending) {
        rebuildPending = false;
        qWarning("VUV: a provider kept invalidating itself while it was built; stopped");
    }
}

void ElementBase::invalidate()
{
    if (disposed || !built)
        return;
    if (building) {
        rebuildPending = true;
        return;
    }
    if (hasListeners()) {
        rebuild();
    } else {
        // Nobody shows it: stop what the build set up (timers, a running load)
        // now, and build again when it is next read.
        endGeneration();
        dirty = true;
    }
}

void ElementBase::dispose()
{
    if (disposed)
        return;
    auto keep = shared_from_this();
    // Marked first: what the teardown frees (a client ending its calls in
    // flight) can resume this provider's own loader there and then, and that
    // loader must find the provider gone rather than settle it.
    disposed = true;
    endGeneration();
    detachAllListeners();
    releaseResources();
}

void ElementBase::addDependency(ElementBase &dependency)
{
    if (&dependency == this)
        throw StateError(QStringLiteral("A provider cannot depend on itself"));
    dependencies.insert(&dependency);
    dependency.dependents.insert(this);
}

void ElementBase::notifyDependents()
{
    std::vector<std::shared_ptr<ElementBase>> targets;
    targets.reserve(dependents.size());
    for (ElementBase *d : dependents)
        targets.push_back(d->shared_from_this());
    for (const auto &d : targets)
        if (!d->disposed)
            d->invalidate();
}

} // namespace detail

// --- Subscription ---

void Subscription::close()
{
    if (auto l = m_listener.lock())
        detail::closeListener(*l);
}

bool Subscription::isActive() const
{
    auto l = m_listener.lock();
    return l && l->alive();
}

// --- Ref ---

detail::ElementBase &Ref::element() const
{
    auto e = m_element.lock();
    if (!e || e->disposed)
        throw StateError(QStringLiteral("The provider was disposed"));
    return *e;
}

bool Ref::current() const
{
    auto e = m_element.lock();
    return e && !e->disposed && e->generation == m_generation;
}

bool Ref::mounted() const
{
    return current();
}

void Ref::invalidateSelf() const
{
    if (current())
        element().invalidate();
}

void Ref::onDispose(std::function<void()> fn) const
{
    if (current())
        element().disposeCallbacks.push_back(std::move(fn));
    else
        detail::guardedCall(fn); // the build this belongs to is already over
}

void Ref::keepAlive() const
{
    element().keepAlive = true;
}

ProviderContainer &Ref::container() const
{
    return *element().container;
}

// --- NotifierBase ---

detail::ElementBase *NotifierBase::element() const
{
    auto e = m_element.lock();
    return e && !e->disposed ? e.get() : nullptr;
}

Ref NotifierBase::ref() const
{
    auto e = m_element.lock();
    if (!e || e->disposed)
        throw StateError(QStringLiteral("The provider was disposed"));
    return Ref(e, e->generation);
}

bool NotifierBase::mounted() const
{
    return element() != nullptr;
}

// --- ProviderContainer ---

ProviderContainer::ProviderContainer(QList<Override> overrides, QObject *parent)
    : QObject(parent), m_overrides(std::move(overrides))
{}

ProviderContainer::~ProviderContainer()
{
    m_tearingDown = true;
    for (const auto &root : std::as_const(m_roots))
        if (root && root->property(detail::kContainerProperty).value<QObject *>() == this)
            root->setProperty(detail::kContainerProperty, QVariant());
    // Elements are kept in memory by the map until all are disposed, so
    // dependency links stay valid meanwhile.
    auto elements = std::move(m_elements);
    m_elements.clear();
    // Every provider is marked gone before any is torn down. Tearing one down
    // frees what it owns (the HTTP client ends its calls in flight), which
    // resumes the loaders of others there and then: they must find their
    // providers gone, not settle them, call subscribers or rebuild dependents
    // inside a container that is being destroyed.
    for (auto &[provider, element] : elements)
        element->disposed = true;
    for (auto &[provider, element] : elements) {
        // dispose() marks it again before freeing anything of its own.
        element->disposed = false;
        element->dispose();
    }
}

detail::ElementBase &ProviderContainer::elementBase(const ProviderBase &provider)
{
    if (m_tearingDown)
        throw StateError(QStringLiteral("The provider container is being destroyed"));
    auto it = m_elements.find(&provider);
    if (it != m_elements.end())
        return *it->second;
    std::shared_ptr<const void> body;
    for (const auto &o : std::as_const(m_overrides)) {
        if (o.target() == &provider) {
            body = o.bodyFor(provider);
            break;
        }
    }
    if (!body && provider.family()) {
        for (const auto &o : std::as_const(m_overrides)) {
            if (o.target() == provider.family()) {
                body = o.bodyFor(provider);
                break;
            }
        }
    }
    auto element = provider.createElement(*this, std::move(body));
    return *m_elements.emplace(&provider, std::move(element)).first->second;
}

void ProviderContainer::invalidate(const ProviderBase &provider)
{
    auto it = m_elements.find(&provider);
    if (it == m_elements.end())
        return;
    auto keep = it->second;
    keep->invalidate();
}

void ProviderContainer::invalidateFamily(const void *family)
{
    std::vector<std::shared_ptr<detail::ElementBase>> members;
    for (const auto &[provider, element] : m_elements)
        if (provider->family() == family)
            members.push_back(element);
    for (const auto &m : members)
        m->invalidate();
}

bool ProviderContainer::exists(const ProviderBase &provider) const
{
    return m_elements.contains(&provider);
}

void ProviderContainer::scheduleDisposeCheck(detail::ElementBase &element)
{
    if (m_tearingDown || element.keepAlive)
        return;
    m_pendingDispose.push_back(element.weak_from_this());
    if (m_disposeScheduled)
        return;
    m_disposeScheduled = true;
    QMetaObject::invokeMethod(this, &ProviderContainer::runDisposeChecks, Qt::QueuedConnection);
}

void ProviderContainer::runDisposeChecks()
{
    // Disposing one element can free its dependencies; they are appended and
    // handled in this same pass.
    while (!m_pendingDispose.empty()) {
        auto pending = std::move(m_pendingDispose);
        m_pendingDispose.clear();
        for (const auto &weak : pending) {
            auto element = weak.lock();
            if (!element || element->disposed || element->keepAlive || element->building || element->hasListeners())
                continue;
            auto it = m_elements.find(element->provider);
            if (it == m_elements.end() || it->second != element)
                continue;
            m_elements.erase(it);
            element->dispose();
        }
    }
    m_disposeScheduled = false;
}

void ProviderContainer::attachTo(QObject *root)
{
    root->setProperty(detail::kContainerProperty, QVariant::fromValue<QObject *>(this));
    m_roots.append(QPointer<QObject>(root));
}

ProviderContainer *ProviderContainer::of(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        const QVariant v = o->property(detail::kContainerProperty);
        if (v.isValid())
            if (auto *c = qobject_cast<ProviderContainer *>(v.value<QObject *>()))
                return c;
    }
    return nullptr;
}

} // namespace vuv
