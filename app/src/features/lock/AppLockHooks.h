#pragma once

namespace vuv {

class ProviderContainer;
class VuvApp;

// Joins the app lock and the biometric offer to the root view: the lock
// screen laid over every page while locked, the lifecycle reported to the
// lock, and the offer made after a sign-in.
void attachAppLock(VuvApp &app, ProviderContainer &container);

} // namespace vuv
