/*
 * Gives each of the four providers a builder that ignores its Ref and returns null, so code
 * reading one has to check the pointer unless an override is in place.
 */
#include "platform/services/HostServiceProviders.h"

namespace vuv {

const Provider<Printing *> printingProvider{[](Ref) -> Printing * { return nullptr; }, Lifetime::KeepAlive};
const Provider<FileDialogs *> fileDialogsProvider{[](Ref) -> FileDialogs * { return nullptr; }, Lifetime::KeepAlive};
const Provider<Share *> shareProvider{[](Ref) -> Share * { return nullptr; }, Lifetime::KeepAlive};
const Provider<LocalNotifications *> localNotificationsProvider{[](Ref) -> LocalNotifications * { return nullptr; },
                                                                Lifetime::KeepAlive};

} // namespace vuv
