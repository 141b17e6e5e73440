#include "ui/Pressable.h"

#include "platform/clock/Clock.h"
#include "ui/FocusRing.h"
#include "ui/Outset.h"
#include "ui/PointerActivation.h"
#include "ui/VuvLabel.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace vuv {
namespace {

qint64 nowMicros()
{
    return Clock::instance().monotonicMicros();
}

qint64 doubleClickMicros()
{
    return qint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 1000;
}

bool within(qint64 since, qint64 now)
{
    return since >= 0 && now >= since && now - since < doubleClickMicros();
}

// Drops the mnemonic marks of a label ("&Save" is "Save", "&&" one "&"), as
// the button a screen reader would otherwise meet does.
QString withoutMnemonics(const QString &text)
{
    QString said;
    said.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        said += text.at(i);
    }
    return said;
}

// The texts shown inside `group`, as they stand: what a container without a
// name of its own is called.
QStringList textsWithin(const QWidget *group)
{
    QStringList texts;
    for (const VuvLabel *label : group->findChildren<VuvLabel *>())
        if (label->isVisibleTo(group) && !label->text().trimmed().isEmpty())
            texts << label->text().trimmed();
    return texts;
}

// What a screen reader meets for every control: named by its label, pressed
// or toggled as a button is, in the role it was given (a radio button checked,
// a tab selected). A busy control keeps the keyboard's focus and its place in
// the Tab chain, so the widget stays enabled; the reader is told what a
// sighted person sees on it, that it is busy and takes nothing for now.
class PressableAccessible final : public QAccessibleWidget
{
public:
    explicit PressableAccessible(Pressable *control) : QAccessibleWidget(control, QAccessible::Button) {}

    QAccessible::Role role() const override
    {
        const QVariant given = control()->property("vuvAccessibleRole");
        if (given.isValid())
            return QAccessible::Role(given.toInt());
        if (control()->isCheckable())
            return control()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        // A card or row that does nothing when pressed is no button: it holds
        // what it shows.
        if (control()->isInertContainer())
            return QAccessible::Grouping;
        return QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        QString said = QAccessibleWidget::text(t);
        if (said.isEmpty() && t == QAccessible::Name)
            said = withoutMnemonics(control()->text());
        if (said.isEmpty() && t == QAccessible::Name && role() == QAccessible::Grouping)
            said = textsWithin(control()).join(QStringLiteral(", "));
        return said;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (control()->isCheckable()) {
            s.checkable = true;
            s.checked = control()->isChecked();
            s.selectable = role() == QAccessible::PageTab;
            s.selected = s.selectable && control()->isChecked();
        }
        if (control()->isDown())
            s.pressed = true;
        // Busy, not disabled: a reader keeps it as the focused, available
        // control it is, and hears that it takes nothing for now (it offers
        // no action while busy).
        if (control()->isBusyNow())
            s.busy = true;
        return s;
    }
    QStringList actionNames() const override
    {
        if (!live())
            return {};
        return {control()->isCheckable() && role() != QAccessible::RadioButton && role() != QAccessible::PageTab
                    ? toggleAction()
                    : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if ((name == pressAction() || name == toggleAction()) && live())
            control()->click();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    Pressable *control() const { return static_cast<Pressable *>(widget()); }
    bool live() const { return control()->isEnabled() && control()->hasAction() && !control()->isBusyNow(); }
};

QAccessibleInterface *pressableFactory(const QString &, QObject *object)
{
    auto *control = qobject_cast<Pressable *>(object);
    return control ? new PressableAccessible(control) : nullptr;
}

} // namespace

void Pressable::setAccessibleRole(QAccessible::Role role)
{
    setProperty("vuvAccessibleRole", int(role));
}

Pressable::Pressable(QWidget *parent) : QAbstractButton(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::followInput();
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (m_action && !m_busy)
            setFlags(m_hovered, true, m_focusShown);
    });
    connect(this, &QAbstractButton::released, this, [this] { setFlags(m_hovered, false, m_focusShown); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action && !m_busy && isEnabled())
            activate();
    });
    refreshEnabled();
}

Pressable::~Pressable()
{
    delete m_outset.data();
}

void Pressable::activate()
{
    const bool fromInput = m_fromInput;
    if (fromInput) {
        const qint64 now = nowMicros();
        // The meaning changed since the last activation of the same double
        // click (a label set without meaningChanged() shows in the text).
        const bool changedSince = m_meaning != m_meaningAtActivation || text() != m_textAtActivation;
        // The second click of a double click on it belongs to the first,
        // whatever became of its action (done, refused at once, still
        // running): it never does the action again. Two clicks the window
        // system stamped further apart were two (an interface that was busy
        // handles them close together).
        const quint64 stamp = m_release ? m_release->timestamp() : 0;
        const bool stampedClose = stamp && m_activatedStamp && stamp >= m_activatedStamp &&
                                  stamp - m_activatedStamp < quint64(doubleClickMicros() / 1000);
        const bool repeated = within(m_activatedAt, now) && !m_repeatable && stampedClose;
        if (within(m_changedAt, now) || (within(m_activatedAt, now) && changedSince) || repeated)
            return;
        // The second click of a double click whose first went to another
        // control, or to this one before it changed, lands here.
        if (m_release && !admitPointerActivation(this, m_meaning, *m_release))
            return;
        m_activatedAt = now;
        m_activatedStamp = stamp;
        m_textAtActivation = text();
        m_meaningAtActivation = m_meaning;
        m_changedAt = -1;
    }
    // The action may destroy this control (a dialog closing): copy it first.
    auto action = m_action;
    action();
}

void Pressable::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_placed = true;
}

void Pressable::followLines()
{
    if (!m_placed)
        return;
    const int wanted = heightForWidth(width());
    if (wanted > 0 && minimumHeight() != wanted)
        setMinimumHeight(wanted);
}

