#pragma once

#include "attendance/AttendanceDay.h"
#include "data/api/AccountRecords.h"
#include "leave/ElBalance.h"
#include "platform/providers/Providers.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace vuv {
class ClockTimer;
class ProgressRing;
class VuvCard;
class VuvLabel;
} // namespace vuv

class QBoxLayout;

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
// month of the clock's now; the profile's balance stands in while the month has
// none. While shown it reads the clock once a minute, so a running day's worked
// time advances and a new month is watched once it begins.
class StatTiles : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tickMs = 60'000;

    explicit StatTiles(ProviderContainer &container, QWidget *parent = nullptr);

    const TileText &attendance() const { return m_attendance; }
    const TileText &leave() const { return m_leave; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void watchMonth();
    void refresh();
    void placeTiles();

    ProviderContainer &m_container;
    QString m_monthKey;
    Subscription m_monthSub;
    ClockTimer *m_tick = nullptr;
    std::optional<MyAttendance> m_month;
    std::optional<ElBalance> m_profileBalance;
    Subscription m_profile;
    TileText m_attendance;
    TileText m_leave;
    QBoxLayout *m_row;
    VuvCard *m_tiles[2];
    VuvLabel *m_chip;
    QWidget *m_chipBox;
    ProgressRing *m_ring;
    VuvLabel *m_titles[2];
    VuvLabel *m_subtitles[2];
};

} // namespace vuv::employee
