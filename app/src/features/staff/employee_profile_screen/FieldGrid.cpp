/*
 * Sets up FlowGrid with this grid's gap and column rule.
 */
#include "features/staff/employee_profile_screen/FieldGrid.h"

namespace vuv::staff {

// The third value is 492: two 240 columns plus one 12 gap.
FieldGrid::FieldGrid(const QList<QWidget *> &fields, QWidget *parent)
    : FlowGrid(fields, {gap, &FieldGrid::columnsFor, 2 * 240 + gap, 160}, parent)
{}

} // namespace vuv::staff
