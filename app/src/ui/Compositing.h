#pragma once

class QScreen;

namespace vuv {

// Whether a window of its own (a pop-up menu) drawn with see-through parts
// shows what lies under them on `screen`: true where a compositor blends
// windows (Wayland, macOS, Windows, an X11 desktop running a compositing
// manager); false on a plain X11 window manager or a remote session, where
// those parts come out black. The offscreen platform composes its grabs.
bool translucentWindowsShow(const QScreen *screen);

} // namespace vuv
