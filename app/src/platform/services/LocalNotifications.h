#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>
#include <QDateTime>

namespace vuv {

// Reminders that fire once at an instant, identified by integers.
class LocalNotifications : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::LocalNotifications; }

    virtual QCoro::Task<bool> requestPermission() = 0;
    // `owner` names whom the reminder is for, for a reminder that is shown
    // after the program has ended (see reminderOwner).
    virtual void schedule(int id, QDateTime at, QString title, QString body, QString payload, QString owner) = 0;
    virtual void cancel(int id) = 0;
    // Whether a reminder comes while the program is closed. False where the
    // desktop was found to keep none: they then come only while it runs.
    virtual bool remindsWhileClosed() const { return true; }

Q_SIGNALS:
    void remindsWhileClosedChanged();
    // The user clicked a notification; carries the payload it was scheduled with.
    void tapped(const QString &payload);
};

} // namespace vuv
