#include "ui/OverlayHost.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/AccessibleTree.h"
#include "theme/Theme.h"
#include "ui/FootBar.h"
#include "ui/Motion.h"
#include "ui/PointerActivation.h"
#include "ui/RowKeys.h"
#include "ui/Snack.h"
#include "ui/SnackRoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <coroutine>

namespace vuv {

namespace detail {

// The end of a route, shared with whoever awaits it so it outlives the route.
// The waiter is resumed on a later turn of the event loop, never from inside
// the click or key handler that closed the route.
struct OverlayOutcome
{
    bool done = false;
    QVariant value;
    std::coroutine_handle<> waiter;

    void finish(const QVariant &result, const std::shared_ptr<OverlayOutcome> &self)
    {
        if (done)
            return;
        done = true;
        value = result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (auto h = std::exchange(self->waiter, {}))
                    h.resume();
            },
            Qt::QueuedConnection);
    }

    struct Awaiter
    {
        std::shared_ptr<OverlayOutcome> outcome;
        bool await_ready() const noexcept { return outcome->done && !outcome->waiter; }
        void await_suspend(std::coroutine_handle<> h) noexcept { outcome->waiter = h; }
        QVariant await_resume() const { return outcome->value; }
    };
};

} // namespace detail

namespace {

constexpr int kDialogInset = 24;
constexpr int kDialogMaxWidth = 440;
constexpr int kSheetMaxWidth = 640;
constexpr int kSnackBottom = 10;
constexpr int kSnackRise = 12;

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

// The text field `widget` belongs to (itself, the editor it proxies, or the
// field around it), when it takes typing; null otherwise.
QWidget *typingFieldOf(QWidget *widget, const QWidget *stop)
{
    for (QWidget *w = widget; w && w != stop; w = w->parentWidget()) {
        QWidget *editor = w->focusProxy() ? w->focusProxy() : w;
        if (!editor->isEnabled())
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && !line->isReadOnly())
            return line;
        if (auto *plain = qobject_cast<QPlainTextEdit *>(editor); plain && !plain->isReadOnly())
            return plain;
        if (auto *rich = qobject_cast<QTextEdit *>(editor); rich && !rich->isReadOnly())
            return rich;
    }
    return nullptr;
}

// Puts the text cursor of `field` where `at` (in the field's coordinates) is,
// as a click there would.
void placeCursorAt(QWidget *field, QPoint at)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setCursorPosition(line->cursorPositionAt(at));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->setTextCursor(plain->cursorForPosition(plain->viewport()->mapFrom(plain, at)));
    } else if (auto *rich = qobject_cast<QTextEdit *>(field)) {
        rich->setTextCursor(rich->cursorForPosition(rich->viewport()->mapFrom(rich, at)));
    }
}

} // namespace

// ---- ScaleFadeEffect -------------------------------------------------------

ScaleFadeEffect::ScaleFadeEffect(QObject *parent) : QGraphicsEffect(parent)
{
    // Settled from the start: a widget that has not begun a fade paints
    // directly, instead of being rendered into a picture first (on the
    // connect screen, the empty status below the field did so in the first
    // frame, laying out and measuring the pages it hides).
    setEnabled(false);
}

void ScaleFadeEffect::setState(qreal opacity, qreal scale)
{
    if (opacity == m_opacity && scale == m_scale)
        return;
    m_opacity = opacity;
    m_scale = scale;
    setEnabled(!(opacity >= 1 && scale >= 1));
    update();
}

void ScaleFadeEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = boundingRect();
    scaleAbout(*painter, bounds.center(), m_scale);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

// ---- OverlayRoute ----------------------------------------------------------

OverlayRoute::OverlayRoute(OverlayHost *host, QWidget *panel, Placement placement, Corners radii, int shadowLevel,
                           OverlayEntry entry)
    : QObject(host), m_panel(panel), m_placement(placement), m_radii(radii), m_shadowLevel(shadowLevel),
      m_entry(std::move(entry)),
      m_progress(new AnimatedValue(host, 0,
                                   m_entry.fadeUnderReducedMotion ? AnimatedValue::ReducedMotion::animate
                                                                  : AnimatedValue::ReducedMotion::jump)),
      m_outcome(std::make_shared<detail::OverlayOutcome>())
{
    m_progress->setParent(this);
}

