#pragma once

#include "theme/Theme.h"

namespace vuv::employee {

using vuv::themed;

} // namespace vuv::employee
