/*
 * Runs the page where one filed report is read, commented on and acted on. The constructor watches
 * the report's provider; each value goes to the AsyncPane, whose callbacks build or refresh a
 * PhoneReportBody, and a value that holds a report also goes to setReport(), which keeps the copy
 * the actions use and brings out the header and foot panel. The main button reviews the report or
 * sends the typed comment, depending on that copy's status. The page can close while a request is
 * out, so reviewed() and sendField() check a guarded pointer after waiting.
 */
#include "features/staff/inbox/PhoneReview.h"

#include "ui/FootBar.h"
#include "widgets/SentText.h"

#include "features/staff/inbox/InboxModel.h"
#include "features/staff/inbox/LeadText.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/inbox/ScrollColumn.h"
#include "features/staff/inbox/ToneBox.h"
#include "features/staff/inbox/report_pdf/ReportPdf.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/async/RunDetached.h"
#include "platform/haptics/Haptics.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/Skeleton.h"
#include "ui/StatePill.h"
#include "ui/StripFade.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr char32_t kPhoneReviewReviewedIcon = 0xE877; // done_all

char32_t phoneReviewStatusIcon(TaskStatus status)
{
    switch (status) {
    case TaskStatus::completed:
        return 0xE86C;
    case TaskStatus::inProgress:
        return 0xE8B5;
    case TaskStatus::delayed:
        return 0xE002;
    }
    return 0xE86C;
}

std::optional<StatePillKind> pillKind(DprStatus status)
{
    switch (status) {
    case DprStatus::reviewed:
        return StatePillKind::reviewed;
    case DprStatus::approved:
        return StatePillKind::approved;
    case DprStatus::sentBack:
        return StatePillKind::sentBack;
    case DprStatus::submitted:
        // A submitted report gets no pill, and setReport() then hides the pill's row so that no
        // gap is left.
        return std::nullopt;
    }
    return std::nullopt;
}

// A round badge in the status's fill with its icon.
class StatusBadge : public QWidget
{
public:
    explicit StatusBadge(TaskStatus status) : m_status(status)
    {
        followTheme(this);
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read at each paint rather than stored, so the badge takes the new colours after a theme
        // change.
        const StateColors &s = theme().vuv().status(m_status);
        p.setPen(Qt::NoPen);
        p.setBrush(s.fill);
        p.drawEllipse(QRectF(rect()));
        VuvIcon::paint(p, QRectF(rect()), phoneReviewStatusIcon(m_status), 18, s.fg, true);
    }

private:
    TaskStatus m_status;
};

// The panel at the foot: a hairline above, the surface below. A reply bar:
// snacks stand above it rather than over the comment field.
class PhoneReviewPanel : public FootBar
{
public:
    PhoneReviewPanel() { followTheme(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().cardColor());
        p.fillRect(QRect(0, 0, width(), 1), HrTonesX::hr().line);
    }
};

// The quick-text chips in one line that scrolls sideways when the page is
// too narrow for them; a plain wheel turns it too, as every faded strip.
class ChipStrip : public QScrollArea
{
public:
    explicit ChipStrip(QWidget *row)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        row->setAutoFillBackground(false);
        setWidget(row);
        // The height is taken once, from the row as it is now, so the chips must be in it before
        // the strip is made.
        setFixedHeight(row->sizeHint().height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        fadeStripEdges(this, [] { return theme().cardColor(); });
    }
    // A minimum width of 0 lets the page be narrower than the chips, which then scroll.
    QSize minimumSizeHint() const override { return {0, height()}; }
};

} // namespace

// --- Body --------------------------------------------------------------------------------

PhoneReportBody::PhoneReportBody(ProviderContainer *container, QWidget *parent)
    : ScrollContent(parent), m_pillHolder(new QWidget), m_tasks(new QWidget),
      m_roadblock(new ToneBox([] { return theme().vuv().status(TaskStatus::delayed).fill; }, 14)),
      m_notes(new ReportNotes(true)), m_comments(new ReportComments(container))
{
    auto *pill = new QHBoxLayout(m_pillHolder);
    pill->setContentsMargins(0, 0, 0, 0);
    auto *tasks = new QVBoxLayout(m_tasks);
    tasks->setContentsMargins(0, 0, 0, 0);
    tasks->setSpacing(10);
    auto *road = new QVBoxLayout(m_roadblock);
    road->setContentsMargins(14, 12, 14, 12);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(m_pillHolder);
    // The holders made here stay for the body's life and setReport() changes what is in them, so
    // the order of the sections is fixed by these calls.
    column->addWidget(m_tasks);
    column->addWidget(m_roadblock);
    column->addWidget(m_notes);
    column->addWidget(new VuvLabel(QStringLiteral("Comments"), vuvText(15, {.weight = 800})));
    column->addWidget(m_comments);
    column->addStretch(1);
}

