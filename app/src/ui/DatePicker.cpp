/*
 * Paints a month grid, turns keys and pointer input into a chosen day within a range, and reports
 * the answer by signal. Changes of the chosen day or the shown month end in refresh, which
 * rewrites the labels, the button handlers and the accessible name, and repaints. The days are not
 * widgets: gridRect, dayRect and dayAt hold the one geometry that painting, hit testing and the
 * accessible cell share. showDatePicker puts the picker on an overlay route and waits as a
 * coroutine until that route gives a result.
 */
#include "ui/DatePicker.h"

#include "ui/PaintedText.h"

#include "dates/DatePattern.h"
#include "platform/clock/Clock.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/PickerPanel.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vuv {

namespace {

constexpr int kDatePickerPadding = 20;
constexpr int kWeekdayRow = 32;
constexpr char32_t kChevronLeft = 0xE5CB;
constexpr char32_t kChevronRight = 0xE5CC;

// Months are compared by their first day throughout, so two valid dates share a month exactly when
// this returns the same date for both.
QDate firstOfMonth(QDate d)
{
    return QDate(d.year(), d.month(), 1);
}

// Built on the first call and kept, so the headline, the accessible name and the day cell all word
// a date the same way.
const DatePattern &fullDate()
{
    static const DatePattern pattern(u"EEE, d MMM y");
    return pattern;
}

// The chosen day: the one cell of the painted month a reader is told of, as
// it is where the arrows stand.
class DayAccessible final : public QAccessibleInterface
{
public:
    explicit DayAccessible(DatePicker *picker) : m_picker(picker) {}

    bool isValid() const override { return m_picker && m_picker->selected().isValid(); }
    // No QObject stands behind a painted cell, so the interface is registered by hand in
    // dayInterface and found again by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_picker); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QDate day = m_picker->selected();
        QString name = fullDate().format(day);
        if (day == Clock::instance().today())
            name += u", "_s + DatePicker::tr("today");
        return name;
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        // dayRect is empty while another month is shown. The cell then has no place on the screen,
        // and state() reports it as offscreen.
        const QRect r = isValid() ? m_picker->dayRect(m_picker->selected()) : QRect();
        return r.isEmpty() ? QRect() : QRect(m_picker->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_picker || !m_picker->isVisible();
        s.offscreen = rect().isEmpty();
        s.focusable = true;
        s.focused = isValid() && m_picker->hasFocus();
        s.selectable = true;
        s.selected = isValid();
        return s;
    }

private:
    // Turns null when the picker is destroyed, which is what isValid and the other members test
    // before they use it.
    QPointer<DatePicker> m_picker;
};

// The month as a table whose one child beyond the picker's own widgets is
// the chosen day.
class DatePickerAccessible final : public QAccessibleWidget
{
public:
    explicit DatePickerAccessible(DatePicker *picker) : QAccessibleWidget(picker, QAccessible::Table) {}

