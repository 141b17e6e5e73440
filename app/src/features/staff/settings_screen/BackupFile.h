#pragma once

// Reading a backup file the person chose, as it goes to the server: its own
// bytes, checked to be one JSON object as they are read. Runs on a worker
// thread; no widgets.

#include <QByteArray>
#include <QString>

#include <atomic>

namespace vuv::staff::settings {

struct ChosenBackup
{
    enum class Refusal { none, notBackup, tooLarge, stopped };
    // The file's bytes without a byte-order mark before them, every lone
    // surrogate escape written as U+FFFD; empty when refused.
    QByteArray bytes;
    Refusal refusal = Refusal::none;
};

// Only a regular file is read: a device such as /dev/zero or a named pipe has
// no end to read to, and is refused without waiting on it. One larger than a
// backup may be (kBackupSizeLimit) is refused before a byte of it is read,
// and anything that is not a JSON object at the first byte that shows it
// (a file of NUL bytes at its first), so that memory never holds more than
// the file and the time spent is the reading of what could be a backup.
// `stop`, when it turns true, ends the reading early (Refusal::stopped).
ChosenBackup readChosenBackup(const QString &path, const std::atomic<bool> *stop = nullptr);

// Lets go of a file's bytes on a worker thread: handing a gigabyte's pages
// back to the system holds the thread that does it for a tenth of a second.
void releaseOffThread(QByteArray bytes);

} // namespace vuv::staff::settings
