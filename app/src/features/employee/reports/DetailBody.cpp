/*
 * Builds and refreshes the view of a filed report. setData() is the way in: it compares the new
 * data with what was last shown, rebuilds the part above the thread when they differ, and then
 * matches comment rows to comments by id. The static functions turn a report into the words of the
 * status banner and the edit line, and rebuildTop() leaves out a block whose text they don't
 * supply. The edit buttons all call m_onEdit with the report's day. m_shown is written last, so
 * that the comparison still sees the former data.
 */
#include "features/employee/reports/DetailBody.h"
#include "features/employee/widgets/Themed.h"

#include "dates/DatePattern.h"
#include "features/employee/report_editor/LockedText.h"
#include "features/employee/reports/CommentRow.h"
#include "features/employee/reports/TaskTile.h"
#include "features/employee/reports/ToneBox.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/Overline.h"
#include "theme/Theme.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {

constexpr char32_t kApprovedIcon = 0xF577;
constexpr char32_t kDetailBodyReviewedIcon = 0xEF76;
constexpr char32_t kSentBackIcon = 0xE166;
constexpr char32_t kDetailBodyWaterDrop = 0xE798;
constexpr char32_t kLockIcon = 0xE899;
constexpr char32_t kEditableIcon = 0xE742;
constexpr char32_t kEditIcon = 0xF097;

// Walks the list from its end, so "last" means last in list order; createdAt is not looked at.
std::optional<DprComment> lastStaffComment(const DprReport &report)
{
    for (auto it = report.comments.crbegin(); it != report.comments.crend(); ++it) {
        if (!it->byEmployee())
            return *it;
    }
    return std::nullopt;
}

// Colours come as functions of the theme shown: they are looked up again
// when it changes.
using DetailInk = std::function<QColor()>;

VuvIcon *icon(char32_t glyph, qreal size, DetailInk color, bool fill = true)
{
    auto *i = new VuvIcon(glyph, size);
    themed(i, [i, color] { i->setColor(color()); });
    i->setFill(fill);
    return i;
}

VuvLabel *inked(VuvLabel *label, DetailInk color)
{
    // Starts from the label's present style and replaces only the colour, so size, weight and line
    // height survive a switch of theme.
    themed(label, [label, color] { label->setTextStyle(label->textStyle().withColor(color())); });
    return label;
}

VuvLabel *detailBodyLabel(const QString &text, const TextStyle &style, bool wrap = true)
{
    auto *l = new VuvLabel(text, style);
    l->setWordWrap(wrap);
    return l;
}

class DetailBodyDivider : public QWidget
{
public:
    DetailBodyDivider()
    {
        setFixedHeight(1);
        followTheme(this);
    }

protected:
    // The colour is looked up in each paint and not stored, so a repaint is enough to follow the
    // theme.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), theme().colors().outlineVariant); }
};

} // namespace

// For a reviewed or approved report the name falls back from statusBy to reviewedBy to "HR"; a
// sent-back one goes from statusBy straight to "HR". Only a submitted report gives nothing, and
// rebuildTop() relies on that: it dereferences the result without a check in the branches for the
// other three statuses.
std::optional<QString> DetailBody::statusTitle(const DprReport &report)
{
    switch (report.status) {
    case DprStatus::reviewed:
    case DprStatus::approved:
        return vuv::label(report.status) + QStringLiteral(" by ") +
               report.statusBy.value_or(report.reviewedBy.value_or(QStringLiteral("HR")));
    case DprStatus::sentBack:
        return QStringLiteral("Sent back by ") + report.statusBy.value_or(QStringLiteral("HR"));
    case DprStatus::submitted:
        break;
    }
    return std::nullopt;
}

