#pragma once

// The staff pages' name for the shared layer (widgets/LateWrite.h): the
// helpers live in namespace vuv, which vuv::staff sees.
#include "widgets/LateWrite.h"
