#pragma once

#include "data/api/AccountRecords.h"
#include "platform/providers/AsyncValue.h"
#include "widgets/Screen.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>

#include <memory>

class QVBoxLayout;

namespace vuv {
class PendingNote;
class VuvButton;
} // namespace vuv

namespace vuv::employee {

class NotificationRow;
class PushedBar;

// "/notifications": the employee's latest notifications under "Today" and
// "Earlier". Opening one marks it read (once per visit) and follows its link;
// "Mark all read" marks the unread ones shown. Refresh: the button, F5 or
// Ctrl+R reload the feed.
class NotificationsScreen : public Screen
{
    Q_OBJECT
public:
    explicit NotificationsScreen(ProviderContainer *container = nullptr);

    void open(const AppNotification &n);
    void markAll();
    void reload();

    // Shown as unread: not read on the server and not marked on this page.
    bool isUnread(const AppNotification &n) const;
    // Said when "Mark all read" lost its answer and the server shows it done.
    static QString markedLateText();
    int unreadCount() const;

    enum class Shows { loading, error, empty, feed };
    Shows shows() const { return m_shows; }
    NotificationRow *row(qint64 id) const { return m_rows.value(id); }
    QList<qint64> todayIds() const { return m_todayIds; }
    QList<qint64> earlierIds() const { return m_earlierIds; }
    VuvButton *markAllButton() const { return m_markAll; }
    QWidget *bodyWidget() const { return m_state; }
    PushedBar *bar() const { return m_bar; }
    // The column of rows (or of what stands in for them), 640 px at most.
    QWidget *column() const { return m_body->parentWidget(); }

protected:
    void attached(ProviderContainer &container) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The pending bar of the read marks' check: it speaks of this page, so
    // it leaves when the page does (the check goes on).
    std::weak_ptr<PendingNote> m_pending;
    void refresh();
    void clearState();
    QCoro::Task<void> sendReadMark(qint64 id);
    QCoro::Task<void> sendMarkAll(QList<qint64> ids);

    AsyncValue<NotificationFeed> m_value;
    QString m_pet;
    // Marked read on this page: opened, or in a "Mark all read" that has not failed.
    QSet<qint64> m_marked;
    Shows m_shows = Shows::loading;
    PushedBar *m_bar;
    VuvButton *m_markAll;
    QVBoxLayout *m_body;
    QWidget *m_state = nullptr; // skeleton, error card or empty state
    QWidget *m_todayLabel = nullptr;
    QWidget *m_earlierLabel = nullptr;
    QHash<qint64, NotificationRow *> m_rows;
    QList<qint64> m_todayIds;
    QList<qint64> m_earlierIds;
};

} // namespace vuv::employee
