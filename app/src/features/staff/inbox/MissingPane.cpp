/*
 * Shows the people who have not filed for one day and sends them reminders, singly or all at once.
 * setRows() stores the list in the pane and then hands the value to an AsyncPane, whose callbacks
 * build a MissingBody in a scroll area or refresh the one there. The body keeps no rows of its
 * own: it reads the list, the reminded state and the busy flag back from the pane when it
 * rebuilds. Its buttons call remind(), which sends the ids, invalidates the day's rows, notes who
 * was reminded and refreshes the body.
 */
#include "features/staff/inbox/MissingPane.h"

#include "dates/Dates.h"
#include "features/staff/inbox/LeadText.h"
#include "features/staff/inbox/ScrollColumn.h"
#include "features/staff/inbox/ToneBox.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/CodeTag.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/PersonCell.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr char32_t kRemindIcon = 0xE7F7;  // notifications_active
constexpr char32_t kSentIcon = 0xE86C;    // check_circle
constexpr char32_t kPendingIcon = 0xE7F4; // notifications
constexpr char32_t kAllFiled = 0xE877;    // done_all
constexpr int kBannerReserve = 260;
constexpr int kBannerMin = 200;
// A table row's padding on either side.
constexpr int kRowPadding = 18;

QWidget *attendanceTag(const std::optional<AttendanceCode> &code)
{
    if (!code) {
        auto *none = new VuvLabel(QStringLiteral("Not marked"), vuvText(13));
        none->setColorRole(&ColorRoles::onSurfaceVariant);
        return none;
    }
    return new CodeTag(*code, 24, 34, 11.5, 6, MissingPane::attendanceText(code));
}

} // namespace

