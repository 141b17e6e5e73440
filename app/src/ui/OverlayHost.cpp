#include "ui/OverlayHost.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/AccessibleTree.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/PointerActivation.h"
#include "ui/RowKeys.h"
#include "ui/ScaleFadeEffect.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// The host's layers: the routes, the scrim under the top one, and the focus
// kept inside it. The bar slot lives in OverlayBarSlot.cpp.

namespace vuv {

namespace {

constexpr int kDialogInset = 24;
constexpr int kDialogMaxWidth = 440;
constexpr int kSheetMaxWidth = 640;

const char *const kHostProperty = "vuvOverlayHost";

// The hosts of every window, so a foot bar that moves can have the snacks placed again.
QList<QPointer<OverlayHost>> &hosts()
{
    static QList<QPointer<OverlayHost>> all;
    return all;
}

qreal eased(const OverlayRoute *route)
{
    return route->shownOpacity();
}

// A panel's height at width `w`. A layout with nothing whose height depends
// on its width answers -1 for heightForWidth: its size hint counts then.
int wantedHeight(const QWidget *panel, int w)
{
    const int wanted = panel->hasHeightForWidth() ? panel->heightForWidth(w) : panel->sizeHint().height();
    if (wanted > 0)
        return wanted;
    return panel->layout() ? panel->layout()->totalSizeHint().height() : panel->minimumSizeHint().height();
}

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// The first words `panel` shows: its title.
QString headingOf(QWidget *panel)
{
    for (QWidget *part : panel->findChildren<QWidget *>()) {
        if (part->isHidden())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(part);
        if (iface && iface->role() == QAccessible::StaticText && !iface->text(QAccessible::Name).trimmed().isEmpty())
            return iface->text(QAccessible::Name);
    }
    return {};
}

} // namespace

// ---- Scrim -----------------------------------------------------------------

// Covers the page under the top route: the scrim colour, the top panel's
// shadow, and the barrier that closes the route on a click.
class OverlayHost::Scrim : public QWidget
{
public:
    explicit Scrim(OverlayHost *host) : QWidget(host), m_host(host)
    {
        setAccessibleName(defaultLabel());
        hide();
    }

    static QString defaultLabel() { return QStringLiteral("Dismiss"); }

    // Named after what a click does under the route on top.
    void follow(const OverlayRoute *top)
    {
        const QString label = top && !top->barrierLabel().isEmpty() ? top->barrierLabel() : defaultLabel();
        if (accessibleName() != label)
            setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        OverlayRoute *top = m_host->topRoute();
        if (!top)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal amount = m_host->m_routes.size() > 1 ? 1.0 : eased(top);
        QColor scrim = top->m_scrimColor.isValid() ? top->m_scrimColor : theme().vuv().scrim();
        scrim.setAlphaF(scrim.alphaF() * amount);
        p.fillRect(rect(), scrim);
        if (top->m_shadowLevel <= 0 || !top->panel())
            return;
        const QRectF box = QRectF(top->panel()->geometry());
        if (top->m_placement == OverlayRoute::Placement::centered) {
            const qreal t = eased(top);
            p.setOpacity(t);
            scaleAbout(p, box.center(), top->shownScale());
        }
        paintBoxShadows(p, box, top->m_radii, theme().vuv().tokens.shadow(top->m_shadowLevel));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // The second click of the double click that opened the route closes
        // nothing: the scrim came under the pointer after the first.
        if (OverlayRoute *top = m_host->topRoute();
            top && top->isDismissible() && event->button() == Qt::LeftButton && admitPointerActivation(top, 0, *event))
            top->dismiss();
    }

private:
    OverlayHost *m_host;
};

void OverlayRoute::setBarrierLabel(const QString &label)
{
    m_barrierLabel = label;
    if (auto *host = qobject_cast<OverlayHost *>(parent()))
        host->m_scrim->follow(host->topRoute());
}

void OverlayRoute::setScrimColor(const QColor &color)
{
    m_scrimColor = color;
    if (auto *host = qobject_cast<OverlayHost *>(parent()))
        host->m_scrim->update();
}

// ---- OverlayHost -----------------------------------------------------------

OverlayHost *OverlayHost::of(QWidget *context)
{
    if (!context)
        return nullptr;
    for (QWidget *w = context; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *host = qobject_cast<OverlayHost *>(w->property(kHostProperty).value<QObject *>()))
            return host;
    }
    return install(context->window());
}

