/*
 * Decides which reports pass the inbox's filters, which one is selected and what a key does to
 * that selection. The filtering functions are static and depend on their arguments alone, while
 * the others change the public members and leave redrawing to the caller. fixSelection() and
 * onKey() work on the list they are given, so the caller must pass the filtered list it shows.
 */
#include "features/staff/inbox/InboxModel.h"

#include "ui/StatusSelector.h"

#include <algorithm>

namespace vuv::staff {

// The filters are joined by "and", and one that is not set lets every report through.
bool InboxModel::passes(const DprReport &report, const InboxFilters &filters)
{
    if (filters.department && report.department != *filters.department)
        return false;
    if (filters.delayedOnly && report.delayedCount() == 0)
        return false;
    // An approved report counts as reviewed too, so "unreviewed" keeps whatever is in neither of
    // these two states.
    const bool done = report.status == DprStatus::reviewed || report.status == DprStatus::approved;
    switch (filters.review) {
    case ReviewFilter::all:
        return true;
    case ReviewFilter::reviewed:
        return done;
    case ReviewFilter::unreviewed:
        return !done;
    }
    // Reached only if the filter holds a value outside its enum.
    return true;
}

QList<DprReport> InboxModel::filter(const QList<DprReport> &reports, const InboxFilters &filters)
{
    QList<DprReport> kept;
    for (const DprReport &r : reports) {
        if (passes(r, filters))
            kept.append(r);
    }
    return kept;
}

QStringList InboxModel::departments(const QList<DprReport> &reports)
{
    QStringList out;
    for (const DprReport &r : reports) {
        // Reports without a department add no blank entry. The match is exact, as in passes(), so
        // each name returned finds at least one report.
        if (!r.department.isEmpty() && !out.contains(r.department))
            out.append(r.department);
    }
    return out;
}

// A null pointer means "not known yet". Known rows win even when there are none: five rows of
// which two have been reminded give 3, and an empty list gives 0, whatever the counts say.
std::optional<int> InboxModel::missingCount(const QList<MissingReport> *rows, const ReportCounts *counts)
{
    if (rows)
        return int(std::count_if(rows->begin(), rows->end(),
                                 [](const MissingReport &m) { return !m.reminderSentAt.has_value(); }));
    if (counts)
        return int(counts->missing);
    return std::nullopt;
}

namespace {
// Gives -1 both when nothing is selected and when the selected report is not in the list; callers
// treat the two alike.
int indexOf(const QList<DprReport> &list, std::optional<qint64> id)
{
    if (!id)
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].id == *id)
            return i;
    }
    return -1;
}
} // namespace

bool InboxModel::fixSelection(const QList<DprReport> &filtered)
{
    // An empty list leaves the selection as it is, so it survives a reload. With ids 4, 7 and 9
    // listed, a selection of 8 moves to 4.
    if (filtered.isEmpty() || indexOf(filtered, selected) >= 0)
        return false;
    selected = filtered.first().id;
    return true;
}

InboxKeyOutcome InboxModel::onKey(const InboxKey &key, const QList<DprReport> &filtered)
{
    if (!key.press || key.autoRepeat || tab == InboxTab::missing || filtered.isEmpty() || key.inTextField)
        return {};
    const int i = indexOf(filtered, selected);
    const int last = int(filtered.size()) - 1;
    switch (key.key) {
    case Qt::Key_Down:
        // Stops at the end instead of wrapping: at index 2 of three rows, min(3, 2) stays at 2.
        // With no valid selection the first row is taken. The key counts as handled either way.
        selected = filtered[i < 0 ? 0 : std::min(i + 1, last)].id;
        return {.handled = true};
    case Qt::Key_Up:
        selected = filtered[i < 0 ? 0 : std::max(i - 1, 0)].id;
        return {.handled = true};
    case Qt::Key_Home:
        selected = filtered.first().id;
        return {.handled = true};
    case Qt::Key_End:
        selected = filtered.last().id;
        return {.handled = true};
    case Qt::Key_R: {
        // Shift gives the same letter; with a command modifier it is a shortcut.
        if (key.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return {};
        if (i < 0)
            return {};
        // R is taken even when the status does not allow a review; only the report is then left
        // out.
        InboxKeyOutcome out{.handled = true};
        if (canReview(filtered[i].status))
            out.review = filtered[i];
        return out;
    }
    default:
        return {};
    }
}

void InboxModel::applyIntents(std::optional<InboxTab> wantedTab, std::optional<qint64> reportId, QDate today)
{
    if (wantedTab)
        tab = *wantedTab;
    // The filters are cleared because they could hide the wanted report. The tab is not touched
    // here: it changes only when one is passed as well.
    if (reportId) {
        selected = *reportId;
        day = today;
        clearFilters();
    }
}

void InboxModel::pickDay(QDate newDay)
{
    day = newDay;
    selected.reset();
}

bool canReview(DprStatus status)
{
    return status == DprStatus::submitted || status == DprStatus::sentBack;
}

bool canApprove(DprStatus status)
{
    return status != DprStatus::approved;
}

bool canSendBack(DprStatus status)
{
    return status != DprStatus::sentBack;
}

QString taskStatusLabel(TaskStatus status)
{
    // The words the employee's status control reads out.
    return StatusSelector::accessibleLabel(status);
}

} // namespace vuv::staff
