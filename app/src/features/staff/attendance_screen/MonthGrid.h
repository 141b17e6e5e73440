#pragma once

#include "data/api/AttendanceRecords.h"

#include <QDate>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

namespace vuv {
class VuvLabel;
}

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
    // The columns and the header as laid out now: as above at the designed
    // text size, wider (and the header taller) in step with a larger desktop
    // text, so a day's code and a count read whole in their cells.
    struct Measures
    {
        int day = dayWidth;
        int count = countWidth;
        int header = headerHeight;
    };
    static Measures measuresFor(qreal textScale);
    const Measures &measures() const { return m_measures; }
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
    // The day as the keyboard tells it, to the eye and to a screen reader:
    // whose it is, then its tooltip. "Asha Verma · 5 Feb · Half Day · 09:30–18:30".
    QString detailAt(int row, int day) const;
    // The line under the grid that tells the day the keyboard stands on;
    // shown only while the keyboard is in the grid.
    VuvLabel *detailLine() const { return m_detail; }

private:
    void build();
    void showCurrent();
    const AttendanceDay *dayOf(int row, int day) const;

    AttendanceGrid m_grid;
    QDate m_month;
    int m_days = 0;
    Measures m_measures;
    FrozenTable *m_table = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_holder = nullptr;
    VuvLabel *m_detail = nullptr;
};

} // namespace vuv::staff
