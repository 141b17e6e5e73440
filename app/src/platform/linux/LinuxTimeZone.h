/*
 * Reports the system's time zone id, or Asia/Kolkata when that is empty or invalid.
 */
#pragma once

#include "platform/services/TimeZoneQuery.h"

namespace vuv {

class LinuxTimeZone final : public TimeZoneQuery
{
    Q_OBJECT
public:
    using TimeZoneQuery::TimeZoneQuery;
    QByteArray localTimeZoneId() const override;
};

} // namespace vuv
