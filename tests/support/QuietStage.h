#pragma once

#include "FakeClock.h"
#include "platform/accessibility/Accessibility.h"

namespace vuv::test {

// What a widget test of overlays and controls runs under: the fake clock as
// Clock::instance() and a settable accessibility service asking for reduced
// motion, so that every transition lands at once unless a case turns motion
// back on. Both are installed for the stage's lifetime.
struct QuietStage
{
    QuietStage() { a11y.setReducedMotionSetting(true); }

    FakeClock clock;
    ScopedClock useClock{clock};
    SettableAccessibility a11y;
    ScopedAccessibility useA11y{a11y};
};

} // namespace vuv::test