void PhoneReportBody::setReport(const DprReport &report)
{
    // Deleting a widget also takes it out of its layout. The pointer is cleared because a
    // submitted report makes no new pill and the visibility test below reads it.
    delete m_pill;
    m_pill = nullptr;
    if (const auto kind = pillKind(report.status)) {
        m_pill = new StatePill(*kind, PillSize::regular);
        static_cast<QHBoxLayout *>(m_pillHolder->layout())->insertWidget(0, m_pill);
        static_cast<QHBoxLayout *>(m_pillHolder->layout())->addStretch(1);
    }
    m_pillHolder->setVisible(m_pill != nullptr);

    QLayout *tasks = m_tasks->layout();
    while (QLayoutItem *item = tasks->takeAt(0)) {
        // Old cards go before the new ones are made, since setReport() runs again on the same body
        // when a newer value arrives.
        delete item->widget();
        delete item;
    }
    for (const DprTask &task : report.tasks) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new StatusBadge(task.status), 0, Qt::AlignTop);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        auto *name = new VuvLabel(task.name, vuvText(14.5, {.weight = 700}));
        name->setWordWrap(true);
        text->addWidget(name);
        auto *state = new VuvLabel(taskStatusLabel(task.status), vuvText(12.5, {.weight = 700}));
        // The colour is part of the text style, so the whole style is set again. The status is
        // captured by value because `task` belongs to the report passed in, which this label can
        // outlive.
        themed(state, [state, status = task.status] {
            state->setTextStyle(vuvText(12.5, {.weight = 700, .color = theme().vuv().status(status).fg}));
        });
        text->addWidget(state);
        if (!task.description.isEmpty()) {
            auto *description = new VuvLabel(task.description, vuvText(13.5, {.line = 20}));
            description->setColorRole(&ColorRoles::onSurfaceVariant);
            description->setWordWrap(true);
            text->addWidget(description);
        }
        row->addLayout(text, 1);
        tasks->addWidget(new VuvCard(content, QMargins(14, 14, 14, 14), 18));
    }

    QLayout *road = m_roadblock->layout();
    while (QLayoutItem *item = road->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Trimming decides whether to show the box, so a text of spaces alone counts as empty; the
    // text shown is the untrimmed original.
    const bool blocked = !report.roadblocks.trimmed().isEmpty();
    m_roadblock->setVisible(blocked);
    if (blocked) {
        auto *label = new LeadText(vuvText(13.5, {.line = 20}));
        themed(label, [label] { label->setColor(theme().vuv().status(TaskStatus::delayed).fg); });
        label->setText(QStringLiteral("Roadblock:"), QLatin1Char(' ') + report.roadblocks);
        road->addWidget(label);
    }
    m_notes->setReport(report);
    m_comments->setReport(report);
}

// --- Page --------------------------------------------------------------------------------

