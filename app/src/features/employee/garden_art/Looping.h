#pragma once

#include "ui/AmbientLoop.h"

namespace vuv::employee {

// The repeating value 0..1 behind every idle motion of the garden (the
// mascot's bob, the "z" marks, the plant's sway, the bud's pulse, fireflies,
// the sprout): an AmbientLoop, so all of them share the one ticker, take
// 24 frames a second and none while they cannot be seen. The
// employee's "Gentle" setting deliberately does not reach it.
class Looping : public AmbientLoop
{
public:
    using AmbientLoop::AmbientLoop;
};

} // namespace vuv::employee
