#pragma once

#include "features/employee/garden/GardenModel.h"
#include "ui/Pressable.h"

#include <QWidget>

#include <functional>

namespace vuv {
class MonthGrid;
}

namespace vuv::employee {

// One day of the garden calendar: the day's mark as an icon over the day of
// the month. Only a filed day opens its report.
class CalendarCell : public Pressable
{
    Q_OBJECT
public:
    CalendarCell(QDate day, DayMark mark, bool today, std::function<void()> onOpen, QWidget *parent = nullptr);

    DayMark mark() const { return m_mark; }
    // The glyph drawn for a mark; none for future and unknown days.
    static std::optional<char32_t> iconFor(DayMark mark);
    // What screen readers hear after the date.
    static QString spokenState(DayMark mark);
    QColor fillColor() const;
    QColor iconColor() const;
    std::optional<QColor> outlineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    QDate m_day;
    DayMark m_mark;
    bool m_today;
};

// The current month of the garden: a cell per day with its mark, the month's
// blooms and a legend.
class GardenCalendar : public QWidget
{
    Q_OBJECT
public:
    GardenCalendar(const GardenModel &model, std::function<void(const QString &day)> onOpen, QWidget *parent = nullptr);
    CalendarCell *cellFor(QDate day) const;

private:
    MonthGrid *m_grid;
};

} // namespace vuv::employee
