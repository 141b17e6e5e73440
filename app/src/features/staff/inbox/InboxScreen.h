#pragma once

#include "data/api/StaffRecords.h"
#include "features/staff/inbox/InboxModel.h"
#include "features/staff/widgets/AsyncPane.h"
#include "platform/providers/Providers.h"
#include "widgets/Screen.h"

#include <QCoroTask>
#include <QPointer>

namespace vuv::staff {

class FiledBody;
class HrPage;
class InboxFilterBar;
class MissingPane;
class RefreshOnShow;

// "DPR Reports": one day's filed reports with filters, keyboard review and,
// from 760 wide, the selected report beside the list; the second tab lists
// who has not filed. Its choices live as long as the branch keeps the page.
class InboxScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int splitFrom = 760;

    explicit InboxScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    // "12 filed today · 3 waiting for review"; the long date until counts are known.
    static QString subtitleFor(QDate day, QDate today, const ReportCounts *counts);
    // "today", or "on 5 Mar".
    static QString dayWords(QDate day, QDate today);

    const InboxModel &model() const { return m_model; }
    bool isSplit() const { return m_split; }
    HrPage *page() const { return m_page; }
    InboxFilterBar *filterBar() const { return m_filters; }
    AsyncPane<QList<DprReport>> *filedPane() const { return m_filed; }
    // Null until the day's reports are known.
    FiledBody *filedBody() const;
    // Null on the filed tab.
    MissingPane *missingPane() const { return m_missing; }

    void setTab(InboxTab tab);
    void setDay(QDate day);
    void setFilters(const InboxFilters &filters);
    void select(qint64 id);

    void shownAgain() override;

protected:
    void attached(ProviderContainer &container) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchDay();
    void refresh();
    QList<DprReport> allReports() const;
    void onTap(qint64 id);
    QCoro::Task<void> pickDay();
    // Opens the day of report `id` once it is known.
    QCoro::Task<void> seekDayOf(qint64 id);
    void reload();

    InboxModel m_model;
    // A report asked for by another page whose day is being looked up.
    std::optional<qint64> m_seeking;
    bool m_split = true;
    HrPage *m_page;
    QWidget *m_body;
    InboxFilterBar *m_filters;
    QWidget *m_content;
    AsyncPane<QList<DprReport>> *m_filed;
    MissingPane *m_missing = nullptr;
    RefreshOnShow *m_refresh;
    AsyncValue<QList<DprReport>> m_reports;
    AsyncValue<ReportCounts> m_counts;
    AsyncValue<QList<MissingReport>> m_missingRows;
    Subscription m_reportsSub;
    Subscription m_countsSub;
    Subscription m_missingSub;
};

} // namespace vuv::staff
