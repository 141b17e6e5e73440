#pragma once

#include "theme/Paint.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace vuv {

class AnimatedValue;
class OverlayHost;
class SnackBar;

// A bar in the host's one bar slot at the bottom of the window: the snack bar
// and the staff toast. One shows at a time; a new one replaces the one
// showing. The host places it from presence(), dragOffset() and barWidth().
class FloatingBar : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // 0 away … 1 fully in.
    virtual qreal presence() const = 0;
    // How far the pointer has dragged the bar down.
    virtual qreal dragOffset() const { return 0; }
    // Starts entering (called by the host once the bar is placed and shown).
    virtual void enter() = 0;
    // Starts leaving; emits gone() when it has.
    virtual void dismiss() = 0;
    virtual bool isLeaving() const = 0;
    // The bar's width in a host `hostWidth` wide.
    virtual int barWidth(int hostWidth) const = 0;

    // The widget that raised the bar (the page it reports on); null when
    // unknown. A bar from under the lock waits until the lock goes.
    QWidget *origin() const { return m_origin; }
    void setOrigin(QWidget *origin) { m_origin = origin; }

signals:
    void moved();
    void gone();

private:
    QPointer<QWidget> m_origin;
};

namespace detail {
struct OverlayOutcome;
}

// Draws a widget (children included) faded and scaled about its centre; used
// while overlays enter and leave. Switches itself off at full opacity and
// scale, so a settled overlay paints directly.
class ScaleFadeEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit ScaleFadeEffect(QObject *parent = nullptr);
    void setState(qreal opacity, qreal scale);
    qreal opacity() const { return m_opacity; }
    qreal scale() const { return m_scale; }

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
};

// How a centred route enters (and, reversed, leaves): over `durationMs` its
// panel fades in along `fade` and grows from `startScale` along `scale`.
// Under reduced motion the entry jumps, unless `fadeUnderReducedMotion` asks
// for the fade alone (no scaling).
struct OverlayEntry
{
    int durationMs = 250;
    qreal startScale = 0.94;
    QEasingCurve fade = emphasizedDecelerate();
    QEasingCurve scale = emphasizedDecelerate();
    bool fadeUnderReducedMotion = false;
    // A centred panel's margin from the window's edges and its widest, for a
    // host of the given width; none: 24 and 440.
    std::function<std::pair<int, int>(int hostWidth)> frame = {};
};

// One modal layer above the page: a dialog in the centre or a sheet at the
// bottom. It ends with a value (an invalid QVariant: closed without one) that
// result() hands to whoever awaits it, also after the route itself is gone.
class OverlayRoute : public QObject
{
    Q_OBJECT
public:
    // fill: the panel covers the whole window and only fades (a full-window
    // preview that lays out and scrolls its own content). side: a panel as
    // wide as its size hint and as high as the window, sliding in from the
    // right edge (a drawer).
    enum class Placement { centered, bottom, fill, side };

    QWidget *panel() const { return m_panel; }
    Placement placement() const { return m_placement; }
    bool isClosing() const { return m_closing; }
    // The first close wins; later ones do nothing.
    void close(const QVariant &result = {});
    // Completes (on a later turn of the event loop) once the route closed.
    // Awaited by one caller.
    QCoro::Task<QVariant> result() const;

    // 0 hidden … 1 fully in, before easing.
    qreal progress() const;
    const OverlayEntry &entry() const { return m_entry; }
    // The panel's opacity and scale at the current progress.
    qreal shownOpacity() const;
    qreal shownScale() const;

    // The scrim under this route, in place of the theme's (invalid: the theme's).
    void setScrimColor(const QColor &color);
    QColor scrimColor() const { return m_scrimColor; }

    // What assistive technology calls the scrim while this route is on top:
    // what a click on it does ("Dismiss" unless given).
    void setBarrierLabel(const QString &label);
    QString barrierLabel() const { return m_barrierLabel; }

    // While false, a click on the scrim and Escape leave the route open (work
    // the route must report is running); close() still closes it.
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool isDismissible() const { return m_dismissible; }
    // What a click on the scrim and Escape do in place of closing: a route
    // holding typed work asks first. None: they close it.
    void setOnDismiss(std::function<void()> onDismiss) { m_onDismiss = std::move(onDismiss); }
    // The scrim or Escape asked the route to go.
    void dismiss();

    // What had the focus when the route opened: it gets it back on close.
    QWidget *previousFocus() const { return m_previousFocus; }

signals:
    void closing(const QVariant &result);

private:
    friend class OverlayHost;
    OverlayRoute(OverlayHost *host, QWidget *panel, Placement placement, Corners radii, int shadowLevel,
                 OverlayEntry entry);

    QPointer<QWidget> m_panel;
    Placement m_placement;
    Corners m_radii;
    int m_shadowLevel;
    OverlayEntry m_entry;
    QColor m_scrimColor;
    QString m_barrierLabel;
    bool m_closing = false;
    bool m_dismissible = true;
    std::function<void()> m_onDismiss;
    AnimatedValue *m_progress = nullptr;
    QPointer<QWidget> m_previousFocus;
    std::shared_ptr<detail::OverlayOutcome> m_outcome;
};