    // The day comes after the picker's own n children, as child n. child and indexOfChild have to
    // agree on that slot, and it exists only while a day is chosen.
    int childCount() const override { return QAccessibleWidget::childCount() + (hasDay() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index == own && hasDay())
            return picker()->dayInterface();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Comparing pointers works because dayInterface hands out the same registered object each
        // time, whatever day is chosen.
        if (child && hasDay() && child == picker()->dayInterface())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *focusChild() const override
    {
        return picker()->hasFocus() && hasDay() ? picker()->dayInterface() : QAccessibleWidget::focusChild();
    }

private:
    // The factory makes this interface only for a DatePicker, so the cast holds.
    DatePicker *picker() const { return static_cast<DatePicker *>(widget()); }
    bool hasDay() const { return picker()->selected().isValid(); }
};

// Qt offers objects of other classes here too; null leaves them to the other factories.
QAccessibleInterface *datePickerFactory(const QString &, QObject *object)
{
    if (auto *picker = qobject_cast<DatePicker *>(object))
        return new DatePickerAccessible(picker);
    return nullptr;
}

} // namespace

DatePicker::DatePicker(QDate initial, QDate first, QDate last, QWidget *parent)
    : QWidget(parent), m_first(first), m_last(last),
      m_headline(new VuvLabel({}, vuvText(24, {.weight = 800, .tracking = -0.01}))),
      m_monthLabel(new VuvLabel({}, vuvText(14, {.weight = 700}))),
      m_previous(new VuvIconButton(kChevronLeft, tr("Previous month"), VuvIconButtonStyle::standard, 36, 22)),
      m_next(new VuvIconButton(kChevronRight, tr("Next month"), VuvIconButtonStyle::standard, 36, 22)),
      m_cancel(new VuvButton(tr("Cancel"), VuvButtonVariant::ghost, VuvButtonSize::dialog)),
      m_ok(new VuvButton(tr("OK"), VuvButtonVariant::primary, VuvButtonSize::dialog))
{
    // The initialiser of a local static runs once per process, so the factory is installed with
    // the first picker and not again with later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(datePickerFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    followTheme(this);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the hover tint would not
    // follow the pointer.
    setMouseTracking(true);
    setAccessibleName(tr("Select date"));
    // Stepping through months is no write: every press steps.
    m_previous->setRepeatable(true);
    m_next->setRepeatable(true);
    // Seven cells of 40 and two paddings of 20 make 320.
    setFixedWidth(7 * cell + 2 * kDatePickerPadding);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kDatePickerPadding, kDatePickerPadding, kDatePickerPadding, 16);
    column->setSpacing(0);
    auto *overline = new VuvLabel(tr("Select date"), vuvText(12.5, {.weight = 700}));
    overline->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(overline);
    column->addSpacing(6);
    column->addWidget(m_headline);
    column->addSpacing(14);
    auto *monthRow = new QHBoxLayout;
    monthRow->setSpacing(0);
    monthRow->addWidget(m_monthLabel, 1);
    monthRow->addWidget(m_previous);
    monthRow->addWidget(m_next);
    column->addLayout(monthRow);
    column->addSpacing(4);
    // Keeps the space free that paintEvent fills: 32 for the weekday initials and six rows of 40,
    // 272 in all. Six rows are needed when a long month starts late in the week: 31 days from a
    // Sunday take 6 + 31 = 37 cells, more than five rows hold.
    column->addSpacing(kWeekdayRow + 6 * cell);
    // gridRect subtracts the same 12 from the top of the Cancel button to find the grid, so the
    // two numbers must change together.
    column->addSpacing(12);
    picker::addButtons(column, m_cancel, m_ok);

    m_cancel->setOnPressed([this] { emit answered(std::nullopt); });
    m_ok->setOnPressed([this] { emit answered(m_selected); });

    // With an unusable range no day is chosen and no month is shown: paintEvent stops after the
    // surface and keyPressEvent passes its keys on. An invalid initial day falls back to the first
    // allowed one.
    if (m_first.isValid() && m_last.isValid() && m_first <= m_last)
        select(initial.isValid() ? initial : m_first);
}

DatePicker::~DatePicker()
{
    // The interface is held by Qt's registry under its id, not by the picker as a child, so it has
    // to be deleted here. An id of 0 means that none was ever asked for.
    if (m_dayId)
        QAccessible::deleteAccessibleInterface(m_dayId);
}

// Creates and registers the interface on the first call and looks it up by id afterwards. One
// object serves the picker's whole life, since it reads selected() anew at each question.
QAccessibleInterface *DatePicker::dayInterface()
{
    if (m_dayId)
        return QAccessible::accessibleInterface(m_dayId);
    auto *day = new DayAccessible(this);
    m_dayId = QAccessible::registerAccessibleInterface(day);
    return day;
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    tellDay();
}

