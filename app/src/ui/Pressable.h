#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QColor>
#include <QPointer>

#include <functional>
#include <optional>

namespace vuv {

class Outset;

// The input half shared by the design system's controls: an action (absent
// means disabled), hover/press/keyboard-focus flags, activation by click,
// Enter and Space, and an Outset for what is drawn beyond the edge.
//
// A control without an action is a disabled QWidget: it takes neither input
// nor focus and reads as disabled to assistive technology. A busy control (a
// loading button) keeps its action, the keyboard's focus and its Tab stop but
// takes no input; a screen reader hears it as busy, still enabled and
// focusable, with nothing to press. Clicks fire on release inside the control
// only; a press that leaves before release clears `pressed` without firing.
//
// The second click of a person's double click on a control (within the
// desktop's double-click interval of the click that activated it, measured on
// the Clock service and by the times the window system stamped on the two)
// does nothing: a double click never does a write twice, whether the first
// finished, was refused at once or still runs; a click after the interval is
// a deliberate retry. A control whose meaning changes when the call it started
// ends ("Continue" becoming "Import 50 rows") also takes nothing for the
// interval after that change, so a double click never does the new thing.
// Controls whose every press is wanted (a stepper's arrows) say so with
// setRepeatable(). A programmatic click() is never held back. Nor does a
// double click whose first click went elsewhere activate a control that
// appeared under the pointer since (see PointerActivation.h).
class Pressable : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Pressable(QWidget *parent = nullptr);
    ~Pressable() override;

    // The action; an empty function disables the control.
    void setOnPressed(std::function<void()> action);
    bool hasAction() const { return bool(m_action); }
    // Has an action that it takes no input for while its call runs.
    bool isBusyNow() const { return m_action && m_busy; }
    // A container that only holds its content (a card without a tap).
    bool isInertContainer() const { return !m_action && m_inertWithoutAction; }

    bool isHovered() const { return m_hovered; }
    bool isPressedDown() const { return m_pressed; }
    // Has keyboard focus that arrived from the keyboard (mouse focus shows no
    // ring, nor focus handed on after a click when the clicked control went
    // busy or away: FocusRing::shownFor), or came back from a popup or window
    // it had left with the ring on.
    bool isFocusShown() const { return m_focusShown; }
    // The same, as a property any code can read without knowing this class.
    static constexpr char kFocusShownProperty[] = "vuv.focusShown";

    // What a screen reader calls the control, where a button that can be
    // checked is not a check box: one pick of several (QAccessible::RadioButton),
    // a page's tab (QAccessible::PageTab). Set before the control is shown.
    void setAccessibleRole(QAccessible::Role role);

    // Puts the control into a state without input, for the gallery and tests.
    void showState(bool hovered, bool pressed, bool focusShown);

    // True while a click or key from the person would be held back: within
    // the interval after its meaning changed (or, for a click, after its last
    // activation by a click).
    bool isSettling() const;

    // Every click acts, however close to the last (a stepper's arrows, which
    // change nothing on the server); a change of meaning still holds it back.
    void setRepeatable(bool repeatable) { m_repeatable = repeatable; }
    bool isRepeatable() const { return m_repeatable; }

    // A row of a list that is one Tab stop (RowKeys) is reached by Tab only
    // while it is the list's current row; a click still focuses it.
    void setTabStop(bool tabStop);
    bool isTabStop() const { return m_tabStop; }

signals:
    // Any of the three flags changed.
    void interactionChanged();

protected:
    // Busy controls (a loading button) keep their action but take no input.
    void setBusy(bool busy);
    // Containers (a card with an optional tap) stay enabled without an action,
    // so their content stays usable; they only stop reacting themselves.
    void setInertWithoutAction(bool inert);
    bool isBusy() const { return m_busy; }
    // Null while the control has no parent: the underlay is its sibling and
    // is made once there is a parent to hold it (interactionChanged() fires then).
    Outset *outset();
    bool hasOutset() const { return !m_outset.isNull(); }
    // The focus ring, outside the control's edge by `offset` with corners of
    // `radius`, while the keyboard's focus shows; call from interactionUpdated().
    // Standing outside, it reads against the ground whatever the control's
    // own fill.
    void ringOutside(qreal radius, qreal offset = 2, std::optional<QColor> color = std::nullopt);
    // Called after any flag changed; subclasses start their animations here.
    virtual void interactionUpdated() {}
    // What the control does changed (its label); subclasses call it when they
    // change their label (a label set without it counts from the activation).
    void meaningChanged();
    // For a control whose texts wrap at its width: the height they take at
    // the width it was last given becomes its least height. Not every holder
    // between it and its scroll area asks for heights for widths (cards,
    // entrances, the page's frame pass size hints on), but every holder
    // honours a least height. Called on each resize and whenever the texts
    // change; does nothing before a holder first gave the control a size.
    void followLines();

    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void nextCheckState() override {}
    bool hitButton(const QPoint &pos) const override;

private:
    void refreshEnabled();
    void setFlags(bool hovered, bool pressed, bool focusShown);
    void activate();

    std::function<void()> m_action;
    bool m_busy = false;
    bool m_inertWithoutAction = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_focusShown = false;
    bool m_focusShownWhenAway = false; // focus left for a popup or window while the ring showed
    QPointer<Outset> m_outset;
    // The double-click guard, in Clock monotonic microseconds.
    bool m_fromInput = false;               // inside a mouse release or key event
    const QMouseEvent *m_release = nullptr; // the mouse release being handled
    qint64 m_activatedAt = -1;              // last activation by the person
    quint64 m_activatedStamp = 0;           // its event's time (ms), 0 from a key
    QString m_textAtActivation;             // the label it had then
    quint64 m_meaning = 0;                  // bumped at every change of meaning
    quint64 m_meaningAtActivation = 0;
    qint64 m_changedAt = -1; // a change that followed an activation closely
    bool m_repeatable = false;
    bool m_tabStop = true;
    bool m_placed = false; // given a size by its holder at least once
};

} // namespace vuv
