#pragma once

class QMainWindow;

namespace vuv {

class PlatformServices;

// The window's first content: the splash that "/" shows while the saved
// session is read, with the theme and the text font, and nothing else. It
// opens no file and asks nothing of the desktop (no D-Bus), so the window can
// paint its first frame at once; runApp() follows right after that frame.
void showStartSplash(QMainWindow &window);

// The application's entry: the host calls it once, with its main window and the
// platform services it has registered. Opens the local store, creates the
// provider container and puts the root view in the window (or the reason the
// store could not be opened). Answers 0 on success, otherwise the status the
// program should exit with.
int runApp(QMainWindow &window, PlatformServices &services);

} // namespace vuv
