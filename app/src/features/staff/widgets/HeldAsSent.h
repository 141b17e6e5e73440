#pragma once

#include <QJsonObject>

namespace vuv::staff {

// Whether the record the server holds carries every value a write sent. A
// value sent as null is the server's to work out and proves nothing; an empty
// text matches a null or missing one; objects are compared key by key, so
// that what the record holds besides what was sent does not matter.
bool heldAsSent(const QJsonObject &sent, const QJsonObject &held);

} // namespace vuv::staff
