#include "BackingStoreWarmup.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace vuv::host {

// The kernel populates the range in one call, which costs a fraction of a
// fault per page; on virtual machines with shadow page tables the first touch
// from user space still traps, so each page is then written once with a byte
// it already holds.
void faultInPages(unsigned char *bytes, std::size_t size)
{
    if (!bytes || size == 0)
        return;
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t firstPage = begin & ~(pageSize - 1);
    // Older kernels refuse the advice; the writes below fault the pages in anyway.
    madvise(reinterpret_cast<void *>(firstPage), begin + size - firstPage, MADV_POPULATE_WRITE);
    volatile unsigned char *const cursor = bytes;
    for (std::size_t offset = 0; offset < size; offset += pageSize)
        cursor[offset] = cursor[offset];
    cursor[size - 1] = cursor[size - 1];
}

BackingStoreWarmup::BackingStoreWarmup(QWidget *window)
{
    if (!window || !window->isWindow() || window->size().isEmpty())
        return;
    window->winId(); // the native window, and with it the backing store
    QBackingStore *store = window->backingStore();
    if (!store)
        return;
    // The size the first paint asks for: the platform keeps a buffer that is
    // asked for again at its size, and replaces one of another.
    store->resize(window->size());
    store->beginPaint(QRegion());
    auto *image = dynamic_cast<QImage *>(store->paintDevice());
    store->endPaint();
    if (!image || image->isNull())
        return;
    // constBits: bits() would copy an image that happened to be shared.
    auto *bytes = const_cast<unsigned char *>(image->constBits());
    const auto size = static_cast<std::size_t>(image->sizeInBytes());
    m_thread = std::thread([bytes, size] { faultInPages(bytes, size); });
}

BackingStoreWarmup::~BackingStoreWarmup()
{
    finish();
}

void BackingStoreWarmup::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vuv::host
