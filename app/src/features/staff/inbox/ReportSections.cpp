/*
 * Builds the blocks of a report's detail view: the header with its actions, the three status
 * tiles, the numbered task list and the note boxes. Each block gets its data through its own
 * setReport, which refills the widgets in place, except that the task list deletes and rebuilds
 * its rows. The header keeps a copy of the report, offers actions according to its status and
 * passes that copy to the handlers it was given. Those actions do not alter the stored report: a
 * new status shows up here only through the next setReport.
 */
#include "features/staff/inbox/ReportSections.h"

#include "dates/Dates.h"
#include "features/staff/inbox/InboxModel.h"
#include "features/staff/inbox/ReviewStamp.h"
#include "features/staff/inbox/ToneBox.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/StatusPill.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QBoxLayout>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace vuv::staff {

namespace {

constexpr char32_t kPdfIcon = 0xE415;                // picture_as_pdf
constexpr char32_t kMoreIcon = 0xE5D3;               // more_horiz
constexpr char32_t kReviewIcon = 0xE877;             // done_all
constexpr char32_t kReportSectionsApprove = 0xE8DC;  // thumb_up
constexpr char32_t kReportSectionsSendBack = 0xE166; // undo

// The label is also the entry's identity: menuEntries, menuIcon and choose all use this one
// string, so a change of wording cannot set them apart. It is built on first use.
const QString &approveEntry()
{
    static const QString s = QStringLiteral("Approve");
    return s;
}
const QString &sendBackEntry()
{
    static const QString s = QStringLiteral("Send back");
    return s;
}

char32_t reportSectionsStatusIcon(TaskStatus status)
{
    switch (status) {
    case TaskStatus::completed:
        return 0xE86C; // check_circle
    case TaskStatus::inProgress:
        return 0xE8B5; // schedule
    case TaskStatus::delayed:
        return 0xE002; // warning
    }
    // Only a value outside the three statuses gets here; it is shown with the completed icon.
    return 0xE86C;
}

} // namespace

// --- Header ------------------------------------------------------------------------------