OverlayHost *OverlayHost::install(QWidget *root)
{
    if (auto *host = qobject_cast<OverlayHost *>(root->property(kHostProperty).value<QObject *>()))
        return host;
    auto *host = new OverlayHost(root);
    root->setProperty(kHostProperty, QVariant::fromValue<QObject *>(host));
    return host;
}

OverlayHost::OverlayHost(QWidget *window) : QWidget(window), m_window(window), m_scrim(new Scrim(this))
{
    hosts().append(this);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    accessibleTree::filterChildrenOf(this);
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { keepFocusInside(now); });
    followTheme(this);
    connect(&theme(), &Theme::changed, m_scrim, qOverload<>(&QWidget::update));
    hide();
}

OverlayHost::~OverlayHost()
{
    // Children are deleted after this body, and focus moves while they go:
    // nothing may call back into this half-destroyed host.
    disconnect(qApp, nullptr, this, nullptr);
    if (m_window)
        m_window->removeEventFilter(this);
    // Whoever still awaits a route gets "closed without a value".
    for (OverlayRoute *route : std::as_const(m_routes)) {
        route->abandon();
        if (route->panel())
            disconnect(route->panel(), nullptr, route, nullptr);
        route->m_progress->disconnect(this);
    }
    m_routes.clear();
}

QList<OverlayRoute *> OverlayHost::routes() const
{
    return m_routes;
}

OverlayRoute *OverlayHost::topRoute() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (!(*it)->isClosing())
            return *it;
    }
    return m_routes.isEmpty() ? nullptr : m_routes.last();
}

