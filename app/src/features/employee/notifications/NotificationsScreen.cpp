/*
 * Shows the notification feed in two groups, today and earlier, and marks notifications read. The
 * container's watches store the pet's name and the feed, and each change ends in refresh(), which
 * rebuilds the body from m_value. Marking is shown before the server answers: ids go into
 * m_marked, which isUnread() lays over the feed, then a detached coroutine sends them and
 * invalidates the feed so that it loads again. A failed "mark all" takes its ids back out of
 * m_marked; a failed single mark does not.
 */
#include "features/employee/notifications/NotificationsScreen.h"

#include "Errors.h"
#include "features/employee/notifications/NotificationRow.h"
#include "features/employee/notifications/NotificationText.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/providers/GardenProviders.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/Overline.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/RefreshShortcuts.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"
#include "ui/EmptyState.h"
#include "ui/PendingNote.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "widgets/Attempt.h"
#include "widgets/LateWrite.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QPointer>

namespace vuv::employee {

namespace {
constexpr int kNotificationsScreenMaxWidth = 640;
}

NotificationsScreen::NotificationsScreen(ProviderContainer *container) : Screen(container)
{
    m_bar = new PushedBar(QStringLiteral("Notifications"), [this] { goBack(); });
    m_markAll = new VuvButton(QStringLiteral("Mark all read"), VuvButtonVariant::ghost, VuvButtonSize::small);
    m_markAll->setOnPressed([this] { markAll(); });
    m_markAll->hide();
    auto *refreshButton =
        new VuvIconButton(icons::refresh, QStringLiteral("Refresh"), VuvIconButtonStyle::standard, 44, 22);
    refreshButton->setOnPressed([this] { reload(); });
    m_bar->addAction(m_markAll);
    m_bar->addAction(refreshButton);

    auto *content = new QWidget;
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(4);
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(12, 0, 12, 30);
    columnLayout->addWidget(new PageFrame(content, kNotificationsScreenMaxWidth));
    // Takes up the spare height, so that a short list stays at the top.
    columnLayout->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    outer->addWidget(scrollingPage(this, column), 1);
    m_bar->alignWith(content);
    addRefreshShortcuts(this, [this] { reload(); });
    // Comes after the bar and the body are built, since it uses both, and fills the page before a
    // container is attached.
    refresh();
    attachWhenReady();
}

void NotificationsScreen::attached(ProviderContainer &container)
{
    // The pet's name is part of a reminder's title, so a new name has to reach the rows already
    // shown.
    container.watch(this, gardenPrefsProvider, [this](const GardenPrefs &prefs) {
        m_pet = prefs.pet();
        refresh();
    });
    container.watch(this, notificationsProvider, [this](const AsyncValue<NotificationFeed> &value) {
        m_value = value;
        refresh();
    });
}

// Only drops the provider's value; the new feed comes in through the watch set up in attached().
// Without a container it does nothing.
void NotificationsScreen::reload()
{
    if (ProviderContainer *c = container())
        c->invalidate(notificationsProvider);
}

// Either source is enough to count as read, so a feed loaded before the server took the mark does
// not turn the row back to unread.
bool NotificationsScreen::isUnread(const AppNotification &n) const
{
    return !n.read && !m_marked.contains(n.id);
}

int NotificationsScreen::unreadCount() const
{
    if (!m_value.hasValue())
        return 0;
    int count = 0;
    for (const AppNotification &n : m_value.value().notifications)
        count += isUnread(n) ? 1 : 0;
    return count;
}

void NotificationsScreen::clearState()
{
    if (m_state) {
        // deleteLater() leaves the widget alive until the event loop runs, so it is taken out of
        // the layout at once to make room for what follows.
        m_body->removeWidget(m_state);
        m_state->deleteLater();
        m_state = nullptr;
    }
}

// Brings the body in line with m_value, m_marked and m_pet. Without notifications it drops the
// rows and shows one state widget; otherwise it lays the groups out afresh, reusing the row
// widgets by id. It can be called at any time after the body is built.
void NotificationsScreen::refresh()
{
    m_markAll->setVisible(unreadCount() > 0);
    const bool hasFeed = m_value.hasValue() && !m_value.value().notifications.isEmpty();
    if (!hasFeed) {
        for (NotificationRow *row : std::as_const(m_rows))
            row->deleteLater();
        m_rows.clear();
        m_todayIds.clear();
        m_earlierIds.clear();
        // Set back to null so that addGroup() builds new labels when a feed comes back.
        for (QWidget **label : {&m_todayLabel, &m_earlierLabel}) {
            if (*label)
                (*label)->deleteLater();
            *label = nullptr;
        }
        Shows shows = Shows::loading;
        // A value comes before an error: with an empty list at hand the page says so even if an
        // error is held too.
        if (m_value.hasValue())
            shows = Shows::empty;
        else if (m_value.hasError())
            shows = Shows::error;
        // The same loading or empty widget stays in place. An error is built again, because its
        // message may have changed.
        if (m_state && shows == m_shows && shows != Shows::error)
            return;
        clearState();
        m_shows = shows;
        if (shows == Shows::empty)
            m_state = new EmptyState(QStringLiteral("You're all caught up"),
                                     QStringLiteral("Reviews, comments, payslips and reminders will show up here."));
        else if (shows == Shows::error)
            m_state = StateCard::error(errorMessage(m_value.error()), QStringLiteral("Couldn't load notifications"),
                                       [this] { reload(); });
        else
            m_state = new ListSkeleton(5);
        m_body->addWidget(m_state);
        return;
    }

    clearState();
    m_shows = Shows::feed;
    // Read once, so that the grouping and the times on the rows agree even if midnight passes
    // meanwhile.
    const QDate today = Clock::instance().today();
    const NotificationGroups groups = groupByDay(m_value.value().notifications, today);
    // Deleting a layout item frees the item but not its widget, so rows and labels live on and can
    // be added again in the new order.
    while (QLayoutItem *item = m_body->takeAt(0))
        delete item;

    // Covers both groups: an id that comes twice in the feed keeps its first place, since m_rows
    // holds a single widget for it.
    QSet<qint64> shown;
    // The label is passed by reference to its member, so that building or dropping it here lasts
    // until the next refresh.
    const auto addGroup = [&](const QList<AppNotification> &list, QWidget *&label, const QString &title, int above,
                              QList<qint64> &ids) {
        ids.clear();
        if (list.isEmpty()) {
            if (label)
                label->deleteLater();
            label = nullptr;
            return;
        }
        if (!label)
            label = new Overline(title, 12.5);
        if (above > 0)
            m_body->addSpacing(above);
        m_body->addWidget(label);
        for (const AppNotification &n : list) {
            if (shown.contains(n.id))
                continue;
            // Reusing the widget keeps its focus and a running fade, also when the notification
            // passes from Today to Earlier.
            NotificationRow *row = m_rows.value(n.id);
            if (!row) {
                row = new NotificationRow(n);
                m_rows.insert(n.id, row);
            }
            row->setData(n, m_pet, isUnread(n), today);
            const qint64 id = n.id;
            // Holds the id and not the notification, so that a press opens the item as it is in
            // the feed at that moment, and nothing if it has left.
            row->setOnPressed([this, id] {
                if (!m_value.hasValue())
                    return;
                for (const AppNotification &item : m_value.value().notifications)
                    if (item.id == id) {
                        open(item);
                        return;
                    }
            });
            m_body->addWidget(row);
            shown.insert(n.id);
            ids.append(n.id);
        }
    };
    addGroup(groups.today, m_todayLabel, QStringLiteral("Today"), 0, m_todayIds);
    // The extra 12 is a gap between the groups; with nothing from today, Earlier starts at the
    // top.
    addGroup(groups.earlier, m_earlierLabel, QStringLiteral("Earlier"), groups.today.isEmpty() ? 0 : 12, m_earlierIds);

    // Drops the rows whose notification has left the feed. erase() already returns the next entry,
    // so only the other branch steps on.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!shown.contains(it.key())) {
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationsScreen::open(const AppNotification &n)
{
    if (!n.read && !m_marked.contains(n.id)) {
        // Goes in before the request is sent, so the row turns read at once and opening it again
        // sends nothing.
        m_marked.insert(n.id);
        refresh();
        runDetached(this, sendReadMark(n.id));
    }
    // A notification without a route ends here, already marked read.
    const std::optional<QString> route = routeForLink(n.link);
    if (!route)
        return;
    if (*route == u"/today")
        go(*route);
    else
        push(*route);
}

QCoro::Task<void> NotificationsScreen::sendReadMark(qint64 id)
{
    // Fire and forget: a failed mark leaves the row read on this page only.
    const QPointer<ProviderContainer> c(container());
    if (!c)
        co_return;
    const std::shared_ptr<const ApiClient> api = c->read(apiProvider);
    if (!api)
        co_return;
    auto work = [api, id]() -> QCoro::Task<QJsonObject> {
        QList<qint64> ids{id};
        return api->markNotificationsRead(std::move(ids));
    };
    const Attempt<QJsonObject> sent = co_await attempt(work);
    if (!sent.error && c)
        c->invalidate(notificationsProvider);
}

void NotificationsScreen::markAll()
{
    if (!m_value.hasValue())
        return;
    // Only what is shown: a notification that reached the server since the
    // last load stays unread there.
    QList<qint64> ids;
    for (const AppNotification &n : m_value.value().notifications)
        if (isUnread(n))
            ids.append(n.id);
    if (ids.isEmpty())
        return;
    // The ids were collected first, so the list holds just the ones this call marks and a failure
    // can undo exactly those.
    for (qint64 id : ids)
        m_marked.insert(id);
    refresh();
    runDetached(this, sendMarkAll(ids));
}

// The list is taken by value: it lives in the coroutine's frame after markAll() has returned.
QCoro::Task<void> NotificationsScreen::sendMarkAll(QList<qint64> ids)
{
    const QPointer<NotificationsScreen> self(this);
    const QPointer<ProviderContainer> c(container());
    CheckedWrite<QJsonObject> write;
    write.key = QStringLiteral("mark all read");
    write.send = [c, ids]() -> QCoro::Task<QJsonObject> {
        // Both callbacks hold the container and the ids but not the page, so they do not depend on
        // it being alive. A missing client is raised as an error here, where sendReadMark() just
        // stops.
        const std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
        if (!api)
            throw StateError(QStringLiteral("Not connected to a server"));
        auto marking = api->markNotificationsRead(ids);
        co_return co_await std::move(marking);
    };
    // Each of them was unread when sent: the feed the page reads lists them
    // read now (one that has left the feed proves nothing either way).
    write.effectShows = [c, ids]() -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        // Invalidated first, so that the future gives a new reading and not the feed already held.
        c->invalidate(notificationsProvider);
        auto reading = c->future(notificationsProvider);
        const NotificationFeed feed = co_await std::move(reading);
        // Counts the sent ids found read. For 4, 5 and 6, a feed with 4 and 5 read and 6 gone
        // proves the write; one with 5 unread disproves it, and one with none of them gives false.
        int seen = 0;
        for (const AppNotification &n : feed.notifications) {
            if (!ids.contains(n.id))
                continue;
            if (!n.read)
                co_return false;
            ++seen;
        }
        co_return seen > 0;
    };
    // Stays while the check runs; the outcome takes its place.
    auto pending = std::make_shared<PendingNote>();
    // m_pending does not keep the note alive; it lets hideEvent() reach it while the write still
    // holds it.
    m_pending = pending;
    write.onChecking = [self, pending] {
        if (self)
            pending->hold(showSnack(self, writeCheckingText(), {.kind = SnackKind::pending}), self);
    };
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<QJsonObject> outcome = co_await std::move(writing);
    if (outcome.end == WriteEnd::busy)
        co_return;
    // Done, or maybe done: the page shows what the server holds.
    if (c && (outcome.done() || writeLeftStateUnknown(outcome.error)))
        c->invalidate(notificationsProvider);
    // Comes after the feed is invalidated, so other readers of it are served even when this page
    // is gone. The code below uses the page and needs this check.
    if (!self || outcome.end == WriteEnd::gone)
        co_return;
    if (outcome.done()) {
        // A plain success needs no message, as the rows already look read; one confirmed only by
        // the check gets a note.
        if (outcome.end == WriteEnd::confirmed)
            showSnack(this, markedLateText(), {.kind = SnackKind::success});
        co_return;
    }
    // Rows opened one by one before this call are not in the list and stay marked.
    for (qint64 id : std::as_const(ids))
        m_marked.remove(id);
    refresh();
    showSnack(this, outcome.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : errorMessage(outcome.error),
              {.kind = SnackKind::error});
}

void NotificationsScreen::hideEvent(QHideEvent *event)
{
    // Ends the note when the page goes out of view; once the write is over the lock can come back
    // empty.
    if (const std::shared_ptr<PendingNote> pending = m_pending.lock())
        pending->end();
    Screen::hideEvent(event);
}

QString NotificationsScreen::markedLateText()
{
    return QStringLiteral("All marked read");
}

} // namespace vuv::employee