qreal OverlayRoute::progress() const
{
    return m_progress->value();
}

qreal OverlayRoute::shownOpacity() const
{
    return std::clamp<qreal>(m_entry.fade.valueForProgress(progress()), 0, 1);
}

qreal OverlayRoute::shownScale() const
{
    if (m_entry.fadeUnderReducedMotion && Accessibility::instance().reducedMotion())
        return 1;
    return lerp(m_entry.startScale, 1, m_entry.scale.valueForProgress(progress()));
}

void OverlayRoute::close(const QVariant &result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_outcome->finish(result, m_outcome);
    emit closing(result);
    if (m_panel)
        m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress->animateTo(0, m_entry.durationMs, linearEasing());
}

QCoro::Task<QVariant> OverlayRoute::result() const
{
    // A named awaiter in this coroutine's frame holds the outcome: the route
    // may be deleted meanwhile. (A temporary awaiter inside the co_await
    // expression is destroyed twice by g++ 12.)
    detail::OverlayOutcome::Awaiter awaiter{m_outcome};
    QVariant value = co_await awaiter;
    co_return value;
}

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

void OverlayRoute::dismiss()
{
    if (m_closing)
        return;
    if (m_onDismiss)
        m_onDismiss();
    else
        close();
}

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
        route->m_closing = true;
        route->m_outcome->finish({}, route->m_outcome);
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
    if (route->panel()) {
        route->panel()->hide();
        route->panel()->deleteLater();
    }
    route->deleteLater();
    updateLayer();
    if (OverlayRoute *top = topRoute(); top && top->panel())
        top->panel()->setFocus(Qt::OtherFocusReason);
    else if (previous && previous->isVisible()) {
        previous->setFocus(Qt::OtherFocusReason);
        // The page may have scrolled, or grown above it, while the overlay
        // stood: the control given the focus back is brought into view.
        revealInScrollAreas(previous);
    }
}

void OverlayHost::showSnackBar(SnackBar *bar)
{
    showBar(bar);
}

namespace {
// A bar not on screen, waiting for its turn or for the lock to go, is not
// there for a screen reader either, and its action cannot be pressed.
void setWaiting(FloatingBar *bar, bool waiting)
{
    accessibleTree::setInTree(bar, !waiting);
    bar->setEnabled(!waiting);
}
} // namespace

void OverlayHost::showBar(FloatingBar *bar)
{
    bar->setParent(this);
    bar->hide();
    setWaiting(bar, true);
    connect(bar, &FloatingBar::moved, this, [this] { placeSnack(); });
    connect(bar, &FloatingBar::gone, this, [this, bar] { snackGone(bar); });
    // A press on the bar where a text field lies under it is the field's.
    bar->installEventFilter(this);
    if (isHeld(bar)) {
        if (m_heldBar)
            m_heldBar->deleteLater();
        m_heldBar = bar;
        return;
    }
    queueBar(bar);
}

void OverlayHost::queueBar(FloatingBar *bar)
{
    if (m_nextSnack)
        m_nextSnack->deleteLater();
    m_nextSnack = bar;
    if (m_snack && !m_snack->isLeaving())
        m_snack->dismiss();
    if (!m_snack)
        snackGone(nullptr);
}

SnackBar *OverlayHost::snackBar() const
{
    return qobject_cast<SnackBar *>(bar());
}

FloatingBar *OverlayHost::bar() const
{
    if (m_snack && !m_snack->isLeaving())
        return m_snack;
    return nullptr;
}

void OverlayHost::withdrawBar(FloatingBar *bar)
{
    if (!bar)
        return;
    if (bar == m_nextSnack || bar == m_heldBar) {
        if (bar == m_nextSnack)
            m_nextSnack = nullptr;
        else
            m_heldBar = nullptr;
        bar->deleteLater();
    } else if (bar == m_snack && !bar->isLeaving()) {
        bar->dismiss();
    }
}

bool OverlayHost::isHeld(const FloatingBar *bar) const
{
    if (!m_covered)
        return false;
    QWidget *origin = bar->origin();
    return !origin || origin == m_covered || m_covered->isAncestorOf(origin);
}

