#pragma once

#include "data/api/AccountRecords.h"
#include "data/local/OutboxItem.h"
#include "enums/DprStatus.h"
#include "features/employee/garden/GardenModel.h"
#include "features/employee/garden/GardenPrefs.h"
#include "platform/providers/AsyncValue.h"
#include "settings/AppSettings.h"
#include "state/ReportDay.h"
#include "ui/VuvBanner.h"
#include "widgets/Screen.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class QBoxLayout;
class QScrollArea;

namespace vuv {
class DelayedReveal;
class PageFrame;
class StateCard;
} // namespace vuv

namespace vuv::employee {

class EnterUp;
class GardenCard;
class HolidayCard;
class PlainTodayCard;
class StatTiles;
class TodayHeader;
class WateredCard;

// One banner over the Today page's cards.
struct TodayBanner
{
    enum class Action { fix, refresh, flush };
    BannerKind kind = BannerKind::info;
    QString title;
    QString message;
    QString actionLabel;
    Action action = Action::flush;
    QString day; // the report a "Fix" opens

    bool operator==(const TodayBanner &) const = default;
};

// The banners in their order: one per refused report, then at most one about
// the reports still waiting. `cardShowsQueuedToday`: the main card already
// says that today's report waits, so one waiting report of today needs no banner.
QList<TodayBanner> todayBanners(const QList<OutboxItem> &outbox, bool offline, const QString &todayKey,
                                bool cardShowsQueuedToday);

// The employee's home page: the greeting, today's report in the garden or
// plain card, the banners of the outbox and the side cards.
class TodayScreen : public Screen
{
    Q_OBJECT
public:
    // Body widths from this on get two columns.
    static constexpr int twoColumnWidth = 900;

    explicit TodayScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);
    ~TodayScreen() override;

    // Pull-to-refresh and "Retry": sends the outbox, reloads the employee's
    // data and waits for the garden; never fails because of the garden.
    QCoro::Task<void> refreshAll();
    // Sends what waits, or joins the pass already under way, and says how it went.
    QCoro::Task<void> retrySending();

    bool isTwoColumn() const { return m_twoColumn; }
    TodayHeader *header() const { return m_header; }
    QList<VuvBanner *> banners() const { return m_banners; }
    const QList<TodayBanner> &bannerSpecs() const { return m_shownBanners; }
    // The main card now shown (garden, plain, error card or skeleton), else null.
    QWidget *mainCard() const;
    GardenCard *gardenCard() const { return m_garden; }
    PlainTodayCard *plainCard() const { return m_plain; }
    StateCard *errorCard() const { return m_error; }
    WateredCard *wateredCard() const { return m_watered; }
    HolidayCard *holidayCard() const { return m_holiday; }
    StatTiles *statTiles() const { return m_tiles; }

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layoutColumns();
    void showMainCard(const std::optional<GardenModel> &model, const QDateTime &now, bool offline);
    void showBanners(const QList<TodayBanner> &wanted);
    void delivered(const QStringList &days);
    void keptAsDraft(const QString &day, DprStatus status);
    QCoro::Task<void> openNotifications();
    EnterUp *entering(QWidget *child, int delayMs);
    void staggerSideCards(bool watered, bool holiday);

    std::optional<QString> m_firstName;
    AsyncValue<GardenModel> m_gardenValue;
    GardenPrefs m_prefs;
    QList<OutboxItem> m_outbox;
    std::optional<NotificationFeed> m_feed;
    std::optional<AppSettings> m_settings;
    QMap<QString, FilingRun> m_filings;
    // The report list's last load failed for want of a connection.
    bool m_listOffline = false;
    bool m_twoColumn = false;

    QScrollArea *m_scroll;
    PageFrame *m_frame;
    QWidget *m_column;
    TodayHeader *m_header;
    QWidget *m_bannerBox;
    QList<VuvBanner *> m_banners;
    QList<TodayBanner> m_shownBanners;
    QBoxLayout *m_split;
    QWidget *m_mainSlot;
    QWidget *m_sideSlot;
    GardenCard *m_garden = nullptr;
    PlainTodayCard *m_plain = nullptr;
    StateCard *m_error = nullptr;
    QString m_errorMessage;
    DelayedReveal *m_skeleton = nullptr;
    bool m_skeletonTall = true;
    WateredCard *m_watered;
    EnterUp *m_wateredEntry;
    StatTiles *m_tiles = nullptr;
    EnterUp *m_tilesEntry = nullptr;
    HolidayCard *m_holiday;
    EnterUp *m_holidayEntry;
};

} // namespace vuv::employee