void DatePicker::tellDay()
{
    // The toolkit tells readers of the picker's own focus once the event
    // returns: the day is told after it, so that it is what a reader speaks.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the queued call runs and not when it is queued, as the focus or the
            // choice may have changed in between. With the picker as context object, the call is
            // dropped if the picker is gone by then.
            if (!hasFocus() || !m_selected.isValid() || !QAccessible::isActive())
                return;
            // The same interface stands for whichever day is chosen, so a reader is told that its
            // name changed before it is told that the focus is there.
            QAccessibleEvent named(dayInterface(), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
            QAccessibleEvent focused(dayInterface(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        },
        Qt::QueuedConnection);
}

QRect DatePicker::gridRect() const
{
    // Below the buttons' row of the layout is fixed; measured from the bottom.
    const int gridHeight = kWeekdayRow + 6 * cell;
    // Takes the button's laid-out position, so the result holds only once the layout has placed
    // it.
    const int bottom = m_cancel->geometry().top() - 12;
    return QRect(kDatePickerPadding, bottom - gridHeight, 7 * cell, gridHeight);
}

QRect DatePicker::dayRect(QDate day) const
{
    if (!day.isValid() || firstOfMonth(day) != m_month)
        return {};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. In a month that starts on a Wednesday the
    // offset is 2, so the 10th has index 2 + 10 - 1 = 11: second row, fifth column, a Friday.
    const int offset = m_month.dayOfWeek() - 1; // weeks start on Monday
    const int index = offset + day.day() - 1;
    const QRect grid = gridRect();
    return QRect(grid.left() + (index % 7) * cell, grid.top() + kWeekdayRow + (index / 7) * cell, cell, cell);
}

QDate DatePicker::dayAt(const QPoint &pos) const
{
    // Drops the row of initials, so that a click on a letter hits no day.
    const QRect grid = gridRect().adjusted(0, kWeekdayRow, 0, 0);
    if (!m_month.isValid() || !grid.contains(pos))
        return {};
    // The reverse of dayRect. Cells before the 1st or after the last day come out as dates of the
    // neighbouring months, and the comparison below turns those into an invalid date.
    const int index = (pos.y() - grid.top()) / cell * 7 + (pos.x() - grid.left()) / cell;
    const QDate day = m_month.addDays(index - (m_month.dayOfWeek() - 1));
    return firstOfMonth(day) == m_month ? day : QDate();
}

// Moves only the view. The chosen day stays as it is and may lie outside the month on show until
// the next select.
void DatePicker::showMonth(QDate anyDay)
{
    if (!anyDay.isValid())
        return;
    QDate month = firstOfMonth(anyDay);
    month = std::clamp(month, firstOfMonth(m_first), firstOfMonth(m_last));
    m_month = month;
    refresh();
}

void DatePicker::select(QDate day)
{
    // std::clamp needs its lower bound not to lie above the upper one, so an empty range is turned
    // away first.
    if (!day.isValid() || !m_first.isValid() || m_first > m_last)
        return;
    // A step past either end stops at the last allowed day there, which lets the key handler pass
    // its dates on unchecked.
    m_selected = std::clamp(day, m_first, m_last);
    showMonth(m_selected);
}

void DatePicker::refresh()
{
    const DatePattern &headline = fullDate();
    static const DatePattern month(u"MMMM y");
    // Compared with the day last told, so that turning the month refreshes the labels without
    // announcing the same day again.
    const bool moved = m_selected != m_told;
    m_told = m_selected;
    m_headline->setText(m_selected.isValid() ? headline.format(m_selected) : QString());
    // The picker holds the focus while the arrows move the day it paints: a
    // screen reader hears the day in its name, told again at every move.
    setAccessibleName(m_selected.isValid() ? tr("Select date") + u", "_s + headline.format(m_selected)
                                           : tr("Select date"));
    m_monthLabel->setText(m_month.isValid() ? month.format(m_month) : QString());
    // The handlers are set anew at each refresh. At the first or last month of the range the arrow
    // gets an empty function and has no step to make.
    m_previous->setOnPressed(m_month.isValid() && m_month > firstOfMonth(m_first)
                                 ? std::function<void()>([this] { showMonth(m_month.addMonths(-1)); })
                                 : std::function<void()>());
    m_next->setOnPressed(m_month.isValid() && m_month < firstOfMonth(m_last)
                             ? std::function<void()>([this] { showMonth(m_month.addMonths(1)); })
                             : std::function<void()>());
    m_ok->setOnPressed(m_selected.isValid() ? std::function<void()>([this] { emit answered(m_selected); })
                                            : std::function<void()>());
    if (moved)
        tellDay();
    update();
}

void DatePicker::paintEvent(QPaintEvent *)
{
    picker::paintSurface(this);
    if (!m_month.isValid())
        return;
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QRect grid = gridRect();
    static const QStringList initials{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
    p.setFont(vuvText(12.5, {.weight = 700}).font());
    p.setPen(c.onSurfaceVariant);
    for (int i = 0; i < 7; ++i)
        drawReportedText(p, QRect(grid.left() + i * cell, grid.top(), cell, kWeekdayRow), Qt::AlignCenter, initials[i]);

    const QDate today = Clock::instance().today();
    const QFont dayFont = vuvText(14, {.weight = 600, .tabularFigures = true}).font();
    const QFont chosenFont = vuvText(14, {.weight = 800, .tabularFigures = true}).font();
    // Runs until the date leaves the month, so month lengths and leap years are left to QDate.
    for (QDate d = m_month; firstOfMonth(d) == m_month; d = d.addDays(1)) {
        const QRectF r = QRectF(dayRect(d)).adjusted(2, 2, -2, -2);
        const bool enabled = allowed(d);
        const bool chosen = d == m_selected;
        QColor text = c.onSurface;
        if (chosen) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            p.drawEllipse(r);
            text = c.onPrimary;
        } else if (enabled && d == m_hover) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(c.onSurface, 0.08));
            p.drawEllipse(r);
        }
        // The chosen day's filled disc takes the place of this ring, as both are in primary.
        if (!chosen && d == today) {
            p.setPen(QPen(c.primary, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.adjusted(0.75, 0.75, -0.75, -0.75));
            text = c.primary;
        }
        // Comes after the other choices of colour, so that a today outside the range keeps its
        // ring but has a faded number.
        if (!enabled)
            text = withAlpha(c.onSurface, 0.3);
        p.setFont(chosen ? chosenFont : dayFont);
        p.setPen(text);
        drawReportedText(p, r, Qt::AlignCenter, QString::number(d.day()), {}, !enabled);
    }
    // Drawn last and with a smaller inset than the disc, 1 against 2, so the ring runs round the
    // disc's edge. It is left out while another month is shown, where the chosen day has no cell.
    if (hasFocus() && m_selected.isValid() && firstOfMonth(m_selected) == m_month) {
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(dayRect(m_selected)).adjusted(1, 1, -1, -1));
    }
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (!m_selected.isValid()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
        select(m_selected.addDays(rtl ? 1 : -1));
        break;
    case Qt::Key_Right:
        select(m_selected.addDays(rtl ? -1 : 1));
        break;
    case Qt::Key_Up:
        select(m_selected.addDays(-7));
        break;
    case Qt::Key_Down:
        select(m_selected.addDays(7));
        break;
    case Qt::Key_PageUp:
        // addMonths shortens the day where the target month lacks it: from 31 March this goes to
        // the last day of February.
        select(m_selected.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        select(m_selected.addMonths(1));
        break;
    case Qt::Key_Home:
        // From a Thursday, day 4, Home moves 1 - 4 = -3 days to Monday and End moves 7 - 4 = 3
        // days to Sunday.
        select(m_selected.addDays(1 - m_selected.dayOfWeek()));
        break;
    case Qt::Key_End:
        select(m_selected.addDays(7 - m_selected.dayOfWeek()));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit answered(m_selected);
        break;
    default:
        QWidget::keyPressEvent(event); // Escape goes on to the overlay host
        return;
    }
    event->accept();
}

