/*
 * Runs the Today page: it watches session, preferences, outbox, notifications, settings, garden
 * and report data, and redraws from the latest of each. The constructor builds the fixed frame,
 * attached() adds what needs the provider container and starts the watches, and every watch stores
 * its value and calls refresh(). refresh() derives the header, the one main card, the banners and
 * the side cards from those stored values. User actions run as coroutines that send waiting
 * reports or reload data, and their results come back through the same watches.
 */
#include "features/employee/today/TodayScreen.h"

#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/today/GardenCard.h"
#include "features/employee/today/PlainTodayCard.h"
#include "features/employee/today/SideCards.h"
#include "features/employee/today/StatTiles.h"
#include "features/employee/today/TodayHeader.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/EnterUp.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "state/OutboxController.h"
#include "state/ReportDay.h"
#include "state/ReportProviders.h"
#include "state/SessionController.h"
#include "ui/DelayedReveal.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QCoroSignal>
#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>

namespace vuv::employee {

namespace {

// Only a NetworkError counts as being offline; an error of another type does not turn on the
// offline texts or the local garden.
bool isNetworkFailure(std::exception_ptr error)
{
    return errorAs<NetworkError>(error).has_value();
}

// The layout becomes the owner's own layout, which is why later code can fetch it with layout()
// and cast it back to QVBoxLayout.
QVBoxLayout *todayScreenColumn(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// What a pass started by Retry did, where its own announcements (a report
// sent, one kept as a draft) do not already say it.
std::optional<std::pair<QString, SnackKind>> retryOutcome(const OutboxPass &pass)
{
    // The first match wins, from the broadest trouble to the mildest: a failed pass, a stopped
    // one, a refused report, then reports merely held.
    if (pass.failure)
        return std::pair{QStringLiteral("Couldn't finish sending. ") + errorMessage(pass.failure), SnackKind::error};
    if (pass.stopped)
        return std::pair{QStringLiteral("Still waiting to send. ") + errorMessage(pass.stopped), SnackKind::error};
    // One message is shown at a time, so only the first refused report is named.
    if (!pass.refused.isEmpty())
        return std::pair{reportNotSentText(pass.refused.first()), SnackKind::error};
    // delivered() and keptAsDraft() announce these, so a second message here would cover the same
    // news.
    if (!pass.delivered.isEmpty() || !pass.keptAsDraft.isEmpty())
        return std::nullopt;
    if (!pass.held.isEmpty())
        return std::pair{QStringLiteral("Already being sent · its outcome shows when the server answers"),
                         SnackKind::info};
    return std::nullopt;
}

} // namespace

// Gives one error banner for each item that failed, in outbox order, then at most one banner for
// all the rest. Three items with one failed, while offline, give a "Fix" banner for that day and
// one "You're offline" banner that counts 2 reports.
QList<TodayBanner> todayBanners(const QList<OutboxItem> &outbox, bool offline, const QString &todayKey,
                                bool cardShowsQueuedToday)
{
    QList<TodayBanner> banners;
    QList<const OutboxItem *> pending;
    for (const OutboxItem &item : outbox) {
        if (!item.lastError) {
            // Points into the caller's list, which stays unchanged for the whole call.
            pending << &item;
            continue;
        }
        const QString day = item.input.reportDate;
        banners << TodayBanner{
            BannerKind::error,        QStringLiteral("Couldn't send ") + dayShort(day) + QStringLiteral(" report"),
            *item.lastError,          QStringLiteral("Fix"),
            TodayBanner::Action::fix, day};
    }
    const qsizetype n = pending.size();
    // Failed items are not counted here. With nothing left to send, Retry reloads the page's data
    // instead of flushing the outbox.
    if (n == 0) {
        if (offline)
            banners << TodayBanner{BannerKind::offline,
                                   QStringLiteral("You're offline"),
                                   QStringLiteral("You can still file. Reports send when you reconnect."),
                                   QStringLiteral("Retry"),
                                   TodayBanner::Action::refresh,
                                   QString()};
        return banners;
    }
    // The main card already says that today's report is queued. A second waiting report, another
    // day or a lost connection still needs the banner.
    if (n == 1 && !offline && pending.first()->input.reportDate == todayKey && cardShowsQueuedToday)
        return banners;
    banners << TodayBanner{BannerKind::offline,
                           offline ? QStringLiteral("You're offline") : QStringLiteral("Waiting to send"),
                           plural(n, QStringLiteral("report")) +
                               QStringLiteral(" saved on this computer, sends automatically"),
                           QStringLiteral("Retry"),
                           TodayBanner::Action::flush,
                           QString()};
    return banners;
}

TodayScreen::TodayScreen(ProviderContainer *container, QWidget *parent) : Screen(container, parent)
{
    setObjectName(QStringLiteral("Today"));
    setErrorText(&errorMessage);
    m_column = new QWidget;
    QVBoxLayout *outer = todayScreenColumn(m_column, 14);

    m_header = new TodayHeader([this] { runDetached(this, openNotifications()); },
                               [this] { runDetached(this, refreshAll()); });
    outer->addWidget(entering(m_header, 0));

    m_bannerBox = new QWidget;
    todayScreenColumn(m_bannerBox, 14);
    // A hidden widget takes no room in its layout, so an empty box adds no extra 14 px gap.
    m_bannerBox->hide();
    outer->addWidget(m_bannerBox);

    auto *split = new QWidget;
    m_split = new QBoxLayout(QBoxLayout::TopToBottom, split);
    m_split->setContentsMargins(0, 0, 0, 0);
    m_split->setSpacing(14);
    m_mainSlot = new QWidget;
    // Each column keeps its cards at their own height, at the top of the row.
    todayScreenColumn(m_mainSlot, 0)->addStretch(1);
    m_split->addWidget(entering(m_mainSlot, 40));
    m_sideSlot = new QWidget;
    QVBoxLayout *side = todayScreenColumn(m_sideSlot, 14);
    m_watered = new WateredCard;
    m_wateredEntry = entering(m_watered, 80);
    // Visibility is switched on the wrapper that entering() returns, not on the card, so that a
    // hidden card leaves no empty wrapper in the column.
    m_wateredEntry->hide();
    side->addWidget(m_wateredEntry);
    m_holiday = new HolidayCard;
    m_holidayEntry = entering(m_holiday, 120);
    m_holidayEntry->hide();
    side->addWidget(m_holidayEntry);
    side->addStretch(1);
    m_split->addWidget(m_sideSlot);
    outer->addWidget(split);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 8, 16, 24);
    m_frame = new PageFrame(m_column, 560, body);
    bodyLayout->addWidget(m_frame);
    bodyLayout->addStretch(1);
    m_scroll = scrollingPage(this, body);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_scroll);

