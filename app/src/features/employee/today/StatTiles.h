#pragma once

#include "attendance/AttendanceDay.h"
#include "data/api/AccountRecords.h"
#include "leave/ElBalance.h"
#include "platform/providers/Providers.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace vuv {
class ProgressRing;
class VuvCard;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

struct TileText
{
    QString chip; // tile 1 only
    QString title;
    QString subtitle;
    QString accessible;
    bool operator==(const TileText &) const = default;
};

// Today's attendance as tile 1 reads it; the worked time of a day without the
// server's minutes runs from its in-time to `now`.
TileText attendanceTile(const std::optional<AttendanceDay> &today, const QDateTime &now);
// The earned-leave balance as tile 2 reads it, and its ring's fraction.
TileText leaveTile(const std::optional<ElBalance> &balance);
qreal leaveFraction(const std::optional<ElBalance> &balance);
// Days as "7" or "7.5".
QString daysText(double days);

// Today's attendance and the earned-leave balance, side by side. Watches the
// month of `now`; the profile's balance stands in while the month has none.
class StatTiles : public QWidget
{
    Q_OBJECT
public:
    StatTiles(ProviderContainer &container, const QDateTime &now, QWidget *parent = nullptr);

    const TileText &attendance() const { return m_attendance; }
    const TileText &leave() const { return m_leave; }

private:
    void refresh();

    ProviderContainer &m_container;
    QDateTime m_now;
    std::optional<MyAttendance> m_month;
    std::optional<ElBalance> m_profileBalance;
    Subscription m_profile;
    TileText m_attendance;
    TileText m_leave;
    VuvCard *m_tiles[2];
    VuvLabel *m_chip;
    QWidget *m_chipBox;
    ProgressRing *m_ring;
    VuvLabel *m_titles[2];
    VuvLabel *m_subtitles[2];
};

} // namespace vuv::employee
