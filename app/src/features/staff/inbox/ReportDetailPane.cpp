#include "features/staff/inbox/ReportDetailPane.h"

#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/inbox/ScrollColumn.h"
#include "features/staff/inbox/report_pdf/ReportPdf.h"
#include "features/staff/providers/StaffProviders.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/Theme.h"
#include "ui/FootBar.h"
#include "ui/Skeleton.h"
#include "ui/VuvLabel.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff {

namespace {

VuvLabel *heading(const QString &text)
{
    return new VuvLabel(text, vuvText(15, {.weight = 800}));
}

} // namespace

ReportDetailView::ReportDetailView(ProviderContainer *container, bool standalone, QWidget *parent)
    : QScrollArea(parent), m_container(container), m_content(new ScrollContent)
{
    Q_UNUSED(standalone) // the avatar's shared-element move is the router's cross-fade here
    setFocusPolicy(Qt::NoFocus);

    QPointer<ReportDetailView> self(this);
    QPointer<ProviderContainer> c(container);
    ReportHandlers handlers;
    // Held while a change of the status runs, started here or from a view
    // that went (this one then says how it ends): a press does nothing.
    handlers.review = [self, c](const DprReport &r) {
        if (self && !self->m_header->isHeld())
            runDetachedBool(self, reportAction(self.data(), c, r, ReportAction::review));
    };
    handlers.approve = [self, c](const DprReport &r) {
        if (self && !self->m_header->isHeld())
            runDetachedBool(self, reportAction(self.data(), c, r, ReportAction::approve));
    };
    handlers.sendBack = [self, c](const DprReport &r) {
        if (self && !self->m_header->isHeld())
            runDetached(self, sendBack(self.data(), c, r));
    };
    handlers.exportPdf = [self, c](const DprReport &r) {
        if (self)
            runDetached(self, exportFreshPdf(self.data(), c, r));
    };

    m_header = new DetailHeader(handlers);
    m_summary = new ReportSummary;
    m_tasks = new TaskCard;
    m_notes = new ReportNotes;
    m_comments = new ReportComments(container);
    m_composer = new CommentComposer(container);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(18);
    column->addWidget(m_header);
    column->addWidget(m_summary);
    column->addWidget(m_tasks);
    column->addWidget(m_notes);
    column->addSpacing(4);
    column->addWidget(heading(QStringLiteral("Comments")));
    column->addWidget(m_comments);
    column->addWidget(m_composer);
    column->addStretch(1);
    verticalScroll(m_content, this);
    // The composer is the pane's foot: a snack ("Comment sent") stands above
    // it instead of over what is being typed.
    countAsFoot(m_composer);
    if (container)
        connect(container->read(writeLedgerProvider).get(), &WriteLedger::changed, this, [this](const QString &key) {
            if (statusWriteKeys(m_report.id).contains(key))
                followWrites();
        });
}

void ReportDetailView::followWrites()
{
    WriteLedger *ledger = m_container ? m_container->read(writeLedgerProvider).get() : nullptr;
    const QStringList keys = statusWriteKeys(m_report.id);
    m_header->setHeld(
        ledger && std::any_of(keys.begin(), keys.end(), [ledger](const QString &key) { return ledger->running(key); }));
    if (!ledger)
        return;
    for (const QString &key : keys) {
        const std::shared_ptr<vuv::detail::WriteRun> run = ledger->runOf(key);
        // One sent from a view that went: this one says how it ends.
        if (run && run->page != this && !m_followed.contains(key)) {
            m_followed.append(key);
            ledger->heardBy(key, this);
        } else if (!run && m_followed.removeAll(key)) {
            const std::optional<WriteEnd> end = ledger->lastEnd(key);
            if (!end)
                continue;
            if (m_container && (*end != WriteEnd::refused || writeLeftStateUnknown(ledger->lastError(key))))
                afterChange(*m_container, m_report);
            if (const auto told = reportWriteToast(key, m_report, *end, ledger->lastError(key), false))
                toast(this, told->text, told->error);
        }
    }
}

