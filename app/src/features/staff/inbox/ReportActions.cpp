/*
 * Carries out what staff do to one report: approve, review, comment, send back, export. Each write
 * travels as a CheckedWrite made of a key, a send call and a test that reads the report again to
 * see whether a write with a lost answer took effect. request() runs it for reportAction and
 * postComment and reports by toast; sendNote runs its own, so that progress and failures appear in
 * the open dialog. Afterwards the affected providers are invalidated so that they are read again.
 * Widgets and the container are held by QPointer across waits, since either may be destroyed
 * before an answer comes.
 */
#include "features/staff/inbox/ReportActions.h"
#include "features/shell/StaffNavBadges.h"

#include "features/staff/inbox/report_pdf/ReportPdf.h"
#include "platform/services/HostServiceProviders.h"

#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "text/ShownText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/PendingNote.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace vuv::staff {

using namespace Qt::StringLiterals;

namespace {

constexpr char32_t kSendBackIcon = 0xE166; // undo
// Used both for the panel painted in paintEvent and for the Corners given to the overlay in
// sendBack, so the two outlines agree.
constexpr qreal kDialogRadius = 28;

void toastIfShown(const QPointer<QWidget> &context, const QString &text, bool error = false)
{
    // The QPointer turns null when its widget is destroyed, so an answer that comes late shows
    // nothing here.
    if (context)
        toast(context, text, error);
}

// How many of the report's comments are staff's with exactly this text: a
// write that posts one is seen done when there are more than before it.
qint64 staffCommentsSaying(const DprReport &report, const QString &text)
{
    // The match is exact, case and spaces included. Counting matters for repeated texts: with two
    // staff comments "Great work" beforehand, a lost third one is proved by 3 > 2, while merely
    // finding the text would prove nothing.
    return std::count_if(report.comments.cbegin(), report.comments.cend(),
                         [&](const DprComment &c) { return !c.byEmployee() && c.body == text; });
}

// Reads the report as the pane shows it (the pane follows the read) and
// tells whether `done` holds for it.
std::function<QCoro::Task<bool>()> reportShows(QPointer<ProviderContainer> container, qint64 id,
                                               std::function<bool(const DprReport &)> done)
{
    // The captures live in the returned function object, not in the coroutine's frame, so whoever
    // calls it has to keep that object alive until the task has finished.
    return [container, id, done]() -> QCoro::Task<bool> {
        // False means "not seen", not "not done": without a container there is nothing to read the
        // report from.
        if (!container)
            co_return false;
        // Invalidating has to come first. Otherwise the future could answer with the copy held
        // from before the write, and `done` would judge the old state.
        container->invalidate(reportDetailProvider(id));
        auto reading = container->future(reportDetailProvider(id));
        const DprReport report = co_await std::move(reading);
        co_return done(report);
    };
}

// Runs one write about a report through the shared layer: after a lost
// answer the page checks whether the server did it. A refusal, or a check
// that could not confirm it, is shown as the error toast while `context`
// lives, and `reread` reads again what it shows. True when the server did it.
QCoro::Task<bool> request(QPointer<QWidget> context, CheckedWrite<DprReport> write, std::function<void()> reread,
                          QPointer<ProviderContainer> container, DprReport report)
{
    // Closed before the outcome came, and no view of the report follows it:
    // the window says it, with the way back to the report.
    auto tell = toastWhenGone(context, nullptr, u"/hr/inbox/"_s + QString::number(report.id),
                              [key = write.key, report](WriteEnd end, const std::exception_ptr &error) {
                                  // Key and report are captured as copies: `write` is moved away
                                  // below, and this runs when the page that held the report is
                                  // gone.
                                  return reportWriteToast(key, report, end, error, true);
                              });
    // With the page gone nobody else refreshes after this write, so it happens here, before the
    // toast. A refusal counts only when it leaves the server's state in doubt; otherwise the held
    // data stays as it is.
    write.untold = [tell, container, report](WriteEnd end, std::exception_ptr error) {
        if (container && (end != WriteEnd::refused || writeLeftStateUnknown(error)))
            afterChange(*container, report);
        tell(end, error);
    };
    // Shared between this coroutine and the callback, because the callback moves into `write` and
    // may run at any time while the write is going on.
    auto pending = std::make_shared<PendingNote>();
    write.onChecking = [context, pending] {
        if (context)
            pending->hold(toastPending(context, writeCheckingText()), context);
    };
    auto writing = writeChecked(QPointer<QObject>(context.data()), std::move(write));
    const WriteOutcome<DprReport> outcome = co_await std::move(writing);
    // Neither end gets a toast or a reread from here, and reportWriteToast has no words for them
    // either.
    if (outcome.end == WriteEnd::gone || outcome.end == WriteEnd::busy)
        co_return false;
    // The success toast and the refresh are left to the caller, which knows what kind of write
    // this was.
    if (outcome.done())
        co_return true;
    // Only an outcome in doubt is worth reading again. This does not depend on `context`, as other
    // views may show the same report.
    if (outcome.end == WriteEnd::unconfirmed || writeLeftStateUnknown(outcome.error))
        reread();
    toastIfShown(context, outcome.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(outcome.error),
                 true);
    // Covers a refusal and an unconfirmed write alike, so a caller must not take false as proof
    // that the server did nothing.
    co_return false;
}

} // namespace