MissingPane::MissingPane(ProviderContainer *container, QString dayKey, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_container(container), m_dayKey(std::move(dayKey))
{
    // The value handed to both callbacks is ignored, since the body reads rows() from this pane;
    // setRows() must therefore have filled m_rows before either runs.
    m_pane = new AsyncPane<QList<MissingReport>>(
        [this](const QList<MissingReport> &) { return verticalScroll(new MissingBody(this)); },
        [](QWidget *view, const QList<MissingReport> &) {
            // These unchecked casts hold because the builder above puts a MissingBody in the
            // scroll area; change the two together.
            static_cast<MissingBody *>(static_cast<QScrollArea *>(view)->widget())->refresh();
        },
        [] { return new TableSkeleton(4); }, QStringLiteral("Couldn't load who is missing"), std::move(retry));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
}

QString MissingPane::attendanceWord(AttendanceCode code)
{
    switch (code) {
    case AttendanceCode::present:
        return QStringLiteral("in office");
    case AttendanceCode::absent:
        return QStringLiteral("absent");
    case AttendanceCode::halfDay:
        return QStringLiteral("half day");
    case AttendanceCode::wfhFull:
        return QStringLiteral("full paid");
    case AttendanceCode::wfhHalf:
        return QStringLiteral("half paid");
    case AttendanceCode::earnedLeave:
        return QStringLiteral("earned");
    case AttendanceCode::unpaidLeave:
        return QStringLiteral("0 paid");
    case AttendanceCode::compOff:
        return QStringLiteral("comp off");
    case AttendanceCode::holiday:
        return QStringLiteral("holiday");
    case AttendanceCode::weeklyOff:
        return QStringLiteral("weekly off");
    }
    return {};
}

QString MissingPane::attendanceText(const std::optional<AttendanceCode> &code)
{
    if (!code)
        return QStringLiteral("Not marked");
    return CodeTag::labelFor(*code) + QStringLiteral(" · ") + attendanceWord(*code);
}

QString MissingPane::lastFiledText(const MissingReport &row)
{
    if (!row.lastFiledDate)
        return QStringLiteral("Never");
    const std::optional<QDate> day = parseDay(*row.lastFiledDate);
    // A date the server wrote in another form is shown as it came.
    QString text = day ? dayMonth(*day) : *row.lastFiledDate;
    if (const QString time = timeOf(row.lastFiledAt); !time.isEmpty())
        text += QStringLiteral(" · ") + time;
    return text;
}

QString MissingPane::bannerLead(qsizetype rows, bool today)
{
    // The count takes in people already reminded, since a reminder doesn't file the report: 3 rows
    // with 2 reminded still read "3 people".
    QString lead = rows == 1 ? QStringLiteral("1 person hasn't filed")
                             : QString::number(rows) + QStringLiteral(" people haven't filed");
    if (today)
        lead += QStringLiteral(" today");
    return lead + QLatin1Char('.');
}

QString MissingPane::bannerRest()
{
    return QStringLiteral(
        " Reports lock at the edit cutoff. A reminder sends a push notification and an in-app banner.");
}

void MissingPane::setRows(const AsyncValue<QList<MissingReport>> &rows)
{
    // A value that holds no rows leaves the last list in place. The list is stored before
    // setValue() because a body built or refreshed there reads it from this pane.
    if (const QList<MissingReport> *held = rows.valueOrNull())
        m_rows = *held;
    m_pane->setValue(rows);
}

MissingBody *MissingPane::body() const
{
    auto *scroll = qobject_cast<QScrollArea *>(m_pane->dataView());
    return scroll ? qobject_cast<MissingBody *>(scroll->widget()) : nullptr;
}

bool MissingPane::isReminded(const MissingReport &row) const
{
    // Two sources count: the time that came with the row, and the ids noted here after a
    // successful request. The second turns a row to "sent" before reloaded rows arrive.
    return row.reminderSentAt.has_value() || m_reminded.contains(row.employee.id);
}

QList<MissingReport> MissingPane::pendingRows() const
{
    QList<MissingReport> pending;
    for (const MissingReport &r : m_rows) {
        if (!isReminded(r))
            pending.append(r);
    }
    return pending;
}

void MissingPane::setBusy(bool busy)
{
    m_busy = busy;
    refreshBody();
}

void MissingPane::refreshBody()
{
    if (MissingBody *b = body())
        b->refresh();
}

// `rows` is taken by value because the coroutine still needs it for the toast after the request,
// when the caller's list may be gone.
QCoro::Task<void> MissingPane::remind(QList<MissingReport> rows)
{
    if (!m_container || rows.isEmpty())
        co_return;
    const std::shared_ptr<const ApiClient> api = m_container->read(apiProvider);
    if (!api)
        co_return;
    QStringList ids;
    for (const MissingReport &r : rows)
        ids.append(r.employee.id);
    // Busy is raised for two or more people; a single reminder leaves "Remind all" as it is.
    const bool many = ids.size() > 1;
    if (many)
        setBusy(true);
    // The pane and the container can both be destroyed while the request is out. Guarded pointers
    // and a copy of the day are kept in the coroutine, since members can't be read once the pane
    // is gone.
    QPointer<MissingPane> self(this);
    QPointer<ProviderContainer> container = m_container;
    const QString day = m_dayKey;
    auto work = [api, day, ids]() -> QCoro::Task<qint64> {
        auto call = api->remind(day, ids);
        co_return co_await std::move(call);
    };
    auto task = attempt(std::move(work));
    const Attempt<qint64> outcome = co_await std::move(task);
    // This comes before the check on the pane: the reminders were sent even if the pane has gone,
    // so the day's rows are out of date for whoever shows them next.
    if (!outcome.error && container)
        container->invalidate(missingRowsProvider(day));
    // The pane went (the inbox moved to another day, or was left): its day's
    // answer marks nothing anywhere else.
    if (!self)
        co_return;
    if (outcome.error) {
        toast(this, staffErrorText(outcome.error), true);
    } else {
        // Each id in the request is marked, while the toast for several people uses the count the
        // call returned. After a failure nothing is marked here, so the rows stay pending and can
        // be tried again.
        for (const QString &id : std::as_const(ids))
            m_reminded.insert(id);
        toast(this, rows.size() == 1 ? QStringLiteral("Reminder sent to ") + firstName(rows.first().employee.name)
                                     : QStringLiteral("Reminders sent to ") +
                                           plural(*outcome.value, QStringLiteral("person"), QStringLiteral("people")));
    }
    // Runs after success and failure alike. setBusy() refreshes the body itself, so each branch
    // rebuilds it once.
    if (many)
        setBusy(false);
    else
        refreshBody();
}

// --- Body --------------------------------------------------------------------------------

//  [warm banner: icon  sentence (≤ width − 260) ............ [Remind all]]
//  [card: header | rows]   or   [card] [card] …
MissingBody::MissingBody(MissingPane *pane, QWidget *parent)
    : ScrollContent(parent), m_pane(pane), m_banner(new ToneBox([] { return HrTonesX::hr().warm; }, 16)),
      m_sentence(new LeadText(vuvText(13.5, {.line = 20}))),
      m_remindAll(new VuvButton(QStringLiteral("Remind all"), VuvButtonVariant::primary, VuvButtonSize::small)),
      m_rowsHolder(new QWidget)
{
    m_remindAll->setIcon(kRemindIcon);
    m_remindAll->setOnPressed([this] {
        // The pending list is taken at the press, not when the button was made, so people reminded
        // one by one since then aren't asked twice. An empty list or a batch still running sends
        // nothing.
        const QList<MissingReport> pending = m_pane->pendingRows();
        if (!pending.isEmpty() && !m_pane->isBusy())
            runDetached(m_pane, m_pane->remind(pending));
    });
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 14, 16, 14);
    bannerRow->setSpacing(12);
    auto *icon = new VuvIcon(kPendingIcon, 22);
    icon->setColorRole(&ColorRoles::onSurface);
    bannerRow->addWidget(icon, 0, Qt::AlignTop);
    bannerRow->addWidget(m_sentence, 1);
    bannerRow->addWidget(m_remindAll, 0, Qt::AlignVCenter);

    auto *rows = new QVBoxLayout(m_rowsHolder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_banner);
    column->addWidget(m_rowsHolder);
    column->addStretch(1);
    // The table's room is measured again at a new text size.
    connect(&theme(), &Theme::changed, this, [this] {
        if (textScale() != m_builtScale)
            rebuildRows();
    });
    // The first fill happens here, so the pane must already hold its rows when it makes a body.
    refresh();
}

