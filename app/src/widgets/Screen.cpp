/*
 * Gives a page its provider container, navigation, error display and a guard around asynchronous
 * actions. The container is either passed in or looked up from the widget's place in the tree, and
 * attached() runs once, when one is first found. Navigation prefers the callbacks in m_navigation
 * and otherwise uses the router read from the container. runAction() holds the busy state while a
 * coroutine runs, then reports its outcome.
 */
#include "widgets/Screen.h"

#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "widgets/ReadingOrder.h"

#include <QEvent>

namespace vuv {

Screen::Screen(ProviderContainer *container, QWidget *parent) : QWidget(parent), m_container(container)
{
    followReadingOrder(this);
}

Screen::~Screen() = default;

ProviderContainer *Screen::container()
{
    if (!m_container)
        m_container = ProviderContainer::of(this);
    return m_container;
}

ProviderContainer *Screen::containerOf(QObject *object)
{
    // Starts at the object itself, so the nearest screen that has a container wins over the
    // general lookup.
    for (QObject *o = object; o; o = o->parent())
        if (auto *screen = qobject_cast<Screen *>(o))
            if (ProviderContainer *c = screen->container())
                return c;
    return ProviderContainer::of(object);
}

void Screen::attachWhenReady()
{
    if (m_attached)
        return;
    if (ProviderContainer *c = container()) {
        // Set before the call, so that a show or parent change raised inside attached() cannot
        // attach a second time.
        m_attached = true;
        attached(*c);
    }
}

bool Screen::event(QEvent *event)
{
    // A lookup that failed earlier may succeed once the screen has a new parent or is shown.
    if (!m_attached && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        attachWhenReady();
    return QWidget::event(event);
}

void Screen::go(const QString &location)
{
    lead(location, m_navigation.go, false);
}

void Screen::push(const QString &location)
{
    lead(location, m_navigation.push, true);
}

QCoro::Task<void> Screen::pushAndWait(const QString &location)
{
    // With a callback set there is nothing to wait for: the task finishes as soon as the callback
    // returns.
    if (m_navigation.push) {
        m_navigation.push(location);
        co_return;
    }
    ProviderContainer *c = container();
    if (!c)
        co_return;
    Router *router = c->read(routerProvider);
    auto waited = router->pushAndWait(location);
    co_await std::move(waited);
}

void Screen::lead(const QString &location, const std::function<void(const QString &)> &recorded, bool push)
{
    if (recorded) {
        recorded(location);
        return;
    }
    ProviderContainer *c = container();
    if (!c)
        return;
    Router *router = c->read(routerProvider);
    if (push)
        router->push(location);
    else
        router->go(location);
}

bool Screen::canGoBack()
{
    if (m_navigation.back)
        return true;
    ProviderContainer *c = container();
    return c && c->read(routerProvider)->canPop();
}

void Screen::goBack()
{
    if (m_navigation.back) {
        m_navigation.back();
        return;
    }
    ProviderContainer *c = container();
    if (!c)
        return;
    Router *router = c->read(routerProvider);
    // With nothing to pop, back leads to the root location.
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/"));
}

QString Screen::errorTextFor(std::exception_ptr error) const
{
    return m_errorText ? m_errorText(error) : vuv::errorText(error);
}

void Screen::showError(const QString &text)
{
    showSnack(this, text, {.kind = SnackKind::error});
}

void Screen::setBusy(bool busy, VuvButton *button)
{
    m_busy = busy;
    if (button)
        button->setLoading(busy);
    busyChanged(busy);
}

// `work` is taken by value, so the coroutine's frame keeps its captures alive across the await.
// False means either refused because busy or failed; only a failure reaches `failed` or the error
// snack.
QCoro::Task<bool> Screen::runAction(std::function<QCoro::Task<void>()> work, ActionOptions options)
{
    if (m_busy)
        co_return false;
    QPointer<Screen> self(this);
    // The button may go with its screen, or before it.
    QPointer<VuvButton> button(options.button);
    setBusy(true, button);
    std::exception_ptr failure;
    try {
        co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen may have been destroyed during the await, so no member may be touched before this
    // check.
    if (!self)
        co_return false;
    // A successful action that leaves the screen stays busy, so a second runAction() is still
    // refused; a failure always lifts the busy state.
    if (failure || !options.leaving)
        setBusy(false, button);
    if (failure) {
        if (options.failed)
            options.failed(failure);
        else
            showError(errorTextFor(failure));
        co_return false;
    }
    if (!options.successSnack.isEmpty())
        showSnack(this, options.successSnack, {.kind = SnackKind::success});
    co_return true;
}

} // namespace vuv
