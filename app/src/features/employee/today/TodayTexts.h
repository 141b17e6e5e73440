#pragma once

// The texts and small rules of the Today screen and its garden card: who last
// watered the garden, when today's report may still be edited, and what the
// mascot says. Pure functions of their arguments, so tables test them.

#include "data/api/AccountRecords.h"
#include "features/employee/garden/GardenModel.h"
#include "features/employee/garden_art/Revov.h"
#include "settings/AppSettings.h"
#include "state/ReportDay.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::employee {

// The latest review or comment on the employee's work.
struct Watering
{
    // First name of whoever watered, or "Your manager".
    QString who;
    // Day key of the report concerned; none unless the link names a real day.
    std::optional<QString> reportDate;
    QString body;

    bool operator==(const Watering &) const = default;
};

// The first "comment", "reviewed" or "approved" notification of the feed, in
// feed order; none without a feed or without such a notification.
std::optional<Watering> latestWatering(const std::optional<NotificationFeed> &feed);
// Whether that notification is still unread.
bool freshWatering(const std::optional<NotificationFeed> &feed);

// What the main card says about today's report.
struct FiledInfo
{
    // Where today's report stands besides filed or queued (ReportDay).
    enum class Stage {
        settled,  // filed, or queued while offline: `queued` says which
        waiting,  // queued while online: it waits for the server's answer
        sending,  // its filing is on its way
        checking, // its filing lost its answer and is being checked
        sentBack, // HR sent it back: it waits for a fix
    };

    QString filedAt; // "h:mm a", empty without a server report
    std::optional<QString> till;
    bool queued = false;
    Stage stage = Stage::settled;
    // Who sent it back ("HR" when the server does not say).
    QString sentBackBy = {};

    QString text() const;
    // Today's report is filed, on its way or waiting: the card shows this
    // line rather than the way to file it.
    bool shown(const GardenModel &model) const;
    // The line leads to fixing the report rather than to the list.
    bool leadsToFix() const { return stage == Stage::sentBack; }
    // Not (yet) on the server as it stands: drawn as waiting.
    bool pending() const
    {
        return queued || stage == Stage::waiting || stage == Stage::sending || stage == Stage::checking;
    }
    bool operator==(const FiledInfo &) const = default;
};

// The edit deadline of a filed report as "11:59 PM", with ", 4 Jun" when it
// falls on another day than `now`; none without a report, without a deadline
// or once it has passed.
std::optional<QString> editableTill(const std::optional<DprReport> &report, const DprSettings &dpr,
                                    const QDateTime &now);
FiledInfo filedInfoFor(const GardenModel &model, const std::optional<AppSettings> &settings, const QDateTime &now);
// The same, told with what else holds for today's report: a copy waiting on
// this computer (`queued`) while the computer is online or not, a filing on
// its way or being checked, a report sent back.
FiledInfo filedInfoFor(const GardenModel &model, const std::optional<AppSettings> &settings, const QDateTime &now,
                       const ReportDay &today, bool offline);

// frame − bloomsThisMonth, within 0 … frame.
int toFrame(const GardenModel &model);
// Calendar days from today to the next holiday; none without one or when its
// date does not read.
std::optional<int> daysToHoliday(const GardenModel &model);
// What the mascot says until it is tapped; `filed` tells a report on its
// way, being checked, waiting for the server or sent back.
QString bubble(const GardenModel &model, const QString &firstName, const FiledInfo &filed = {});
// The lines a tap cycles through.
QStringList tapLines(const GardenModel &model, const std::optional<QString> &wateringName);
RevovMood moodFor(const GardenModel &model);
// For leave and days off: why nothing is due today.
QString awayText(const GardenModel &model);
// Under the streak chip: the month's shields.
QString shieldLine(const GardenModel &model);
// "June bouquet" and "3 / 20 · 17 to frame it".
QString bouquetTitle(const GardenModel &model);
QString bouquetCount(const GardenModel &model);

} // namespace vuv::employee
