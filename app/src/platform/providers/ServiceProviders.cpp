/*
 * Defines keep-alive providers that hand out pointers to the process-wide clock, accessibility and
 * haptics services, which the container does not own.
 */
#include "platform/providers/ServiceProviders.h"

namespace vuv {

const Provider<Clock *> clockProvider{[](Ref) { return &Clock::instance(); }, Lifetime::KeepAlive};
const Provider<Accessibility *> accessibilityProvider{[](Ref) { return &Accessibility::instance(); },
                                                      Lifetime::KeepAlive};
const Provider<Haptics *> hapticsProvider{[](Ref) { return &Haptics::instance(); }, Lifetime::KeepAlive};

} // namespace vuv
