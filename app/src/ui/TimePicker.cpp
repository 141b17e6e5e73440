/*
 * Lets the user set a time of day in a dialog and returns it as minutes after midnight. The picker
 * holds the time as an hour of 1 to 12, a minute and a half of the day; its three boxes keep no
 * value of their own but read and write that state. A change of the time ends in changed(), which
 * repaints the boxes and informs screen readers. m_typed, shared by the boxes, holds a first digit
 * waiting for a second. showTimePicker() opens the panel and waits until its answer closes the
 * route.
 */
#include "ui/TimePicker.h"

#include "ui/PaintedText.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/PickerPanel.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vuv {

// One part of the time: a focusable box that hands its keys to the picker.
class TimePicker::Unit : public QWidget
{
public:
    Unit(TimePicker *picker, Part part, QSize size) : m_picker(picker), m_part(part), m_size(size)
    {
        followTheme(this);
        // Its full width where the dialog has room; a quarter narrower at most
        // on a phone-wide window, where the three boxes would run into each other.
        setFixedHeight(size.height());
        setMinimumWidth(size.width() * 3 / 4);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override { return m_size; }

    // The part's value as a number: the hour 1…12, the minute 0…59, the half
    // of the day 0 (AM) or 1 (PM).
    int value() const
    {
        switch (m_part) {
        case Part::hour:
            return m_picker->m_hour12;
        case Part::minute:
            return m_picker->m_minute;
        case Part::period:
            return m_picker->m_pm ? 1 : 0;
        }
        return 0;
    }
    int minimum() const { return m_part == Part::hour ? 1 : 0; }
    int maximum() const { return m_part == Part::hour ? 12 : m_part == Part::minute ? 59 : 1; }
    void setValue(int value)
    {
        // A value from a screen reader is held to the part's range, not wrapped as in step(): 75
        // for the minute becomes 59.
        value = std::clamp(value, minimum(), maximum());
        m_picker->m_typed = -1;
        switch (m_part) {
        case Part::hour:
            m_picker->m_hour12 = value;
            break;
        case Part::minute:
            m_picker->m_minute = value;
            break;
        case Part::period:
            m_picker->m_pm = value == 1;
            break;
        }
        m_picker->changed();
    }
    QString valueText() const { return m_picker->partText(m_part); }

    // A reader hears a part as a spin box: its name, its value and its range.
    class Accessible final : public QAccessibleWidget, public QAccessibleValueInterface
    {
    public:
        explicit Accessible(Unit *unit) : QAccessibleWidget(unit, QAccessible::SpinBox) {}

        void *interface_cast(QAccessible::InterfaceType type) override
        {
            // With two base classes the value interface sits at another address than the object,
            // so the cast must come before the pointer turns into void*.
            if (type == QAccessible::ValueInterface)
                return static_cast<QAccessibleValueInterface *>(this);
            return QAccessibleWidget::interface_cast(type);
        }
        QString text(QAccessible::Text t) const override
        {
            return t == QAccessible::Value ? unit()->valueText() : QAccessibleWidget::text(t);
        }
        QVariant currentValue() const override { return unit()->value(); }
        void setCurrentValue(const QVariant &value) override { unit()->setValue(value.toInt()); }
        QVariant maximumValue() const override { return unit()->maximum(); }
        QVariant minimumValue() const override { return unit()->minimum(); }
        QVariant minimumStepSize() const override { return 1; }

    private:
        Unit *unit() const { return static_cast<Unit *>(widget()); }
    };

    static QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
    {
        // Unit has no Q_OBJECT, so its meta-object cannot tell it from a plain QWidget and
        // dynamic_cast has to. The factory is asked about other objects too; null leaves those to
        // Qt's own handling.
        if (auto *unit = dynamic_cast<Unit *>(object))
            return new Accessible(unit);
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool focused = hasFocus();
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(focused ? QPen(theme().vuv().focusRing(), 2) : Qt::NoPen);
        p.setBrush(focused ? c.primaryContainer : c.surfaceContainerHighest);
        p.drawRoundedRect(box, 12, 12);
        const bool period = m_part == Part::period;
        p.setFont(vuvText(period ? 20 : 40, {.weight = 700, .tabularFigures = true}).font());
        p.setPen(focused ? c.onPrimaryContainer : c.onSurface);
        drawReportedText(p, box, Qt::AlignCenter, m_picker->partText(m_part));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        const int index = int(m_part);
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_picker->step(m_part, key == Qt::Key_Up ? 1 : -1);
        } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && m_part != Part::period) {
            m_picker->type(m_part, key - Qt::Key_0);
        } else if (m_part == Part::period && (key == Qt::Key_A || key == Qt::Key_P)) {
            m_picker->m_pm = key == Qt::Key_P;
            m_picker->changed();
        } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Right goes forward in a left-to-right layout and back in a right-to-left one, where
            // the boxes stand mirrored; Left does the reverse.
            const bool forward = (key == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
            m_picker->focusPart(index + (forward ? 1 : -1));
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit m_picker->answered(m_picker->minutes());
        } else {
            QWidget::keyPressEvent(event);
            // Leaves the event unaccepted, so that keys with no use here, such as Escape or a
            // digit on the period, can reach the parent widgets.
            return;
        }
        event->accept();
    }

    void mousePressEvent(QMouseEvent *) override
    {
        setFocus(Qt::MouseFocusReason);
        if (m_part == Part::period)
            m_picker->step(m_part, 1);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        // One step for each event, however far the wheel turned. The event is accepted even
        // without a step, so nothing behind the box scrolls.
        if (event->angleDelta().y() != 0)
            m_picker->step(m_part, event->angleDelta().y() > 0 ? 1 : -1);
        event->accept();
    }

    void focusInEvent(QFocusEvent *) override
    {
        // A first digit typed in another part, or on an earlier visit, must not join the next one
        // typed here.
        m_picker->m_typed = -1;
        update();
    }
    void focusOutEvent(QFocusEvent *) override { update(); }

