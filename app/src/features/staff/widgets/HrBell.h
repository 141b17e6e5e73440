#pragma once

#include "data/api/AccountRecords.h"
#include "features/staff/widgets/HrCircleButton.h"
#include "platform/providers/Providers.h"
#include "ui/StateCard.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

namespace vuv {
class VuvSheet;
} // namespace vuv

namespace vuv::staff {

namespace detail {
QCoro::Task<NotificationFeed> loadStaffUnread(Ref ref);
}

// The signed-in staff member's latest 20 notifications (GET
// "/api/me/notifications?limit=20"). Lives while a bell shows; fetched again
// on every opening and after every close of the bell's sheet, and on its
// "Retry".
extern const FutureProvider<NotificationFeed> staffUnreadProvider;

// The header's notification bell: a badge while anything is unread; a click
// opens the notifications sheet.
class HrBell : public HrCircleButton
{
    Q_OBJECT
public:
    explicit HrBell(QWidget *parent = nullptr);

    // "Notifications" below 1, else "<n> unread notifications" (also for 1).
    static QString tooltipFor(qint64 unread);
    // Where a row's link leads: "/hr/inbox/<id>" for "report-id:<id>" with a
    // decimal id, else nowhere (the row only closes the sheet).
    static std::optional<QString> inboxPathFor(const QString &link);

    qint64 unread() const { return m_unread; }
    bool showsBadge() const { return m_unread > 0; }
    void setContainer(ProviderContainer *container);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void attach();
    void setUnread(qint64 unread);

    QPointer<ProviderContainer> m_container;
    qint64 m_unread = 0;
};

// The sheet's content: the feed as it loads, fails or holds notifications.
// Records the unread ones it has shown, which the close marks read.
class BellSheetContent : public QWidget
{
    Q_OBJECT
public:
    BellSheetContent(ProviderContainer &container, VuvSheet *sheet, std::shared_ptr<QList<qint64>> shownUnread,
                     QWidget *parent = nullptr);

    enum class Showing { loading, empty, list, error };
    Showing showing() const { return m_showing; }
    StateCard *errorCard() const { return m_error; }
    // The rows in order; each a button whose click closes the sheet.
    QList<QWidget *> rows() const { return m_rows; }

private:
    void show(const AsyncValue<NotificationFeed> &value);
    void replace(QWidget *widget, Showing showing);

    QPointer<ProviderContainer> m_container;
    QPointer<VuvSheet> m_sheet;
    std::shared_ptr<QList<qint64>> m_shownUnread;
    Showing m_showing = Showing::loading;
    QPointer<QWidget> m_current;
    QPointer<StateCard> m_error;
    QList<QWidget *> m_rows;
};

// Opens the bell's sheet over the window of `context`, reading the feed again
// (the held list shows meanwhile); after it closes,
// follows the tapped row's inbox link, marks read exactly the unread
// notifications it showed, and reloads the feed.
QCoro::Task<void> openNotificationSheet(QWidget *context, ProviderContainer *container);

} // namespace vuv::staff