// These must match, letter for letter, the keys built in reportAction and sendNote. For report 42
// they are "review 42", "approve 42" and "send back 42". Comment keys are left out because a
// comment does not change the status.
QStringList statusWriteKeys(qint64 reportId)
{
    const QString id = QString::number(reportId);
    return {u"review "_s + id, u"approve "_s + id, u"send back "_s + id};
}

// The wording is chosen by the key's prefix, so a new kind of write needs its own test here: any
// key that matches none of the three is worded as a comment. "send back 42", for example, fails
// the first two tests and gives "Sent back · …".
std::optional<OutcomeToast> reportWriteToast(const QString &key, const DprReport &report, WriteEnd end,
                                             const std::exception_ptr &error, bool elsewhere)
{
    // Success texts already carry the first name, so `whose` is put only before the failure texts,
    // which name nobody.
    const QString first = firstName(report.employeeName);
    // Away from the report, the person is told whose it was.
    const QString whose = elsewhere ? shownLine(report.employeeName) + u"'s report · "_s : QString();
    switch (end) {
    case WriteEnd::answered:
    case WriteEnd::confirmed:
        if (key.startsWith(u"approve "_s))
            return OutcomeToast{u"Approved · "_s + first + u" gets a notification"_s};
        if (key.startsWith(u"review "_s))
            return OutcomeToast{u"Marked reviewed · "_s + first + u"'s plant gets watered"_s};
        if (key.startsWith(u"send back "_s))
            return OutcomeToast{u"Sent back · "_s + first + u" can edit it again"_s};
        return OutcomeToast{u"Comment sent · "_s + first + u" gets a notification"_s};
    case WriteEnd::unconfirmed:
        return OutcomeToast{whose + writeUnconfirmedText(), true};
    case WriteEnd::refused:
        return OutcomeToast{whose + staffErrorText(error), true};
    case WriteEnd::busy:
    case WriteEnd::gone:
        break;
    }
    // Reached for busy and gone: there is no outcome to tell, and the caller gets no toast.
    return std::nullopt;
}

// The report serves only as a source of keys (id, date, employee). A copy from before the change
// therefore works as well as a fresh one.
void afterChange(ProviderContainer &container, const DprReport &report)
{
    container.invalidate(reportDetailProvider(report.id));
    container.invalidate(dayReportsProvider(report.reportDate));
    container.invalidate(reportCountsProvider(report.reportDate));
    container.invalidate(employeeReportsProvider(report.employeeId));
    container.invalidate(hrDashboardProvider);
    // The sidebar's "DPR Reports" count is read apart from the inbox's own.
    refreshStaffReportCount(container);
}