    // The shortcuts act only while the keyboard focus is in this page or one of its children.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { runDetached(this, refreshAll()); });
    }
    // Comes last because attached() inserts into the side column, and its watches run refresh(),
    // which uses the widgets built above.
    attachWhenReady();
}

TodayScreen::~TodayScreen() = default;

EnterUp *TodayScreen::entering(QWidget *child, int delayMs)
{
    return new EnterUp(child, {.delayMs = delayMs, .durationMs = 400, .offset = 24});
}

// With all three cards shown the delays are 80, 120 and 160 ms. Without a watering the tiles move
// up to 80 and the holiday to 120, so no card waits for one that is absent.
void TodayScreen::staggerSideCards(bool watered, bool holiday)
{
    // Side card k of those shown enters after 80 + 40·k ms; a card that has
    // already entered keeps its place in time.
    int k = 0;
    for (const auto &[entry, shown] :
         {std::pair{m_wateredEntry, watered}, std::pair{m_tilesEntry, true}, std::pair{m_holidayEntry, holiday}}) {
        // The tiles do not exist until attached() has run.
        if (!entry || !shown)
            continue;
        entry->setDelayMs(80 + 40 * k);
        ++k;
    }
}

void TodayScreen::attached(ProviderContainer &c)
{
    // Built here and not in the constructor because the tiles need the container itself.
    m_tiles = new StatTiles(c);
    m_tilesEntry = entering(m_tiles, 80);
    // Index 1 lies between the watered card at 0 and the holiday card, which moves on to 2.
    static_cast<QVBoxLayout *>(m_sideSlot->layout())->insertWidget(1, m_tilesEntry);

    // Each watch below only stores its value and calls refresh(), which works from all stored
    // values and copes with missing ones. The order in which the providers answer therefore does
    // not matter.
    c.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &v) {
        const auto session = v.optionalValue();
        // A session without an account leaves the name empty, and the greeting then stands without
        // one.
        m_firstName = session && session->account ? std::optional(session->account->name) : std::nullopt;
        refresh();
    });
    c.watch(this, gardenPrefsProvider, [this](const GardenPrefs &prefs) {
        m_prefs = prefs;
        refresh();
    });
    c.watch(this, outboxProvider, [this](const QList<OutboxItem> &items) {
        m_outbox = items;
        refresh();
    });
    c.watch(this, notificationsProvider, [this](const AsyncValue<NotificationFeed> &v) {
        m_feed = v.optionalValue();
        refresh();
    });
    c.watch(this, appSettingsProvider, [this](const AsyncValue<std::optional<AppSettings>> &v) {
        m_settings = v.hasValue() ? v.value() : std::nullopt;
        refresh();
    });
    c.watch(this, gardenProvider, [this](const AsyncValue<GardenModel> &v) {
        m_gardenValue = v;
        refresh();
    });
    // Today's filing on its way or being checked: the card says so, not that
    // the day waits to be filed, nor that it waits for a connection.
    c.watch(this, reportFilingsProvider, [this](const QMap<QString, FilingRun> &runs) {
        m_filings = runs;
        refresh();
    });
    // The garden keeps the list it read before when a reload fails offline
    // (it still folds in what waits here): the list's own failure says offline.
    c.watch(this, myReportsProvider, [this](const AsyncValue<QList<DprReport>> &v) {
        m_listOffline = v.hasError() && isNetworkFailure(v.error());
        refresh();
    });
    // Announced from the pass itself: a list that shrinks for another reason
    // (a sign-out, another account, a refused report) is no delivery.
    connect(&c.notifier(outboxProvider), &OutboxController::delivered, this, &TodayScreen::delivered);
    connect(&c.notifier(outboxProvider), &OutboxController::keptAsDraft, this, &TodayScreen::keptAsDraft);
}