// Sets the day directly and not through select, whose clamping would turn a click on a disabled
// day into a choice of the nearest allowed one. No change of month is needed, since dayAt returns
// only days of the month on show.
void DatePicker::mouseReleaseEvent(QMouseEvent *event)
{
    const QDate day = dayAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && day.isValid() && allowed(day)) {
        m_selected = day;
        refresh();
        setFocus(Qt::MouseFocusReason);
    }
}

void DatePicker::mouseMoveEvent(QMouseEvent *event)
{
    const QDate day = dayAt(event->position().toPoint());
    // Repaints only when the pointer enters another cell, not at every pixel it moves.
    if (day != m_hover) {
        m_hover = day;
        setCursor(day.isValid() && allowed(day) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void DatePicker::leaveEvent(QEvent *)
{
    // No further move event comes once the pointer is outside, so the tint would otherwise stay on
    // the last cell.
    m_hover = {};
    update();
}

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, QDate initial, QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid() || first > last)
        co_return std::nullopt;
    auto *panel = new DatePicker(initial, first, last);
    OverlayRoute *route = picker::open(context, panel);
    if (!route)
        co_return std::nullopt;
    // A day travels as a QDate variant and a cancel as an empty one; the type test after the wait
    // tells them apart. The route as context object ends the connection when the route goes.
    QObject::connect(panel, &DatePicker::answered, route,
                     [route](std::optional<QDate> day) { route->close(day ? QVariant(*day) : QVariant()); });
    // Given before the wait, so that the arrow keys work as soon as the dialog is open.
    panel->setFocus(Qt::OtherFocusReason);
    const QVariant answer = co_await route->result();
    if (answer.typeId() == QMetaType::QDate)
        co_return answer.toDate();
    co_return std::nullopt;
}

} // namespace vuv