private:
    TimePicker *m_picker;
    Part m_part;
    QSize m_size;
};

TimePicker::TimePicker(int initialMinutes, QWidget *parent)
    : QWidget(parent), m_cancel(new VuvButton(tr("Cancel"), VuvButtonVariant::ghost, VuvButtonSize::dialog)),
      m_ok(new VuvButton(tr("OK"), VuvButtonVariant::primary, VuvButtonSize::dialog))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(Unit::accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    followTheme(this);
    setAccessibleName(tr("Select time"));
    // Brings any input, negative too, into 0 to 1439: -30 becomes 1410, shown as 11:30 PM, and
    // 1500 becomes 60, shown as 1:00 AM.
    const int m = ((initialMinutes % 1440) + 1440) % 1440;
    m_pm = m >= 720;
    // Hours 0 and 12 both read 12 on this clock; m_pm tells them apart.
    m_hour12 = (m / 60) % 12 == 0 ? 12 : (m / 60) % 12;
    m_minute = m % 60;

    m_parts[0] = new Unit(this, Part::hour, QSize(96, 80));
    m_parts[1] = new Unit(this, Part::minute, QSize(96, 80));
    m_parts[2] = new Unit(this, Part::period, QSize(64, 80));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(0);
    auto *overline = new VuvLabel(tr("Select time"), vuvText(12.5, {.weight = 700}));
    overline->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(overline);
    column->addSpacing(18);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_parts[0]);
    auto *colon = new VuvLabel(u":"_s, vuvText(40, {.weight = 700}));
    colon->setAlignment(Qt::AlignCenter);
    colon->setFixedWidth(24);
    row->addWidget(colon);
    row->addWidget(m_parts[1]);
    row->addSpacing(12);
    row->addWidget(m_parts[2]);
    column->addLayout(row);
    column->addSpacing(10);
    auto *help = new VuvLabel(tr("Type the time or use the arrow keys."), vuvText(12));
    help->setColorRole(&ColorRoles::onSurfaceVariant);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addSpacing(16);
    picker::addButtons(column, m_cancel, m_ok);

    m_cancel->setOnPressed([this] { emit answered(std::nullopt); });
    m_ok->setOnPressed([this] { emit answered(minutes()); });
    setFocusProxy(m_parts[0]);
    changed();
}

void TimePicker::paintEvent(QPaintEvent *)
{
    picker::paintSurface(this);
}

int TimePicker::minutes() const
{
    // 12 counts as hour 0 of its half: 12:30 AM gives 30, 12:30 PM gives 750.
    return ((m_hour12 % 12) + (m_pm ? 12 : 0)) * 60 + m_minute;
}