//  [←] [avatar] name ..................................... [⋮]
//               Filed 6:42 PM · 3 tasks · Sent back
//  body (scrolls)
//  [chip][chip] →
//  [ Comment… ........................ ] [Reviewed]
PhoneReview::PhoneReview(ProviderContainer *container, qint64 reportId, std::function<void()> back, QWidget *parent)
    : QWidget(parent), m_container(container), m_id(reportId), m_back(std::move(back)),
      m_backButton(new VuvIconButton(icons::arrowBack, QStringLiteral("Back"), VuvIconButtonStyle::standard, 40, 22)),
      m_avatar(new VuvAvatar({}, 36)), m_name(new VuvLabel({}, vuvText(16, {.weight = 800}))),
      m_line(new VuvLabel({}, vuvText(12.5))),
      m_menu(new VuvIconButton(icons::moreVert, QStringLiteral("More actions"), VuvIconButtonStyle::standard, 40, 22)),
      m_panel(new PhoneReviewPanel), m_field(new HrField),
      m_main(new VuvButton(QStringLiteral("Reviewed"), VuvButtonVariant::primary, VuvButtonSize::medium))
{
    followTheme(this);
    m_line->setColorRole(&ColorRoles::onSurfaceVariant);
    // An Ignored width keeps a long name or filed line from widening the page; the text wraps in
    // whatever room the layout gives.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // At a larger desktop text a long name and the filed line take more
    // lines rather than be cut.
    m_name->setWordWrap(true);
    m_line->setWordWrap(true);
    m_backButton->setOnPressed([this] {
        // Calling an empty std::function throws, so a page made without a way back ignores the
        // press.
        if (m_back)
            m_back();
    });
    m_menu->setOnPressed([this] { openMenu(); });

    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(8);
    top->addWidget(m_backButton);
    top->addWidget(m_avatar);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(m_name);
    lines->addWidget(m_line);
    top->addLayout(lines, 1);
    top->addWidget(m_menu);

    QPointer<ProviderContainer> c(container);
    m_pane = new AsyncPane<DprReport>(
        [c](const DprReport &report) {
            auto *body = new PhoneReportBody(c);
            body->setReport(report);
            return verticalScroll(body);
        },
        [](QWidget *view, const DprReport &report) {
            // The casts rely on the builder above returning a scroll area with a PhoneReportBody
            // in it.
            static_cast<PhoneReportBody *>(static_cast<QScrollArea *>(view)->widget())->setReport(report);
        },
        [] { return new ListSkeleton(4); }, QStringLiteral("Couldn't load this report"),
        [c, reportId] {
            if (c)
                c->invalidate(reportDetailProvider(reportId));
        });

    // The panel: quick texts, then the field and the main button.
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(12, 10, 12, 12);
    panel->setSpacing(8);
    auto *chipRow = new QWidget;
    auto *chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    for (const QuickText &quick : quickTexts()) {
        auto *chip = new HrChip(quick.label);
        const QString text = quick.text;
        // A tap posts the quick text at once and leaves the field alone; the chip shows the label,
        // not the text sent.
        chip->setOnTap([this, text] {
            if (m_report)
                runDetached(this,
                            [](QPointer<PhoneReview> self, QPointer<ProviderContainer> c, DprReport r,
                               QString t) -> QCoro::Task<void> {
                                // What the coroutine needs comes in as parameters, not captures:
                                // parameters are copied into its frame, while captures would die
                                // with the temporary lambda at the end of the tap and leave the
                                // suspended coroutine reading freed memory.
                                auto task = postComment(self.data(), c, std::move(r), std::move(t));
                                co_await std::move(task);
                            }(this, m_container, *m_report, text));
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    m_chipStrip = new ChipStrip(chipRow);
    panel->addWidget(m_chipStrip);
    auto *entry = new QHBoxLayout;
    entry->setSpacing(8);
    m_field->setHint(QStringLiteral("Comment…"));
    m_field->setBoxHeight(44);
    entry->addWidget(m_field, 1);
    entry->addWidget(m_main, 0, Qt::AlignBottom);
    panel->addLayout(entry);
    m_main->setOnPressed([this] {
        if (!m_report)
            return;
        // The status is checked at the press, with the same test refreshControls() uses for the
        // label, so the action matches what the button says. Once the report can no longer be
        // reviewed, the same button sends the field as a comment.
        if (canReview(m_report->status))
            runDetached(this, reviewed());
        else
            runDetached(this, sendField());
    });
    // Enter sends the field as a comment even while the button reads "Reviewed"; it doesn't review
    // the report.
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this, [this] { runDetached(this, sendField()); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(m_pane, 1);
    column->addWidget(m_panel);
    // There is nobody to name and nothing to act on until a report arrives, so these wait for
    // setReport().
    m_avatar->hide();
    m_menu->hide();
    m_panel->hide();

    if (container) {
        // A copy held since an earlier opening shows only while the server's loads.
        container->reload(reportDetailProvider(reportId));
        container->watch(this, reportDetailProvider(reportId), [this](const AsyncValue<DprReport> &value) {
            m_pane->setValue(value);
            // A value without a report changes the pane alone; the header and the actions keep the
            // last report.
            if (const DprReport *r = value.valueOrNull())
                setReport(*r);
        });
    }
}

QStringList PhoneReview::menuEntries(DprStatus status)
{
    QStringList entries = DetailHeader::menuEntries(status);
    entries.append(QStringLiteral("Export PDF"));
    return entries;
}

QString PhoneReview::filedLine(const DprReport &report)
{
    return QStringLiteral("Filed ") + timeOf(report.createdAt) + QStringLiteral(" · ") +
           plural(report.tasks.size(), QStringLiteral("task")) + QStringLiteral(" · ") + label(report.status);
}

void PhoneReview::setReport(const DprReport &report)
{
    // Stored first: refreshControls() returns at once without it, and the button, chips and menu
    // all work from this copy.
    m_report = report;
    m_avatar->setName(report.employeeName);
    m_name->setText(report.employeeName);
    m_line->setText(filedLine(report));
    m_avatar->show();
    m_menu->show();
    m_panel->show();
    refreshControls();
}

void PhoneReview::refreshControls()
{
    if (!m_report)
        return;
    const bool review = canReview(m_report->status);
    m_main->setLabel(review ? QStringLiteral("Reviewed") : QStringLiteral("Send"));
    m_main->setIcon(review ? kPhoneReviewReviewedIcon : icons::send);
    // Loading shows on the review button alone. If a reloaded report that can no longer be
    // reviewed arrives while the request is out, the button turns into a "Send" that isn't
    // loading, though m_busy is still set.
    m_main->setLoading(review && m_busy);
}

void PhoneReview::openMenu()
{
    if (!m_report)
        return;
    QList<PopupMenu::Entry> entries;
    for (const QString &label : menuEntries(m_report->status))
        entries.append({label});
    auto *menu = new PopupMenu(entries, this);
    QPointer<PhoneReview> self(this);
    menu->setOnChosen([self, menu](int index) {
        // The label is passed on, not the index, because the report may change while the menu is
        // open and the same index could then mean another action. An index outside the list does
        // nothing.
        if (self && index >= 0 && index < menu->count())
            self->choose(menu->entries()[index].label);
    });
    menu->popup(m_menu);
}

void PhoneReview::choose(const QString &entry)
{
    // The entry is checked against the status as it is now: "Approve" chosen from a menu opened
    // before the status changed is dropped if the current list no longer has it.
    if (!m_report || !menuEntries(m_report->status).contains(entry))
        return;
    const DprReport r = *m_report;
    // Entries are told apart by their text, and whatever is neither of the first two exports the
    // PDF; a new menu entry needs its own branch here.
    if (entry == QStringLiteral("Approve"))
        runDetachedBool(this, reportAction(this, m_container, r, ReportAction::approve));
    else if (entry == QStringLiteral("Send back"))
        runDetached(this, sendBack(this, m_container, r));
    else
        runDetached(this, exportFreshPdf(this, m_container, r));
}

QCoro::Task<void> PhoneReview::reviewed()
{
    // m_busy lets one review run at a time; it is set before the first wait, so a second press
    // finds it up.
    if (!m_report || m_busy)
        co_return;
    QPointer<PhoneReview> self(this);
    // The button goes busy and takes no keys: its focus waits in the field,
    // as the composer's Send does, so that what is typed next is kept.
    if (m_main->hasFocus())
        m_field->setFocus(Qt::OtherFocusReason);
    m_busy = true;
    refreshControls();
    Haptics::instance().medium();
    const QString held = m_field->text();
    // Spaces alone count as no note: "  " sends none, " ok " sends "ok".
    const QString note = held.trimmed();
    const std::optional<QString> sentNote = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    auto task = reportAction(this, m_container, *m_report, ReportAction::review, sentNote);
    const bool done = co_await std::move(task);
    // The page may have been closed meanwhile, and its members must not be touched then.
    if (!self)
        co_return;
    // The note sent is cleared; words typed on while it was on its way stay.
    if (done && sentNote)
        dropSentWords(m_field, *sentNote);
    // Cleared after a failure too, so that the review can be tried again; the field then still
    // holds its note.
    m_busy = false;
    refreshControls();
}

QCoro::Task<void> PhoneReview::sendField()
{
    if (!m_report)
        co_return;
    QPointer<PhoneReview> self(this);
    // The text is kept as it was when sent, because the field may have changed by the time
    // dropSentWords() needs to know what went out. A failed post leaves the field untouched.
    const QString held = m_field->text();
    auto task = postComment(this, m_container, *m_report, held);
    const bool sent = co_await std::move(task);
    // Only what went out is cleared: words typed on meanwhile stay.
    if (self && sent)
        dropSentWords(m_field, held);
}

} // namespace vuv::staff
