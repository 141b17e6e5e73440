#pragma once

#include "data/api/AccountRecords.h"

#include <QDate>
#include <QWidget>

namespace vuv {
class AttendanceDayCell;
class MonthGrid;
class ProgressRing;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

// One month of the employee's attendance, read only: today's card (the
// current month only), the month grid with the legend of the ten codes, the
// month's counts, the earned-leave card and the month's holidays. It draws
// the month it is given, whatever the record says its month is.
class AttendanceBody : public QWidget
{
    Q_OBJECT
public:
    // `now` is the local clock's time, read once for this body.
    AttendanceBody(const MyAttendance &data, QDate month, bool atCurrent, const QDateTime &now,
                   QWidget *parent = nullptr);

    // What a test reads.
    bool hasTodayCard() const { return m_todayTitle != nullptr; }
    QString todayTitle() const;
    QString todayDetail() const;
    AttendanceDayCell *cell(QDate day) const;
    QStringList legend() const { return m_legend; }
    QStringList stats() const { return m_stats; }   // "<value> <label>"
    QStringList elRows() const { return m_elRows; } // "<label>|<value>"
    ProgressRing *ring() const { return m_ring; }
    QStringList holidays() const { return m_holidays; } // "<name>|<EEE, d MMM>"

private:
    QWidget *todayCard(const AttendanceDay &day, const QDateTime &now);
    QWidget *monthCard(const MyAttendance &data, QDate month, const QDateTime &now);
    QWidget *statsGrid(const AttendanceSummary &summary);
    QWidget *elCard(const ElBalance &balance);
    QWidget *holidaysCard(const QList<Holiday> &holidays);

    VuvLabel *m_todayTitle = nullptr;
    VuvLabel *m_todayDetail = nullptr;
    MonthGrid *m_grid = nullptr;
    ProgressRing *m_ring = nullptr;
    QStringList m_legend;
    QStringList m_stats;
    QStringList m_elRows;
    QStringList m_holidays;
};

} // namespace vuv::employee