void ReportDetailView::setReport(const DprReport &report)
{
    m_report = report;
    m_header->setReport(report);
    m_summary->setReport(report);
    m_tasks->setReport(report);
    m_notes->setReport(report);
    m_comments->setReport(report);
    m_composer->setReport(report);
    followWrites();
    keepPlace();
}

void ReportDetailView::keepPlace()
{
    if (!isVisible())
        return;
    // The parts rebuild their rows, which show only on the next turn; until
    // then the column is short, and anything that makes the area measure it
    // (a snack arriving with "Comment sent") clamps the position to the top.
    // Queued after those shows, the place held before comes back.
    // A composer in view stays where it stood in the pane: a comment sent
    // from it grows the thread above it, which would push it down, below
    // the pane's foot at the end. The bar that tells of it stands above
    // the composer, which counts as the pane's foot.
    const int held = verticalScrollBar()->value();
    const int composerTop = m_composer->mapTo(viewport(), QPoint(0, 0)).y();
    const QRect composer(0, composerTop, m_composer->width(), m_composer->height());
    const bool composerShown = viewport()->rect().contains(composer);
    placeAgain({held, composerTop, composerShown, m_content->height()}, kPlaceTries);
}

void ReportDetailView::placeAgain(Place kept, int tries)
{
    QMetaObject::invokeMethod(
        this,
        [this, kept, tries] {
            const auto [held, composerTop, composerShown, column] = kept;
            // The area measures the grown column now, not on a later turn.
            if (m_content->layout())
                m_content->layout()->activate();
            QEvent measure(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &measure);
            QScrollBar *scroll = verticalScrollBar();
            int place = held;
            if (composerShown) {
                // Where the composer stood: measured from the place held.
                const int now = m_composer->mapTo(viewport(), QPoint(0, 0)).y() + scroll->value();
                place = now - composerTop;
            }
            // Rows rebuilt by two reports in one turn (the check's read and
            // the write's own answer) show a turn later still: a column
            // shorter than it was, or too short for the place, is measured
            // again then, rather than left clamped to its top with the
            // composer pushed below the pane.
            if ((m_content->height() < column || place > scroll->maximum()) && tries > 1) {
                placeAgain(kept, tries - 1);
                return;
            }
            scroll->setValue(place);
        },
        Qt::QueuedConnection);
}

void ReportDetailView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    setStacked(width() < stackBelow);
}

void ReportDetailView::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    m_content->layout()->setContentsMargins(stacked ? QMargins(16, 16, 16, 20) : QMargins(28, 24, 28, 28));
    m_header->setStacked(stacked);
    m_notes->setStacked(stacked);
}

ReportDetailPane::ReportDetailPane(ProviderContainer &container, qint64 reportId, bool standalone, QWidget *parent)
    : QWidget(parent), m_id(reportId), m_standalone(standalone)
{
    QPointer<ProviderContainer> c(&container);
    m_pane = new AsyncPane<DprReport>(
        [c, standalone](const DprReport &report) {
            auto *view = new ReportDetailView(c, standalone);
            view->setReport(report);
            return view;
        },
        [](QWidget *view, const DprReport &report) { static_cast<ReportDetailView *>(view)->setReport(report); },
        [] { return new ListSkeleton(4); }, QStringLiteral("Couldn't load this report"),
        [c, reportId] {
            if (c)
                c->invalidate(reportDetailProvider(reportId));
        });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    // A copy held since an earlier opening shows only while the server's loads.
    container.reload(reportDetailProvider(reportId));
    container.watch(this, reportDetailProvider(reportId),
                    [this](const AsyncValue<DprReport> &value) { m_pane->setValue(value); });
}

ReportDetailView *ReportDetailPane::view() const
{
    return qobject_cast<ReportDetailView *>(m_pane->dataView());
}

} // namespace vuv::staff
