/*
 * Turns filed reports, outbox items, missed days and running filings into one list of day rows.
 * merge() reduces these sources to one entry per day, lookFor() turns an entry into a row's look,
 * and setData() calls both and lays the rows out under month headings. Every setData() empties the
 * layout and remakes the headings and the error card, while row holders live on in m_rows by day,
 * so a reload changes a listed row in place.
 */
#include "features/employee/reports/ReportList.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/garden_art/Ambience.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/Overline.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/clock/Clock.h"
#include "state/ReportDay.h"
#include "theme/Theme.h"
#include "ui/RowKeys.h"
#include "ui/StateCard.h"
#include "ui/VuvLabel.h"

#include <QMap>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::employee {

namespace {

// "2024-05" becomes "May 2024". A key that doesn't parse comes back as it is, so its section still
// has a heading.
QString monthTitle(const QString &monthKey)
{
    const std::optional<QDate> month = parseMonth(monthKey);
    static const DatePattern pattern(u"MMMM yyyy");
    return month ? pattern.format(*month) : monthKey;
}

// takeAt(0) gives null once the layout is empty, which ends the loop. The spacings go too;
// setData() adds them again with the kept rows.
void clearLayout(QVBoxLayout *layout)
{
    // Only the layout items go; the widgets stay with their parent.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
}

} // namespace

ListRow::ListRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Does nothing for an equal look, recolours when only the style differs, and builds a new frame
// otherwise. An equal look keeps the earlier callbacks and drops the new ones, so callbacks may
// depend only on the day and the look, as those of setData() do.
void ListRow::setRow(const RowLook &look, std::function<void()> onTap, std::function<void()> onAction)
{
    if (m_frame && m_frame->look() == look)
        return;
    // Only the look changed (selected, fresh): the row stays and recolours.
    if (m_frame) {
        // With the new style put into a copy of the old look, equality means that the style was
        // the sole difference.
        RowLook restyled = m_frame->look();
        restyled.style = look.style;
        if (restyled == look) {
            m_frame->setStyle(look.style, std::move(onTap));
            return;
        }
    }
    // Null on the first call, where the delete does nothing. Deleting a widget also takes it out
    // of its layout, so the new frame is the holder's one item.
    delete m_frame;
    m_frame = new ReportRowFrame(look, std::move(onTap), std::move(onAction));
    layout()->addWidget(m_frame);
}

// Later passes may replace what earlier ones stored, so each day ends with one entry. For a filed
// day, an outbox item without an error is attached to the report's entry; one with lastError
// replaces that entry by a queued one without the report. Of two items for a day, the later in the
// list wins.
QList<ListEntry> ReportList::merge(const QList<DprReport> &reports, const QList<OutboxItem> &outbox,
                                   const std::optional<GardenModel> &garden, const QMap<QString, FilingRun> &filings)
{
    QSet<QString> filed;
    for (const DprReport &report : reports)
        filed.insert(report.reportDate);
    QMap<QString, ListEntry> byDay;
    if (garden) {
        for (const MissedDay &missed : garden->missedDays) {
            if (!filed.contains(missed.date))
                byDay.insert(missed.date, {ListEntry::Kind::missed, missed.date, std::nullopt, std::nullopt, missed});
        }
    }
    for (const DprReport &report : reports)
        byDay.insert(report.reportDate,
                     {ListEntry::Kind::report, report.reportDate, report, std::nullopt, std::nullopt});
    for (const OutboxItem &item : outbox) {
        const QString &day = item.input.reportDate;
        if (!filed.contains(day) || item.lastError)
            byDay.insert(day, {ListEntry::Kind::queued, day, std::nullopt, item, std::nullopt});
        else
            // An edit of a filed report waits here: the row tells its words.
            byDay[day].queued = item;
    }
    // Filed from the editor and not yet answered: the day is not missed, and
    // its row says where the report is.
    for (auto it = filings.cbegin(); it != filings.cend(); ++it) {
        // constFind() looks without inserting, as operator[] would. A day with a report or an
        // outbox item keeps its entry; lookFor() adds the run to that row from data.filings.
        const auto held = byDay.constFind(it.key());
        if (held == byDay.cend() || held->kind == ListEntry::Kind::missed)
            byDay.insert(it.key(), {ListEntry::Kind::queued, it.key(), std::nullopt, std::nullopt, std::nullopt});
    }
    // QMap gives its values by ascending key, so the reversal puts the newest first. Keys compare
    // as text, which matches date order only for zero-padded year-month-day: "2024-04-30" sorts
    // before "2024-05-02".
    QList<ListEntry> entries = byDay.values();
    std::reverse(entries.begin(), entries.end());
    return entries;
}

