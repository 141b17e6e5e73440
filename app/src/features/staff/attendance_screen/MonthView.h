#pragma once

#include "data/api/AttendanceRecords.h"

#include <QWidget>

class QVBoxLayout;

namespace vuv {
class VuvBanner;
}

namespace vuv::staff {

class AttendanceLegend;
class AttendanceToolbar;
class MonthGrid;

// The monthly view's content: the toolbar, the locked banner, the month grid
// and the legend of the codes.
class MonthView : public QWidget
{
    Q_OBJECT
public:
    MonthView(AttendanceToolbar *toolbar, const AttendanceGrid &grid, QWidget *parent = nullptr);

    void setGrid(const AttendanceGrid &grid);
    VuvBanner *banner() const { return m_banner; }
    MonthGrid *grid() const { return m_grid; }
    AttendanceLegend *legend() const { return m_legend; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_column;
    VuvBanner *m_banner;
    MonthGrid *m_grid;
    AttendanceLegend *m_legend;
};

} // namespace vuv::staff