QCoro::Task<void> exportFreshPdf(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report)
{
    if (container) {
        // The pane's copy may be older than a change made elsewhere (another
        // reviewer, the employee's resubmission): read it again; without an
        // answer the held copy is exported.
        container->invalidate(reportDetailProvider(report.id));
        // orNone makes a failed read an empty optional, so the export goes on with the copy passed
        // in rather than ending in an exception.
        auto loading = orNone(container->future(reportDetailProvider(report.id)));
        if (std::optional<DprReport> fresh = co_await std::move(loading))
            report = std::move(*fresh);
    }
    if (!context)
        co_return;
    // The container is tested a second time because it may have gone while the report was being
    // read.
    auto exporting = exportReportPdf(context, container ? container->read(fileDialogsProvider) : nullptr, report);
    co_await std::move(exporting);
}

QCoro::Task<bool> reportAction(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report,
                               ReportAction action, std::optional<QString> note)
{
    if (!container)
        co_return false;
    // The shared pointer, captured by `send` as well, keeps the client alive for the request even
    // if the container goes first.
    const std::shared_ptr<const ApiClient> api = container->read(apiProvider);
    if (!api)
        co_return false;
    // Has to be counted before anything is sent, as it is the baseline for `effectShows`. Without
    // a note the 0 is never compared.
    const qint64 notesBefore = note ? staffCommentsSaying(report, *note) : 0;
    CheckedWrite<DprReport> write{
        .key = (action == ReportAction::approve ? u"approve "_s : u"review "_s) + QString::number(report.id),
        .send = [api, id = report.id, action, note]() -> QCoro::Task<DprReport> {
            if (action == ReportAction::approve) {
                auto call = api->approveReport(id);
                co_return co_await std::move(call);
            }
            auto call = api->reviewReport(id, note);
            co_return co_await std::move(call);
        },
        // A note shows as one more comment. Without one only the status
        // shows; held before the write (another reviewer's), the write
        // changes nothing, so the report holding it is all there is to see.
        .effectShows = reportShows(container, report.id,
                                   [action, note, notesBefore](const DprReport &r) {
                                       // Example: a review with the note "Thanks", one such staff
                                       // comment beforehand. Status reviewed and a count of 2
                                       // confirm it. A count of 1 does not, even with the right
                                       // status, because another reviewer may have set that. A
                                       // note of blanks only is treated like none.
                                       const DprStatus wanted =
                                           action == ReportAction::approve ? DprStatus::approved : DprStatus::reviewed;
                                       return r.status == wanted && (!note || note->trimmed().isEmpty() ||
                                                                     staffCommentsSaying(r, *note) > notesBefore);
                                   }),
    };
    // When the outcome is in doubt the status may have changed, so the reread covers the lists and
    // counts too, not just the report.
    auto task = request(
        context, std::move(write),
        [container, report] {
            if (container)
                afterChange(*container, report);
        },
        container, report);
    // request() has already told the person about a failure, where there was one to tell.
    if (!co_await std::move(task))
        co_return false;
    if (container)
        afterChange(*container, report);
    const QString first = firstName(report.employeeName);
    // The same sentences stand in reportWriteToast, for a view that did not start the write.
    // Change both together.
    toastIfShown(context, action == ReportAction::approve
                              ? QStringLiteral("Approved · ") + first + QStringLiteral(" gets a notification")
                              : QStringLiteral("Marked reviewed · ") + first + QStringLiteral("'s plant gets watered"));
    co_return true;
}

