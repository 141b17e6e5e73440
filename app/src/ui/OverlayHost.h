#pragma once

#include "theme/Paint.h"
#include "ui/FloatingBar.h"
#include "ui/OverlayRoute.h"
#include "ui/ScaleFadeEffect.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vuv {

class SnackBar;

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
    // dropped in favour of the newer one. Snacks and toasts share the slot.
    void showBar(FloatingBar *bar);
    // The snack bar on screen or entering, null when none (or a toast shows).
    // (Defined with the snack, ui/Snack.cpp.)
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
