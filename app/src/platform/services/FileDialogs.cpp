#include "platform/services/FileDialogs.h"

#include "Errors.h"

#include <QSaveFile>

namespace vuv {

void writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access)
{
    using P = QFileDevice;
    const QFileDevice::Permissions mode = access == FileAccess::OwnerOnly
                                              ? P::ReadOwner | P::WriteOwner
                                              : P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther;
    QSaveFile file(path);
    // The mode is set on the temporary file, so the name never appears with
    // another one.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(mode) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw StateError(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
}

} // namespace vuv
