#pragma once

#include "features/employee/garden/GardenModel.h"
#include "theme/Typography.h"
#include "ui/Pressable.h"

#include <QWidget>

#include <functional>

namespace vuv {
class AnimatedValue;
class MonthGrid;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

// One day of the garden calendar: the day's mark as an icon over the day of
// the month. Only a filed day opens its report.
class CalendarCell : public Pressable
{
    Q_OBJECT
public:
    CalendarCell(QDate day, DayMark mark, bool today, std::function<void()> onOpen, QWidget *parent = nullptr);

    // A new mark for the day: the fill changes over 200 ms (at once under
    // reduced motion).
    void setMark(DayMark mark, bool today, std::function<void()> onOpen);
    DayMark mark() const { return m_mark; }
    // The glyph drawn for a mark; none for future and unknown days.
    static std::optional<char32_t> iconFor(DayMark mark);
    // What screen readers hear after the date.
    static QString spokenState(DayMark mark);
    QColor fillColor() const;
    // The fill as drawn now, part-way between the old and the new mark's.
    QColor shownFill() const;
    QColor iconColor() const;
    std::optional<QColor> outlineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    static QColor fillFor(DayMark mark);
    void applyMark(std::function<void()> onOpen);

    QDate m_day;
    DayMark m_mark;
    DayMark m_previous;
    bool m_today;
    AnimatedValue *m_change;
};

// The current month of the garden: a cell per day with its mark, the month's
// blooms and a legend.
class GardenCalendar : public QWidget
{
    Q_OBJECT
public:
    GardenCalendar(const GardenModel &model, std::function<void(const QString &day)> onOpen, QWidget *parent = nullptr);
    CalendarCell *cellFor(QDate day) const;
    QDate month() const { return m_month; }
    // Shows a new model of the same month in place: cells keep their
    // widgets and move to their new marks.
    void setModel(const GardenModel &model);

private:
    static TextStyle bloomsStyle();

    QDate m_month;
    std::function<void(const QString &day)> m_onOpen;
    MonthGrid *m_grid;
    VuvLabel *m_blooms;
};

} // namespace vuv::employee