// The layer of a top-level window that holds its snack bars, dialogs and
// sheets. Stacked above everything else in the window; transparent to the
// pointer except where a snack bar is, until a modal route opens: then a scrim
// covers the page, takes every click (a click on it closes the top route),
// Escape closes the top route, and keyboard focus stays inside it. A snack
// bar never takes a click meant for a text field under it (only its own
// buttons keep theirs), and it stands clear of the text field being typed in.
//
// Created on first use for a window: OverlayHost::of(anyWidgetInIt).
class OverlayHost : public QWidget
{
    Q_OBJECT
public:
    static OverlayHost *of(QWidget *context);
    // Makes `root` (normally a top-level window; a preview area in the
    // gallery) hold its own overlays: of() finds the nearest such root.
    static OverlayHost *install(QWidget *root);
    ~OverlayHost() override;

    // Takes ownership of `panel` and shows it over a scrim. Dialogs fade and
    // grow in, sheets slide up; both jump under reduced motion.
    OverlayRoute *push(QWidget *panel, OverlayRoute::Placement placement, Corners radii = {}, int shadowLevel = 0,
                       OverlayEntry entry = {});
    QList<OverlayRoute *> routes() const;
    OverlayRoute *topRoute() const;

    // Takes ownership. The bar showing (if any) leaves at once and `bar`
    // enters as soon as it has gone; a bar still waiting for its turn is
    // dropped in favour of the newer one.
    void showSnackBar(SnackBar *bar);
    // The same for any bar: snacks and toasts share the slot.
    void showBar(FloatingBar *bar);
    // The snack bar on screen or entering, null when none (or a toast shows).
    SnackBar *snackBar() const;
    // The bar of either kind on screen or entering, null when none.
    FloatingBar *bar() const;
    // Takes `bar` away: it leaves when showing, and is dropped when still
    // waiting for its turn. Another bar is left as it is.
    void withdrawBar(FloatingBar *bar);
    // The lock stands over `covered` (the pages): a bar raised from inside it,
    // or from nowhere known, would stand above the lock and act on a page
    // nobody may see. The one showing goes at once, and the newest to arrive
    // waits, neither shown nor acting, until releaseBars().
    void holdBarsFrom(QWidget *covered);
    // The lock went: the bar that waited enters when `show` (the same person
    // is back), else it is dropped.
    void releaseBars(bool show);
    // The bar waiting for the lock to go, null when none.
    FloatingBar *heldBar() const { return m_heldBar; }

    // Places the bar of every window again: a foot bar (ui/FootBar.h) under
    // it came, went, moved or grew. Snacks and toasts sit above every foot
    // bar of their window instead of covering it.
    static void placeEveryBarAgain();
    // The same on the next turn of the event loop.
    static void placeEveryBarAgainSoon();
    // How far the bar showing reaches up from the window's bottom edge: the
    // room a scrolling page leaves at its end so its last row can be
    // scrolled clear of it. 0 when none shows (or it is leaving).
    int barCover() const;
    // Places the bar again where it belongs now (the page under it changed).
    void placeBarAgain();
    // Where the bar slot's bottom edge lies now, in host coordinates: above
    // the highest foot bar showing under it in this window, and above what
    // counts as a foot (countAsFoot()) where a bar `barHeight` high would
    // cover it (unless `overFeet` is false).
    int barSlotBottom(int barWidth, int barHeight = 0, bool overFeet = true) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

signals:
    // The bar showing came, went or moved: barCover() may have changed.
    void barCoverChanged(int cover);

private:
    class Scrim;
    friend class Scrim;
    friend class OverlayRoute;

    explicit OverlayHost(QWidget *window);
    void relayout();
    void placeRoute(OverlayRoute *route);
    void placeSnack();
    void routeFinished(OverlayRoute *route);
    void snackGone(FloatingBar *bar);
    void queueBar(FloatingBar *bar);
    bool isHeld(const FloatingBar *bar) const;
    void updateLayer();
    // The pointer reaches the page everywhere but on what the host draws:
    // a modal route's scrim and panel, or the snack's shape while it stays.
    void updateInputRegion();
    void reportCover();
    bool closesBarOnEscape(QObject *watched, QEvent *event);
    // The text field with the focus in this window (not in the bar), null
    // when the focus is elsewhere.
    QWidget *fieldTypedIn() const;
    // The text field under `at` (host coordinates) beneath the bar, null
    // when none takes typing there.
    QWidget *fieldUnder(QPoint at) const;
    // A press on the bar's own body over a text field goes to the field.
    bool handPressToField(QMouseEvent *press);
    void keepFocusInside(QWidget *now);
    QList<QWidget *> focusChain(QWidget *panel) const;

    QPointer<QWidget> m_window;
    Scrim *m_scrim;
    QList<OverlayRoute *> m_routes;
    QPointer<FloatingBar> m_snack;
    QPointer<FloatingBar> m_nextSnack;
    QPointer<FloatingBar> m_heldBar;
    QPointer<QWidget> m_covered;
    int m_cover = 0;
};

} // namespace vuv
