#pragma once

#include "features/staff/payroll_screen/AdjustmentDrawer.h"
#include "features/staff/payroll_screen/PayrollBody.h"
#include "payroll/PayrollRegister.h"
#include "platform/providers/AsyncValue.h"
#include "platform/providers/Providers.h"
#include "ui/PendingNote.h"
#include "widgets/Screen.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

namespace vuv::staff {
class HrPage;
class RefreshOnShow;
template<typename T>
class AsyncPane;
} // namespace vuv::staff

namespace vuv::staff::payroll {

// The staff page "Payroll": one month's register as the server computes it,
// with stepping between months, the spreadsheet export, the adjustment drawer,
// slip previews, finalising, reopening and the month's slips as one PDF.
//
// Every action works on the register it was started from: it captures that
// register's month at the press and names, invalidates and reports that
// month, whatever the stepper shows by the time the server answers.
class PayrollScreen : public Screen
{
    Q_OBJECT
public:
    explicit PayrollScreen(ProviderContainer *container = nullptr);

    QDate month() const { return m_month; }
    QString monthKey() const;
    bool isFinalising() { return m_busy || monthWriteRunning(); }
    bool isGenerating() const { return m_generating; }
    QString selectedId() const { return m_selected; }
    // The register on screen (during a month change, the previous month's).
    const std::optional<PayrollRegister> &shownRegister() const { return m_shown; }

    HrPage *page() const { return m_page; }
    AsyncPane<PayrollRegister> *pane() const { return m_pane; }
    PayrollBody *body() const { return m_body; }

    void shownAgain() override;

    // Why the register is not exported while adjustments of its month are
    // still being saved or checked, naming whose.
    static QString stillSavingText(const QStringList &names);

    // The page's actions, as its controls run them.
    void stepMonth(int by);
    QCoro::Task<void> exportRegister();
    QCoro::Task<void> finalise();
    QCoro::Task<void> reopen();
    QCoro::Task<void> generate();
    QCoro::Task<void> openDrawer(PayrollLine line);
    void openAttendance(const QList<UnmarkedEmployee> &employees);
    // The missing-attendance dialog; completes when it is closed.
    QCoro::Task<void> showUnmarked(qint64 days, QList<UnmarkedEmployee> employees);

protected:
    void attached(ProviderContainer &container) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchMonth();
    void received(const AsyncValue<PayrollRegister> &value);
    void refresh();
    // The month's finalise or reopen runs or is being checked in the
    // session, also when started from a page that is gone.
    bool monthWriteRunning();
    void followHeldCheck();
    // The month's finalise or reopen that a page built again found running:
    // this page says its outcome when it ends.
    void followMonthWrite();
    // The adjustments whose drawer was closed while they ran or were
    // checked: pending on their rows, and their outcome said when it comes.
    void followAdjustments();
    PayrollRegister withPendingAdjustments(PayrollRegister reg, QSet<QString> &pending);
    // Reloads the month `monthKey` and the dashboard summary.
    void invalidateMonth(const QString &monthKey);
    // After finalising or reopening `monthKey` (or a call that may have done
    // it): the month, the dashboard, the month's attendance and the shell's tag.
    void invalidateMonthState(const QString &monthKey);

    QDate m_month;
    std::optional<PayrollRegister> m_shown;
    QString m_selected;
    bool m_busy = false;
    std::unique_ptr<PendingNote> m_heldNote;
    // The key of the month write followed by followMonthWrite(); empty for none.
    QString m_followedMonthWrite;
    // Adjustment writes followed by the page (their key), with the employee's name.
    QHash<QString, QString> m_followedAdjustments;
    bool m_generating = false;
    // Entries of drawers the lock closed, by their write key: the drawer
    // comes back with them when the page is shown again, and a later drawer
    // of the same line opens with them.
    QHash<QString, AdjustmentEntries> m_leftByLock;
    // The write key of the drawer to open again, empty for none.
    QString m_reopenOnShow;
    Subscription m_sub;

    HrPage *m_page;
    AsyncPane<PayrollRegister> *m_pane;
    QPointer<PayrollBody> m_body;
    RefreshOnShow *m_refreshOnShow;
};

} // namespace vuv::staff::payroll