QCoro::Task<bool> postComment(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report,
                              QString text)
{
    // The trimmed text is used for the key, the request and the counting alike, so the exact match
    // in staffCommentsSaying compares what was really sent.
    const QString body = text.trimmed();
    if (body.isEmpty())
        co_return false;
    const std::shared_ptr<const ApiClient> api = container ? container->read(apiProvider) : nullptr;
    if (!api) {
        // Nothing was thrown here, so there is no exception to pass; a null one stands for the
        // missing server.
        toastIfShown(context, staffErrorText(nullptr), true);
        co_return false;
    }
    const qint64 before = staffCommentsSaying(report, body);
    // The text is part of the key, so two different comments on one report are separate writes,
    // while the same text sent twice shares a key: "comment 42 Great work".
    CheckedWrite<DprReport> write{
        .key = u"comment "_s + QString::number(report.id) + u' ' + body,
        .send = [api, id = report.id, body]() -> QCoro::Task<DprReport> {
            auto call = api->commentOnReport(id, body);
            co_return co_await std::move(call);
        },
        // A comment of staff's with this text, one more than there were.
        .effectShows = reportShows(
            container, report.id, [body, before](const DprReport &r) { return staffCommentsSaying(r, body) > before; }),
    };
    auto task = request(
        context, std::move(write),
        [container, id = report.id] {
            if (container)
                container->invalidate(reportDetailProvider(id));
        },
        container, report);
    if (!co_await std::move(task))
        co_return false;
    // A comment changes the report alone: no list shows comments.
    if (container)
        container->invalidate(reportDetailProvider(report.id));
    toastIfShown(context, QStringLiteral("Comment sent · ") + firstName(report.employeeName) +
                              QStringLiteral(" gets a notification"));
    co_return true;
}

namespace {

// Sends the dialog's note. The dialog stays up while the call runs and after
// a failure, which it shows under the note: what was typed is never lost.
// Only a success closes it, answering the note.
QCoro::Task<void> sendNote(QPointer<SendBackDialog> dialog, QPointer<OverlayRoute> route,
                           QPointer<ProviderContainer> container, DprReport report, QString note)
{
    // There is no wait between this test and setBusy(true) below, so a second `answered` signal
    // finds the dialog busy and cannot start a second write.
    if (!dialog || dialog->isBusy())
        co_return;
    const std::shared_ptr<const ApiClient> api = container ? container->read(apiProvider) : nullptr;
    if (!api) {
        dialog->showFailure(staffErrorText(nullptr));
        co_return;
    }
    dialog->setBusy(true);
    // Locks the overlay while the write runs, so that the dialog is still there to show a failure
    // with the typed note. The failure path below unlocks it.
    if (route)
        route->setDismissible(false);
    const qint64 before = staffCommentsSaying(report, note);
    CheckedWrite<DprReport> write{
        .key = u"send back "_s + QString::number(report.id),
        .send = [api, id = report.id, note]() -> QCoro::Task<DprReport> {
            auto call = api->sendBackReport(id, note);
            co_return co_await std::move(call);
        },
        // Sent back, with this note posted as one more comment.
        .effectShows = reportShows(container, report.id,
                                   [note, before](const DprReport &r) {
                                       // Both parts are needed: another reviewer may have sent the
                                       // report back, which sets the status without this note.
                                       // With no such comment before, sentBack and a count of 1
                                       // confirm the write; sentBack and 0 do not.
                                       return r.status == DprStatus::sentBack && staffCommentsSaying(r, note) > before;
                                   }),
        .onChecking =
            [dialog] {
                if (dialog)
                    dialog->showChecking(writeCheckingText());
            },
    };
    // The dialog, not the page beneath it, is the write's owner, since it is the one that shows
    // how the write ended.
    auto sending = writeChecked(QPointer<QObject>(dialog.data()), std::move(write));
    const WriteOutcome<DprReport> outcome = co_await std::move(sending);
    if (outcome.end == WriteEnd::gone || outcome.end == WriteEnd::busy)
        co_return;
    if (outcome.done() || outcome.end == WriteEnd::unconfirmed || writeLeftStateUnknown(outcome.error)) {
        // After a conflict, or a check that saw nothing, the server may hold
        // another change: the report is read again either way.
        if (container)
            afterChange(*container, report);
    }
    if (outcome.done()) {
        // The note becomes the route's result, which sendBack is waiting for; its success toast
        // follows from that.
        if (route)
            route->close(note);
        co_return;
    }
    // Everything locked before the write is released, so the person can edit the note, try again
    // or cancel.
    if (route)
        route->setDismissible(true);
    if (dialog) {
        dialog->setBusy(false);
        dialog->showFailure(outcome.end == WriteEnd::unconfirmed ? writeUnconfirmedText()
                                                                 : staffErrorText(outcome.error));
    }
}

} // namespace

