#pragma once

class QMainWindow;

namespace vuv {

class PlatformServices;

// The application's entry: the host calls it once, with its main window and the
// platform services it has registered, before showing the window. Answers 0 on
// success, otherwise the status the program should exit with.
int runApp(QMainWindow &window, PlatformServices &services);

} // namespace vuv
