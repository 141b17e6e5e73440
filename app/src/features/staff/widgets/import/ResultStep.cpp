#include "features/staff/widgets/import/ImportWizard.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "documents/Files.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/import/ImportProbes.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "features/staff/widgets/import/PunchAnswer.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "text/Wording.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

// The result's tick: a ring of the done fill around the strong circle.
class SuccessMark : public QWidget
{
public:
    SuccessMark() { setFixedSize(92, 92); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(done.fill);
        p.drawEllipse(QRectF(0, 0, 92, 92));
        p.setBrush(done.strong);
        p.drawEllipse(QRectF(10, 10, 72, 72));
        VuvIcon::paint(p, QRectF(26, 26, 40, 40), importIcon::check, 40, Qt::white);
    }
};

// Asks where, then writes the file on a thread of its own a piece at a time:
// every row of a year's file may have been skipped, tens of megabytes.
QCoro::Task<bool> saveSkippedRows(FileDialogs *dialogs, SkippedRowsFile file, QString name)
{
    auto choosing = chooseSavePath(*dialogs, {QStringLiteral("csv")}, QStringLiteral("CSV"), name);
    const std::optional<QString> path = co_await std::move(choosing);
    if (!path)
        co_return false;
    auto writing = offThread([path = *path, file = std::move(file)] {
        const std::unique_ptr<QSaveFile> out = openSaveFile(path);
        if (!file.writeTo(*out) || !out->commit())
            throw StateError(QStringLiteral("Could not save %1: %2").arg(path, out->errorString()));
    });
    co_await std::move(writing);
    co_return true;
}

} // namespace

QString ImportWizard::resultSentence() const
{
    const PunchImportResult r = m_imported.value_or(PunchImportResult{});
    QString text = QStringLiteral("In and out times") + importedRange(m_sent.firstDay, m_sent.lastDay) +
                   QStringLiteral(" are filled in Daily attendance.");
    const qint64 skipped = r.unmatched + r.skipped;
    if (skipped > 0)
        text += QLatin1Char(' ') + counted(skipped, QStringLiteral("row was"), QStringLiteral("rows were")) +
                QStringLiteral(" skipped because their IDs or dates don't match.");
    return text;
}

