#pragma once

#include <cstddef>
#include <thread>

class QWidget;

namespace vuv::host {

// Maps every page of [bytes, bytes + size) writable, leaving what they hold as
// it is.
void faultInPages(unsigned char *bytes, std::size_t size);

// The first paint writes every pixel of the window's backing store, megabytes
// the kernel hands over a page at a time on first touch: on a virtual machine
// the largest single cost of the first frame. BackingStoreWarmup creates the
// native window and its backing store up front and faults that memory in on a
// thread of its own while the first page is built. The memory is left as it
// was; finish() waits for the thread before anything may paint.
class BackingStoreWarmup
{
public:
    explicit BackingStoreWarmup(QWidget *window);
    ~BackingStoreWarmup();

    BackingStoreWarmup(const BackingStoreWarmup &) = delete;
    BackingStoreWarmup &operator=(const BackingStoreWarmup &) = delete;

    // True when a buffer is being faulted in (the platform paints into memory
    // of its own and the window has a size).
    bool started() const { return m_thread.joinable(); }

    // Returns once the buffer is faulted in. Call before the window is shown.
    void finish();

private:
    std::thread m_thread;
};

} // namespace vuv::host
