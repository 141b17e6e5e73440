#pragma once

#include "platform/providers/Providers.h"
#include "platform/services/Printing.h"

namespace vuv {

// The host's print dialog; the entry point overrides it with the registered
// service. Left alone it is null, and printing reports that it is unavailable.
inline const Provider<Printing *> printingProvider{[](Ref) -> Printing * { return nullptr; }, Lifetime::KeepAlive};

} // namespace vuv
