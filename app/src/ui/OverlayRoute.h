#pragma once

#include "theme/Paint.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace vuv {

class AnimatedValue;
class OverlayHost;

namespace detail {
struct OverlayOutcome;
}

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
    // The host goes with the route still open: whoever awaits it gets
    // "closed without a value".
    void abandon();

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

} // namespace vuv