void TodayScreen::delivered(const QStringList &days)
{
    if (days.isEmpty())
        return;
    // One message covers the whole pass; its text and its View action use the first day of the
    // list.
    const QString day = days.first();
    showSnack(this, reportSentText(day),
              {.kind = SnackKind::success, .action = QStringLiteral("View"), .onAction = [this, day] {
                   push(QStringLiteral("/reports/") + day);
               }});
}

void TodayScreen::keptAsDraft(const QString &day, DprStatus status)
{
    // Each status gives the first half of the message; the shared ending below tells what became
    // of the user's own version.
    QString what;
    switch (status) {
    case DprStatus::sentBack:
        what = QStringLiteral("HR sent your ") + dayShort(day) + QStringLiteral(" report back meanwhile");
        break;
    case DprStatus::approved:
        what = QStringLiteral("HR approved your ") + dayShort(day) + QStringLiteral(" report meanwhile");
        break;
    case DprStatus::reviewed:
        what = QStringLiteral("HR reviewed your ") + dayShort(day) + QStringLiteral(" report meanwhile");
        break;
    case DprStatus::submitted:
        what = QStringLiteral("Your ") + dayShort(day) + QStringLiteral(" report changed on the server meanwhile");
        break;
    }
    showSnack(this, what + QStringLiteral(" · yours is kept as a draft"),
              {.kind = SnackKind::info, .action = QStringLiteral("Open"), .onAction = [this, day] {
                   push(QStringLiteral("/dpr/") + day);
               }});
}

// Redraws the whole page from the stored values. It runs for every provider change, so the steps
// it calls reuse or compare what is already shown rather than rebuild it each time.
void TodayScreen::refresh()
{
    // The clock is read once, so the day key, the greeting and the cards all speak of the same
    // moment.
    const QDateTime now = Clock::instance().now();
    const QString todayKey = formatDay(now.date());
    const QString first = firstNameOf(m_firstName);
    const QString hello = greeting(now.time());
    m_header->setData(weekdayLong(now.date()), first.isEmpty() ? hello : hello + QStringLiteral(", ") + first,
                      m_feed ? m_feed->unread : 0);

    const bool offline = (m_gardenValue.hasError() && isNetworkFailure(m_gardenValue.error())) || m_listOffline;
    std::optional<GardenModel> model = m_gardenValue.optionalValue();
    if (!model && offline) {
        // Offline the garden comes from what waits on this machine alone; the
        // model's default calendar keeps Saturdays off, so no shield burns.
        QSet<QString> queued;
        for (const OutboxItem &item : m_outbox) {
            // A report that failed has its own error banner and does not count as queued in the
            // garden.
            if (!item.lastError)
                queued.insert(item.input.reportDate);
        }
        model = GardenModel::compute(now, queued, {});
    }
    showMainCard(model, now, offline);
    // Tells todayBanners() whether the card already covers today's queued report, so it is not
    // announced twice.
    const bool cardSaysQueued =
        model && (model->queuedToday || reportDayOf(todayKey, model->todayReport, m_outbox, m_filings).waiting);
    showBanners(todayBanners(m_outbox, offline, todayKey, cardSaysQueued));

    const std::optional<Watering> watering = latestWatering(m_feed);
    const std::optional<GardenModel> own = m_gardenValue.optionalValue();
    const std::optional<int> days = own ? daysToHoliday(*own) : std::nullopt;
    // The delays are set before the entries are made visible, so a card that appears now already
    // has the delay of its new place.
    staggerSideCards(watering.has_value(), days.has_value());
    m_wateredEntry->setVisible(watering.has_value());
    if (watering) {
        // Stays empty for a watering without a report date, as there is no report to open.
        std::function<void()> tap;
        if (watering->reportDate)
            tap = [this, day = *watering->reportDate] { push(QStringLiteral("/reports/") + day); };
        m_watered->setData(*watering, m_prefs.garden, tap);
    }
    // `days` has a value only when `own` has one, which is what allows `own` to be read below.
    m_holidayEntry->setVisible(days.has_value());
    if (days)
        m_holiday->setData(*own->nextHoliday, *days);
}

