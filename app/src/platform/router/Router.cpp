#include "platform/router/Router.h"

#include "Errors.h"
#include "platform/router/FadeThrough.h"
#include "platform/router/PageFocus.h"
#include "platform/router/RouterView.h"
#include "platform/router/ShellNavigator.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <coroutine>

namespace vuv {

struct Router::PageEntry
{
    const Route *route = nullptr; // null for the error page
    RouteMatch match;
    QPointer<QWidget> widget;
    bool shown = false;
};

struct Router::ShellState
{
    int entry = -1;
    QPointer<QWidget> frame;
    QPointer<ShellNavigator> navigator = {};
    std::vector<std::vector<PageEntry>> branches;
};

struct Router::Layer
{
    std::optional<PageEntry> page;
    std::unique_ptr<ShellState> shell;

    QWidget *widget() const
    {
        if (shell)
            return shell->frame.data();
        return page ? page->widget.data() : nullptr;
    }
    const PageEntry *top() const
    {
        if (!shell)
            return page ? &*page : nullptr;
        const int current = shell->navigator ? shell->navigator->currentIndex() : -1;
        if (current < 0 || shell->branches[current].empty())
            return nullptr;
        return &shell->branches[current].back();
    }
};

struct Router::Request
{
    enum Kind { Go, Push, Pop, Back, Branch, Reevaluate } kind;
    QString location;
    QPointer<ShellNavigator> navigator = {};
    int branch = -1;
    bool initialLocation = false;
};

namespace {

// Set on a page the router let go of (popped, or dropped by a go) with the
// location it had: until it is deleted, it is known as a page out of sight.
constexpr char kLeftAt[] = "vuv.router.leftAt";

QWidget *defaultErrorPage(const RouteError &error)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(error.message, page);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

// Ends a wait from the object's destruction itself, whoever destroys it. A
// wait on a signal resumes through a queued call that is dropped once its
// object is gone, so a page that went with the router left its waiter
// suspended, and its frame allocated, for good.
struct UntilDestroyed
{
    QObject *object;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        QObject::connect(object, &QObject::destroyed, [h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};

QString normalise(const QString &location)
{
    return Location::parse(location).toString();
}

RoutePage *routePage(QWidget *widget)
{
    return dynamic_cast<RoutePage *>(widget);
}

} // namespace

Router::Router(RouteTable table, QObject *parent) : QObject(parent), m_table(std::move(table)), m_view(new RouterView)
{
    m_layerStack = m_view->content();
    connect(m_view, &RouterView::backRequested, this, &Router::back);
    connect(m_view, &QObject::destroyed, this, [this] {
        // The window took the view and is gone: the pages went with it.
        m_layers.clear();
        m_layerStack = nullptr;
    });
}

Router::~Router()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget *Router::view() const
{
    return m_view;
}

void Router::setRedirect(Redirect redirect)
{
    m_redirect = std::move(redirect);
}

void Router::setReducedMotion(std::function<bool()> reduced)
{
    m_reducedMotion = std::move(reduced);
}

void Router::setReducedMotion(bool reduced)
{
    m_reducedMotion = [reduced] { return reduced; };
}

QString Router::location() const
{
    const PageEntry *entry = topEntry();
    return entry ? entry->match.location : QString();
}

RouteMatch Router::currentMatch() const
{
    const PageEntry *entry = topEntry();
    return entry ? entry->match : RouteMatch{};
}

QWidget *Router::currentPage() const
{
    const PageEntry *entry = topEntry();
    return entry ? entry->widget.data() : nullptr;
}

std::optional<QString> Router::locationOfPageHolding(const QWidget *widget) const
{
    if (!widget)
        return std::nullopt;
    const auto holds = [widget](const PageEntry &entry) {
        return entry.widget && (entry.widget == widget || entry.widget->isAncestorOf(widget));
    };
    for (const Layer &layer : m_layers) {
        if (layer.page && holds(*layer.page))
            return layer.page->match.location;
        if (!layer.shell)
            continue;
        for (const auto &stack : layer.shell->branches)
            for (const PageEntry &entry : stack)
                if (holds(entry))
                    return entry.match.location;
    }
    // A page let go of whose deletion is still to come (a write's coroutine
    // may hold it a while): out of sight, where it was.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const QVariant left = w->property(kLeftAt); left.isValid())
            return left.toString();
    }
    return std::nullopt;
}

void Router::go(const QString &location)
{
    enqueue({Request::Go, location});
}

void Router::push(const QString &location)
{
    enqueue({Request::Push, location});
}

QCoro::Task<void> Router::pushAndWait(QString location)
{
    QPointer<Router> self(this);
    const QPointer<QWidget> before = currentPage();
    push(location);
    // Asked while another request is applied: the push waits in the queue.
    if (m_applying)
        co_await qCoro(this, &Router::locationChanged);
    if (!self)
        co_return;
    const QPointer<QWidget> page = currentPage();
    if (!page || page == before)
        co_return;
    co_await UntilDestroyed{page.data()};
}

void Router::pop()
{
    enqueue({Request::Pop, {}});
}

void Router::back()
{
    enqueue({Request::Back, {}});
}

void Router::reevaluate()
{
    enqueue({Request::Reevaluate, {}});
}

void Router::switchBranch(ShellNavigator *navigator, int index, bool initialLocation)
{
    enqueue({Request::Branch, {}, navigator, index, initialLocation});
}

bool Router::canPop() const
{
    const Layer *layer = topLayer();
    if (!layer)
        return false;
    if (m_layers.size() > 1)
        return true;
    if (layer->shell && layer->shell->navigator) {
        const int current = layer->shell->navigator->currentIndex();
        return current >= 0 && layer->shell->branches[current].size() > 1;
    }
    return false;
}

QString Router::locationOf(const QString &path, const QList<QPair<QString, QString>> &query)
{
    Location location = Location::parse(path);
    location.query = query;
    return location.toString();
}

void Router::setOverlay(QWidget *overlay)
{
    if (m_view)
        m_view->setOverlay(overlay);
}

void Router::clearOverlay()
{
    if (m_view)
        m_view->setOverlay(nullptr);
}

QWidget *Router::overlay() const
{
    return m_view ? m_view->overlay() : nullptr;
}

void Router::enqueue(Request request)
{
    m_queue.append(std::move(request));
    if (m_applying)
        return;
    m_applying = true;
    while (!m_queue.isEmpty())
        applyGuarded(m_queue.takeFirst());
    m_applying = false;
}

void Router::applyGuarded(const Request &request)
{
    if (!m_layerStack)
        return;
    const QString before = location();
    QWidget *beforePage = currentPage();
    const QPointer<QWidget> pageBefore = beforePage;
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    const bool focusWasInPage = focusBefore && beforePage && beforePage->isAncestorOf(focusBefore);
    const Layer *beforeLayerPtr = topLayer();
    QWidget *beforeLayer = beforeLayerPtr ? beforeLayerPtr->widget() : nullptr;
    // On the shell's navigation, where a section was just chosen by the
    // keyboard (its item shows the focus ring). Focus that merely sits there
    // (a click, the window's first activation) leaves the new page alone, so
    // the header's search does not take the keys typed next.
    const bool focusWasInFrame = !focusWasInPage && focusBefore && beforeLayerPtr && beforeLayerPtr->shell &&
                                 beforeLayer && beforeLayer->isAncestorOf(focusBefore) &&
                                 focusBefore->property("vuv.focusShown").toBool();
    m_snapshot = {};
    m_snapshotTaken = false;

    const QString failedAt = request.location.isEmpty() ? before : request.location;
    guarded(failedAt, [&] { apply(request); });
    syncVisible();
    const QList<QPointer<QWidget>> shownAgain = std::exchange(m_shownAgain, {});
    guarded(location(), [&] {
        for (const QPointer<QWidget> &page : shownAgain) {
            if (auto *routed = routePage(page))
                routed->shownAgain();
        }
    });
    syncVisible();
    QWidget *afterPage = currentPage();
    if (afterPage != beforePage) {
        if (focusWasInPage && pageBefore && focusBefore)
            focus::remember(pageBefore, focusBefore);
        const Layer *afterLayerNow = topLayer();
        settleFocus(afterPage, focusWasInPage,
                    focusWasInFrame && afterLayerNow && afterLayerNow->widget() == beforeLayer);
        if (m_transition)
            m_transition->finish();
        const Layer *afterLayerPtr = topLayer();
        QWidget *afterLayer = afterLayerPtr ? afterLayerPtr->widget() : nullptr;
        const QPixmap snapshot = std::exchange(m_snapshot, {});
        if (!snapshot.isNull()) {
            QWidget *host = m_layerStack;
            QPixmap before = snapshot;
            // Within one shell only the branch area changes; its frame stays put.
            if (afterLayer == beforeLayer && afterLayerPtr && afterLayerPtr->shell && afterLayerPtr->shell->navigator) {
                host = afterLayerPtr->shell->navigator;
                const qreal ratio = snapshot.devicePixelRatio();
                const QRect area(host->mapTo(m_layerStack, QPoint(0, 0)), host->size());
                before = snapshot.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
                before.setDevicePixelRatio(ratio);
            }
            m_transition = FadeThrough::start(host, before);
            connect(m_transition, &FadeThrough::finished, this, &Router::transitionFinished);
        } else {
            emit transitionFinished();
        }
    }
    if (location() != before)
        emit locationChanged(location());
}

void Router::settleFocus(QWidget *page, bool focusWasInPage, bool sectionChosen)
{
    if (!page)
        return;
    // A page shown again gets the focus back where it was: on the control
    // that opened the page in front of it.
    if (QWidget *back = focus::remembered(page)) {
        focus::give(back);
        return;
    }
    // A page that took the focus itself as it showed (to hear its keys)
    // keeps it, so its keys reach it, unless a section was just chosen on
    // the navigation: that focus holder is no Tab stop and shows no ring,
    // so the person goes on at the page's first control instead.
    QWidget *now = QApplication::focusWidget();
    const bool stop = now && (now->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    if (now && page->isAncestorOf(now) && now->isVisible() && (stop || !sectionChosen))
        return;
    // The page the person was in went: its controls gave the focus up to
    // whatever Qt found next (the navigation's first item, a scroll area).
    // A section chosen on the navigation opens on its first control: the
    // person goes on there, as a click on the section would let them.
    if (focusWasInPage || sectionChosen)
        focus::give(focus::firstIn(page));
}

void Router::guarded(const QString &location, const std::function<void()> &step)
{
    // Navigation is requested from slots and handlers: a failing builder,
    // redirect or page must end as an error page, not leave through the event
    // loop. The change may have stopped half-way, so nothing of it is kept.
    try {
        step();
    } catch (const VuvError &e) {
        resetToError({location, e.message()});
    } catch (const std::exception &e) {
        resetToError({location, QString::fromUtf8(e.what())});
    } catch (...) {
        resetToError({location, tr("The page could not be shown.")});
    }
}

void Router::apply(const Request &request)
{
    switch (request.kind) {
    case Request::Go:
    case Request::Push:
        navigate(request.location, request.kind == Request::Push);
        return;
    case Request::Back:
        if (!canPop())
            return;
        if (auto *page = routePage(currentPage()); page && !page->allowBack())
            return;
        [[fallthrough]];
    case Request::Pop: {
        const std::optional<QString> target = locationAfterPop();
        if (!target)
            return;
        const std::optional<QString> resolved = resolve(*target);
        if (!resolved)
            return;
        if (*resolved != normalise(*target))
            performGo(*resolved);
        else
            performPop();
        return;
    }
    case Request::Branch: {
        Layer *layer = nullptr;
        for (Layer &candidate : m_layers) {
            if (candidate.shell && candidate.shell->navigator == request.navigator)
                layer = &candidate;
        }
        if (!layer || request.branch < 0 || request.branch >= int(layer->shell->branches.size()))
            return;
        ShellState &shell = *layer->shell;
        const auto &stack = shell.branches[request.branch];
        const bool reset = request.initialLocation || stack.empty();
        const QString target = reset ? initialLocationOf(shell.entry, request.branch) : stack.back().match.location;
        const std::optional<QString> resolved = resolve(target);
        if (!resolved)
            return;
        if (*resolved != target) {
            performGo(*resolved);
            return;
        }
        // Pages opened above the shell close when the user picks a branch.
        prepareSnapshot();
        while (&m_layers.back() != layer) {
            destroyLayer(m_layers.back());
            m_layers.pop_back();
        }
        performBranch(shell, request.branch, reset);
        return;
    }
    case Request::Reevaluate: {
        const QString current = location();
        if (current.isEmpty())
            return;
        if (const std::optional<QString> resolved = resolve(current); resolved && *resolved != current)
            performGo(*resolved);
        return;
    }
    }
}

std::optional<QString> Router::resolve(const QString &location)
{
    QString current = normalise(location);
    if (!m_redirect)
        return current;
    for (int followed = 0;; ++followed) {
        const Location parsed = Location::parse(current);
        RouteState state{current, parsed.path, {}};
        for (const auto &[key, value] : parsed.query)
            state.query.insert(key, value);
        const std::optional<QString> next = m_redirect(state);
        if (!next || normalise(*next) == current)
            return current;
        if (followed == maxRedirects) {
            const QString start = normalise(location);
            showError({start, tr("Too many redirects from %1.").arg(start)});
            return std::nullopt;
        }
        current = normalise(*next);
    }
}

void Router::navigate(const QString &location, bool push)
{
    const std::optional<QString> resolved = resolve(location);
    if (!resolved)
        return;
    // A redirected push lands where the redirect says, as a fresh stack.
    if (push && *resolved == normalise(location))
        performPush(*resolved);
    else
        performGo(*resolved);
}

void Router::performGo(const QString &location)
{
    const std::optional<TableMatch> match = matchOrShowError(location);
    if (!match)
        return;
    std::vector<Layer> kept;
    if (match->shell >= 0) {
        Layer layer;
        for (Layer &existing : m_layers) {
            if (existing.shell && existing.shell->entry == match->shell && !layer.shell)
                layer.shell = std::move(existing.shell);
        }
        if (!layer.shell) {
            layer.shell = createShell(match->shell, match->branch);
        }
        setBranchStack(*layer.shell, match->branch, *match);
        selectBranch(*layer.shell, match->branch);
        kept.push_back(std::move(layer));
    } else {
        // Each route of the chain is a page of its own, the outermost at the bottom.
        std::vector<PageEntry> old;
        for (Layer &existing : m_layers) {
            if (existing.page) {
                old.push_back(std::move(*existing.page));
                existing.page.reset();
            } else {
                break;
            }
        }
        for (PageEntry &entry : reconcile(std::move(old), *match, m_layerStack))
            kept.push_back(Layer{std::move(entry), nullptr});
    }
    for (Layer &layer : m_layers)
        destroyLayer(layer);
    m_layers = std::move(kept);
}

void Router::performPush(const QString &location)
{
    const std::optional<TableMatch> match = matchOrShowError(location);
    if (!match)
        return;
    Layer *top = topLayer();
    if (match->shell >= 0 && top && top->shell && top->shell->entry == match->shell) {
        ShellState &shell = *top->shell;
        auto &stack = shell.branches[match->branch];
        if (stack.empty()) {
            setBranchStack(shell, match->branch, *match);
        } else {
            stack.push_back(
                buildPage(match->routes.back(), match->matches.back(), shell.navigator->branchStack(match->branch)));
        }
        selectBranch(shell, match->branch);
        return;
    }
    Layer layer;
    if (match->shell >= 0) {
        layer.shell = createShell(match->shell, match->branch);
        setBranchStack(*layer.shell, match->branch, *match);
        selectBranch(*layer.shell, match->branch);
    } else {
        layer.page = buildPage(match->routes.back(), match->matches.back(), m_layerStack);
    }
    m_layers.push_back(std::move(layer));
}

void Router::performPop()
{
    prepareSnapshot();
    Layer *top = topLayer();
    if (!top)
        return;
    if (top->shell && top->shell->navigator) {
        const int current = top->shell->navigator->currentIndex();
        auto &stack = top->shell->branches[current];
        if (stack.size() > 1) {
            destroyPage(stack.back(), top->shell->navigator->branchStack(current));
            stack.pop_back();
            return;
        }
    }
    if (m_layers.size() > 1) {
        destroyLayer(m_layers.back());
        m_layers.pop_back();
    }
}

void Router::performBranch(ShellState &shell, int index, bool initialLocation)
{
    prepareSnapshot();
    if (initialLocation) {
        const QString initial = initialLocationOf(shell.entry, index);
        const std::optional<TableMatch> match = matchTable(m_table, initial);
        if (!match || match->shell != shell.entry || match->branch != index) {
            showError({initial, tr("There is no page at %1.").arg(initial)});
            return;
        }
        setBranchStack(shell, index, *match);
    }
    selectBranch(shell, index);
}

std::optional<TableMatch> Router::matchOrShowError(const QString &location)
{
    prepareSnapshot();
    std::optional<TableMatch> match = matchTable(m_table, location);
    if (!match)
        showError({location, tr("There is no page at %1.").arg(location)});
    return match;
}

QString Router::initialLocationOf(int entry, int branch) const
{
    const ShellBranch &route = m_table.entries[entry].shell->branches[branch];
    if (route.initialLocation.isEmpty() && !route.routes.isEmpty())
        return normalise(route.routes.first().path);
    return normalise(route.initialLocation);
}

void Router::showError(const RouteError &error)
{
    // Found before anything changed: the error page opens above the pages,
    // which keep their state (a bad link loses no unsaved edits).
    prepareSnapshot();
    if (const Layer *top = topLayer(); top && top->page && !top->page->route) {
        destroyLayer(m_layers.back());
        m_layers.pop_back();
    }
    addErrorPage(error);
}

void Router::resetToError(const RouteError &error)
{
    prepareSnapshot();
    for (Layer &layer : m_layers)
        destroyLayer(layer);
    m_layers.clear();
    if (!m_layerStack)
        return;
    // A failure half-way through a change can leave pages that no layer owns.
    while (QWidget *stray = m_layerStack->widget(0)) {
        m_layerStack->removeWidget(stray);
        stray->hide();
        stray->deleteLater();
    }
    addErrorPage(error);
}

void Router::addErrorPage(const RouteError &error)
{
    if (!m_layerStack)
        return;
    QWidget *widget = nullptr;
    try {
        widget = m_table.errorPage ? m_table.errorPage(error) : nullptr;
    } catch (...) {
        widget = nullptr;
    }
    if (!widget)
        widget = defaultErrorPage(error);
    PageEntry entry;
    entry.match.location = error.location;
    entry.match.path = Location::parse(error.location).path;
    entry.widget = widget;
    m_layerStack->addWidget(widget);
    m_layers.push_back(Layer{std::move(entry), nullptr});
}

std::unique_ptr<Router::ShellState> Router::createShell(int entry, int branch)
{
    const ShellRoute &route = *m_table.entries[entry].shell;
    auto shell = std::make_unique<ShellState>();
    shell->entry = entry;
    shell->branches.resize(route.branches.size());
    std::unique_ptr<ShellNavigator> navigator(new ShellNavigator(this, int(route.branches.size())));
    QWidget *frame = route.build ? route.build(navigator.get(), branch) : nullptr;
    if (frame && frame != navigator.get() && !frame->isAncestorOf(navigator.get())) {
        delete frame;
        throw StateError(tr("The shell frame does not hold its branches."));
    }
    shell->navigator = navigator.release();
    shell->frame = frame ? frame : shell->navigator.data();
    m_layerStack->addWidget(shell->frame);
    return shell;
}

void Router::setBranchStack(ShellState &shell, int branch, const TableMatch &match)
{
    shell.branches[branch] = reconcile(std::move(shell.branches[branch]), match, shell.navigator->branchStack(branch));
}

void Router::selectBranch(ShellState &shell, int branch)
{
    const int previous = shell.navigator->currentIndex();
    if (previous >= 0 && previous != branch) {
        const auto &stack = shell.branches[branch];
        if (!stack.empty() && stack.back().shown)
            m_shownAgain.append(stack.back().widget);
    }
    shell.navigator->setCurrent(branch);
}

std::vector<Router::PageEntry> Router::reconcile(std::vector<PageEntry> old, const TableMatch &match,
                                                 QStackedWidget *container)
{
    std::vector<PageEntry> result;
    size_t i = 0;
    // A page stays alive where the same route sits at the same depth; it gets
    // the new arguments through its setter instead of being built again.
    for (; i < old.size() && i < size_t(match.routes.size()); ++i) {
        PageEntry &entry = old[i];
        if (entry.route != match.routes[int(i)] || !entry.widget)
            break;
        if (entry.match != match.matches[int(i)]) {
            entry.match = match.matches[int(i)];
            if (auto *page = routePage(entry.widget))
                page->setRouteArgs(entry.match);
        }
        result.push_back(std::move(entry));
    }
    for (size_t j = i; j < old.size(); ++j)
        destroyPage(old[j], container);
    for (; i < size_t(match.routes.size()); ++i)
        result.push_back(buildPage(match.routes[int(i)], match.matches[int(i)], container));
    return result;
}

Router::PageEntry Router::buildPage(const Route *route, const RouteMatch &match, QStackedWidget *container)
{
    QWidget *widget = route->build ? route->build(match) : nullptr;
    if (!widget)
        throw StateError(tr("The page at %1 could not be built.").arg(match.location));
    container->addWidget(widget);
    return PageEntry{route, match, widget, false};
}

void Router::destroyPage(PageEntry &entry, QStackedWidget *container)
{
    if (!entry.widget)
        return;
    entry.widget->setProperty(kLeftAt, entry.match.location);
    if (container)
        container->removeWidget(entry.widget);
    entry.widget->hide();
    // The page may be the one whose slot asked for this navigation.
    entry.widget->deleteLater();
    entry.widget = nullptr;
}

void Router::destroyLayer(Layer &layer)
{
    if (layer.page) {
        destroyPage(*layer.page, m_layerStack);
        return;
    }
    if (!layer.shell || !layer.shell->frame)
        return;
    for (const auto &stack : layer.shell->branches)
        for (const PageEntry &entry : stack)
            if (entry.widget)
                entry.widget->setProperty(kLeftAt, entry.match.location);
    if (m_layerStack)
        m_layerStack->removeWidget(layer.shell->frame);
    layer.shell->frame->hide();
    layer.shell->frame->deleteLater();
    layer.shell->frame = nullptr;
}

void Router::syncVisible()
{
    Layer *top = topLayer();
    if (!top || !m_layerStack)
        return;
    if (QWidget *widget = top->widget())
        ShellNavigator::bringToFront(m_layerStack, widget);
    if (top->shell && top->shell->navigator) {
        for (int b = 0; b < int(top->shell->branches.size()); ++b) {
            const auto &stack = top->shell->branches[b];
            if (!stack.empty() && stack.back().widget)
                ShellNavigator::bringToFront(top->shell->navigator->branchStack(b), stack.back().widget);
        }
    }
    if (auto *entry = const_cast<PageEntry *>(top->top()))
        entry->shown = true;
}

const Router::PageEntry *Router::topEntry() const
{
    const Layer *layer = topLayer();
    return layer ? layer->top() : nullptr;
}

Router::Layer *Router::topLayer()
{
    return m_layers.empty() ? nullptr : &m_layers.back();
}

const Router::Layer *Router::topLayer() const
{
    return m_layers.empty() ? nullptr : &m_layers.back();
}

std::optional<QString> Router::locationAfterPop() const
{
    if (!canPop())
        return std::nullopt;
    const Layer &top = m_layers.back();
    if (top.shell && top.shell->navigator) {
        const int current = top.shell->navigator->currentIndex();
        const auto &stack = top.shell->branches[current];
        if (stack.size() > 1)
            return stack[stack.size() - 2].match.location;
    }
    const PageEntry *below = m_layers[m_layers.size() - 2].top();
    return below ? std::optional<QString>(below->match.location) : std::nullopt;
}

void Router::prepareSnapshot()
{
    // Taken just before the first change of a request, so requests that change
    // nothing cost nothing.
    if (m_snapshotTaken || !m_layerStack)
        return;
    m_snapshotTaken = true;
    if (motionAllowed() && currentPage())
        m_snapshot = m_layerStack->grab();
}

bool Router::motionAllowed() const
{
    if (!m_view || !m_view->isVisible())
        return false;
    return !(m_reducedMotion && m_reducedMotion());
}

} // namespace vuv
