#pragma once

class QCoreApplication;

namespace vuv::host {

// Start-up timing for bench/startup. When the environment variable
// VUV_FIRST_FRAME names a widget class ("vuv::ConnectScreen"; "QWidget" for
// any), the first frame in which a widget of that class was painted is
// reported on standard output once it has been flushed to the window:
//   first-frame steady_ns=<std::chrono::steady_clock, ns> peak_rss_kb=<VmHWM>
// With VUV_FIRST_FRAME_GRAB=<file.png> that window is also saved as a picture
// two seconds later, and with VUV_FIRST_FRAME_EXIT=1 the process then ends
// (for profiling the start alone). Without the variables nothing is installed. The bare baseline program of the
// benchmark compiles this same file, so both sides are measured alike.
void installFirstFrameProbe(QCoreApplication &app);

// With VUV_START_TRACE=1, prints "<ms since the first call> <what>" to
// standard error: where the start-up spends its time. Otherwise does nothing.
void traceStart(const char *what);

} // namespace vuv::host
