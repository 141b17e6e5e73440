#pragma once

#include "calendar/Holiday.h"
#include "platform/providers/Providers.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

namespace vuv {
class PendingNote;
class PopupMenu;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {
class AsyncPaneBase;
class PeriodStepper;
} // namespace vuv::staff

namespace vuv::staff::settings {

class HolidayRow;

// The company's holidays, one financial year at a time: step between years,
// add, edit and delete. Every change also refreshes the dashboard, which
// shows the upcoming ones.
class HolidaysTab : public QWidget
{
    Q_OBJECT
public:
    explicit HolidaysTab(ProviderContainer *container, QWidget *parent = nullptr);

    int fyStartYear() const { return m_fy; }
    void setFyStartYear(int year);
    QString title() const;
    QString subtitle() const;
    PeriodStepper *stepper() const { return m_stepper; }
    VuvButton *addButton() const { return m_add; }
    QWidget *header() const { return m_header; }
    AsyncPaneBase *pane() const { return m_pane; }
    // The rows shown, in date order.
    QList<HolidayRow *> rows() const;
    HolidayRow *row(qint64 id) const;
    std::optional<qint64> justAdded() const { return m_justAdded; }
    // Whether a deletion or change of holiday `id` is being sent or checked,
    // from this tab or from one built before it: its row is held.
    bool isDeleting(qint64 id) const;

    // Opens the dialog for a new holiday (none) or for `holiday`.
    void edit(std::optional<Holiday> holiday);
    // Asks, then deletes.
    void remove(const Holiday &holiday);
    // The row's menu, opened without an event loop of its own.
    PopupMenu *openMenu(const Holiday &holiday);

private:
    void watchYear();
    void showList(const QList<Holiday> &holidays);
    void refreshHeader();
    void markDeleting(qint64 id, bool deleting);
    // Follows the session's write `key` of a holiday started on a tab that
    // is gone: its row held while it runs, its outcome told when it ends.
    void followWrite(const QString &key);
    QCoro::Task<void> editing(std::optional<Holiday> holiday);
    QCoro::Task<void> deleting(Holiday holiday);

    QPointer<ProviderContainer> m_container;
    int m_fy;
    std::optional<qint64> m_justAdded;
    QSet<qint64> m_deleting;
    // Holidays whose edit this tab sends itself.
    QSet<qint64> m_editing;
    // The writes of tabs gone that this one follows, with the note that says
    // they are being checked.
    QHash<QString, std::shared_ptr<PendingNote>> m_followed;
    std::optional<int> m_count;
    Subscription m_subscription;
    VuvLabel *m_title;
    VuvLabel *m_subtitle;
    PeriodStepper *m_stepper;
    QWidget *m_header;
    VuvButton *m_add;
    AsyncPaneBase *m_pane;
};

// One holiday: the date tile in the holiday colours, name and long date,
// Past or Upcoming, and the options button.
class HolidayRow : public QWidget
{
    Q_OBJECT
public:
    HolidayRow(const Holiday &holiday, bool past, bool justAdded, std::function<void()> onMenu,
               QWidget *parent = nullptr);

    const Holiday &holiday() const { return m_holiday; }
    bool isPast() const { return m_past; }
    bool isJustAdded() const { return m_justAdded; }
    QString dateText() const;
    QString statusText() const { return m_past ? QStringLiteral("Past") : QStringLiteral("Upcoming"); }
    QWidget *menuButton() const { return m_menu; }
    // Its deletion is under way: a spinner stands in for the options button.
    void setBusy(bool busy);
    bool isBusy() const { return m_spinner != nullptr; }
    // Whether, `width` wide, the status goes under the date (taller row)
    // because the name or the date would not fit whole beside it.
    bool isStacked(int width) const;
    // The width the name and the date need to show whole; the list's rows
    // stack alike, by the widest need among them.
    int textNeed() const;
    void setListTextNeed(int width);
    // The name and the date as drawn now, their lines read as one text each.
    QStringList shownTexts() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int statusWidth() const;
    int textWidth() const;
    int textWidthAt(int width) const;

    Holiday m_holiday;
    int m_listTextNeed = 0;
    bool m_past;
    bool m_justAdded;
    QWidget *m_menu;
    QWidget *m_spinner = nullptr;
};

} // namespace vuv::staff::settings
