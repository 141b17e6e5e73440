#pragma once

#include "platform/services/PlatformService.h"

#include <QTimeZone>

namespace vuv {

// The machine's time zone, for scheduling wall-clock reminders.
class TimeZoneQuery : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::TimeZone; }

    // An IANA identifier such as "Europe/Berlin"; "Asia/Kolkata" when it cannot be read.
    virtual QByteArray localTimeZoneId() const = 0;
};

} // namespace vuv
