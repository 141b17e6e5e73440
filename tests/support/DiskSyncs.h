#pragma once

#include <QStringList>

namespace vuv::test {

// The files the interface thread asked the disk to hold (fsync, fdatasync)
// since the last clear, by their paths. On a machine whose disk is busy
// such a wait holds the window for as long as the disk takes to write out
// everything it has pending, the other programs' writes included; it belongs
// on a thread of its own. Only in the tests that link vuv_disk_syncs.
QStringList diskSyncsOnGuiThread();
// The files (regular ones: no pipe, socket or terminal) the interface thread
// wrote to (write, pwrite) since the last clear, by their paths, once each.
// A write waits for the disk as much as a sync does once the disk's cache
// is full of another program's writes.
QStringList diskWritesOnGuiThread();
// Clears both lists.
void clearDiskSyncs();

} // namespace vuv::test
