#include "features/staff/inbox/ReportActions.h"

#include "features/staff/inbox/report_pdf/ReportPdf.h"
#include "platform/services/HostServiceProviders.h"

#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/LateWrite.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace vuv::staff {

namespace {

constexpr char32_t kSendBackIcon = 0xE166; // undo
constexpr qreal kDialogRadius = 28;

void toastIfShown(const QPointer<QWidget> &context, const QString &text, bool error = false)
{
    if (context)
        toast(context, text, error);
}

// Runs one request about a report; a failure is shown as the error toast
// while `context` lives, and one after which the server may hold something
// else (a time-out, a conflict) has `reread` read the report again. True
// when the server accepted it.
template<typename Call>
QCoro::Task<bool> request(QPointer<QWidget> context, Call call, std::function<void()> reread)
{
    auto task = attempt(std::move(call));
    const auto outcome = co_await std::move(task);
    if (outcome.error) {
        if (writeLeftStateUnknown(outcome.error))
            reread();
        toastIfShown(context, staffErrorText(outcome.error), true);
    }
    co_return !outcome.error;
}

} // namespace

void afterChange(ProviderContainer &container, const DprReport &report)
{
    container.invalidate(reportDetailProvider(report.id));
    container.invalidate(dayReportsProvider(report.reportDate));
    container.invalidate(reportCountsProvider(report.reportDate));
    container.invalidate(employeeReportsProvider(report.employeeId));
    container.invalidate(hrDashboardProvider);
}

QCoro::Task<void> exportFreshPdf(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report)
{
    if (container) {
        // The pane's copy may be older than a change made elsewhere (another
        // reviewer, the employee's resubmission): read it again; without an
        // answer the held copy is exported.
        container->invalidate(reportDetailProvider(report.id));
        auto loading = orNone(container->future(reportDetailProvider(report.id)));
        if (std::optional<DprReport> fresh = co_await std::move(loading))
            report = std::move(*fresh);
    }
    if (!context)
        co_return;
    auto exporting = exportReportPdf(context, container ? container->read(fileDialogsProvider) : nullptr, report);
    co_await std::move(exporting);
}

QCoro::Task<bool> reportAction(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report,
                               ReportAction action, std::optional<QString> note)
{
    if (!container)
        co_return false;
    const std::shared_ptr<const ApiClient> api = container->read(apiProvider);
    if (!api)
        co_return false;
    auto work = [api, id = report.id, action, note]() -> QCoro::Task<DprReport> {
        if (action == ReportAction::approve) {
            auto call = api->approveReport(id);
            co_return co_await std::move(call);
        }
        auto call = api->reviewReport(id, note);
        co_return co_await std::move(call);
    };
    auto task = request(context, std::move(work), [container, report] {
        if (container)
            afterChange(*container, report);
    });
    if (!co_await std::move(task))
        co_return false;
    if (container)
        afterChange(*container, report);
    const QString first = firstName(report.employeeName);
    toastIfShown(context, action == ReportAction::approve
                              ? QStringLiteral("Approved · ") + first + QStringLiteral(" gets a notification")
                              : QStringLiteral("Marked reviewed · ") + first + QStringLiteral("'s plant gets watered"));
    co_return true;
}

QCoro::Task<bool> postComment(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report,
                              QString text)
{
    const QString body = text.trimmed();
    if (body.isEmpty())
        co_return false;
    const std::shared_ptr<const ApiClient> api = container ? container->read(apiProvider) : nullptr;
    if (!api) {
        toastIfShown(context, staffErrorText(nullptr), true);
        co_return false;
    }
    auto work = [api, id = report.id, body]() -> QCoro::Task<DprReport> {
        auto call = api->commentOnReport(id, body);
        co_return co_await std::move(call);
    };
    auto task = request(context, std::move(work), [container, id = report.id] {
        if (container)
            container->invalidate(reportDetailProvider(id));
    });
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
    if (!dialog || dialog->isBusy())
        co_return;
    const std::shared_ptr<const ApiClient> api = container ? container->read(apiProvider) : nullptr;
    if (!api) {
        dialog->showFailure(staffErrorText(nullptr));
        co_return;
    }
    dialog->setBusy(true);
    if (route)
        route->setDismissible(false);
    auto work = [api, id = report.id, note]() -> QCoro::Task<DprReport> {
        auto call = api->sendBackReport(id, note);
        co_return co_await std::move(call);
    };
    auto sending = attempt(std::move(work));
    const auto outcome = co_await std::move(sending);
    if (!outcome.error || writeLeftStateUnknown(outcome.error)) {
        // After a time-out or a conflict the server may hold the send-back
        // (or another change): the report is read again either way.
        if (container)
            afterChange(*container, report);
    }
    if (!outcome.error) {
        if (route)
            route->close(note);
        co_return;
    }
    if (route)
        route->setDismissible(true);
    if (dialog) {
        dialog->setBusy(false);
        dialog->showFailure(staffErrorText(outcome.error));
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
    QObject::connect(dialog, &SendBackDialog::answered, dialog,
                     [dialog, route = QPointer<OverlayRoute>(route), container, report](const QString &note) {
                         runDetached(dialog, sendNote(dialog, route, container, report, note));
                     });
    QObject::connect(dialog, &SendBackDialog::cancelled, route, [route, dialog] {
        // While the note is on its way only its answer closes the dialog.
        if (!dialog->isBusy())
            route->close();
    });
    const QVariant answer = co_await route->result();
    if (answer.typeId() != QMetaType::QString || !context)
        co_return;
    toastIfShown(context, QStringLiteral("Sent back · ") + first + QStringLiteral(" can edit it again"));
}

void runDetachedBool(QObject *context, QCoro::Task<bool> task)
{
    runDetached<bool>(context, std::move(task), std::function<void(bool)>());
}

const QList<QuickText> &quickTexts()
{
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
        const StateColors &late = theme().vuv().status(TaskStatus::delayed);
        tile->setColors(late.fill, late.fg);
        message->setTextStyle(vuvText(14, {.color = HrTonesX::hr().body, .line = 21}));
    });
    column->addWidget(message);
    column->addSpacing(16);
    m_note->setHint(QStringLiteral("e.g. Add details for the CMS migration task"));
    m_note->setMaxLines(3);
    m_note->setOnChanged([this](const QString &) {
        if (m_note->error())
            m_note->setError(std::nullopt);
    });
    column->addWidget(m_note);
    column->addSpacing(18);
    auto *send = new VuvButton(QStringLiteral("Send back"), VuvButtonVariant::primary, VuvButtonSize::dialog);
    send->setIcon(kSendBackIcon);
    send->setOnPressed([this] { submit(); });
    m_send = send;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(send);
    column->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);
    m_cancel->setOnPressed([this] { emit cancelled(); });
    setFocusProxy(m_note->editor());
}

void SendBackDialog::submit()
{
    if (m_busy)
        return;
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
    if (QPlainTextEdit *edit = m_note->textEdit())
        edit->setReadOnly(busy);
}

void SendBackDialog::showFailure(const QString &text)
{
    m_note->setError(text);
}

int SendBackDialog::heightForWidth(int width) const
{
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
