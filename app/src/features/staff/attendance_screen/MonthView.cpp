/*
 * Holds the month's widgets in one column and keeps them while the data changes. The constructor
 * ends in setGrid(), so the banner has a single place that sets its title and visibility. New data
 * reaches the month grid only if it differs, and resizeEvent() fits the side margins to the width.
 */
#include "features/staff/attendance_screen/MonthView.h"

#include "dates/Dates.h"
#include "features/staff/attendance_screen/AttendanceLegend.h"
#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/DailySheetView.h"
#include "features/staff/attendance_screen/MonthGrid.h"
#include "features/staff/widgets/StaffFormat.h"
#include "ui/VuvBanner.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace vuv::staff {

MonthView::MonthView(AttendanceToolbar *toolbar, const AttendanceGrid &grid, QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    m_column->setContentsMargins(16, 16, 16, 28);
    m_column->addWidget(toolbar);
    m_column->addSpacing(14);
    m_banner = new VuvBanner(BannerKind::locked, QString(), QStringLiteral("Attendance for this month is read-only."));
    m_column->addWidget(m_banner);
    m_column->addSpacing(14);
    m_grid = new MonthGrid(grid);
    m_column->addWidget(m_grid);
    m_column->addSpacing(12);
    m_legend = new AttendanceLegend;
    m_column->addWidget(m_legend);
    m_column->addStretch(1);
    setGrid(grid);
}

void MonthView::setGrid(const AttendanceGrid &grid)
{
    const QDate month = parseMonth(grid.month).value_or(QDate());
    m_banner->setTitle(monthYear(month) + QStringLiteral(" payroll is finalised"));
    m_banner->setVisible(grid.locked);
    // Item 3 is the space below the banner, after toolbar, space and banner; anything added above
    // shifts this index. It closes while the banner is hidden, and the layout notices the new size
    // only once invalidated.
    m_column->itemAt(3)->spacerItem()->changeSize(0, grid.locked ? 14 : 0);
    m_column->invalidate();
    // Equal data is not passed on, because MonthGrid would rebuild its table and lose the
    // keyboard's place.
    if (m_grid->grid() != grid)
        m_grid->setGrid(grid);
}

void MonthView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int margin = DailySheetView::marginFor(event->size().width());
    if (m_column->contentsMargins().left() != margin)
        m_column->setContentsMargins(margin, 16, margin, 28);
}

} // namespace vuv::staff