// Chooses one of four cards: the garden or the plain card when there is a model, then the error,
// then the skeleton. Each is made when first needed and afterwards hidden rather than deleted, so
// switching the garden preference back finds its card again.
void TodayScreen::showMainCard(const std::optional<GardenModel> &model, const QDateTime &now, bool offline)
{
    auto *slot = static_cast<QVBoxLayout *>(m_mainSlot->layout());
    QWidget *shown = nullptr;
    if (model) {
        const QString todayKey = formatDay(now.date());
        const FiledInfo filed = filedInfoFor(*model, m_settings, now,
                                             reportDayOf(todayKey, model->todayReport, m_outbox, m_filings), offline);
        const auto file = [this, day = formatDay(now.date())] { push(QStringLiteral("/dpr/") + day); };
        const auto view = [this] { go(QStringLiteral("/reports")); };
        if (m_prefs.garden) {
            if (!m_garden) {
                m_garden = new GardenCard(file, view);
                // The slot ends in a stretch, so inserting at count - 1 puts the card above it:
                // with the stretch alone, 1 - 1 gives index 0.
                slot->insertWidget(slot->count() - 1, m_garden);
            }
            const std::optional<Watering> watering = latestWatering(m_feed);
            m_garden->setData({*model, m_prefs, firstNameOf(m_firstName), filed,
                               watering ? std::optional(watering->who) : std::nullopt, freshWatering(m_feed)});
            shown = m_garden;
        } else {
            if (!m_plain) {
                m_plain = new PlainTodayCard(file, view);
                slot->insertWidget(slot->count() - 1, m_plain);
            }
            m_plain->setData(*model, filed);
            shown = m_plain;
        }
    } else if (m_gardenValue.hasError()) {
        // Network failures do not get this far, because refresh() computes a local model for them.
        // What remains is an error of another kind with no garden to show.
        const QString message = errorMessage(m_gardenValue.error());
        // The message is fixed when the card is made, so a new text needs a new card. While the
        // text stays the same the card is kept, as refresh() may run many times during one
        // failure.
        if (!m_error || message != m_errorMessage) {
            delete m_error;
            m_error = StateCard::error(message, QStringLiteral("Couldn't load your day"),
                                       [this] { runDetached(this, refreshAll()); });
            m_errorMessage = message;
            slot->insertWidget(slot->count() - 1, m_error);
        }
        shown = m_error;
    } else {
        // The placeholder's height follows the card it stands for, 470 with the garden and 200
        // without, so it is made anew when the preference changes.
        if (!m_skeleton || m_skeletonTall != m_prefs.garden) {
            delete m_skeleton;
            m_skeletonTall = m_prefs.garden;
            m_skeleton = new DelayedReveal(new Skeleton(std::nullopt, m_skeletonTall ? 470 : 200, 28));
            slot->insertWidget(slot->count() - 1, m_skeleton);
        }
        shown = m_skeleton;
    }
    // Hides the other three in the same pass, so two cards are not left showing together.
    for (QWidget *card : std::initializer_list<QWidget *>{m_garden, m_plain, m_error, m_skeleton}) {
        if (card)
            card->setVisible(card == shown);
    }
}

