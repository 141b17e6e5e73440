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

extern const Provider<Clock *> clockProvider;
extern const Provider<Accessibility *> accessibilityProvider;
extern const Provider<Haptics *> hapticsProvider;

} // namespace vuv