// The last day to file is the missed day plus backfillDays: 30 April with 3 gives "3 May". Whether
// filing is still possible comes from canStillFile, not from this sum. A day that doesn't parse is
// shown as its raw key.
QString ReportList::missedLine(const MissedDay &day, int backfillDays, bool gardenOn)
{
    const bool shield = gardenOn && day.shielded;
    if (!day.canStillFile)
        return shield ? QStringLiteral("Shield used") : QStringLiteral("Missed");
    const std::optional<QDate> date = parseDay(day.date);
    static const DatePattern pattern(u"d MMM");
    const QString until = date ? pattern.format(date->addDays(backfillDays)) : day.date;
    return (shield ? QStringLiteral("Shield used · can still file until ")
                   : QStringLiteral("You can still file it until ")) +
           until;
}

namespace {

// The line of a row whose filing is on its way, and how it is read out.
void tellRun(RowLook &look, FilingRun run)
{
    // The day and title must be set before this call, because the spoken label is built from them.
    const bool checking = run == FilingRun::checking;
    look.subtitle = filingRunText(checking);
    look.badge = RowBadge::queued;
    look.error.reset();
    look.spokenLabel = dayLong(look.day) + QStringLiteral(", ") + look.title +
                       (checking ? QStringLiteral(", checking whether it was saved") : QStringLiteral(", sending"));
}

} // namespace