QCoro::Task<void> sendBack(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report)
{
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    const QString first = firstName(report.employeeName);
    auto *dialog = new SendBackDialog(first);
    OverlayRoute *route =
        host->push(dialog, OverlayRoute::Placement::centered, Corners(kDialogRadius), 3, hrConfirmEntry());
    // One dialog may answer several times, once per attempt, and each runs as its own detached
    // task while sendBack goes on waiting for the route. The route is captured as a QPointer
    // because a write can outlast it.
    QObject::connect(dialog, &SendBackDialog::answered, dialog,
                     [dialog, route = QPointer<OverlayRoute>(route), container, report](const QString &note) {
                         runDetached(dialog, sendNote(dialog, route, container, report, note));
                     });
    // With the route as receiver the connection ends when the route is destroyed, so the raw
    // pointer is not used after that.
    QObject::connect(dialog, &SendBackDialog::cancelled, route, [route, dialog] {
        // While the note is on its way only its answer closes the dialog.
        if (!dialog->isBusy())
            route->close();
    });
    // Resumes once, when the route closes, however many attempts failed before.
    const QVariant answer = co_await route->result();
    // Only a successful send closes the route with a string. Any other closing carries none and
    // ends here without a toast.
    if (answer.typeId() != QMetaType::QString || !context)
        co_return;
    toastIfShown(context, QStringLiteral("Sent back · ") + first + QStringLiteral(" can edit it again"));
}

void runDetachedBool(QObject *context, QCoro::Task<bool> task)
{
    // The empty function stands for "no one wants the result"; the bool is dropped, and any toast
    // comes from the task itself.
    runDetached<bool>(context, std::move(task), std::function<void(bool)>());
}

const QList<QuickText> &quickTexts()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QList<QuickText> texts{
        {QStringLiteral("Great work"), QStringLiteral("Great work today, thank you!")},
        {QStringLiteral("Let's discuss"), QStringLiteral("Let's discuss the delayed items at stand-up.")},
    };
    return texts;
}

