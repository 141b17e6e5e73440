/*
 * Picks the cap offered for a day. SeedPacket::forDate() tries a coming festival first, then the
 * monsoon months, then a rotation of everyday caps, and returns at the first that fits. The caps
 * live in one static table, read by position through cap() and by id through byId().
 */
#include "features/employee/garden/SeedPacket.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "platform/clock/Clock.h"

#include <QRegularExpression>

namespace vuv::employee {

namespace {

constexpr qint64 kSeasonAheadDays = 45;
constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// Positions in Cosmetic::all(): both orders must change together, or cap() returns the wrong
// entry.
enum CapIndex : std::size_t { diwali, holi, monsoon, cricket, peacock, kite };

const Cosmetic &cap(CapIndex index)
{
    return Cosmetic::all()[index];
}

// The festival cap a holiday brings, or null.
const Cosmetic *festivalCap(const QString &holidayName)
{
    // The word boundaries keep "holiday" from matching. The pattern is lower case because the name
    // is lowered before the match.
    static const QRegularExpression holiWord(QStringLiteral("\\bholi\\b"));
    const QString name = holidayName.toLower();
    if (name.contains(QLatin1String("diwali")) || name.contains(QLatin1String("deepavali")))
        return &cap(diwali);
    if (holiWord.match(name).hasMatch())
        return &cap(holi);
    return nullptr;
}

} // namespace

const std::array<Cosmetic, 6> &Cosmetic::all()
{
    // Static, so the pointers and references handed out by byId() and cap() stay valid after the
    // call.
    static const std::array<Cosmetic, 6> caps{{
        {QStringLiteral("diwali"), QStringLiteral("Diwali cap"), QColor(0xFFB13B), QColor(0xE9821A)},
        {QStringLiteral("holi"), QStringLiteral("Holi cap"), QColor(0xE36AA8), QColor(0x6A5AF0)},
        {QStringLiteral("monsoon"), QStringLiteral("Monsoon cap"), QColor(0x05646A), QColor(0x7FE0E4)},
        {QStringLiteral("cricket"), QStringLiteral("Cricket cap"), QColor(0x1F4F9E), QColor(0xDCE6FB)},
        {QStringLiteral("peacock"), QStringLiteral("Peacock cap"), QColor(0x05646A), QColor(0x22A060)},
        {QStringLiteral("kite"), QStringLiteral("Kite cap"), QColor(0xE0343F), QColor(0xFFE45C)},
    }};
    return caps;
}

const Cosmetic *Cosmetic::byId(const QString &id)
{
    for (const Cosmetic &c : all()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

SeedPacket SeedPacket::forDate(const QString &dayKey, const QList<Holiday> &holidays)
{
    const QDate day = parseDay(dayKey).value_or(Clock::instance().today());
    const QDateTime dayStart = startOfDay(day);
    for (const Holiday &h : holidays) {
        const std::optional<QDate> date = parseDay(h.date);
        // A holiday on the day itself still counts; past ones and those with an unreadable date
        // are passed over.
        if (!date || *date < day)
            continue;
        // Whole 24-hour periods, so a clock change on the way cannot add a day.
        if (dayStart.secsTo(startOfDay(*date)) / kSecondsPerDay > kSeasonAheadDays)
            continue;
        // The list's order decides, not the nearest date: the first festival within reach wins.
        if (const Cosmetic *festival = festivalCap(h.name)) {
            static const DatePattern dayMonth(u"d MMM");
            return SeedPacket{*festival, QStringLiteral("SEASONAL · UNTIL ") + dayMonth.format(*date).toUpper()};
        }
    }
    // Reached only without a festival in range: on 10 September, a Diwali on 20 October is 40 days
    // ahead and has already won.
    if (day.month() >= 6 && day.month() <= 9)
        return SeedPacket{cap(monsoon), QStringLiteral("SEASONAL · MONSOON")};
    static constexpr std::array<CapIndex, 3> everyday{cricket, peacock, kite};
    // 14 January gives (14 + 1) % 3 = 0, cricket; the 15th gives peacock and the 16th kite.
    return SeedPacket{cap(everyday[std::size_t((day.day() + day.month()) % 3)]),
                      QStringLiteral("NEW FOR YOUR COLLECTION")};
}

} // namespace vuv::employee
