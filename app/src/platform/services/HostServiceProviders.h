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

extern const Provider<Printing *> printingProvider;
extern const Provider<FileDialogs *> fileDialogsProvider;
extern const Provider<Share *> shareProvider;
extern const Provider<LocalNotifications *> localNotificationsProvider;

} // namespace vuv