void TodayScreen::showBanners(const QList<TodayBanner> &wanted)
{
    // An unchanged list keeps its banner widgets, so a refresh for some other reason does not take
    // a button away from under the pointer or the keyboard focus.
    if (wanted == m_shownBanners && wanted.size() == m_banners.size())
        return;
    // Deleting a widget also removes it from its layout, so the box holds only the new banners
    // afterwards.
    qDeleteAll(m_banners);
    m_banners.clear();
    m_shownBanners = wanted;
    for (const TodayBanner &wish : wanted) {
        auto *banner = new VuvBanner(wish.kind, wish.title, wish.message);
        std::function<void()> action;
        switch (wish.action) {
        case TodayBanner::Action::fix:
            // The day is copied into the action because the list it comes from is gone by the time
            // the button is pressed.
            action = [this, day = wish.day] { push(QStringLiteral("/dpr/") + day); };
            break;
        case TodayBanner::Action::refresh:
            action = [this] { runDetached(this, refreshAll()); };
            break;
        case TodayBanner::Action::flush:
            action = [this] { runDetached(this, retrySending()); };
            break;
        }
        banner->setAction(wish.actionLabel, action);
        m_bannerBox->layout()->addWidget(banner);
        m_banners << banner;
    }
    m_bannerBox->setVisible(!m_banners.isEmpty());
}

QWidget *TodayScreen::mainCard() const
{
    for (QWidget *card : std::initializer_list<QWidget *>{m_garden, m_plain, m_error, m_skeleton}) {
        // isHidden() tells whether this card itself was hidden. isVisible() would also be false
        // for the chosen card while the page is off screen.
        if (card && !card->isHidden())
            return card;
    }
    return nullptr;
}

// Sends what waits first and reloads afterwards, so the reloaded data can include the reports just
// sent. A failed flush is logged and does not prevent the reload.
QCoro::Task<void> TodayScreen::refreshAll()
{
    // The container may be destroyed while the coroutine is suspended, so it is held weakly and
    // checked again after the wait.
    QPointer<ProviderContainer> c = container();
    if (!c)
        co_return;
    auto flushing = attempt([c] { return c->notifier(outboxProvider).flush(); });
    if (const Attempt<bool> flushed = co_await std::move(flushing); flushed.error)
        logError(flushed.error, "refreshing Today");
    if (!c)
        co_return;
    refreshEmployeeData(*c);
    // The garden's failure shows on the card; refreshing itself succeeded.
    auto reloading = orNone(c->future(gardenProvider));
    // Keeps the task running until the garden has answered, so a caller that waits for it sees the
    // reload finished.
    co_await std::move(reloading);
}

// Sends the outbox at the user's request and always tries to tell the result from lastPass(),
// whether this call started the pass or found one running.
QCoro::Task<void> TodayScreen::retrySending()
{
    QPointer<ProviderContainer> c = container();
    if (!c)
        co_return;
    QPointer<TodayScreen> self(this);
    QPointer<OutboxController> outbox(&c->notifier(outboxProvider));
    // A pass already under way is waited for instead of starting another, and its outcome then
    // answers this press of Retry.
    if (outbox->isBusy()) {
        co_await qCoro(outbox.data(), &OutboxController::passEnded);
    } else {
        // Its failure is what the pass tells below.
        auto flushing = attempt([outbox] { return outbox->flush(); });
        co_await std::move(flushing);
    }
    // The screen or the controller may be gone after the wait; without either there is no place to
    // show the result or no result to read.
    if (!self || !outbox)
        co_return;
    if (const auto said = retryOutcome(outbox->lastPass()))
        showSnack(this, said->first, {.kind = said->second});
}

QCoro::Task<void> TodayScreen::openNotifications()
{
    QPointer<ProviderContainer> c = container();
    // The feed is invalidated only after this wait, so the bell's count is read again once the
    // user has been through the notifications.
    co_await pushAndWait(QStringLiteral("/notifications"));
    if (c)
        c->invalidate(notificationsProvider);
}

void TodayScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    layoutColumns();
}

void TodayScreen::layoutColumns()
{
    const int margin = PageFrame::margin(this);
    // Set on every resize, before the early return, because the margin can change while the number
    // of columns stays the same.
    m_frame->parentWidget()->layout()->setContentsMargins(margin, 8, margin, 24);
    const bool two = width() >= twoColumnWidth;
    // The constructor already set the one-column direction, its spacing of 14 and the width of
    // 560, so a first narrow layout has nothing more to do.
    if (two == m_twoColumn && m_split->direction() == (two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_twoColumn = two;
    m_split->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_split->setSpacing(two ? 16 : 14);
    // Shares the width 11 to 9: of 1040 px, less the gap of 16, the main column gets about 563 and
    // the side column 461. Stacked, the stretches go back to 0 so that neither part claims spare
    // height.
    m_split->setStretch(0, two ? 11 : 0);
    m_split->setStretch(1, two ? 9 : 0);
    m_frame->setMaxContentWidth(two ? 1040 : 560);
}

} // namespace vuv::employee
