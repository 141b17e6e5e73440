#pragma once

#include "platform/services/Share.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace vuv {

// Shares a document the way a Linux desktop can: the bytes become a file in a
// private folder of this run and open in the desktop's default application for
// their type. The folder (0700) and its files (0600) are the owner's alone; the
// folder goes when the service does, at exit, since a viewer may still be
// reading a file long after share() returned.
class LinuxShare final : public Share
{
    Q_OBJECT
public:
    // Opens a local file; false when the desktop refused.
    using Opener = std::function<bool(const QUrl &)>;

    // `root` is where the private folder is made (the app's cache folder when
    // empty); `opener` defaults to QDesktopServices::openUrl.
    explicit LinuxShare(QString root = {}, Opener opener = {}, QObject *parent = nullptr);
    ~LinuxShare() override;

    // Throws StateError when the file cannot be written or nothing opens it.
    QCoro::Task<void> share(QString fileName, QByteArray bytes, QString mimeType) override;

    // The private folder, made on first use; empty before.
    QString folder() const;

private:
    QString ensureFolder();

    QString m_root;
    Opener m_opener;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace vuv