// The entry must hold what its kind names: report and missed are dereferenced unchecked. A queued
// entry may lack its item, as merge() makes it for a first filing that isn't in the outbox.
RowLook ReportList::lookFor(const ListEntry &entry, const Data &data, const QString &today)
{
    const auto run = data.filings.constFind(entry.day);
    const std::optional<FilingRun> running = run != data.filings.cend() ? std::optional<FilingRun>(*run) : std::nullopt;
    switch (entry.kind) {
    case ListEntry::Kind::report: {
        const bool fresh = data.gardenOn && entry.day == today;
        RowLook look = reportRowLook(*entry.report, fresh, data.selected && *data.selected == entry.day);
        // reportDayOf() takes a list, so the one attached item is wrapped. The branch below
        // dereferences entry.queued on the word of hasQueuedWords() alone, which must therefore be
        // false for an empty list.
        const QList<OutboxItem> waiting = entry.queued ? QList<OutboxItem>{*entry.queued} : QList<OutboxItem>{};
        if (reportDayOf(entry.day, entry.report, waiting, {}).hasQueuedWords()) {
            // The newer words wait on this computer: they are the report now.
            look.title = plural(entry.queued->input.tasks.size(), QStringLiteral("task"));
            look.tasks = entry.queued->input.tasks;
            look.subtitle = QStringLiteral("Saved on this computer");
            look.badge = RowBadge::queued;
            look.spokenLabel = dayLong(entry.day) + QStringLiteral(", ") + look.title + QStringLiteral(", queued");
        }
        // An edit or a resubmission on its way: the server's status is about to change.
        if (running)
            tellRun(look, *running);
        return look;
    }
    case ListEntry::Kind::queued: {
        RowLook look;
        look.day = entry.day;
        look.style = RowStyle::fresh;
        look.tap = RowLook::Tap::edit;
        if (!entry.queued) {
            // Only the editor holds its words until the server answers.
            look.title = QStringLiteral("Your report");
            // merge() makes an entry without an item only for a day in filings; the fallback
            // serves a direct caller whose data has no run for the day.
            tellRun(look, running.value_or(FilingRun::sending));
            return look;
        }
        const OutboxItem &item = *entry.queued;
        look.title = plural(item.input.tasks.size(), QStringLiteral("task"));
        // Asked before lastError: an item refused earlier and now on its way again shows as
        // sending or checking, not as failed.
        if (running) {
            look.tasks = item.input.tasks;
            tellRun(look, *running);
        } else if (item.lastError) {
            look.error = *item.lastError;
            look.badge = RowBadge::failed;
            look.spokenLabel = dayLong(entry.day) + QStringLiteral(", not sent");
        } else {
            look.subtitle = QStringLiteral("Saved on this computer");
            look.tasks = item.input.tasks;
            look.badge = RowBadge::queued;
            look.spokenLabel = dayLong(entry.day) + QStringLiteral(", queued");
        }
        return look;
    }
    case ListEntry::Kind::missed: {
        const MissedDay &missed = *entry.missed;
        RowLook look;
        look.day = entry.day;
        look.title = QStringLiteral("No report filed");
        look.style = RowStyle::missed;
        // merge() takes missed days only from a garden model, so the 3 applies just to an entry
        // passed in without one.
        look.note = missedLine(missed, data.garden ? data.garden->backfillDays : 3, data.gardenOn);
        look.fileNow = missed.canStillFile;
        look.tap = missed.canStillFile ? RowLook::Tap::edit : RowLook::Tap::none;
        look.spokenLabel = dayLong(entry.day) + QStringLiteral(", no report filed. ") + *look.note;
        return look;
    }
    }
    return {};
}

