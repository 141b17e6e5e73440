#include "features/employee/report_editor/DprEditorScreen.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/async/RunDetached.h"
#include "state/ReportOnServer.h"
#include "ui/VuvBanner.h"
#include "widgets/LateWrite.h"

#include <utility>

// A filing whose answer is still awaited or being checked outlives the
// editor that sent it: an editor of the day built again (closed and opened
// again, another day's and back) holds its submit and says it checks, and
// ends with the filing's outcome as the editor that sent it would have.
namespace vuv::employee {

void DprEditorScreen::followFiling()
{
    WriteLedger *ledger = m_dayValid && !m_loading && !m_filing && isAttached() ? WriteLedger::of(this) : nullptr;
    if (!ledger)
        return;
    const QString key = reportFilingKey(m_date);
    if (ledger->running(key)) {
        if (!m_following) {
            m_following = true;
            m_followedFiling = ledger->held(key).toMap();
        }
        // This editor says the outcome: the window does not say it again.
        ledger->heardBy(key, this);
        m_busy = true;
        m_submit->setLoading(true);
        if (ledger->lost(key))
            showChecking();
        refresh();
    } else if (m_following) {
        m_following = false;
        runDetached(this, followedFilingEnded());
    }
}

QCoro::Task<void> DprEditorScreen::followedFilingEnded()
{
    QPointer self(this);
    const QString day = m_date;
    const QString key = reportFilingKey(day);
    WriteLedger *ledger = WriteLedger::of(this);
    const std::optional<WriteEnd> end = ledger ? ledger->lastEnd(key) : std::nullopt;
    const std::exception_ptr error = ledger ? ledger->lastError(key) : std::exception_ptr();
    const QVariantMap sent = std::exchange(m_followedFiling, {});
    m_submit->setLoading(false);
    m_checking->hide();
    if (end == WriteEnd::answered || end == WriteEnd::confirmed) {
        // The editor that sent it is gone and did not settle the day's copies.
        settleFiled(container(), m_account, day);
        showFiled(false, sent.value(QStringLiteral("firstFiling")).toBool(),
                  sent.value(QStringLiteral("sentBack")).toBool(), m_garden);
        co_return;
    }
    if (end == WriteEnd::unconfirmed) {
        auto settling = showUnconfirmed();
        co_await std::move(settling);
        co_return;
    }
    if (end == WriteEnd::refused && error) {
        const auto refusal = errorAs<ApiError>(error);
        if (refusal && refusal->status() == 409) {
            // The page shows the server's copy as it is now.
            auto reloading = load();
            co_await std::move(reloading);
            if (!self)
                co_return;
        }
        m_showErrors = true;
        ++m_shakeCount;
        m_extraProblems =
            refusal && !refusal->errors().isEmpty() ? refusal->errors() : QStringList{errorMessage(error)};
    }
    // Ended with the session (signed out): nothing more is said.
    m_busy = false;
    refresh();
}

void DprEditorScreen::followOutboxSend()
{
    WriteLedger *ledger = WriteLedger::of(this);
    // The session's own filing of the day is followed as such (followFiling()).
    const bool ownFiling = m_filing || m_following || (ledger && ledger->running(reportFilingKey(m_date)));
    const bool sending = m_dayValid && !ownFiling && m_filings.contains(m_date);
    if (sending == m_outboxSending)
        return;
    m_outboxSending = sending;
    if (ownFiling)
        return;
    if (sending) {
        m_busy = true;
        m_submit->setLoading(true);
        m_checking->setKind(BannerKind::info);
        m_checking->setTitle(sendingReportText());
        m_checking->show();
        refresh();
        return;
    }
    m_busy = false;
    m_submit->setLoading(false);
    if (m_keptInOutbox) {
        // Still queued (the server stopped answering), refused, or sent: the
        // outbox's list says which.
        m_checking->setKind(BannerKind::offline);
        m_checking->setTitle(keptUntilTheServerAnswersText());
        outboxChanged(m_outboxNow);
        return;
    }
    m_checking->hide();
    // What was shown was written over the copy before the send: the page
    // reads the day again, so that a submit never goes out over it unread.
    runDetached(this, load());
}

} // namespace vuv::employee
