#include "platform/services/FileDialogs.h"

#include "Errors.h"

#include <QSaveFile>

namespace vuv {

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw StateError(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
}

} // namespace vuv
