#pragma once

#include <future>
#include <memory>

class QMainWindow;

namespace vuv {

class LocalStore;
class PlatformServices;

// The application's entry: the host calls it once, with its main window and the
// platform services it has registered. Opens the local store, creates the
// provider container and puts the root view in the window (or the reason the
// store could not be opened). Answers 0 on success, otherwise the status the
// program should exit with.
// `storeOpening`: the store already being opened (openLocalStoreAside), if any.
int runApp(QMainWindow &window, PlatformServices &services, std::shared_ptr<std::future<LocalStore>> storeOpening = {});

// Starts following the desktop's settings (text size, colour scheme, motion).
// They are asked for over the session bus, so the host calls this once the
// first frame is on screen; until the answer the defaults hold.
void followDesktop();

} // namespace vuv