//  [avatar 48] 12 name (20/800)                  [Export] [⋯] [Mark reviewed]
//                 code · dept · filed 6:42 PM, Wed, 5 Mar
//  [banner: Sent back to Asha — Waiting for an updated report.]
DetailHeader::DetailHeader(ReportHandlers handlers, QWidget *parent)
    : QWidget(parent), m_handlers(std::move(handlers)), m_avatar(new VuvAvatar({}, 48)),
      m_name(new VuvLabel({}, vuvText(20, {.weight = 800}))), m_detail(new VuvLabel({}, vuvText(13))),
      m_actions(new QWidget),
      m_export(new VuvButton(QStringLiteral("Export"), VuvButtonVariant::secondary, VuvButtonSize::small)),
      m_menu(new VuvIconButton(kMoreIcon, QStringLiteral("More actions"), VuvIconButtonStyle::outlined, 36, 20)),
      m_review(new VuvButton(QStringLiteral("Mark reviewed"), VuvButtonVariant::primary, VuvButtonSize::small)),
      m_banner(new VuvBanner(BannerKind::offline, {}))
{
    followTheme(this);
    m_detail->setColorRole(&ColorRoles::onSurfaceVariant);
    m_detail->setWordWrap(true);
    // Keeps a long name from widening the header; the name takes the width its column is given.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_export->setIcon(kPdfIcon);
    m_review->setIcon(kReviewIcon);
    // Handlers are optional, and calling an empty std::function would throw, hence the check.
    // m_report is read at the press, so the handler gets the report set last.
    m_export->setOnPressed([this] {
        if (m_handlers.exportPdf)
            m_handlers.exportPdf(m_report);
    });
    m_review->setOnPressed([this] {
        if (m_handlers.review)
            m_handlers.review(m_report);
    });
    m_menu->setOnPressed([this] { openMenu(); });

    auto *identity = new QWidget;
    auto *idRow = new QHBoxLayout(identity);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->setSpacing(12);
    idRow->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_name);
    lines->addWidget(m_detail);
    idRow->addLayout(lines, 1);

    // Kept as a member because setReport adds the stamp to this row later on.
    m_actionsRow = new QHBoxLayout(m_actions);
    m_actionsRow->setContentsMargins(0, 0, 0, 0);
    m_actionsRow->setSpacing(8);
    m_actionsRow->addWidget(m_export, 0, Qt::AlignVCenter);
    m_actionsRow->addWidget(m_menu, 0, Qt::AlignVCenter);
    m_actionsRow->addWidget(m_review, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // A plain QBoxLayout, as its direction can be switched afterwards; setStacked relies on that.
    m_top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top->setSpacing(16);
    m_top->addWidget(identity, 1);
    m_top->addWidget(m_actions, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(m_top);
    column->addWidget(m_banner);
    // Stays hidden until setReport brings a report that was sent back.
    m_banner->hide();
}

// The status rules alone decide, so the list may hold both entries, one or none. Approve comes
// first whenever it is present.
QStringList DetailHeader::menuEntries(DprStatus status)
{
    QStringList entries;
    if (canApprove(status))
        entries.append(approveEntry());
    if (canSendBack(status))
        entries.append(sendBackEntry());
    return entries;
}

// Any text other than the approve label gets the send-back icon, so this is meant for labels that
// come from menuEntries.
char32_t DetailHeader::menuIcon(const QString &entry)
{
    // The approve icon is the one the "Approved" stamp carries.
    return entry == approveEntry() ? kReportSectionsApprove : kReportSectionsSendBack;
}

QString DetailHeader::detailLine(const DprReport &report)
{
    QString date;
    if (const auto day = parseDay(report.reportDate)) {
        // Matches a space and four digits at the very end: "Wed, 5 Mar 2031" becomes "Wed, 5 Mar".
        // Being static, the pattern is set up once.
        static const QRegularExpression year(QStringLiteral(" \\d{4}$"));
        // The year goes before unbroken is applied, because the pattern looks for an ordinary
        // space.
        date = unbroken(dateMed(*day).remove(year));
    }
    return report.employeeCode + QStringLiteral(" · ") + report.department + QStringLiteral(" · filed ") +
           timeOf(report.createdAt) + QStringLiteral(", ") + date;
}

QString DetailHeader::bannerTitle(const DprReport &report)
{
    return QStringLiteral("Sent back to ") + firstName(report.employeeName);
}

QString DetailHeader::bannerMessage(const DprReport &report)
{
    QString message = QStringLiteral("Waiting for an updated report");
    // The name is optional and is read only when there is one. The full stop is added last, so
    // both forms of the message end the same way.
    if (report.statusBy)
        message += QStringLiteral(" · by ") + *report.statusBy;
    return message + QLatin1Char('.');
}

void DetailHeader::setReport(const DprReport &report)
{
    m_report = report;
    m_avatar->setName(report.employeeName);
    m_name->setText(report.employeeName);
    m_detail->setText(detailLine(report));
    const bool done = !canReview(report.status);
    // Has to come before the button is hidden: by then Qt would already have moved the focus
    // elsewhere.
    if (done)
        keepFocusFromReview();
    m_review->setVisible(!done);
    if (done) {
        // The stamp exists only while the report is past review. The first such report creates it,
        // and later ones only change its status.
        if (!m_stamp) {
            m_stamp = new ReviewStamp(report.status);
            m_actionsRow->addWidget(m_stamp, 0, Qt::AlignVCenter);
        } else {
            m_stamp->setStatus(report.status);
        }
    } else if (m_stamp) {
        // Deleting the widget also takes it out of the row's layout. The pointer must go back to
        // null, since stamp() hands it out and the test above uses it to decide whether to create
        // a new one.
        delete m_stamp;
        m_stamp = nullptr;
    }
    const bool sentBack = report.status == DprStatus::sentBack;
    m_banner->setVisible(sentBack);
    // The texts are renewed only while the banner shows; a hidden banner may keep those of an
    // earlier report.
    if (sentBack) {
        m_banner->setTitle(bannerTitle(report));
        m_banner->setMessage(bannerMessage(report));
    }
}

// The review button goes once the report is reviewed. Were it holding the
// focus, Qt would hand it on along the tab order, to the comment field at the
// pane's foot, and scroll the pane there: the header keeps it instead.
void DetailHeader::keepFocusFromReview()
{
    // A disabled widget cannot take the focus, so the export button stands in when the menu button
    // is disabled.
    if (m_review->hasFocus())
        (m_menu->isEnabled() ? static_cast<QWidget *>(m_menu) : m_export)->setFocus(Qt::OtherFocusReason);
}

// While its write runs the review button stays where it is, busy: the
// keyboard's focus stays on it.
void DetailHeader::setHeld(bool held)
{
    m_held = held;
    m_review->setLoading(held);
}

void DetailHeader::setStacked(bool stacked)
{
    if (m_stacked == stacked)
        return;
    m_stacked = stacked;
    m_top->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The alignment has to turn with the direction: side by side the actions sit at the right
    // edge, while stacked they start at the left under the name.
    m_top->setAlignment(m_actions, stacked ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignRight | Qt::AlignVCenter));
    m_top->setSpacing(stacked ? 12 : 16);
}

