#pragma once

#include "features/staff/widgets/FlowGrid.h"

namespace vuv::staff {

// The fields of one profile card: two columns while the grid is at least 360
// wide, else one; 12 between columns and rows, each field (width − 12) / 2
// wide in two columns. Hidden fields leave no gap.
class FieldGrid : public FlowGrid
{
    Q_OBJECT
public:
    static constexpr int gap = 12;
    static constexpr int twoColumnsFrom = 360;
    static int columnsFor(int width) { return width >= twoColumnsFrom ? 2 : 1; }

    explicit FieldGrid(const QList<QWidget *> &fields, QWidget *parent = nullptr);
};

} // namespace vuv::staff