QWidget *ImportWizard::resultStep()
{
    const PunchImportResult r = m_imported.value_or(PunchImportResult{});
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    column->addWidget(new SuccessMark, 0, Qt::AlignHCenter);
    auto *title = importWizardTitle(counted(r.matched, QStringLiteral("punch"), QStringLiteral("punches")) +
                                        QStringLiteral(" imported"),
                                    vuvText(20, {.weight = 800}));
    title->setObjectName(QStringLiteral("resultTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *sentence = importWizardLabel(resultSentence(), vuvText(13.5, {.line = 20}), &ColorRoles::onSurfaceVariant);
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignHCenter);
    sentence->setMaximumWidth(520);
    sentence->setObjectName(QStringLiteral("resultSentence"));
    // Centred by stretches, not by an alignment flag: a flag gives the label
    // its one-line height, and the wrapped sentence would be cut.
    auto *sentenceRow = importWizardRow(0);
    sentenceRow->addStretch(1);
    sentenceRow->addWidget(sentence, 100);
    sentenceRow->addStretch(1);
    column->addLayout(sentenceRow);

    // A centred wrap: at a phone's width the buttons take lines of their own
    // rather than being squeezed side by side and cut.
    auto *buttons = new WrapLayout(8, 8);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setCentred(true);
    if (r.unmatched + r.skipped > 0) {
        m_download =
            new VuvButton(QStringLiteral("Download skipped rows"), VuvButtonVariant::secondary, VuvButtonSize::small);
        m_download->setIcon(importIcon::download);
        m_download->setOnPressed([this] { downloadSkipped(); });
        buttons->addWidget(m_download);
    }
    m_another = new VuvButton(QStringLiteral("Import another file"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_another->setOnPressed([this] { restart(); });
    buttons->addWidget(m_another);
    m_attendance = new VuvButton(QStringLiteral("Open attendance"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_attendance->setIcon(importIcon::forward);
    m_attendance->setOnPressed([this] { go(QStringLiteral("/hr/attendance")); });
    buttons->addWidget(m_attendance);
    column->addLayout(buttons);
    return new HrIn(box, 0, 400, cubicEasing(0.3, 1.4, 0.5, 1.0));
}

QCoro::Task<void> ImportWizard::apply()
{
    std::shared_ptr<const ApiClient> api = container() ? container()->read(apiProvider) : nullptr;
    if (!api || !m_dryRun)
        co_return;
    setError({});
    // Exactly what the preview showed: the body of the dry run, its flag
    // turned off where it lies (the dry run's call has let go of it by now,
    // so the records are not copied).
    setPunchImportDryRun(m_sent.body, false);
    QPointer<ImportWizard> self(this);
    WriteEnd end = WriteEnd::gone;
    bool unprovable = false;
    auto work = [&end, &unprovable, api, sent = m_sent, preview = *m_dryRun,
                 scope = QPointer<QObject>(this)]() -> QCoro::Task<PunchAnswer> {
        const QString key = QStringLiteral("import");
        // What the preview's days held is read before the first send and
        // kept with the write: after a lost answer the server may have done
        // it, and a reading then would take its effect for what was there.
        QList<ImportProbe> probes;
        WriteLedger *ledger = WriteLedger::of(scope);
        const std::optional<QList<ImportProbe>> earlier =
            ledger && ledger->lost(key) ? importProbesHeld(ledger->held(key), sent.body) : std::nullopt;
        if (earlier) {
            probes = *earlier;
        } else if (ledger && !ledger->running(key)) {
            auto reading = importProbesBefore(api, preview);
            probes = co_await std::move(reading);
        }
        CheckedWrite<PunchAnswer> write;
        write.key = key;
        write.held = importHeld(sent.body, probes);
        write.send = [api, sent, scope]() -> QCoro::Task<PunchAnswer> {
            auto importing = sendPunchImport(api, sent.body, sent.records, kPreviewLimit, scope);
            co_return co_await std::move(importing);
        };
        // Rows that all held the file's times already show nothing a read
        // could tell done: nothing is read after a loss then.
        unprovable = probes.isEmpty();
        if (!unprovable)
            write.effectShows = [api, probes] { return importShows(api, probes); };
        write.onChecking = [scope] {
            if (auto *wizard = qobject_cast<ImportWizard *>(scope.data()))
                wizard->setChecking(true);
        };
        auto writing = writeChecked(scope, std::move(write));
        WriteOutcome<PunchAnswer> outcome = co_await std::move(writing);
        end = outcome.end;
        if (outcome.end == WriteEnd::answered)
            co_return std::move(*outcome.value);
        if (outcome.end == WriteEnd::confirmed)
            co_return PunchAnswer{};
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        throw StateError(writeCheckingText());
    };
    // A conflict (a month closed meanwhile) may have changed what the
    // preview shows: it is read again with the same records before anything
    // else is offered.
    bool readAgain = false;
    auto running = actFor<PunchAnswer>(
        std::move(work), {.button = m_next, .failed = [this, &end, &readAgain, &unprovable](std::exception_ptr e) {
                              readAgain = end == WriteEnd::refused && writeConflicted(e);
                              setChecking(false);
                              m_readBeforeRetry = end == WriteEnd::unconfirmed && unprovable;
                              setError(m_readBeforeRetry              ? cannotConfirmText()
                                       : end == WriteEnd::unconfirmed ? writeUnconfirmedText()
                                                                      : errorTextFor(e));
                              updateButtons();
                          }});
    std::optional<PunchAnswer> answer = co_await std::move(running);
    if (!self)
        co_return;
    setChecking(false);
    if (!answer) {
        if (readAgain)
            runDetached(this, rereadPreview(m_error));
        co_return;
    }
    if (ProviderContainer *c = container())
        c->invalidate(hrDashboardProvider);
    if (end == WriteEnd::confirmed) {
        // The answer was lost; the server did what the preview said it would.
        m_imported = m_dryRun;
        m_importSkipped = m_dryRunSkipped;
    } else {
        m_imported = std::move(answer->result);
        m_importSkipped = std::move(answer->skippedRows);
    }
    m_step = result;
    rebuild();
}

void ImportWizard::setChecking(bool checking)
{
    m_checking = checking;
    m_footnote->setText(checking ? writeCheckingText()
                                 : QStringLiteral("Rows are matched on the biometric ID set in each profile, or the "
                                                  "employee ID."));
    updateButtons();
}

QCoro::Task<void> ImportWizard::rereadPreview(QString failure)
{
    std::shared_ptr<const ApiClient> api = container() ? container()->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    // The server may have written: what depends on attendance reads again.
    if (ProviderContainer *c = container())
        c->invalidate(hrDashboardProvider);
    setPunchImportDryRun(m_sent.body, true);
    auto work = [api, body = m_sent.body, records = m_sent.records,
                 scope = QPointer<QObject>(this)]() -> QCoro::Task<PunchAnswer> {
        auto asking = sendPunchImport(api, body, records, kPreviewLimit, scope);
        co_return co_await std::move(asking);
    };
    auto running = actFor<PunchAnswer>(std::move(work),
                                       {.button = m_next, .failed = [this, failure](std::exception_ptr e) {
                                            setError((failure.isEmpty() ? QString() : failure + QLatin1Char(' ')) +
                                                     readAgainFailedText() + QLatin1Char(' ') + errorTextFor(e));
                                        }});
    std::optional<PunchAnswer> answer = co_await std::move(running);
    if (!answer || m_step != preview)
        co_return;
    m_dryRun = std::move(answer->result);
    m_dryRunSkipped = std::move(answer->skippedRows);
    m_dryRunRows = answer->rowCount;
    m_dryRunSkips = std::move(answer->skips);
    m_dryRunPeople = std::move(answer->people);
    m_error = failure.isEmpty() ? readAgainText() : failure + QLatin1Char(' ') + readAgainText();
    rebuild();
}

QString ImportWizard::readAgainText()
{
    return QStringLiteral(
        "The preview was read again and shows what the server holds now: check it before you import.");
}

QString ImportWizard::cannotConfirmText()
{
    return QStringLiteral("No answer from the server, and this file's rows can't show whether it was imported. "
                          "Try again: the preview is read first.");
}

QString ImportWizard::readAgainFailedText()
{
    return QStringLiteral("The preview could not be read again:");
}

void ImportWizard::downloadSkipped()
{
    if (m_imported || m_dryRun)
        runDetached(this, savingSkipped());
}

QCoro::Task<void> ImportWizard::savingSkipped()
{
    QPointer<ImportWizard> self(this);
    FileDialogs *dialogs = container() ? container()->read(fileDialogsProvider) : nullptr;
    if (!dialogs) {
        toast(this, QStringLiteral("Saving files is not available here."), true);
        co_return;
    }
    const SkippedRowsFile file = m_imported ? m_importSkipped : m_dryRunSkipped;
    const QString name = QStringLiteral("skipped_rows.csv");
    auto saving = attempt([dialogs, file, name] { return saveSkippedRows(dialogs, file, name); });
    const Attempt<bool> saved = co_await std::move(saving);
    if (!self)
        co_return;
    if (saved.error)
        toast(this, QStringLiteral("Couldn't save: ") + importWizardFailureText(saved.error), true);
    else if (*saved.value)
        toast(this, QStringLiteral("Saved ") + name);
}

} // namespace vuv::staff
