#include "features/staff/settings_screen/BackupFile.h"

#include "data/api/ApiClient.h"
#include "features/staff/settings_screen/JsonObjectCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QThreadPool>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuv::staff::settings {

namespace {
// What one read takes: the check and the stop come between reads.
constexpr qsizetype kReadPiece = 1 << 20;
} // namespace

ChosenBackup readChosenBackup(const QString &path, const std::atomic<bool> *stop)
{
    using Refusal = ChosenBackup::Refusal;
    // Opened without waiting (a named pipe with no writer would hold the
    // thread for good) and judged by what was opened, not by its name, which
    // may point elsewhere by then.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, Refusal::notBackup};
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {{}, Refusal::notBackup};
    if (info.st_size > kBackupSizeLimit)
        return {{}, Refusal::tooLarge};

    QByteArray bytes;
    // Room for the file and one byte more, to see it grown since it was measured.
    bytes.resize(qsizetype(info.st_size) + 1);
    JsonObjectCheck check([&bytes](qint64 at) { std::memcpy(bytes.data() + at, "\\ufffd", 6); });
    qsizetype got = 0;
    for (;;) {
        if (stop && stop->load())
            return {{}, Refusal::stopped};
        if (got == bytes.size()) {
            if (got > kBackupSizeLimit)
                return {{}, Refusal::tooLarge};
            bytes.resize(std::min<qsizetype>(kBackupSizeLimit + 1, got * 2));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(std::min(kReadPiece, bytes.size() - got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {{}, Refusal::notBackup};
        if (n == 0)
            break;
        if (!check.take(QByteArrayView(bytes.constData() + got, n)))
            return {{}, Refusal::notBackup};
        got += n;
    }
    if (!check.whole())
        return {{}, Refusal::notBackup};
    bytes.truncate(got);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return {std::move(bytes), Refusal::none};
}

void releaseOffThread(QByteArray bytes)
{
    if (bytes.size() < kReadPiece || !QCoreApplication::instance())
        return;
    // From the event loop: the calls that sent the bytes are gone by then, so
    // this is the last copy, and the worker thread frees them.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [bytes = std::move(bytes)]() mutable {
            if (bytes.isDetached())
                QThreadPool::globalInstance()->start([bytes = std::move(bytes)]() mutable { bytes = QByteArray(); });
        },
        Qt::QueuedConnection);
}

} // namespace vuv::staff::settings
