#pragma once

#include "data/api/AttendanceRecords.h"

#include <QWidget>

class QVBoxLayout;

namespace vuv {
class VuvBanner;
}

namespace vuv::staff {

class AttendanceToolbar;

// The monthly view's content: the toolbar, the locked banner, the month grid
// and the legend of the codes.
class MonthView : public QWidget
{
    Q_OBJECT
public:
    MonthView(AttendanceToolbar *toolbar, const AttendanceGrid &grid, QWidget *parent = nullptr);

    void setGrid(const AttendanceGrid &grid);
    VuvBanner *banner() const { return m_banner; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_column;
    VuvBanner *m_banner;
};

} // namespace vuv::staff
