#pragma once

#include "documents/PageFlow.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/staff/widgets/StaffFormat.h"
