#pragma once

#include "features/staff/inbox/ScrollColumn.h"
#include "features/staff/widgets/AsyncPane.h"
#include "models/DprReport.h"

#include <QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {
class ProviderContainer;
class VuvAvatar;
class VuvButton;
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrChip;
class HrField;
class ReportComments;

// The single-report page on a phone: a top bar with the menu, the report as
// cards, the thread, and a panel at the foot to comment or mark it reviewed
// with an optional note.
class PhoneReview : public QWidget
{
    Q_OBJECT
public:
    PhoneReview(ProviderContainer *container, qint64 reportId, std::function<void()> back, QWidget *parent = nullptr);

    // "Approve" unless approved, "Send back" unless sent back, "Export PDF".
    static QStringList menuEntries(DprStatus status);
    // "Filed 6:42 PM · 3 tasks · Sent back".
    static QString filedLine(const DprReport &report);

    const std::optional<DprReport> &report() const { return m_report; }
    bool isBusy() const { return m_busy; }
    HrField *field() const { return m_field; }
    VuvButton *mainButton() const { return m_main; }
    VuvIconButton *backButton() const { return m_backButton; }
    VuvIconButton *menuButton() const { return m_menu; }
    QWidget *actionPanel() const { return m_panel; }
    QList<HrChip *> chips() const { return m_chips; }
    // The sideways-scrolling line that holds the chips.
    QScrollArea *chipStrip() const { return m_chipStrip; }
    AsyncPane<DprReport> *asyncPane() const { return m_pane; }
    VuvLabel *nameLabel() const { return m_name; }
    // Runs a menu entry as choosing it does.
    void choose(const QString &entry);

    // Marks the report reviewed, the field's text as its note.
    QCoro::Task<void> reviewed();
    // Posts the field's text (Send, Enter); empties the field on success
    // when it still holds what was sent.
    QCoro::Task<void> sendField();

private:
    void setReport(const DprReport &report);
    void refreshControls();
    void openMenu();

    QPointer<ProviderContainer> m_container;
    qint64 m_id;
    std::function<void()> m_back;
    std::optional<DprReport> m_report;
    bool m_busy = false;
    VuvIconButton *m_backButton;
    VuvAvatar *m_avatar;
    VuvLabel *m_name;
    VuvLabel *m_line;
    VuvIconButton *m_menu;
    AsyncPane<DprReport> *m_pane;
    QWidget *m_panel;
    QList<HrChip *> m_chips;
    QScrollArea *m_chipStrip = nullptr;
    HrField *m_field;
    VuvButton *m_main;
};

// The body of the phone review for one loaded report.
class PhoneReportBody : public ScrollContent
{
    Q_OBJECT
public:
    PhoneReportBody(ProviderContainer *container, QWidget *parent = nullptr);
    void setReport(const DprReport &report);
    // The state pill, null for a submitted report.
    QWidget *statePill() const { return m_pill; }
    ReportComments *comments() const { return m_comments; }
    QWidget *roadblockBox() const { return m_roadblock; }

private:
    QWidget *m_pillHolder;
    QWidget *m_pill = nullptr;
    QWidget *m_tasks;
    QWidget *m_roadblock;
    class ReportNotes *m_notes;
    ReportComments *m_comments;
};

} // namespace vuv::staff