ReportList::ReportList(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_column(new QVBoxLayout(this)), m_keys(new RowKeys(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

// Null for a day that isn't listed. The cast holds because setData() alone fills m_rows and wraps
// a ListRow each time.
ListRow *ReportList::rowFor(const QString &day) const
{
    EnterUp *entrance = m_rows.value(day);
    return entrance ? static_cast<ListRow *>(entrance->child()) : nullptr;
}

QStringList ReportList::sectionTitles() const
{
    QStringList titles;
    for (QWidget *section : m_sections)
        titles << static_cast<Overline *>(section)->label()->text();
    return titles;
}

// The order matters: the layout is emptied before widgets are deleted or added again, and rows of
// unlisted days go before the choice between empty state and rows. An error doesn't end the
// method, so its card can stand above either.
void ReportList::setData(const Data &data)
{
    const QString today = formatDay(Clock::instance().today());
    const QList<ListEntry> entries = merge(data.reports, data.outbox, data.garden, data.filings);

    clearLayout(m_column);
    qDeleteAll(m_sections);
    m_sections.clear();
    delete m_error;
    m_error = nullptr;

    if (data.error) {
        m_error = StateCard::error(errorMessage(data.error), QStringLiteral("Couldn't refresh"), m_actions.retry);
        m_column->addWidget(m_error);
        m_column->addSpacing(10);
    }

    // Rows of days no longer listed go; the others keep their widget.
    QSet<QString> listed;
    for (const ListEntry &entry : entries)
        listed.insert(entry.day);
    // erase() returns the next position, so the loop steps on by itself only past a kept row. With
    // no entries every row goes here, and the empty branch needn't touch m_rows.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!listed.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }

    if (entries.isEmpty()) {
        // The garden setting picks the text and the button's colours, so a change of it rebuilds
        // the widget. Before the first build m_emptyGarden has no value and differs from both true
        // and false.
        if (!m_empty || m_emptyGarden != data.gardenOn) {
            delete m_empty;
            m_emptyGarden = data.gardenOn;
            m_empty = new QWidget(this);
            auto *column = new QVBoxLayout(m_empty);
            column->setContentsMargins(16, 24, 16, 40);
            column->setSpacing(0);
            column->addWidget(new SproutIllustration, 0, Qt::AlignHCenter);
            column->addSpacing(20);
            auto *title = new VuvLabel(QStringLiteral("No reports yet"), vuvText(22, {.weight = 800}));
            title->setAlignment(Qt::AlignCenter);
            column->addWidget(title);
            column->addSpacing(12);
            m_emptyLine = data.gardenOn
                              ? QStringLiteral("File your first DPR tonight and your marigold gets its first bud.")
                              : QStringLiteral("File your first DPR tonight. It takes about two minutes.");
            auto *line = new VuvLabel(m_emptyLine, vuvText(14, {.line = 21}));
            line->setColorRole(&ColorRoles::onSurfaceVariant);
            line->setWordWrap(true);
            line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            column->addWidget(line);
            column->addSpacing(16);
            const auto &c = theme().colors();
            TintButtonLook look;
            if (data.gardenOn) {
                const auto cta = EmpColors::gardenCta();
                look = {.fill = cta.fill, .foreground = cta.text, .leading = 0xE798};
            } else {
                look = {.fill = c.primary, .foreground = c.onPrimary, .leading = 0xE745};
            }
            look.height = 52;
            look.fontSize = 15.5;
            auto *file = new TintButton(QStringLiteral("File my first DPR"), look);
            file->setOnPressed([this, today] { m_actions.file(today); });
            column->addWidget(file, 0, Qt::AlignHCenter);
        }
        m_column->addWidget(m_empty);
        m_column->addStretch(1);
        m_order.clear();
        return;
    }
    // The pointer must be null once rows show: showsEmpty() reads it, and the next empty list is
    // built because of it.
    delete m_empty;
    m_empty = nullptr;
    m_emptyGarden.reset();
    m_emptyLine.clear();

    m_order.clear();
    QString month;
    int position = 0;
    for (const ListEntry &entry : entries) {
        // The first seven characters are the month: "2024-05-02" gives "2024-05". Entries arrive
        // sorted by day, so a changed key is enough to start a section.
        const QString key = entry.day.left(7);
        if (key != month) {
            if (!month.isEmpty())
                m_column->addSpacing(6);
            month = key;
            auto *section = new Overline(monthTitle(key), 13);
            m_sections << section;
            m_column->addWidget(section);
            m_column->addSpacing(8);
        }
        EnterUp *entrance = m_rows.value(entry.day);
        if (!entrance) {
            // Only a day without a holder enters. The position counts kept rows too: a new row in
            // fourth place waits 3 × 40 = 120 ms, and from the ninth on there is no wait.
            entrance = new EnterUp(new ListRow, {.delayMs = enterDelayMs(position), .durationMs = 380, .offset = 24});
            m_rows.insert(entry.day, entrance);
        }
        const QString day = entry.day;
        const RowLook look = lookFor(entry, data, today);
        // Stays empty for Tap::none, the case of a missed day that can't be filed any more.
        std::function<void()> tap;
        if (look.tap == RowLook::Tap::open)
            tap = [this, day] { m_actions.open(day); };
        else if (look.tap == RowLook::Tap::edit)
            tap = [this, day] { m_actions.file(day); };
        auto *listRow = static_cast<ListRow *>(entrance->child());
        listRow->setRow(look, tap, [this, day] { m_actions.file(day); });
        // Comes after setRow(), which may have replaced the frame; a new holder has none before
        // that call.
        m_keys->adopt(listRow->frame());
        m_column->addWidget(entrance);
        m_column->addSpacing(8);
        m_order << entry.day;
        ++position;
    }
    m_column->addSpacing(6);
    m_column->addStretch(1);
}

} // namespace vuv::employee
