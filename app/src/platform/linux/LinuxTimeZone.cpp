#include "platform/linux/LinuxTimeZone.h"

namespace vuv {

QByteArray LinuxTimeZone::localTimeZoneId() const
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // A machine without zone data answers "UTC" or nothing; the company works on India time.
    if (id.isEmpty() || !QTimeZone(id).isValid())
        return QByteArrayLiteral("Asia/Kolkata");
    return id;
}

} // namespace vuv
