#pragma once

#include "calendar/Holiday.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>

namespace vuv::employee {

// A cap for the mascot, drawn in stripes of its two colours.
struct Cosmetic
{
    QString id;
    QString name;
    QColor primary;
    QColor secondary;

    // The six caps: diwali, holi, monsoon, cricket, peacock, kite.
    static const std::array<Cosmetic, 6> &all();
    // The cap with that id, or null.
    static const Cosmetic *byId(const QString &id);

    bool operator==(const Cosmetic &) const = default;
};

// The seed packet offered after the day's report.
struct SeedPacket
{
    Cosmetic cosmetic;
    QString label;

    // The packet of the day `dayKey` (today when it is not a day key): a
    // festival cap while Diwali or Holi is at most 45 days ahead, the monsoon
    // cap from June to September, else one of the three everyday caps.
    static SeedPacket forDate(const QString &dayKey, const QList<Holiday> &holidays);

    bool operator==(const SeedPacket &) const = default;
};

// What the celebration after a filed (or queued) report shows.
struct CelebrationData
{
    QString date; // day key of the report
    bool queued = false;
    // "Queued · sends when online", or "Filed at <time>" with an optional " · editable till <time>".
    QString filedLine;
    int streakBefore = 0;
    int streakAfter = 0;
    int blooms = 0;
    QString firstName; // may be empty

    bool operator==(const CelebrationData &) const = default;
};

} // namespace vuv::employee
