#pragma once

// The process-wide services as providers, for code that takes its
// dependencies from a Ref. Each returns the service's instance() unless a
// container overrides it:
//
//   ProviderContainer c({clockProvider.overrideWithValue(&fakeClock)});
//
// Prefer installing test doubles process-wide (ScopedClock,
// ScopedAccessibility, ScopedHaptics): that reaches widgets too.

#include "platform/accessibility/Accessibility.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "platform/providers/Providers.h"

namespace vuv {

inline const Provider<Clock *> clockProvider{[](Ref) { return &Clock::instance(); }, Lifetime::KeepAlive};
inline const Provider<Accessibility *> accessibilityProvider{[](Ref) { return &Accessibility::instance(); },
                                                             Lifetime::KeepAlive};
inline const Provider<Haptics *> hapticsProvider{[](Ref) { return &Haptics::instance(); }, Lifetime::KeepAlive};

} // namespace vuv
