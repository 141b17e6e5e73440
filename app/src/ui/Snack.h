#pragma once

#include "platform/clock/Clock.h"
#include "ui/FloatingBar.h"

#include <QKeySequence>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {

class AnimatedValue;
class ScaleFadeEffect;
class SnackAction;
class VuvIconButton;
class VuvLabel;

// pending: a result still awaited (a write being checked); it stays until
// the result's own bar replaces it or it is withdrawn (ui/PendingNote.h).
enum class SnackKind { info, success, error, pending };

struct SnackOptions
{
    SnackKind kind = SnackKind::info;
    QString action = {}; // the action's label; empty: no action
    std::function<void()> onAction = {};
    // Runs the action from anywhere in the window while the bar stands; the
    // bar shows it beside the action's label.
    QKeySequence shortcut = {};
};

// A short floating message at the bottom of the window. Unless pending it
// leaves by itself 4 s after it has entered (on the clock service), 8 s when
// it carries an action; its action pressed, a swipe down, a dismissal or
// another bar replacing it end it sooner. While the pointer moved onto it
// rests there, or the focus brought into it is there, it stays; the time
// starts again once both have left.
// A mouse does not swipe: a bar with an action also
// carries a close button, and Escape closes it from anywhere in its window
// while no dialog is open. It stands above every foot bar of the window.
// By keyboard its action (then its close button) comes next in the Tab chain
// after the control that had the focus when it entered, and its shortcut,
// when it has one, runs the action.
class SnackBar : public FloatingBar
{
    Q_OBJECT
public:
    static constexpr int autoCloseMs = 4000;
    static constexpr int actionCloseMs = 8000;
    // The message's most lines; the last one ends with "…" when cut.
    static constexpr int maxLines = 3;

    explicit SnackBar(const QString &message, const SnackOptions &options = {}, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    SnackKind kind() const { return m_kind; }
    bool hasAction() const { return m_action != nullptr; }
    QString actionLabel() const;
    // The action's button; null without one.
    QWidget *actionButton() const;
    // The close button of a bar with an action; null without one.
    VuvIconButton *closeButton() const { return m_close; }
    // The shape drawn, in the bar's own coordinates: what takes clicks.
    QPainterPath shape() const override;
    // Runs the action (when there is one) and leaves.
    void triggerAction();
    // Starts leaving; emits gone() when it has.
    void dismiss() override;
    bool isLeaving() const override { return m_leaving; }

    // 0 away … 1 fully in; the host places the bar from it.
    qreal presence() const override;
    // How far the pointer has dragged the bar down.
    qreal dragOffset() const override { return m_drag; }
    // Starts entering (called by the host once the bar is placed and shown).
    void enter() override;
    // At most 600 wide, 15 from each side of the window.
    int barWidth(int hostWidth) const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void presenceMoved();
    // Starts the bar's time again, or holds it while the pointer or the
    // focus is on the bar.
    void timeAgain();

    QString m_message;
    SnackKind m_kind;
    std::function<void()> m_onAction;
    VuvLabel *m_label;
    SnackAction *m_action = nullptr;
    VuvIconButton *m_close = nullptr;
    AnimatedValue *m_presence;
    ScaleFadeEffect *m_effect;
    QPointer<ClockTimer> m_timer; // a fired single-shot timer deletes itself
    bool m_entered = false;
    bool m_hovered = false;
    bool m_focused = false; // the person brought the focus into the bar
    bool m_leaving = false;
    bool m_goneSent = false;
    qreal m_drag = 0;
    qreal m_pressY = -1;
};

// Shows `message` at once in the window of `context`, replacing the bar that
// is showing; the bar shown. Does nothing (null) without a context.
SnackBar *showSnack(QWidget *context, const QString &message, const SnackOptions &options = {});

} // namespace vuv
