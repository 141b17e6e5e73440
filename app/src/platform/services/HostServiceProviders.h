#pragma once

// The host's services as providers. The entry point overrides each with the
// service the host registered; left alone each is null, and the code that
// reads it reports the feature as unavailable. Tests override them with
// doubles.

#include "platform/providers/Providers.h"
#include "platform/services/FileDialogs.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Printing.h"
#include "platform/services/Share.h"

namespace vuv {

inline const Provider<Printing *> printingProvider{[](Ref) -> Printing * { return nullptr; }, Lifetime::KeepAlive};
inline const Provider<FileDialogs *> fileDialogsProvider{[](Ref) -> FileDialogs * { return nullptr; },
                                                         Lifetime::KeepAlive};
inline const Provider<Share *> shareProvider{[](Ref) -> Share * { return nullptr; }, Lifetime::KeepAlive};
inline const Provider<LocalNotifications *> localNotificationsProvider{
    [](Ref) -> LocalNotifications * { return nullptr; }, Lifetime::KeepAlive};

} // namespace vuv
