#pragma once

// A local-notifications double that records what it is handed:
// "cancel <id>" and "schedule <id> <yyyy-MM-dd HH:mm> <body>" (payloads and
// owners beside), and answers
// the permission request as told.

#include "platform/services/LocalNotifications.h"

#include <QStringList>

namespace vuv::test {

class RecordingNotifications final : public LocalNotifications
{
    Q_OBJECT
public:
    bool permission = true;
    int permissionAsked = 0;
    QStringList calls;
    QStringList payloads;

    QCoro::Task<bool> requestPermission() override
    {
        ++permissionAsked;
        co_return permission;
    }
    QStringList owners;
    bool whileClosed = true;

    bool remindsWhileClosed() const override { return whileClosed; }
    // As a hand-over the desktop refused (or took) would tell.
    void setRemindsWhileClosed(bool on)
    {
        whileClosed = on;
        emit remindsWhileClosedChanged();
    }

    void schedule(int id, QDateTime at, QString, QString body, QString payload, QString owner) override
    {
        calls << QStringLiteral("schedule %1 %2 %3").arg(id).arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), body);
        payloads << payload;
        owners << owner;
    }
    void cancel(int id) override { calls << QStringLiteral("cancel %1").arg(id); }

    QStringList scheduled() const { return calls.filter(QStringLiteral("schedule")); }
    // What the last run handed over: its cancels, then its reminders (a run
    // whose data has just arrived may run once more with the same data).
    QStringList lastRun() const { return calls.mid(calls.lastIndexOf(QStringLiteral("cancel 7000"))); }
    QStringList lastScheduled() const { return lastRun().filter(QStringLiteral("schedule")); }
};

} // namespace vuv::test
