#include "features/employee/report_editor/DprEditorScreen.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ApiError.h"
#include "data/local/LocalStore.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/report_editor/TaskCard.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/Shake.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "rules/DprRules.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "state/OutboxController.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"
#include "state/SessionController.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/InlineError.h"
#include "ui/Snack.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"
#include "widgets/Attempt.h"
#include "widgets/LateWrite.h"
#include "widgets/ShownPage.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

// Submitting: filing the report online, queuing it offline, or keeping the
// draft with the server's refusal.
namespace vuv::employee {

struct DprEditorScreen::Filing
{
    // sentMeanwhile: the outbox sent the day's queued copy while the press
    // waited for it; nothing was sent over it unread.
    enum class Kind { saved, queued, keptAsDraft, refused, unconfirmed, sentMeanwhile, none };
    Kind kind = Kind::refused;
    QStringList problems;
    // Refused because the report changed on the server meanwhile (409): the
    // page reads it again.
    bool conflict = false;
};

QCoro::Task<DprEditorScreen::Filing> DprEditorScreen::file(QPointer<QObject> page,
                                                           QPointer<ProviderContainer> container,
                                                           std::optional<LocalAccount> account, DprInput input,
                                                           std::optional<QString> accountId,
                                                           std::optional<QString> serverCopy, QVariantMap held)
{
    // Nothing here touches the page but through its pointer: the bookkeeping
    // ends also when it closed.
    Filing filing;
    if (!container) {
        filing.problems << QStringLiteral("Something went wrong. Please try again.");
        co_return filing;
    }
    QPointer<OutboxController> outbox(&container->notifier(outboxProvider));
    const std::shared_ptr<const ApiClient> api = container->read(apiProvider);
    LocalStore *store = container->read(localStoreProvider);
    const QString day = input.reportDate;
    // Held until the draft and the outbox are settled, checks included, so
    // that no pass sends an older queued copy of this day meanwhile.
    auto claiming = outbox->claimDay(day);
    OutboxDayClaim claim = co_await std::move(claiming);

    const auto deleteDraft = [account, store, day] {
        if (account && store)
            runGuarded([&] { store->deleteDraft(*account, day); },
                       [](std::exception_ptr e) { logError(e, "report draft after filing"); });
    };
    // Queued, a report is read against the server's copy before it is ever
    // sent again (OutboxController::flush).
    const auto enqueue = [outbox, input, accountId, serverCopy, deleteDraft](Filing &into) {
        bool queued = false;
        if (outbox) {
            const auto enqueued = attemptNow([&] { return outbox->enqueue(input, accountId, serverCopy); });
            if (enqueued.error) {
                into.problems << QStringLiteral("Couldn't keep it on this computer to send later. ") +
                                     errorMessage(enqueued.error);
                return false;
            }
            queued = *enqueued.value;
        }
        if (queued)
            deleteDraft();
        return queued;
    };

    if (claim.waitedForASend()) {
        // The outbox was sending this day's queued copy when the press came:
        // the copy this page wrote over may be gone. The day is read first;
        // only when it still holds that copy does the press send.
        auto reading = attempt([container, day]() -> QCoro::Task<std::optional<ReportWithEditState>> {
            container->invalidate(myReportProvider(day));
            co_return co_await container->future(myReportProvider(day));
        });
        const Attempt<std::optional<ReportWithEditState>> read = co_await std::move(reading);
        if (!container) {
            filing.kind = Filing::Kind::none;
            co_return filing;
        }
        if (read.error) {
            // Unread, nothing is sent: it waits in the outbox, which reads the day first.
            const bool queued = enqueue(filing);
            if (filing.problems.isEmpty())
                filing.kind = queued ? Filing::Kind::queued : Filing::Kind::keptAsDraft;
            co_return filing;
        }
        const std::optional<ReportWithEditState> &now = *read.value;
        if (!serverCopy || *serverCopy != (now ? serverCopyMark(now->report) : QString())) {
            filing.kind = Filing::Kind::sentMeanwhile;
            co_return filing;
        }
    }

    // What became of the send itself, also when the page went meanwhile.
    struct Sent
    {
        bool answered = false;
        std::exception_ptr error;
    };
    auto sent = std::make_shared<Sent>();
    CheckedWrite<DprReport> write;
    write.key = reportFilingKey(day);
    write.held = held;
    write.send = [api, input, sent]() -> QCoro::Task<DprReport> {
        auto saving = attempt([api, input] {
            if (!api)
                throw StateError(QStringLiteral("Not connected to a server"));
            return api->saveMyReport(input);
        });
        Attempt<DprReport> saved = co_await std::move(saving);
        if (saved.error) {
            // Kept for the page, and passed on to the check as it came.
            sent->error = saved.error;
            std::rethrow_exception(saved.error);
        }
        sent->answered = true;
        co_return std::move(*saved.value);
    };
    // Not the text alone: a sent-back report resubmitted unchanged carries it
    // before the server ever gets the resubmission.
    auto queuedForTheCheck = std::make_shared<bool>(false);
    write.effectShows = [container, day, input, serverCopy, page, queuedForTheCheck]() -> QCoro::Task<bool> {
        if (!container)
            co_return false;
        container->invalidate(myReportProvider(day));
        auto reading = attempt([container, day] { return container->future(myReportProvider(day)); });
        const Attempt<std::optional<ReportWithEditState>> read = co_await std::move(reading);
        if (read.error) {
            // Not even a read is answered (a cut connection, no server): the
            // report waits in the outbox, and the pages say that one thing.
            if (*queuedForTheCheck && (errorAs<NetworkError>(read.error) || writeAnswerLost(read.error))) {
                container->notifier(reportFilingsProvider).queuedBehindCheck(day);
                auto *editor = qobject_cast<DprEditorScreen *>(page.data());
                if (editor && editor->m_filing && editor->m_date == day && editor->m_queuedAtOnce)
                    std::exchange(editor->m_queuedAtOnce, {})();
            }
            std::rethrow_exception(read.error);
        }
        const std::optional<ReportWithEditState> &held = *read.value;
        co_return held &&showsFiling(held->report, input, serverCopy);
    };
    bool checking = false;
    bool queuedMeanwhile = false;
    write.onChecking = [&checking, &queuedMeanwhile, &filing, enqueue, page, day, queuedForTheCheck] {
        // Kept in the outbox meanwhile, so that nothing is lost should the
        // page or the program close before the check ends.
        checking = true;
        queuedMeanwhile = enqueue(filing);
        *queuedForTheCheck = queuedMeanwhile;
        // Not on an editor its route moved to another day meanwhile.
        if (auto *editor = qobject_cast<DprEditorScreen *>(page.data());
            editor && editor->m_filing && editor->m_date == day)
            editor->showChecking();
    };
    // Closed before the outcome came, and not opened again to say it: the
    // window it was in says it over whatever the person went to.
    auto *editor = qobject_cast<QWidget *>(page.data());
    QPointer<QWidget> place(editor && editor->window() != editor ? editor->window() : nullptr);
    write.untold = [place, container, account, day](WriteEnd end, std::exception_ptr error) {
        tellFilingElsewhere(place, container, account, day, end, error);
    };
    auto writing = writeChecked(page, std::move(write));
    const WriteOutcome<DprReport> outcome = co_await std::move(writing);

    const bool saved = outcome.done() || (outcome.end == WriteEnd::gone && sent->answered);
    if (saved) {
        settleFiled(container, account, day);
        filing.kind = Filing::Kind::saved;
        co_return filing;
    }
    if (outcome.end == WriteEnd::busy) {
        filing.kind = Filing::Kind::none;
        co_return filing;
    }
    if (outcome.end == WriteEnd::unconfirmed || (outcome.end == WriteEnd::gone && checking)) {
        // Left to the outbox, which reads the day before it sends anything;
        // signed out meanwhile, the draft stays.
        if (container) {
            container->invalidate(myReportsProvider);
            container->invalidate(myStreakProvider);
        }
        if (filing.problems.isEmpty())
            filing.kind = queuedMeanwhile ? Filing::Kind::unconfirmed : Filing::Kind::keptAsDraft;
        co_return filing;
    }

    const std::exception_ptr failure = outcome.end == WriteEnd::gone ? sent->error : outcome.error;
    if (!failure) {
        filing.kind = Filing::Kind::none;
        co_return filing;
    }
    const auto refusal = errorAs<ApiError>(failure);
    filing.conflict = refusal && refusal->status() == 409;
    // Offline, or no word of the server itself (a lost answer, a gateway's).
    const bool unanswered = errorAs<NetworkError>(failure) || writeAnswerLost(failure);
    // A conflict says the server's copy changed: the lists read what it holds now.
    if (container && (filing.conflict || unanswered)) {
        container->invalidate(myReportsProvider);
        container->invalidate(myReportProvider(day));
        container->invalidate(myStreakProvider);
    }
    if (unanswered) {
        // Never sent (offline), or sent and lost while the page went away.
        const bool queued = enqueue(filing);
        if (!filing.problems.isEmpty())
            co_return filing;
        filing.kind = queued ? Filing::Kind::queued : Filing::Kind::keptAsDraft;
    } else if (refusal && !refusal->errors().isEmpty()) {
        filing.problems = refusal->errors();
    } else {
        // A refusal without field problems shows its message; an answer we
        // cannot read is treated like a refusal: the report stays here.
        filing.problems << errorMessage(failure);
    }
    co_return filing;
}

void DprEditorScreen::tellFilingElsewhere(QWidget *place, ProviderContainer *container,
                                          const std::optional<LocalAccount> &account, const QString &day, WriteEnd end,
                                          const std::exception_ptr &error)
{
    const QString report = QStringLiteral("/reports/") + day;
    const QString editor = QStringLiteral("/dpr/") + day;
    switch (end) {
    case WriteEnd::answered:
    case WriteEnd::confirmed:
        settleFiled(container, account, day);
        if (place)
            tellWhereThePersonIs(place, reportSentText(day), opening(place, report), SnackKind::success,
                                 QStringLiteral("View"));
        return;
    case WriteEnd::unconfirmed: {
        // Kept in the outbox when the check began; it reads the day before it sends.
        const QList<OutboxItem> items = container ? container->read(outboxProvider) : QList<OutboxItem>{};
        const bool kept =
            std::any_of(items.begin(), items.end(), [&](const OutboxItem &i) { return i.input.reportDate == day; });
        if (place)
            tellWhereThePersonIs(place,
                                 dayShort(day) + QStringLiteral(" report · ") +
                                     (kept ? keptUntilTheServerAnswersText() : writeUnconfirmedText()),
                                 opening(place, editor), kept ? SnackKind::info : SnackKind::error);
        return;
    }
    case WriteEnd::refused:
        // Never sent (offline): it was queued, and Today says it waits.
        if (place && !errorAs<NetworkError>(error))
            tellWhereThePersonIs(place, reportNotSentText(day), opening(place, editor), SnackKind::error);
        return;
    case WriteEnd::busy:
    case WriteEnd::gone:
        return;
    }
}

void DprEditorScreen::settleFiled(ProviderContainer *container, const std::optional<LocalAccount> &account,
                                  const QString &day)
{
    if (!container)
        return;
    LocalStore *store = container->read(localStoreProvider);
    if (account && store)
        runGuarded([&] { store->deleteDraft(*account, day); },
                   [](std::exception_ptr e) { logError(e, "report draft after filing"); });
    const QList<OutboxItem> items = container->read(outboxProvider);
    if (std::any_of(items.begin(), items.end(), [&](const OutboxItem &i) { return i.input.reportDate == day; }))
        runGuarded([&] { container->notifier(outboxProvider).discard(day); },
                   [](std::exception_ptr e) { logError(e, "outbox discard"); });
    container->invalidate(myReportsProvider);
    container->invalidate(myReportProvider(day));
    container->invalidate(myStreakProvider);
}

QString DprEditorScreen::keptUntilTheServerAnswersText()
{
    return employee::keptUntilTheServerAnswersText();
}

void DprEditorScreen::showChecking()
{
    m_checking->setKind(BannerKind::info);
    m_checking->setTitle(writeCheckingText());
    m_checking->show();
}

QCoro::Task<void> DprEditorScreen::submit()
{
    if (m_busy || m_loading || !m_dayValid || !isEditable())
        co_return;
    QPointer self(this);
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();

    const DprInput input = currentInput();
    QList<editor::TaskText> texts;
    for (TaskCard *t : m_tasks)
        texts << editor::TaskText{t->name(), t->description()};
    const QStringList local = editor::localProblems(texts, m_plan->toPlainText());
    const std::optional<ReportWithEditState> over = copyEdited();
    const bool sentBack = over && over->report.status == DprStatus::sentBack;
    QStringList rules;
    if (local.isEmpty())
        rules = DprRules::validate(input, editor::submitSettings(sentBack, m_settings, maxTasksNow()),
                                   Clock::instance().now());
    if (!local.isEmpty() || !rules.isEmpty()) {
        m_showErrors = true;
        ++m_shakeCount;
        m_extraProblems = rules;
        refresh();
        Haptics::instance().heavy();
        QMetaObject::invokeMethod(this, &DprEditorScreen::scrollToFirstError, Qt::QueuedConnection);
        co_return;
    }

    // The draft holds exactly what is sent, also the last keys typed, so a
    // refusal or a closed page loses nothing.
    m_debounce->stop();
    // Written now: the save line says so rather than "Saving…" for as long
    // as the server takes (or is checked on).
    if ((m_dirty || m_unsaved) && writeDraft() && m_saveState == SaveState::saving)
        m_saveState = SaveState::saved;
    const std::optional<GardenModel> garden = m_garden;
    const bool firstFiling = !over;
    m_busy = true;
    m_submit->setLoading(true);
    refresh();

    m_checking->hide();
    m_keptInOutbox = false;
    m_filing = true;
    const int turn = m_filingTurn;
    const QVariantMap held{{QStringLiteral("firstFiling"), firstFiling}, {QStringLiteral("sentBack"), sentBack}};
    m_queuedShown = false;
    m_queuedAtOnce = [this, turn, firstFiling, sentBack, garden] {
        if (turn != m_filingTurn || !m_filing)
            return;
        m_checking->hide();
        if (firstFiling) {
            // The celebration stays this filing's page: it hears the check's outcome.
            m_queuedShown = true;
            m_filing = false;
            m_submit->setLoading(false);
        } else {
            // The page closes; the check's outcome is said where the person is.
            letGoOfFiling();
        }
        showFiled(true, firstFiling, sentBack, garden);
    };
    auto filing = file(QPointer<QObject>(this), QPointer<ProviderContainer>(container()), m_account, input, accountId(),
                       serverCopyWrittenOver(), held);
    const Filing outcome = co_await std::move(filing);
    // Let go of (the route moved the page to another day): said elsewhere.
    if (!self || turn != m_filingTurn)
        co_return;
    m_queuedAtOnce = {};
    if (std::exchange(m_queuedShown, false)) {
        if (outcome.kind == Filing::Kind::saved)
            celebrationSent();
        co_return;
    }
    m_filing = false;
    m_submit->setLoading(false);
    m_checking->hide();

    if (outcome.kind == Filing::Kind::none) {
        m_busy = false;
        refresh();
        co_return;
    }
    if (outcome.kind == Filing::Kind::unconfirmed) {
        auto settling = showUnconfirmed();
        co_await std::move(settling);
        co_return;
    }
    if (outcome.kind == Filing::Kind::sentMeanwhile) {
        // The page shows what the server holds now; words typed since the
        // queued copy stay in the draft, which the load puts back.
        auto reloading = load();
        co_await std::move(reloading);
        if (!self)
            co_return;
        m_busy = false;
        refresh();
        showSnack(this, QStringLiteral("Your queued report was just sent · check it before you submit again"),
                  {.kind = SnackKind::info});
        co_return;
    }

    if (outcome.kind == Filing::Kind::refused) {
        if (outcome.conflict) {
            // The page shows the server's copy as it is now; what was typed
            // is in the draft, which the load puts back while the report may
            // still be edited. Busy until then: the refusal shows with it.
            auto reloading = load();
            co_await std::move(reloading);
            if (!self)
                co_return;
        }
        m_busy = false;
        m_showErrors = true;
        ++m_shakeCount;
        m_extraProblems = outcome.problems;
        // Kept as a draft only when the store took it.
        m_hasDraft = m_hasDraft || (m_account.has_value() && !m_unsaved);
        refresh();
        QMetaObject::invokeMethod(this, &DprEditorScreen::scrollToFirstError, Qt::QueuedConnection);
        co_return;
    }
    if (outcome.kind == Filing::Kind::keptAsDraft) {
        m_busy = false;
        refresh();
        showSnack(this,
                  QStringLiteral("Couldn't send the report and you're no longer signed in here. "
                                 "It stays as a draft on this computer."),
                  {.kind = SnackKind::error});
        co_return;
    }

    showFiled(outcome.kind == Filing::Kind::queued, firstFiling, sentBack, garden);
}

QCoro::Task<void> DprEditorScreen::showUnconfirmed()
{
    QPointer self(this);
    // The report waits in the outbox, which reads the day before it sends;
    // submitting again here reads first too. The page shows the server's
    // copy as it is now (sent back meanwhile, say) with the text that waits.
    auto reloading = load();
    co_await std::move(reloading);
    if (!self)
        co_return;
    m_busy = false;
    // The press queued it: the outbox sends it once the server answers (it
    // reads the day first), and this page follows what becomes of it.
    m_keptInOutbox = queuedHere();
    if (m_offline || m_keptInOutbox) {
        // The server does not answer even a read, or the report waits in the
        // outbox: it is not lost, and one message says where it is.
        m_checking->setKind(BannerKind::offline);
        m_checking->setTitle(keptUntilTheServerAnswersText());
    } else {
        m_checking->setKind(BannerKind::error);
        m_checking->setTitle(writeUnconfirmedText());
    }
    m_checking->show();
    refresh();
}

void DprEditorScreen::showFiled(bool queued, bool firstFiling, bool sentBack, const std::optional<GardenModel> &garden)
{
    m_dirty = false;
    m_hasDraft = false;
    m_unsaved = false;
    if (firstFiling) {
        Haptics::instance().medium();
        std::optional<QString> name;
        if (ProviderContainer *c = container())
            if (const auto session = c->read(sessionProvider).optionalValue(); session && session->account)
                name = session->account->name;
        // Filed when the server took it, which may be well after the press.
        m_celebration = editor::celebrationData(m_date, queued, Clock::instance().now(),
                                                editor::reportSettings(m_settings), garden, name);
        m_busy = false;
        showCelebration();
        return;
    }
    m_busy = false;
    refresh();
    QString text;
    if (queued)
        text = QStringLiteral("Saved on this computer · sends when online");
    else if (sentBack)
        text = QStringLiteral("Resubmitted · your ") + dayShort(m_date) + QStringLiteral(" report is back with HR");
    else
        text = QStringLiteral("Changes saved");
    showSnack(this, text, {.kind = SnackKind::success});
    close(true);
}

void DprEditorScreen::celebrationSent()
{
    if (!m_celebration || !m_celebration->queued)
        return;
    const CelebrationData sent =
        editor::celebrationData(m_celebration->date, false, Clock::instance().now(), editor::reportSettings(m_settings),
                                std::nullopt, std::nullopt);
    m_celebration->queued = false;
    m_celebration->filedLine = sent.filedLine;
    refreshCelebration();
}

std::optional<QString> DprEditorScreen::serverCopyWrittenOver() const
{
    if (m_serverCopy)
        return serverCopyMark(m_serverCopy->report);
    // Offline the page shows the copy the report list last held, if any.
    if (m_offline)
        return m_filedReport ? std::optional<QString>(serverCopyMark(*m_filedReport)) : std::nullopt;
    return QString();
}

void DprEditorScreen::scrollToFirstError()
{
    QWidget *target = nullptr;
    for (TaskCard *t : m_tasks)
        if (t->unnamed() || t->undescribed()) {
            target = m_rows.value(t->id());
            break;
        }
    if (!target && m_plan->toPlainText().trimmed().isEmpty())
        target = m_planLabelled;
    if (!target && m_shake->isVisible())
        target = m_shake;
    if (!target || !target->isVisible())
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int top = target->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    const int goal = std::clamp(top - int(0.15 * m_scroll->viewport()->height()), 0, bar->maximum());
    auto *slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(400);
    slide->setEasingCurve(standardEasing());
    slide->setEndValue(goal);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace vuv::employee
