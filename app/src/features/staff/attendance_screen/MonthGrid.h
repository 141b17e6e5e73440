#pragma once

#include "data/api/AttendanceRecords.h"

#include <QDate>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

namespace vuv::staff {

class FrozenTable;

// One month of everyone's attendance: the employee column stays while the
// days and the month's counts scroll sideways. Read-only.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int frozenWidth = 190;
    static constexpr int dayWidth = 30;
    static constexpr int countWidth = 46;
    static constexpr int countsGap = 8;
    static constexpr int headerHeight = 44;
    static constexpr int rowHeight = 38;
    static constexpr int maxHeight = 560;

    // 30 per day, 8, and six counts of 46.
    static int scrollWidthFor(int days);
    // The code a day cell shows: none for a day after `today` (day keys
    // compared as text), for a day without a record and for one without a code.
    static std::optional<AttendanceCode> shownCode(const AttendanceDay *day, const QString &dayKey,
                                                   const QString &today);
    // "14 Feb · not marked", "20 Feb · not marked yet", "5 Feb · Present · 09:30–18:30".
    static QString cellToolTip(const AttendanceDay *day, QDate date, const QString &today);
    // A count through trimNum, "–" for zero.
    static QString countText(double count);
    // Overtime minutes as hours: "1.5h", "–" for zero.
    static QString overtimeText(qint64 minutes);
    // The six counts of a row: P, WFH, HD, EL, A, OT.
    static QStringList countsOf(const AttendanceSummary &summary);

    explicit MonthGrid(const AttendanceGrid &grid, QWidget *parent = nullptr);

    void setGrid(const AttendanceGrid &grid);
    const AttendanceGrid &grid() const { return m_grid; }
    // Null for a month without rows.
    FrozenTable *table() const { return m_table; }
    QWidget *emptyCard() const { return m_empty; }
    // The tooltip of day `day` (1-based) of row `row`.
    QString toolTipAt(int row, int day) const;

private:
    void build();
    const AttendanceDay *dayOf(int row, int day) const;

    AttendanceGrid m_grid;
    QDate m_month;
    int m_days = 0;
    FrozenTable *m_table = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_holder = nullptr;
};

} // namespace vuv::staff