void OverlayHost::holdBarsFrom(QWidget *covered)
{
    m_covered = covered;
    if (!covered)
        return;
    if (m_nextSnack && isHeld(m_nextSnack)) {
        if (m_heldBar)
            m_heldBar->deleteLater();
        m_heldBar = m_nextSnack;
        m_nextSnack = nullptr;
    }
    // Seen already, and no time for a leaving animation: gone at once.
    if (m_snack && isHeld(m_snack)) {
        m_snack->hide();
        m_snack->deleteLater();
        m_snack = nullptr;
        snackGone(nullptr);
    }
}

void OverlayHost::releaseBars(bool show)
{
    m_covered = nullptr;
    FloatingBar *held = m_heldBar;
    m_heldBar = nullptr;
    if (!held)
        return;
    if (show)
        queueBar(held);
    else
        held->deleteLater();
}

void OverlayHost::snackGone(FloatingBar *bar)
{
    if (bar) {
        if (bar != m_snack)
            return;
        bar->hide();
        bar->deleteLater();
        m_snack = nullptr;
    }
    if (m_nextSnack) {
        m_snack = m_nextSnack;
        m_nextSnack = nullptr;
        setWaiting(m_snack, false);
        updateLayer();
        m_snack->show();
        placeSnack();
        m_snack->enter();
        // Escape closes the bar wherever the focus is in the window.
        qApp->installEventFilter(this);
        return;
    }
    if (!m_snack)
        qApp->removeEventFilter(this);
    updateLayer();
}

bool OverlayHost::closesBarOnEscape(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    // A dialog, sheet, menu or window of its own takes its Escape first.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!m_snack || m_snack->isLeaving() || !m_routes.isEmpty() || !isInside(target, m_window) ||
        QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key comes as a key press then, not as a shortcut of the page
        // (Escape as "back" would leave the page under the bar).
        event->accept();
        return true;
    }
    // The page had the focus before; it gets it back, not the next control.
    if (m_snack->isAncestorOf(QApplication::focusWidget()))
        m_window->setFocus(Qt::OtherFocusReason);
    m_snack->dismiss();
    return true;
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

void OverlayHost::updateInputRegion()
{
    if (!m_routes.isEmpty()) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        clearMask();
        return;
    }
    // A leaving bar is still drawn, fading, but no longer there to be pressed.
    const bool taking = m_snack && !m_snack->isHidden() && !m_snack->isLeaving();
    setAttribute(Qt::WA_TransparentForMouseEvents, !taking);
    if (!taking) {
        setMask(QRegion(0, 0, 1, 1));
        return;
    }
    QPainterPath shape;
    if (auto *snack = qobject_cast<SnackBar *>(m_snack.data()))
        shape = snack->shape();
    else
        shape.addRect(QRectF(m_snack->rect()));
    setMask(QRegion(shape.translated(m_snack->pos()).toFillPolygon().toPolygon()));
}

int OverlayHost::barCover() const
{
    return m_cover;
}

void OverlayHost::reportCover()
{
    // Where the bar stands once it is in, not along its rise: the page's
    // room should not follow the animation.
    int cover = 0;
    if (m_snack && !m_snack->isHidden() && !m_snack->isLeaving()) {
        const int w = m_snack->barWidth(width());
        // Not lifted over what counts as a foot: the room a page leaves for
        // the bar would move that foot, which the bar follows.
        const int h = m_snack->heightForWidth(w);
        cover = std::max(0, height() - (barSlotBottom(w, h, false) - h));
    }
    if (cover == m_cover)
        return;
    // Every scroll area of the window, not only the pages built to expect a
    // snack, leaves room for it at its end.
    if ((cover > 0) != (m_cover > 0))
        keepSnackRoomWhileCovered(m_window, cover > 0);
    m_cover = cover;
    emit barCoverChanged(cover);
}

