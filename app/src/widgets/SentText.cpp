#include "widgets/SentText.h"

namespace vuv {

QString typedBeyondSent(const QString &field, const QString &sent)
{
    const QString body = sent.trimmed();
    if (body.isEmpty())
        return field;
    const qsizetype at = field.indexOf(body);
    if (at < 0)
        return field;
    QString rest = field.left(at) + field.mid(at + body.size());
    return rest.trimmed().isEmpty() ? QString() : rest.trimmed();
}

} // namespace vuv
