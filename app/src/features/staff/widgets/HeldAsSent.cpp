/*
 * Checks recursively that sent JSON came back: heldAsSent walks the sent keys and sameValue judges
 * each pair, calling heldAsSent again for nested objects.
 */
#include "features/staff/widgets/HeldAsSent.h"

namespace vuv::staff {

namespace {

bool sameValue(const QJsonValue &sent, const QJsonValue &held)
{
    if (sent.isNull())
        return true;
    if (sent.isObject())
        return held.isObject() && heldAsSent(sent.toObject(), held.toObject());
    if (sent.isString() && sent.toString().isEmpty())
        return held.isNull() || held.isUndefined() || held.toString().isEmpty();
    // Arrays land here too, so they must match exactly, even inside their elements.
    return sent == held;
}

} // namespace

bool heldAsSent(const QJsonObject &sent, const QJsonObject &held)
{
    for (auto it = sent.begin(); it != sent.end(); ++it)
        if (!sameValue(it.value(), held.value(it.key())))
            return false;
    return true;
}

} // namespace vuv::staff
