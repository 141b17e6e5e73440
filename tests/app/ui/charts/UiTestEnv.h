#pragma once

#include "platform/accessibility/Accessibility.h"
#include "platform/haptics/Haptics.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

namespace vuv::test {

// What the component tests share: the bundled fonts, a settable "desktop"
// for reduced motion and counting haptics, installed while the object lives.
struct UiTestEnv
{
    SettableAccessibility a11y;
    Haptics haptics;

    UiTestEnv()
    {
        registerFonts();
        Accessibility::setInstance(&a11y);
        Haptics::setInstance(&haptics);
    }
    ~UiTestEnv()
    {
        Accessibility::setInstance(nullptr);
        Haptics::setInstance(nullptr);
    }
    UiTestEnv(const UiTestEnv &) = delete;
    UiTestEnv &operator=(const UiTestEnv &) = delete;

    // Before each test: full motion, light theme, no haptics counted.
    void reset()
    {
        a11y.setSystemReducedMotion(false);
        haptics.resetCounts();
        theme().setAppearance(Appearance::light);
    }
};

} // namespace vuv::test