// Joins only the parts that exist, so no stray dot appears. statusAt wins over reviewedAt; with no
// time to show and garden off, the line is empty.
QString DetailBody::reviewLine(const DprReport &report, bool garden)
{
    QStringList parts;
    const QString when = stamp(report.statusAt ? report.statusAt : report.reviewedAt);
    if (!when.isEmpty())
        parts << when;
    if (garden)
        parts << QStringLiteral("watered your plant");
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> DetailBody::sentBackQuote(const DprReport &report)
{
    // Without a staff comment there is no quote, and the banner then goes from its title straight
    // to the button.
    const std::optional<DprComment> last = lastStaffComment(report);
    if (!last)
        return std::nullopt;
    return QStringLiteral("“") + last->body + QStringLiteral("”");
}

QString DetailBody::editableText(const std::optional<QDateTime> &until)
{
    // A missing or invalid time still gives a sentence, because editLine() comes here only once
    // canEdit has settled that editing is allowed.
    if (!until || !until->isValid())
        return QStringLiteral("You can still edit this report.");
    static const DatePattern pattern(u"h:mm a, d MMM");
    return QStringLiteral("Editable until ") + pattern.format(until->toLocalTime());
}

std::optional<QString> DetailBody::editLine(const ReportWithEditState &report, const DprSettings &settings)
{
    // A sent-back report needs no edit line: its banner has the "Fix and resubmit" button, or,
    // while a run is under way, the banner at the top has "Edit". Returning nothing makes
    // rebuildTop() leave out the whole box.
    if (report.report.status == DprStatus::sentBack)
        return std::nullopt;
    return report.canEdit ? editableText(report.editableUntil) : lockedText(report, settings);
}

// m_commentsHolder is declared before m_comments, which is built as its layout; swapping the two
// members would hand the layout an uninitialised pointer. The holder and the empty-thread label
// live as long as the body, while m_top comes and goes above them.
DetailBody::DetailBody(std::function<void(const QString &)> onEdit, QWidget *parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_column(new QVBoxLayout(this)), m_commentsHolder(new QWidget),
      m_comments(new QVBoxLayout(m_commentsHolder)),
      m_noComments(
          detailBodyLabel(QStringLiteral("No comments yet. Your manager's notes will show up here."), vuvText(13)))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_comments->setContentsMargins(0, 0, 0, 0);
    m_comments->setSpacing(12);
    m_noComments->setColorRole(&ColorRoles::onSurfaceVariant);
    m_column->addWidget(m_commentsHolder);
    m_column->addWidget(m_noComments);
}

void DetailBody::setData(const Data &data)
{
    // The page refreshes for reasons of its own (a reply on its way): an
    // unchanged report keeps its blocks, and the reader's place with them.
    if (!m_top || !m_shown || m_shown->report != data.report || m_shown->settings != data.settings ||
        m_shown->garden != data.garden || m_shown->queuedEdit != data.queuedEdit || m_shown->run != data.run)
        rebuildTop(data);
    // Runs on each call, also when the top is kept. That is why freshComments has no place in the
    // comparison above: only the comment rows use it.
    reconcileComments(data);
    m_shown = data;
}

void DetailBody::rebuildTop(const Data &data)
{
    const DprReport &report = data.report.report;
    // Deleting the old block deletes its children too, so the pointers to them must be cleared
    // before the branches below, which set only those that apply. m_roadblocks needs no reset, as
    // each rebuild sets it again.
    delete m_top;
    m_top = new QWidget;
    auto *top = new QVBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    m_banner = nullptr;
    m_queued = nullptr;
    m_editBox = nullptr;
    m_editLabel = nullptr;

    // 0. Words on their way, or waiting on this computer, as the queued
    // copy's own page says it.
    if (data.run) {
        m_queued = new VuvBanner(BannerKind::info, filingRunText(*data.run == FilingRun::checking));
        // The day is copied into the callback: `report` refers to the caller's data, which need
        // not exist any more when the button is pressed.
        const QString day = report.reportDate;
        m_queued->setAction(QStringLiteral("Edit"), [this, day] { m_onEdit(day); });
        top->addWidget(m_queued);
    } else if (data.queuedEdit) {
        m_queued = new VuvBanner(BannerKind::offline, QStringLiteral("Queued · sends when online"),
                                 QStringLiteral("Saved on this computer."));
        const QString day = report.reportDate;
        m_queued->setAction(QStringLiteral("Edit"), [this, day] { m_onEdit(day); });
        top->addWidget(m_queued);
    }

    // 1. What staff did.
    if (report.status == DprStatus::reviewed || report.status == DprStatus::approved) {
        // Approved and reviewed share one layout; this flag picks the colours and the icon. It is
        // captured by value, since the colour functions are called again after this method has
        // returned.
        const bool approved = report.status == DprStatus::approved;
        const DetailInk fg = [approved] {
            return approved ? theme().vuv().status(TaskStatus::completed).fg : theme().colors().onPrimaryContainer;
        };
        auto *box = new ToneBox(
            [approved] {
                return approved ? theme().vuv().status(TaskStatus::completed).fill : theme().colors().primaryContainer;
            },
            QMargins(14, 12, 14, 12));
        box->row()->addWidget(icon(approved ? kApprovedIcon : kDetailBodyReviewedIcon, 22, fg), 0, Qt::AlignVCenter);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(inked(detailBodyLabel(*statusTitle(report), vuvText(13.5, {.weight = 800})), fg));
        lines->addWidget(inked(detailBodyLabel(reviewLine(report, data.garden), vuvText(12)), fg));
        box->row()->addLayout(lines, 1);
        if (data.garden)
            box->row()->addWidget(
                icon(kDetailBodyWaterDrop, 20, [] { return theme().vuv().status(TaskStatus::inProgress).strong; }), 0,
                Qt::AlignVCenter);
        m_banner = box;
    } else if (report.status == DprStatus::sentBack && !data.run) {
        // (A resubmission on its way is told by the banner above.)
        const DetailInk fg = [] { return theme().vuv().status(TaskStatus::delayed).fg; };
        auto *box = new ToneBox([] { return theme().vuv().status(TaskStatus::delayed).fill; }, QMargins(14, 12, 14, 8));
        auto *glyph = icon(kSentBackIcon, 22, fg);
        // Aligned to the top so that the icon stays beside the title when a long quote makes the
        // box tall.
        box->row()->addWidget(glyph, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(inked(detailBodyLabel(*statusTitle(report), vuvText(13.5, {.weight = 800})), fg));
        if (const auto quote = sentBackQuote(report))
            lines->addWidget(inked(detailBodyLabel(*quote, vuvText(13)), fg));
        auto *fix = new VuvButton(QStringLiteral("Fix and resubmit"), VuvButtonVariant::ghost, VuvButtonSize::small);
        const QString day = report.reportDate;
        fix->setOnPressed([this, day] { m_onEdit(day); });
        lines->addWidget(fix, 0, Qt::AlignRight);
        box->row()->addLayout(lines, 1);
        m_banner = box;
    }
    // Still null for a submitted report, and for a sent-back one with a run under way.
    if (m_banner)
        top->addWidget(m_banner);

    // 2. Whether it may still be edited.
    if (const auto text = editLine(data.report, data.settings)) {
        auto *box = new ToneBox([] { return theme().colors().surfaceContainerLow; }, QMargins(14, 10, 12, 10), 14);
        const DetailInk ink = [] {
            return SurfaceX::isDark() ? theme().colors().onSurfaceVariant : QColor(0x45, 0x43, 0x5A);
        };
        box->row()->setSpacing(10);
        box->row()->addWidget(icon(data.report.canEdit ? kEditableIcon : kLockIcon, 18, ink, false), 0,
                              Qt::AlignVCenter);
        m_editLabel = inked(detailBodyLabel(*text, vuvText(12.5)), ink);
        box->row()->addWidget(m_editLabel, 1, Qt::AlignVCenter);
        // canEdit also chose the icon and, through editLine(), the words. A locked report keeps
        // the box with its reason but gets no button.
        if (data.report.canEdit) {
            auto *edit = new VuvButton(QStringLiteral("Edit"), VuvButtonVariant::tonal, VuvButtonSize::small);
            edit->setIcon(kEditIcon);
            const QString day = report.reportDate;
            edit->setOnPressed([this, day] { m_onEdit(day); });
            box->row()->addWidget(edit, 0, Qt::AlignVCenter);
        }
        m_editBox = box;
        top->addWidget(box);
    }

    // 3. Task counts.
    m_counts.clear();
    struct Count
    {
        TaskStatus status;
        QString word;
        char32_t glyph;
    };
    // The order here is the order of the pills. Two completed tasks and one delayed give "2 done"
    // and "1 delayed", with no pill for the zero in between.
    const Count kinds[] = {{TaskStatus::completed, QStringLiteral("done"), 0xF0BE},
                           {TaskStatus::inProgress, QStringLiteral("in progress"), 0xF724},
                           {TaskStatus::delayed, QStringLiteral("delayed"), 0xF083}};
    auto *counts = new QWidget;
    auto *wrap = new WrapLayout(8, 8, counts);
    for (const Count &kind : kinds) {
        const auto n = std::count_if(report.tasks.cbegin(), report.tasks.cend(),
                                     [&](const DprTask &t) { return t.status == kind.status; });
        if (n == 0)
            continue;
        const QString text = QString::number(n) + QLatin1Char(' ') + kind.word;
        m_counts << text;
        auto *pill = new VuvPill({}, PillSize::regular);
        // Status and glyph are copied out of `kind`, because `kinds` is a local array and this
        // callback is needed again when the theme changes.
        themed(pill, [pill, text, status = kind.status, glyph = kind.glyph] {
            const StateColors tone = theme().vuv().status(status);
            pill->setLook({.label = text, .fill = tone.fill, .color = tone.fg, .icon = glyph, .filled = true});
        });
        wrap->addWidget(pill);
    }
    // `counts` has no parent until the layout takes it, so an empty one must be deleted by hand or
    // it would leak.
    if (m_counts.isEmpty())
        delete counts;
    else
        top->addWidget(counts);

    // 4. Tasks.
    m_tileCount = 0;
    for (const DprTask &task : report.tasks) {
        top->addWidget(new TaskTile(task));
        ++m_tileCount;
    }

    // 5. Notes.
    auto *notes = new TileFrame;
    notes->column()->addWidget(new Overline(QStringLiteral("Roadblocks"), 11.5, QMargins()));
    notes->column()->addSpacing(4);
    // Trimming serves the test only: text of nothing but spaces reads "None", while other text is
    // shown as it was written.
    const QString roadblocks = report.roadblocks.trimmed().isEmpty() ? QStringLiteral("None") : report.roadblocks;
    m_roadblocks = detailBodyLabel(roadblocks, vuvText(13.5, {.line = 19}));
    notes->column()->addWidget(m_roadblocks);
    notes->column()->addSpacing(10);
    notes->column()->addWidget(new DetailBodyDivider);
    notes->column()->addSpacing(10);
    notes->column()->addWidget(new Overline(QStringLiteral("Plan for tomorrow"), 11.5, QMargins()));
    notes->column()->addSpacing(4);
    notes->column()->addWidget(detailBodyLabel(report.planTomorrow, vuvText(13.5, {.line = 19})));
    top->addWidget(notes);

    // 6. The thread's heading.
    top->addWidget(new Overline(QStringLiteral("Comments"), 13));

    // Position 0 keeps the block above the comments and the empty-thread label, which the
    // constructor has already put in the column. The insertion also makes this widget the owner of
    // m_top.
    m_column->insertWidget(0, m_top);
    // Shown now, not on the next turn of the event loop as a new child of a
    // shown widget would be: a layout pass in between found the page without
    // it, and the scroll area, briefly that short, put the reader at the top.
    m_top->setVisible(true);
}

// Moves the rows still wanted from m_rows into `kept`, so that what stays behind belongs to
// comments that are gone. With rows 1, 2, 3 and unchanged comments 2, 3, 4, rows 2 and 3 are
// reused, 4 is built and 1 is deleted.
void DetailBody::reconcileComments(const Data &data)
{
    const QList<DprComment> &comments = data.report.report.comments;
    QHash<qint64, EnterUp *> kept;
    QList<qint64> order;
    for (const DprComment &comment : comments) {
        if (kept.contains(comment.id))
            continue; // a repeated id: the first one stands
        // take() gives null for an unknown id and removes a known one from the map, so the
        // qDeleteAll() below can't reach a row that is still in use.
        EnterUp *row = m_rows.take(comment.id);
        // A CommentRow sets its texts only when it is built, so a changed comment needs a new row.
        // The cast relies on each EnterUp in the map having been made with a CommentRow as its
        // child, as below.
        if (row && static_cast<CommentRow *>(row->child())->comment() != comment) {
            delete row;
            row = nullptr;
        }
        if (!row) {
            const bool fresh = data.freshComments.contains(comment.id);
            row =
                new EnterUp(new CommentRow(comment), {.delayMs = 0, .durationMs = 300, .offset = 24, .animate = fresh});
        }
        kept.insert(comment.id, row);
        order << comment.id;
    }
    // This must come before m_rows is overwritten, or the unclaimed rows would stay in the layout
    // with nothing left to find them by.
    qDeleteAll(m_rows);
    m_rows = kept;
    m_order = order;
    // A QHash has no order of its own, hence m_order. Taking each row out and adding it at the
    // end, one after the other, leaves the layout in the order of the comments, wherever a new one
    // came in.
    for (const qint64 id : std::as_const(m_order)) {
        m_comments->removeWidget(m_rows[id]);
        m_comments->addWidget(m_rows[id]);
        m_rows[id]->setVisible(true);
    }
    // Exactly one of the two is shown. The hidden one takes neither room nor spacing in the
    // column.
    m_commentsHolder->setVisible(!m_order.isEmpty());
    m_noComments->setVisible(m_order.isEmpty());
}

QString DetailBody::editText() const
{
    // There is no label before the first setData() or when editLine() gave nothing.
    return m_editLabel ? m_editLabel->text() : QString();
}

QString DetailBody::roadblocksText() const
{
    return m_roadblocks ? m_roadblocks->text() : QString();
}

QList<EnterUp *> DetailBody::commentRows() const
{
    QList<EnterUp *> rows;
    for (const qint64 id : m_order)
        rows << m_rows.value(id);
    return rows;
}

bool DetailBody::showsNoComments() const
{
    // isHidden() asks about the label's own flag. isVisible() would also be false whenever the
    // page around it is not on screen.
    return !m_noComments->isHidden();
}

} // namespace vuv::employee