QString MissingBody::bannerText() const
{
    return static_cast<LeadText *>(m_sentence)->text();
}

int MissingBody::bannerTextWidth() const
{
    return m_sentence->maximumWidth();
}

void MissingBody::refresh()
{
    rebuildRows();
}

namespace {

QWidget *reminderControl(MissingPane *pane, const MissingReport &row)
{
    if (pane->isReminded(row)) {
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        return new VuvPill({QStringLiteral("Reminder sent"), done.fill, done.fg, kSentIcon}, PillSize::regular);
    }
    auto *button = new VuvButton(QStringLiteral("Send reminder"), VuvButtonVariant::tonal, VuvButtonSize::small);
    button->setIcon(kRemindIcon);
    QPointer<MissingPane> p(pane);
    // The row is copied into the handler, because a reload can replace the pane's list that the
    // reference points into.
    button->setOnPressed([p, row] {
        if (p)
            runDetached(p, p->remind({row}));
    });
    return button;
}

VuvLabel *cellText(const QString &text, bool tabular = false)
{
    auto *label = new VuvLabel(text, vuvText(13.5, {.tabularFigures = tabular}));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

bool MissingBody::wantsCards() const
{
    // m_tableNeed is 0 until a table has been measured, so the last test can't ask for cards then
    // and a table is tried. Example at normal text size: 800 wide with a need of 850 gives cards,
    // though 800 is past the 760 limit; at 900 the table comes back.
    return width() < MissingPane::compactBelow || largeText() || width() < m_tableNeed;
}

void MissingBody::rebuildRows()
{
    if (textScale() != m_builtScale) {
        m_builtScale = textScale();
        // Widths measured at another text size say nothing about this one; 0 makes the table be
        // tried and measured afresh.
        m_tableNeed = 0;
    }
    m_compact = wantsCards();
    auto *column = static_cast<QVBoxLayout *>(m_rowsHolder->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointed at widgets just deleted, so they are reset before anything can read them.
    m_controls.clear();
    m_empty = nullptr;
    const QList<MissingReport> &rows = m_pane->rows();
    const bool today = m_pane->dayKey() == todayKey();
    static_cast<LeadText *>(m_sentence)
        ->setText(MissingPane::bannerLead(rows.size(), today), MissingPane::bannerRest());
    m_remindAll->setLoading(m_pane->isBusy());
    m_remindAll->setEnabled(!m_pane->pendingRows().isEmpty());
    if (rows.isEmpty()) {
        m_banner->hide();
        m_empty = new HrEmpty(kAllFiled, QStringLiteral("Everyone has filed"),
                              QStringLiteral("Nobody who is expected to file is missing a report."));
        column->addWidget(m_empty);
        return;
    }
    m_banner->show();
    if (!m_compact) {
        // The controls' column (it has no heading) is as wide as its widest
        // control: "Send reminder" grows with the desktop's text.
        int controlWidth = MissingPane::controlWidth;
        for (const MissingReport &row : rows) {
            // Controls are made ahead of the rows because their widest size hint sets the last
            // column: hints of 150 and 185 widen it from 170 to 185. Their order matches `rows`,
            // which the loop below relies on when it pairs them by index.
            m_controls.append(reminderControl(m_pane, row));
            controlWidth = std::max(controlWidth, m_controls.last()->sizeHint().width());
        }
        const QList<HrCol> cols{{QStringLiteral("Employee"), std::nullopt, 2},
                                {QStringLiteral("Department"), std::nullopt, 1.4},
                                {QStringLiteral("Last filed"), std::nullopt, 1},
                                {QStringLiteral("Attendance"), std::nullopt, 1},
                                {QString(), qreal(controlWidth), 1, true}};
        auto *table = new QWidget;
        auto *lines = new QVBoxLayout(table);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        auto *header = new HrTableHeader(cols);
        lines->addWidget(header);
        // The header's grid is measured with the rows', so that a heading wider than its cells
        // counts too.
        QList<HrGridRow *> grids{header->grid()};
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const MissingReport &row = rows.at(i);
            QWidget *control = m_controls.at(i);
            auto *person = new PersonCell(row.employee.name, row.employee.code, true);
            auto *line = new HrTableRow(cols, {person, cellText(row.employee.department),
                                               cellText(MissingPane::lastFiledText(row), true),
                                               attendanceTag(row.attendanceCode), control});
            lines->addWidget(line);
            grids << line->grid();
        }
        // Where a column's widest words (a larger desktop text makes them
        // wider) leave the others too little room, the rows become cards.
        const QMargins frame = static_cast<QVBoxLayout *>(layout())->contentsMargins();
        // The need is the columns' narrowest total, rounded up, plus what surrounds them, so it
        // can be compared with this body's width. If the columns need 702.3, that is 703 + 36 for
        // row padding + 48 for the 24 margins on both sides, so 787.
        m_tableNeed =
            int(std::ceil(hrNarrowest(hrHoldWidestCells(grids)))) + 2 * kRowPadding + frame.left() + frame.right();
        if (!wantsCards()) {
            column->addWidget(new HrCard(table, QMargins(0, 0, 0, 0)));
            return;
        }
        // The controls went into this table's rows and are deleted with it, so the list is emptied
        // and the cards below make new ones.
        delete table;
        m_controls.clear();
        // Kept in step with wantsCards(), or the next resize would see a difference and rebuild
        // again.
        m_compact = true;
    }
    for (const MissingReport &row : rows) {
        auto *card = new QWidget;
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(10);
        lines->addWidget(
            new PersonCell(row.employee.name, row.employee.code + QStringLiteral(" · ") + row.employee.department));
        auto *facts = new QHBoxLayout;
        facts->setSpacing(12);
        facts->addWidget(attendanceTag(row.attendanceCode));
        auto *last = new VuvLabel(QStringLiteral("Last filed ") + MissingPane::lastFiledText(row),
                                  vuvText(13, {.tabularFigures = true}));
        last->setColorRole(&ColorRoles::onSurfaceVariant);
        // On a phone-wide window at a larger text the time goes to a second
        // line rather than cutting the attendance beside it.
        last->setWordWrap(true);
        facts->addWidget(last, 1);
        lines->addLayout(facts);
        QWidget *control = reminderControl(m_pane, row);
        m_controls.append(control);
        lines->addWidget(control, 0, Qt::AlignLeft);
        column->addWidget(new HrCard(card, QMargins(16, 14, 16, 14)));
    }
}

void MissingBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sentence leaves 260 for the icon, button and gaps, but its limit never drops under 200:
    // a body 900 wide gives 640, one 400 wide gives max(200, 140) = 200.
    m_sentence->setMaximumWidth(std::max(kBannerMin, width() - kBannerReserve));
    if (wantsCards() != m_compact)
        rebuildRows();
}

} // namespace vuv::staff