void DetailHeader::openMenu()
{
    QList<PopupMenu::Entry> entries;
    // Entries are worked out at each opening, from the status at that moment.
    for (const QString &label : menuEntries(m_report.status))
        entries.append({.label = label, .icon = menuIcon(label)});
    auto *menu = new PopupMenu(entries, this);
    // The callback runs later, and this pointer turns null if the header has been destroyed by
    // then.
    QPointer<DetailHeader> self(this);
    menu->setOnChosen([self, menu](int index) {
        // The index is checked against the menu's own entries before it is turned back into a
        // label, which is what choose works with.
        if (self && index >= 0 && index < menu->count())
            self->choose(menu->entries()[index].label);
    });
    menu->popup(m_menu);
}

void DetailHeader::choose(const QString &entry)
{
    // Checks again, as the report may have been replaced while the menu was open. If Approve was
    // listed but the status no longer allows it, the choice is dropped.
    if (!menuEntries(m_report.status).contains(entry))
        return;
    if (entry == approveEntry() && m_handlers.approve)
        m_handlers.approve(m_report);
    else if (entry == sendBackEntry() && m_handlers.sendBack)
        m_handlers.sendBack(m_report);
}

// --- Summary -----------------------------------------------------------------------------

ReportSummary::ReportSummary(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // This order fixes which tile has which index; setReport goes through the statuses in the same
    // order.
    for (TaskStatus status : {TaskStatus::completed, TaskStatus::inProgress, TaskStatus::delayed}) {
        // The fill is passed as a function, so the tile can ask for the current theme's colour.
        // Text and icon hold fixed colours instead and need recolor below.
        auto *tile = new ToneBox([status] { return theme().vuv().status(status).fill; }, 14);
        auto *inner = new QHBoxLayout(tile);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(10);
        auto *icon = new VuvIcon(reportSectionsStatusIcon(status), 22);
        // The icon for tasks in progress is drawn unfilled, the other two filled.
        icon->setFill(status != TaskStatus::inProgress);
        auto *number = new VuvLabel(QStringLiteral("0"), vuvText(22, {.weight = 800, .tabularFigures = true}));
        // setReport finds the number by this name. The tile holds a second VuvLabel, the caption,
        // so the type alone would not single it out.
        number->setObjectName(QStringLiteral("count"));
        auto *label = new VuvLabel(taskStatusLabel(status), vuvText(12.5, {.weight = 700}));
        // The captions differ in length; ignoring their width lets the equal stretch keep the
        // tiles alike.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *text = new QVBoxLayout;
        text->setSpacing(0);
        text->addWidget(number);
        text->addWidget(label);
        inner->addWidget(icon, 0, Qt::AlignVCenter);
        inner->addLayout(text, 1);
        row->addWidget(tile, 1);
        m_tiles.append(tile);
        // Colours follow the theme at paint time through the style's colour.
        auto recolor = [icon, number, label, status] {
            const QColor fg = theme().vuv().status(status).fg;
            icon->setColor(fg);
            number->setTextStyle(vuvText(22, {.weight = 800, .color = fg, .tabularFigures = true}));
            label->setTextStyle(vuvText(12.5, {.weight = 700, .color = fg}));
        };
        recolor();
        // With the tile as context the connection ends when the tile goes, and the captured icon
        // and labels are its children.
        connect(&theme(), &Theme::changed, tile, recolor);
    }
    // setReport assigns by index, so the list must have its three places from the start.
    m_counts = {0, 0, 0};
}

void ReportSummary::setReport(const DprReport &report)
{
    const QList<TaskStatus> order{TaskStatus::completed, TaskStatus::inProgress, TaskStatus::delayed};
    for (int i = 0; i < order.size(); ++i) {
        const TaskStatus status = order[i];
        // Tasks that are completed, completed and delayed give 2, 0 and 1. A status without tasks
        // shows 0 and keeps its tile.
        m_counts[i] = int(std::count_if(report.tasks.begin(), report.tasks.end(),
                                        [status](const DprTask &t) { return t.status == status; }));
        m_tiles[i]->findChild<VuvLabel *>(QStringLiteral("count"))->setText(QString::number(m_counts[i]));
    }
}

// --- Task card ---------------------------------------------------------------------------

