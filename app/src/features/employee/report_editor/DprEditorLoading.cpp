#include "features/employee/report_editor/DprEditorScreen.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ApiError.h"
#include "data/local/LocalStore.h"
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/report_editor/TaskCard.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/Shake.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"
#include "state/OutboxController.h"
#include "state/ReportProviders.h"
#include "theme/Theme.h"
#include "ui/DelayedReveal.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/VuvBanner.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// Loading a day (server copy, draft, outbox copy) and writing drafts after
// the last edit.
namespace vuv::employee {

namespace {

QWidget *dprEditorScreenLoadingPlaceholder()
{
    auto *blocks = new QWidget;
    auto *column = new QVBoxLayout(blocks);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(14);
    column->addWidget(new Skeleton(std::nullopt, 90, 16));
    column->addWidget(new Skeleton(std::nullopt, 180, 18));
    column->addWidget(new Skeleton(std::nullopt, 120, 18));
    column->addStretch(1);
    return new DelayedReveal(blocks);
}

} // namespace

QCoro::Task<void> DprEditorScreen::load()
{
    if (!m_dayValid)
        co_return;
    QPointer self(this);
    const int mine = ++m_loadSequence;
    const QString date = m_date;
    m_loading = true;
    if (m_loadingPage) {
        m_body->removeWidget(m_loadingPage);
        m_loadingPage->deleteLater();
    }
    m_loadingPage = dprEditorScreenLoadingPlaceholder();
    m_body->addWidget(m_loadingPage);
    refresh();

    std::optional<DprInput> draft;
    if (m_account && m_local) {
        const auto read = attemptNow([&] { return m_local->draft(*m_account, date); });
        if (read.error)
            showSnack(this, errorMessage(read.error), {.kind = SnackKind::error});
        else
            draft = *read.value;
    }
    std::optional<DprInput> queued;
    ProviderContainer *c = container();
    if (c)
        for (const OutboxItem &item : c->read(outboxProvider))
            if (item.input.reportDate == date) {
                queued = item.input;
                break;
            }

    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    auto fetch = [api, date]() -> QCoro::Task<ReportWithEditState> {
        if (!api)
            throw StateError(QStringLiteral("Not connected to a server"));
        co_return co_await api->myReport(date);
    };
    const Attempt<ReportWithEditState> answer = co_await attempt(fetch);
    if (!self || self->m_loadSequence != mine)
        co_return;

    bool offline = false;
    std::optional<ReportWithEditState> serverCopy = answer.value;
    if (answer.error) {
        if (const auto refusal = errorAs<ApiError>(answer.error)) {
            if (refusal->status() != 404)
                showSnack(this, errorMessage(answer.error));
        } else if (errorAs<NetworkError>(answer.error)) {
            offline = true;
        } else {
            // An answer we cannot read is no reason to hide the local copies.
            showSnack(this, errorMessage(answer.error));
        }
    }
    applyLoad(date, serverCopy, offline, draft, queued);
    // A filing of the day sent from an editor before this one may still run,
    // or the outbox may be sending the day's queued copy.
    followFiling();
    followOutboxSend();
}

void DprEditorScreen::applyLoad(const QString &date, std::optional<ReportWithEditState> serverCopy, bool offline,
                                const std::optional<DprInput> &draft, const std::optional<DprInput> &queued)
{
    std::optional<QList<DprReport>> cached;
    if (offline && container())
        cached = container()->read(myReportsProvider).optionalValue();
    const editor::LoadedCopy chosen = editor::chooseCopy(date, serverCopy, draft, queued, offline, cached);

    clearTasks();
    if (chosen.input)
        for (const DprTask &task : chosen.input->tasks)
            newTask(task);
    if (m_tasks.isEmpty())
        newTask(DprTask{{}, {}, TaskStatus::inProgress});
    // Still loading: these changes are not edits.
    m_roadblocks->setText(chosen.input ? chosen.input->roadblocks : QString());
    m_plan->setPlainText(chosen.input ? chosen.input->planTomorrow : QString());

    std::optional<DprReport> filed = chosen.filedReport;
    if (offline && !filed) {
        // A draft or a queued copy is shown, over a report that stays filed:
        // the copy this page held a moment ago, else the one the list holds.
        if (m_serverCopy && m_serverCopy->report.reportDate == date)
            filed = m_serverCopy->report;
        else if (cached)
            for (const DprReport &report : *cached)
                if (report.reportDate == date)
                    filed = report;
    }
    m_serverCopy = std::move(serverCopy);
    m_filedReport = filed;
    m_offline = offline;
    m_hasDraft = draft.has_value();
    m_saveState = chosen.state;
    m_loading = false;
    m_dirty = false;
    m_unsaved = false;
    m_showErrors = false;
    m_extraProblems.clear();
    placeTasks();
    refresh();
}

// --- Autosave

void DprEditorScreen::edited()
{
    if (m_loading || !isEditable())
        return;
    m_dirty = true;
    if (!m_debounce->isActive() && m_saveState != SaveState::saving)
        m_stateBeforeEdit = m_saveState;
    m_debounce->start(editor::kDebounceMs);
    m_saveState = SaveState::saving;
    refresh();
}

void DprEditorScreen::debounceFired()
{
    const bool written = writeDraft();
    m_saveState = written ? SaveState::saved : SaveState::notSaved;
    refresh();
}

bool DprEditorScreen::writeDraft()
{
    if (!m_account || !m_dirty || !m_local || !m_dayValid)
        return true;
    const auto saved = attemptNow([&] { m_local->saveDraft(*m_account, currentInput()); });
    if (saved.error) {
        m_unsaved = true;
        m_storeProblem = errorMessage(saved.error);
        showSnack(this, QStringLiteral("Couldn't save the draft. ") + m_storeProblem, {.kind = SnackKind::error});
        return false;
    }
    m_hasDraft = true;
    m_unsaved = false;
    return true;
}

void DprEditorScreen::flushPendingDraft()
{
    if (m_debounce->isActive() || m_unsaved) {
        m_debounce->stop();
        writeDraft();
    }
}

} // namespace vuv::employee