QString TimePicker::partText(Part part) const
{
    switch (part) {
    case Part::hour:
        return QString::number(m_hour12);
    case Part::minute:
        return u"%1"_s.arg(m_minute, 2, 10, QChar(u'0'));
    case Part::period:
        return m_pm ? u"PM"_s : u"AM"_s;
    }
    return {};
}

// Moves one part and wraps it at its ends without carrying over: a minute going from 59 to 0
// leaves the hour alone, and an hour going from 11 to 12 leaves the period. The period flips
// whichever way delta points.
void TimePicker::step(Part part, int delta)
{
    m_typed = -1;
    switch (part) {
    case Part::hour:
        // Counted from 0 for the wrap: 12 up gives 1, 1 down gives 12. The inner + 12 is there
        // because % keeps the sign of a negative number.
        m_hour12 = ((m_hour12 - 1 + delta) % 12 + 12) % 12 + 1;
        break;
    case Part::minute:
        m_minute = ((m_minute + delta) % 60 + 60) % 60;
        break;
    case Part::period:
        m_pm = !m_pm;
        break;
    }
    changed();
}

// Joins a digit to the one waiting in m_typed when the pair is within the limit, else starts
// afresh with it. For the hour, 1 waits, since 10 to 12 may follow; a 2 then makes 12 and the
// focus moves to the minute, while a 5 would make 15, so it counts as a new 5, complete at once.
// For the minute, 7 is complete alone, as 70 is over 59.
void TimePicker::type(Part part, int digit)
{
    const int limit = part == Part::hour ? 12 : 59;
    // -1 means no digit is waiting, because 0 is itself a valid first digit: 0 then 5 gives minute
    // 5.
    const int combined = m_typed >= 0 ? m_typed * 10 + digit : digit;
    int value = combined;
    bool complete;
    if (m_typed >= 0 && combined <= limit) {
        complete = true; // the second digit
    } else {
        value = digit;
        complete = digit * 10 > limit; // no two-digit value starts with it
    }
    if (part == Part::hour) {
        if (value == 0) {
            // "0" can only begin "01"…"09"; it shows 12 until then.
            m_typed = 0;
            return;
        }
        m_hour12 = value;
    } else {
        m_minute = value;
    }
    m_typed = complete ? -1 : value;
    changed();
    if (complete)
        focusPart(int(part) + 1);
}

void TimePicker::focusPart(int index)
{
    // Other indexes are ignored, so an arrow key that points past the first or last box leaves the
    // focus where it is.
    if (index >= 0 && index < 3)
        m_parts[index]->setFocus(Qt::OtherFocusReason);
}

void TimePicker::changed()
{
    // Each part paints its value: a screen reader hears it in the part's
    // name, told again whenever the arrows or the digits change it.
    static const char *const names[] = {QT_TR_NOOP("Hour"), QT_TR_NOOP("Minute"), QT_TR_NOOP("AM or PM")};
    // Part(i) needs the enumerators numbered in the order of m_parts, as int(m_part) does for the
    // arrow keys.
    for (int i = 0; i < 3; ++i) {
        m_parts[i]->setAccessibleName(tr(names[i]) + u", "_s + partText(Part(i)));
        m_parts[i]->update();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(m_parts[i], static_cast<Unit *>(m_parts[i])->value());
            QAccessible::updateAccessibility(&event);
        }
    }
}

QCoro::Task<std::optional<int>> showTimePicker(QWidget *context, int initialMinutes)
{
    auto *panel = new TimePicker(initialMinutes);
    OverlayRoute *route = picker::open(context, panel);
    if (!route)
        co_return std::nullopt;
    // The optional is tested, not the number in it, so midnight, 0 minutes, still closes the route
    // with a value.
    QObject::connect(panel, &TimePicker::answered, route,
                     [route](std::optional<int> minutes) { route->close(minutes ? QVariant(*minutes) : QVariant()); });
    panel->partWidget(TimePicker::Part::hour)->setFocus(Qt::OtherFocusReason);
    const QVariant answer = co_await route->result();
    // A cancelled dialog closes with an empty QVariant, whose type is not Int; testing the type
    // keeps 0 a valid answer.
    if (answer.typeId() == QMetaType::Int)
        co_return answer.toInt();
    co_return std::nullopt;
}

} // namespace vuv