void OverlayHost::placeBarAgain()
{
    placeSnack();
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

int OverlayHost::barSlotBottom(int barWidth, int barHeight, bool overFeet) const
{
    int bottom = height() - kSnackBottom;
    if (!m_window)
        return bottom;
    const int left = (width() - barWidth) / 2;
    for (const FootBar *bar : m_window->findChildren<FootBar *>()) {
        if (!bar->isVisible())
            continue;
        const QRect box(mapFrom(m_window, bar->mapTo(m_window, QPoint(0, 0))), bar->size());
        if (box.right() < left || box.left() >= left + barWidth || box.top() >= height())
            continue;
        bottom = std::min(bottom, box.top() - kSnackBottom);
    }
    // What counts as a foot lifts the bar only where it shows, in part, in
    // the bar's way, and only while the bar still fits above it. So does the
    // text field being typed in: a bar never stands over the words typed.
    QList<QWidget *> feet = overFeet ? m_window->findChildren<QWidget *>() : QList<QWidget *>();
    feet.removeIf([](const QWidget *w) { return !countsAsFoot(w); });
    if (QWidget *typing = overFeet ? fieldTypedIn() : nullptr)
        feet.append(typing);
    // Feet stacked one above another (a comment just posted above its
    // composer) lift the bar over all of them: each lift may bring the next
    // one into the bar's way.
    QList<QRect> shownFeet;
    for (const QWidget *foot : std::as_const(feet)) {
        if (!foot->isVisible())
            continue;
        QRect shown(foot->mapTo(m_window, QPoint(0, 0)), foot->size());
        for (const QWidget *p = foot->parentWidget(); p && p != m_window; p = p->parentWidget())
            shown &= QRect(p->mapTo(m_window, QPoint(0, 0)), p->size());
        shown = QRect(mapFrom(m_window, shown.topLeft()), shown.size()) & rect();
        if (!shown.isEmpty() && shown.right() >= left && shown.left() < left + barWidth)
            shownFeet.append(shown);
    }
    for (bool lifted = true; lifted;) {
        lifted = false;
        for (const QRect &shown : std::as_const(shownFeet)) {
            if (shown.bottom() < bottom - barHeight || shown.top() - kSnackBottom - barHeight < 0 ||
                shown.top() - kSnackBottom >= bottom)
                continue;
            bottom = shown.top() - kSnackBottom;
            lifted = true;
        }
    }
    return bottom;
}

void OverlayHost::placeSnack()
{
    if (!m_snack) {
        reportCover();
        return;
    }
    const int w = m_snack->barWidth(width());
    const int h = m_snack->heightForWidth(w);
    const qreal rise = (1 - m_snack->presence()) * kSnackRise;
    const int y = int(std::round(barSlotBottom(w, h) - h + rise + m_snack->dragOffset()));
    m_snack->setGeometry((width() - w) / 2, y, w, h);
    updateInputRegion();
    reportCover();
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

QWidget *OverlayHost::fieldTypedIn() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isInside(focus, m_window) || (m_snack && isInside(focus, m_snack)))
        return nullptr;
    return typingFieldOf(focus, m_window);
}

QWidget *OverlayHost::fieldUnder(QPoint at) const
{
    if (!m_window)
        return nullptr;
    QWidget *under = nullptr;
    if (OverlayRoute *top = topRoute()) {
        // Under a modal route only its panel is there to be clicked.
        QWidget *panel = top->panel();
        const QPoint inPanel = panel ? panel->mapFrom(this, at) : QPoint();
        if (!panel || !panel->rect().contains(inPanel))
            return nullptr;
        under = panel->childAt(inPanel);
    } else {
        // The page as it would take the click were the host not there.
        auto *self = const_cast<OverlayHost *>(this);
        const bool was = testAttribute(Qt::WA_TransparentForMouseEvents);
        self->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        under = m_window->childAt(mapTo(m_window, at));
        self->setAttribute(Qt::WA_TransparentForMouseEvents, was);
    }
    return typingFieldOf(under, m_window);
}

bool OverlayHost::handPressToField(QMouseEvent *press)
{
    if (!m_snack || press->button() != Qt::LeftButton)
        return false;
    const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
    QWidget *field = fieldUnder(at);
    if (!field)
        return false;
    // The person aimed at the field, not at a bar that came as they
    // clicked: the field takes the focus with the cursor where they clicked,
    // and the bar stands clear of it (placeSnack()).
    field->setFocus(Qt::MouseFocusReason);
    placeCursorAt(field, field->mapFromGlobal(press->globalPosition().toPoint()));
    placeSnack();
    return true;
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
