/*
 * Works out whether a widget's routed page is the one in front, and turns a late outcome either
 * into a go-ahead for that page or into a snack. The other checks build on locationWhileHidden():
 * a location means hidden, while nothing means shown, outside the routed pages, or no router built
 * yet. leadsFromHere() hands that location to opening(), so the snack leads back to the hidden
 * page unless the caller gave its own action.
 */
#include "widgets/ShownPage.h"

#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "widgets/Screen.h"

#include <QPointer>
#include <QWidget>

namespace vuv {

namespace {

Router *routerOf(const QWidget *widget)
{
    ProviderContainer *c = widget ? Screen::containerOf(const_cast<QWidget *>(widget)) : nullptr;
    // Only a router that exists: asking for one would build it.
    return c && c->exists(routerProvider) ? c->read(routerProvider) : nullptr;
}

} // namespace

std::optional<QString> locationWhileHidden(const QWidget *widget)
{
    Router *router = routerOf(widget);
    if (!router)
        return std::nullopt;
    std::optional<QString> at = router->locationOfPageHolding(widget);
    if (!at)
        return std::nullopt;
    const QWidget *front = router->currentPage();
    if (front && (front == widget || front->isAncestorOf(widget)))
        return std::nullopt;
    return at;
}

bool onShownPage(const QWidget *widget)
{
    // locationWhileHidden() answers nothing for null too, so null is ruled out first.
    return widget && !locationWhileHidden(widget);
}

std::function<void()> opening(QWidget *context, const QString &location)
{
    // Looked up now and held weakly: the press may come after the context is deleted, and does
    // nothing once the router is gone.
    QPointer<Router> router = routerOf(context);
    return [router, location] {
        if (router)
            router->go(location);
    };
}

SnackBar *tellWhereThePersonIs(QWidget *context, const QString &text, std::function<void()> open, SnackKind kind,
                               const QString &action)
{
    SnackOptions options{.kind = kind};
    if (open) {
        options.action = action.isEmpty() ? QStringLiteral("Open") : action;
        options.onAction = std::move(open);
    }
    return showSnack(context, text, options);
}

bool leadsFromHere(QWidget *page, const QString &elsewhere, std::function<void()> open, SnackKind kind)
{
    const std::optional<QString> at = locationWhileHidden(page);
    if (!at)
        return true;
    tellWhereThePersonIs(page, elsewhere, open ? std::move(open) : opening(page, *at), kind);
    return false;
}

} // namespace vuv