OverlayRoute *OverlayHost::push(QWidget *panel, OverlayRoute::Placement placement, Corners radii, int shadowLevel,
                                OverlayEntry entry)
{
    const qreal startScale = entry.startScale;
    auto *route = new OverlayRoute(this, panel, placement, radii, shadowLevel, std::move(entry));
    route->m_previousFocus = QApplication::focusWidget();
    panel->setParent(this);
    // A panel's policy passes on to its focus proxy: the field a dialog
    // gives its focus to (a note to write) would lose its Tab stop.
    if (panel->focusPolicy() == Qt::NoFocus && !panel->focusProxy())
        panel->setFocusPolicy(Qt::ClickFocus);
    // A dialog to a reader, named by its title: opened, it is heard as the
    // dialog it is, not as a filler the size of the window. A panel that is
    // itself a control (the date picker's grid) keeps its own role.
    if ((panel->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) {
        accessibleTree::markDialog(panel);
        if (panel->accessibleName().isEmpty())
            panel->setAccessibleName(headingOf(panel));
    }
    auto *effect = new ScaleFadeEffect(panel);
    panel->setGraphicsEffect(effect);
    effect->setState(0, placement == OverlayRoute::Placement::centered ? startScale : 1);
    m_routes.append(route);

    connect(route->m_progress, &AnimatedValue::valueChanged, this, [this, route] { placeRoute(route); });
    connect(route->m_progress, &AnimatedValue::finished, this, [this, route] {
        placeRoute(route);
        if (route->isClosing() && route->progress() <= 0)
            routeFinished(route);
    });
    connect(panel, &QObject::destroyed, route, [route] { route->close(); });

    updateLayer();
    panel->show();
    placeRoute(route);
    panel->setFocus(Qt::PopupFocusReason);
    route->m_progress->animateTo(1, route->m_entry.durationMs, linearEasing());
    return route;
}

void OverlayHost::routeFinished(OverlayRoute *route)
{
    if (!m_routes.removeOne(route))
        return;
    const QPointer<QWidget> previous = route->m_previousFocus;
    OverlayRoute *below = topRoute();
    if (!(below && below->panel()) && !(previous && previous->isVisible()) && route->panel() &&
        route->panel()->isAncestorOf(QApplication::focusWidget())) {
        // The widget that had the focus went away while the overlay was up
        // (the button pressed, once its action changed the page). Hiding the
        // focused panel would hand the focus along the chain to whatever
        // comes next, perhaps the opposite action; the nearest part of the
        // page still shown takes it instead, so that a stray key does nothing.
        QWidget *rest = previous ? previous->parentWidget() : nullptr;
        while (rest && !rest->isVisible())
            rest = rest->parentWidget();
        if (!rest || rest == this || isAncestorOf(rest))
            rest = parentWidget();
        if (rest)
            rest->setFocus(Qt::OtherFocusReason);
    }
    // The focus moves on before the panel hides: hiding the panel with the
    // focus in it would hand the focus along the chain first, a stop (the
    // sidebar's first item) that a reader announces though the person never
    // went there.
    if (OverlayRoute *top = topRoute(); top && top->panel())
        top->panel()->setFocus(Qt::OtherFocusReason);
    else if (previous && previous->isVisible()) {
        previous->setFocus(Qt::OtherFocusReason);
        // The page may have scrolled, or grown above it, while the overlay
        // stood: the control given the focus back is brought into view.
        revealInScrollAreas(previous);
    }
    if (route->panel()) {
        route->panel()->hide();
        route->panel()->deleteLater();
    }
    route->deleteLater();
    updateLayer();
}

// The host covers its window. Without a modal route it shows only where a
// snack bar is, so the page under it keeps its clicks.
void OverlayHost::updateLayer()
{
    const bool modal = !m_routes.isEmpty();
    const bool anything = modal || m_snack || m_nextSnack;
    reportCover();
    if (!anything) {
        hide();
        return;
    }
    if (m_window)
        setGeometry(m_window->rect());
    m_scrim->setGeometry(rect());
    m_scrim->setVisible(modal);
    m_scrim->follow(topRoute());
    if (OverlayRoute *top = topRoute(); top && top->panel()) {
        m_scrim->raise();
        top->panel()->raise();
    }
    // A snack or toast reports what just happened, often what a dialog or a
    // drawer did: it stands above every route, never dimmed by a scrim.
    if (m_snack)
        m_snack->raise();
    updateInputRegion();
    show();
    raise();
}

void OverlayHost::relayout()
{
    if (!m_window)
        return;
    setGeometry(m_window->rect());
    m_scrim->setGeometry(rect());
    for (OverlayRoute *route : std::as_const(m_routes))
        placeRoute(route);
    placeSnack();
}

void OverlayHost::placeRoute(OverlayRoute *route)
{
    QWidget *panel = route->panel();
    if (!panel)
        return;
    const qreal t = eased(route);
    const QRect area = rect();
    if (route->placement() == OverlayRoute::Placement::centered) {
        const auto [inset, maxWidth] = route->m_entry.frame ? route->m_entry.frame(area.width())
                                                            : std::pair<int, int>(kDialogInset, kDialogMaxWidth);
        const QRect avail = area.adjusted(inset, inset, -inset, -inset);
        // A panel that cannot be narrower than the room left stays centred
        // over it, its margins shared alike.
        const int w = std::max(panel->minimumWidth(),
                               std::min({maxWidth, avail.width(), std::max(panel->sizeHint().width(), 280)}));
        const int h = std::min(avail.height(), wantedHeight(panel, w));
        panel->setGeometry(QRect(area.left() + (area.width() - w) / 2, avail.top() + (avail.height() - h) / 2, w, h));
        static_cast<ScaleFadeEffect *>(panel->graphicsEffect())->setState(t, route->shownScale());
    } else if (route->placement() == OverlayRoute::Placement::fill) {
        panel->setGeometry(area);
        static_cast<ScaleFadeEffect *>(panel->graphicsEffect())->setState(t, 1);
    } else if (route->placement() == OverlayRoute::Placement::side) {
        const int w = std::min(panel->sizeHint().width(), area.width());
        const int x = area.right() + 1 - int(std::round(w * t));
        panel->setGeometry(QRect(x, area.top(), w, area.height()));
        static_cast<ScaleFadeEffect *>(panel->graphicsEffect())->setState(1, 1);
    } else {
        const int w = std::min(kSheetMaxWidth, area.width());
        const int h = std::min(area.height(), wantedHeight(panel, w));
        const int y = area.bottom() + 1 - int(std::round(h * t));
        panel->setGeometry(QRect((area.width() - w) / 2, y, w, h));
        static_cast<ScaleFadeEffect *>(panel->graphicsEffect())->setState(1, 1);
    }
    m_scrim->update();
}

void OverlayHost::placeEveryBarAgain()
{
    QList<QPointer<OverlayHost>> &all = hosts();
    all.removeIf([](const QPointer<OverlayHost> &host) { return host.isNull(); });
    for (const QPointer<OverlayHost> &host : std::as_const(all))
        if (host->m_snack)
            host->placeSnack();
}

void OverlayHost::placeEveryBarAgainSoon()
{
    QMetaObject::invokeMethod(
        qApp, [] { placeEveryBarAgain(); }, Qt::QueuedConnection);
}

bool OverlayHost::event(QEvent *event)
{
    // A panel whose content grew or shrank (an error line under a field)
    // asks its parent, this host, for room: place the routes again.
    if (event->type() == QEvent::LayoutRequest) {
        for (OverlayRoute *route : std::as_const(m_routes))
            placeRoute(route);
    }
    return QWidget::event(event);
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (closesBarOnEscape(watched, event))
        return true;
    if (watched == m_snack &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        handPressToField(static_cast<QMouseEvent *>(event)))
        return true;
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            relayout();
        // Pages created later would otherwise stack above the overlays.
        else if (event->type() == QEvent::ChildAdded && isVisible())
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        // With no focus widget the window itself gets the keys.
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            if (OverlayRoute *top = topRoute(); top && !top->isClosing()) {
                if (top->isDismissible())
                    top->dismiss();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayHost::keyPressEvent(QKeyEvent *event)
{
    OverlayRoute *top = topRoute();
    if (top && event->key() == Qt::Key_Escape) {
        if (top->isDismissible())
            top->dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayHost::mousePressEvent(QMouseEvent *event)
{
    // Clicks on a panel's empty parts stop here instead of reaching the page.
    event->accept();
}

QList<QWidget *> OverlayHost::focusChain(QWidget *panel) const
{
    QList<QWidget *> chain;
    // A panel that is itself a control (the date picker's grid of days)
    // stays in the cycle, first, as it stands above its buttons.
    if ((panel->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && panel->isEnabled() && !panel->focusProxy())
        chain.append(panel);
    for (QWidget *w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
        if (isInside(w, panel) && w->isVisibleTo(panel) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    }
    return chain;
}

// Tab and Backtab cycle through the top route's controls only.
bool OverlayHost::focusNextPrevChild(bool next)
{
    OverlayRoute *top = topRoute();
    if (!top || !top->panel())
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget *> chain = focusChain(top->panel());
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    qsizetype to;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OverlayHost::keepFocusInside(QWidget *now)
{
    OverlayRoute *top = topRoute();
    // A route on its way out no longer holds the focus: the page it acted on
    // may have been replaced meanwhile (signed out), and the new page's first
    // field must keep the focus it takes.
    if (!top || top->isClosing() || !top->panel() || !now || !isInside(now, m_window))
        return;
    if (!isInside(now, top->panel()))
        top->panel()->setFocus(Qt::OtherFocusReason);
}

} // namespace vuv
