#include "../../employee/Knot.h"
#include "../Fine.h"
#include "features/staff/widgets/StaffFormat.h"