void Pressable::meaningChanged()
{
    ++m_meaning;
    const qint64 now = nowMicros();
    // Only a change that may fall between the two clicks of one double click
    // holds the control back; one long after the last activation does not.
    if (within(m_activatedAt, now))
        m_changedAt = now;
}

bool Pressable::isSettling() const
{
    const qint64 now = nowMicros();
    const bool changedSince = m_meaning != m_meaningAtActivation || text() != m_textAtActivation;
    return within(m_changedAt, now) ||
           (within(m_activatedAt, now) && (changedSince || (!m_repeatable && m_activatedStamp != 0)));
}

void Pressable::setOnPressed(std::function<void()> action)
{
    // Not a change of meaning by itself: screens hand the same action again
    // on every rebuild, and a stepper clicked twice must step twice.
    m_action = std::move(action);
    refreshEnabled();
}

void Pressable::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Coming back from busy is no change of meaning by itself: the same
    // action again is a retry (after a refusal, say). A label set while it
    // was busy ("Submit report" turning "Save changes") is one.
    refreshEnabled();
    if (m_action && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.busy = true;
        QAccessibleStateChangeEvent told(this, changed);
        QAccessible::updateAccessibility(&told);
    }
}

void Pressable::setInertWithoutAction(bool inert)
{
    m_inertWithoutAction = inert;
    refreshEnabled();
}

void Pressable::setTabStop(bool tabStop)
{
    if (tabStop == m_tabStop)
        return;
    m_tabStop = tabStop;
    refreshEnabled();
}

bool Pressable::hitButton(const QPoint &pos) const
{
    return m_action && !m_busy && QAbstractButton::hitButton(pos);
}

void Pressable::refreshEnabled()
{
    const bool live = m_action && !m_busy;
    // A busy control stays enabled and focusable, only inert: disabled, it
    // would throw the keyboard's focus out to wherever Qt finds room for it.
    setEnabled(bool(m_action) || m_inertWithoutAction);
    setFocusPolicy(!m_action ? Qt::NoFocus : m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!live) {
        setDown(false);
        setFlags(false, false, m_action && hasFocus() && m_focusShown);
    }
    interactionUpdated(); // colours and elevation depend on being enabled
    update();
}

Outset *Pressable::outset()
{
    // A splitter makes every child widget a pane of its own; a control placed
    // straight in one goes without the underlay.
    if (!parentWidget() || parentWidget()->inherits("QSplitter"))
        return m_outset;
    if (!m_outset)
        m_outset = new Outset(this);
    return m_outset;
}

void Pressable::ringOutside(qreal radius, qreal offset, std::optional<QColor> color)
{
    if (Outset *o = isFocusShown() || hasOutset() ? outset() : nullptr)
        o->setRing(isFocusShown() ? std::optional(FocusRing{radius, offset, color}) : std::nullopt);
}

void Pressable::showState(bool hovered, bool pressed, bool focusShown)
{
    setFlags(hovered, pressed, focusShown);
}

void Pressable::setFlags(bool hovered, bool pressed, bool focusShown)
{
    if (hovered == m_hovered && pressed == m_pressed && focusShown == m_focusShown)
        return;
    m_hovered = hovered;
    m_pressed = pressed;
    m_focusShown = focusShown;
    // Read by the router, which sees no controls: a section chosen on a
    // navigation item the keyboard stands on opens on the page's first stop.
    setProperty(kFocusShownProperty, focusShown);
    interactionUpdated();
    update();
    emit interactionChanged();
}

void Pressable::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (m_action && !m_busy)
        setFlags(true, m_pressed, m_focusShown);
}

void Pressable::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setFlags(false, m_pressed, m_focusShown);
}

void Pressable::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool fromKeyboard = FocusRing::shownFor(reason);
    // Focus coming back from a popup, a dialog of the overlay host or another
    // window: the ring shows again if it showed when the focus left, so the
    // keyboard user still sees where they are.
    const bool returning =
        m_focusShownWhenAway &&
        (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason);
    m_focusShownWhenAway = false;
    setFlags(m_hovered, m_pressed, fromKeyboard || returning);
}

void Pressable::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Opening a pop-up can take the focus twice over (the pop-up opening, then
    // the pop-up focusing its own child): the second must not forget the first.
    m_focusShownWhenAway = (m_focusShown || m_focusShownWhenAway) &&
                           (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason);
    setFlags(m_hovered, m_pressed, false);
}

void Pressable::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own (press on key down, fire on release); Enter
    // fires at once, as the activate intent of the other platforms does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() && m_action &&
        !m_busy) {
        event->accept();
        const QPointer<Pressable> self(this);
        m_fromInput = true;
        click();
        if (self)
            m_fromInput = false;
        return;
    }
    if (!m_action || m_busy) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Pressable::keyReleaseEvent(QKeyEvent *event)
{
    const QPointer<Pressable> self(this);
    m_fromInput = true;
    QAbstractButton::keyReleaseEvent(event);
    if (self)
        m_fromInput = false;
}

void Pressable::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointer<Pressable> self(this);
    m_fromInput = true;
    m_release = event;
    QAbstractButton::mouseReleaseEvent(event);
    if (self) {
        m_fromInput = false;
        m_release = nullptr;
    }
}

bool Pressable::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget() && !m_outset)
        emit interactionChanged(); // lets the control make its underlay now
    return handled;
}

void Pressable::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            setFlags(false, false, false);
        // Also when switched off from outside (setEnabled, a disabled
        // container): the fill, overlay and shadow follow being enabled.
        interactionUpdated();
        update();
    }
    if (event->type() == QEvent::FontChange)
        updateGeometry(); // the text scale changed
}

} // namespace vuv