//  |24| [tile 52]                              |24|
//       14 title (20/800)
//       10 message (14, body tone)
//       16 "What needs changing?" field, 3 lines
//       18                     [Cancel] 8 [Send back]
SendBackDialog::SendBackDialog(const QString &firstName, QWidget *parent)
    : QWidget(parent), m_note(new HrField(QStringLiteral("What needs changing?"))),
      m_cancel(new HrTextButton(QStringLiteral("Cancel"), {.text = [] { return theme().colors().primary; },
                                                           .style = vuvText(14, {.weight = 700}),
                                                           .height = 42,
                                                           .sidePadding = 12,
                                                           .minWidth = 64,
                                                           .radius = 12})),
      m_content(new QWidget)
{
    followTheme(this);
    const QString title = QStringLiteral("Send back to ") + firstName + QLatin1Char('?');
    setAccessibleName(title);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto *tile = new IconTile(
        kSendBackIcon,
        [] {
            const StateColors &delayed = theme().vuv().status(TaskStatus::delayed);
            return std::pair(delayed.fill, delayed.fg);
        },
        52, 16, 28);
    column->addWidget(tile, 0, Qt::AlignLeft);
    column->addSpacing(14);
    auto *heading = new VuvLabel(title, vuvText(20, {.weight = 800}));
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(10);
    auto *message = new VuvLabel(QStringLiteral("The report reopens so ") + firstName +
                                     QStringLiteral(" can fix it. Your note is posted as a comment."),
                                 vuvText(14, {.color = HrTonesX::hr().body, .line = 21}));
    message->setWordWrap(true);
    // The tile's and the message's colours are the theme's: kept in step
    // while the dialog is open.
    connect(&theme(), &Theme::changed, this, [tile, message] {
        // Both widgets were given plain colour values when built, so new ones have to be set here
        // after a theme change. The captured pointers are children of this dialog, and the
        // connection ends with it.
        const StateColors &late = theme().vuv().status(TaskStatus::delayed);
        tile->setColors(late.fill, late.fg);
        message->setTextStyle(vuvText(14, {.color = HrTonesX::hr().body, .line = 21}));
    });
    column->addWidget(message);
    column->addSpacing(16);
    m_note->setHint(QStringLiteral("e.g. Add details for the CMS migration task"));
    m_note->setMaxLines(3);
    // Typing clears the blank-note error as well as a failure from the server, since both sit in
    // the same error line.
    m_note->setOnChanged([this](const QString &) {
        if (m_note->error())
            m_note->setError(std::nullopt);
    });
    column->addWidget(m_note);
    column->addSpacing(18);
    auto *send = new VuvButton(QStringLiteral("Send back"), VuvButtonVariant::primary, VuvButtonSize::dialog);
    send->setIcon(kSendBackIcon);
    send->setOnPressed([this] { submit(); });
    // Kept as a plain QWidget but cast back to VuvButton in setBusy, so it has to remain a
    // VuvButton.
    m_send = send;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(send);
    column->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    // No margins here, so the content is as wide as the dialog and heightForWidth can pass its
    // width on unchanged.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);
    m_cancel->setOnPressed([this] { emit cancelled(); });
    // Focus given to the dialog goes to the note's editor, so typing can start at once.
    setFocusProxy(m_note->editor());
}

// Only checks and announces the note. Sending it and closing the dialog are up to whoever listens
// to `answered`, so the dialog stays open after this.
void SendBackDialog::submit()
{
    if (m_busy)
        return;
    // A note of spaces and line breaks becomes empty and is turned down. The trimmed form is also
    // what gets sent, counted and returned as the answer.
    const QString note = m_note->text().trimmed();
    if (note.isEmpty()) {
        m_note->setError(QStringLiteral("Say what needs changing."));
        return;
    }
    emit answered(note);
}

void SendBackDialog::setBusy(bool busy)
{
    m_busy = busy;
    static_cast<VuvButton *>(m_send)->setLoading(busy);
    m_cancel->setEnabled(!busy);
    // Read-only rather than disabled, so the note can still be read and selected while it is being
    // sent.
    if (QPlainTextEdit *edit = m_note->textEdit())
        edit->setReadOnly(busy);
}

void SendBackDialog::showFailure(const QString &text)
{
    // The help line may still say that the write is being checked; it is cleared so that it does
    // not stand beside the final error. showChecking does the reverse.
    m_note->setHelp(QString());
    m_note->setError(text);
}

void SendBackDialog::showChecking(const QString &text)
{
    m_note->setError(std::nullopt);
    m_note->setHelp(text);
}

int SendBackDialog::heightForWidth(int width) const
{
    // The wrapped title and message grow taller as the width shrinks, so the layout has to work it
    // out. Its margins are included: at a width of 460 the column has 460 - 24 - 24 = 412 for its
    // text.
    return m_content->layout()->heightForWidth(width);
}

QSize SendBackDialog::sizeHint() const
{
    return {maxWidth, heightForWidth(maxWidth)};
}

void SendBackDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ColorRoles &c = theme().colors();
    p.setBrush(theme().isDark() ? c.surfaceContainerHigh : c.surfaceContainerLowest);
    p.drawRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
}

} // namespace vuv::staff