namespace {

// A hairline above every row but the first.
class TaskRows : public QWidget
{
public:
    TaskRows() { followTheme(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor line = HrTonesX::hr().line;
        // TaskCard installs the layout straight after creating this widget; painting depends on it
        // being there.
        auto *column = layout();
        // Starts at the second row, so three tasks get two lines and a single task or an empty
        // list gets none. Each line lies on the row's top edge, within the 12 of padding above its
        // text.
        for (int i = 1; i < column->count(); ++i) {
            const QRect r = column->itemAt(i)->geometry();
            p.fillRect(QRect(0, r.top(), width(), 1), line);
        }
    }
};

} // namespace

TaskCard::TaskCard(QWidget *parent) : QWidget(parent), m_card(new HrCard(nullptr, QMargins(16, 4, 16, 4)))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    m_body = new TaskRows;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_card->setChild(m_body);
}

void TaskCard::setReport(const DprReport &report)
{
    QLayout *column = m_body->layout();
    // takeAt returns null once the layout is empty, which ends the loop. It hands over only the
    // layout item, so the row widget must be deleted separately, or it would remain a visible
    // child of the body.
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows = int(report.tasks.size());
    for (int i = 0; i < report.tasks.size(); ++i) {
        const DprTask &task = report.tasks[i];
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(12);
        auto *number = new VuvLabel(QString::number(i + 1), vuvText(13, {.weight = 800, .tabularFigures = true}));
        number->setColorRole(&ColorRoles::onSurfaceVariant);
        // A fixed width makes the task names start at the same place, whether the number has one
        // digit or two.
        number->setFixedWidth(22);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        auto *name = new VuvLabel(task.name, vuvText(14, {.weight = 700}));
        name->setWordWrap(true);
        text->addWidget(name);
        // A task without a description gets no label at all, so no empty line or spacing is left
        // under its name.
        if (!task.description.isEmpty()) {
            auto *description = new VuvLabel(task.description, vuvText(13, {.line = 19}));
            description->setColorRole(&ColorRoles::onSurfaceVariant);
            description->setWordWrap(true);
            text->addWidget(description);
        }
        line->addWidget(number, 0, Qt::AlignTop);
        line->addLayout(text, 1);
        line->addWidget(new StatusPill(task.status, PillSize::dense), 0, Qt::AlignTop);
        // The cast holds because the constructor gave the body a QVBoxLayout.
        static_cast<QVBoxLayout *>(column)->addWidget(row);
    }
    // The new rows change the height, so the body and the card around it both have their size
    // hints asked for again.
    m_body->updateGeometry();
    m_card->updateGeometry();
}

// --- Notes -------------------------------------------------------------------------------

namespace {

// The label passed in becomes a child of the box through the layout, while the caller keeps its
// pointer to set the text later.
QWidget *noteBox(const QString &title, VuvLabel *text)
{
    auto *box = new ToneBox([] { return HrTonesX::hr().inputFill; }, 14);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(6);
    auto *label = new VuvLabel(title, vuvText(11, {.weight = 800, .tracking = 0.06}));
    label->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(label);
    text->setWordWrap(true);
    column->addWidget(text);
    // Side by side the boxes share one height; the stretch keeps the shorter text at the top.
    column->addStretch(1);
    return box;
}

} // namespace

ReportNotes::ReportNotes(bool phone, QWidget *parent)
    : QWidget(parent), m_plan(new VuvLabel({}, vuvText(14, {.line = 21})))
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    // On the phone neither the box nor its label is created and both pointers stay null, so
    // whoever uses them has to check first.
    if (!phone) {
        m_roadblocks = new VuvLabel({}, vuvText(14, {.line = 21}));
        m_roadblocksBox = noteBox(QStringLiteral("ROADBLOCKS"), m_roadblocks);
        m_layout->addWidget(m_roadblocksBox, 1);
    }
    m_planBox = noteBox(QStringLiteral("PLAN FOR TOMORROW"), m_plan);
    m_layout->addWidget(m_planBox, 1);
}

QString ReportNotes::roadblocksText(const QString &roadblocks)
{
    // Trimming serves only the test. Blank text, such as two spaces, becomes "None"; other text is
    // returned as written, with its outer spaces.
    return roadblocks.trimmed().isEmpty() ? QStringLiteral("None") : roadblocks;
}

void ReportNotes::setReport(const DprReport &report)
{
    // The label is missing on the phone, where the roadblocks are skipped and only the plan is
    // filled in.
    if (m_roadblocks)
        m_roadblocks->setText(roadblocksText(report.roadblocks));
    m_plan->setText(report.planTomorrow);
}

void ReportNotes::setStacked(bool stacked)
{
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

} // namespace vuv::staff
