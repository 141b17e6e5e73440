#pragma once

#include "features/staff/inbox/InboxModel.h"
#include "features/staff/widgets/Toast.h"
#include "models/DprReport.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

namespace vuv {
class ProviderContainer;
}

namespace vuv::staff {

class HrField;
class HrTextButton;

// Every review surface of the inbox (the pane, the send-back flow, the phone
// review) changes a report through these, so that each change refreshes the
// same things and reports itself in the same words. A toast shows only while
// `context` is still there; the request itself always completes.

// Marks the report reviewed (with `note` when given) or approved, then
// refreshes what the change affects and shows its toast; a failure shows the
// error toast and refreshes nothing. Without a server nothing is sent. True
// when the server accepted it.
QCoro::Task<bool> reportAction(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report,
                               ReportAction action, std::optional<QString> note = std::nullopt);

// After any change of a report's state: the report, its day's list and
// counts, the employee's history, then the dashboard reload (in that order).
void afterChange(ProviderContainer &container, const DprReport &report);
// The keys of the writes that change the report's status (review, approve,
// send back): while one runs or is being checked, the pane holds its actions.
QStringList statusWriteKeys(qint64 reportId);

// How the write of `key` about `report` ended, as a view that did not press
// it (built again while it was checked) says it, or, with `elsewhere`, the
// window when no view is there.
std::optional<OutcomeToast> reportWriteToast(const QString &key, const DprReport &report, WriteEnd end,
                                             const std::exception_ptr &error, bool elsewhere);

// Posts `text` (trimmed) as a comment. Nothing is sent for a blank text; a
// missing server counts as a failure. The report and the lists that show it
// reload. True when the server accepted it.
QCoro::Task<bool> postComment(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report,
                              QString text);

// Exports the report as the server holds it now: the copy on show may be the
// one held from an earlier opening while the new one loads.
QCoro::Task<void> exportFreshPdf(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report);

// Asks for a note in the send-back dialog, then sends the report back with
// it. Cancel or Escape sends nothing. The dialog stays up, note and all,
// until the server has taken it; a failure shows in the dialog.
QCoro::Task<void> sendBack(QPointer<QWidget> context, QPointer<ProviderContainer> container, DprReport report);

// Runs a change whose outcome the caller does not need; it completes even
// when `context` goes first.
void runDetachedBool(QObject *context, QCoro::Task<bool> task);

// The two quick texts of the composer and the phone review: label, text sent.
struct QuickText
{
    QString label;
    QString text;
};
const QList<QuickText> &quickTexts();

// The dialog that asks what needs changing. Answers the trimmed note, or
// nothing when it is closed any other way.
class SendBackDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 460;

    explicit SendBackDialog(const QString &firstName, QWidget *parent = nullptr);

    HrField *noteField() const { return m_note; }
    HrTextButton *cancelButton() const { return m_cancel; }
    QWidget *sendButton() const { return m_send; }
    // Checks the note; answers it when there is one, else shows the error.
    void submit();
    // While the note is on its way: "Send back" shows its progress, the note
    // and "Cancel" take nothing.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // A failed send-back, shown under the note until the next keystroke.
    void showFailure(const QString &text);
    // Says, under the note, that the dialog checks whether it was sent.
    void showChecking(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void answered(const QString &note);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_busy = false;
    HrField *m_note;
    HrTextButton *m_cancel;
    QWidget *m_send;
    QWidget *m_content;
};

} // namespace vuv::staff
