#pragma once

#include "data/api/StaffRecords.h"
#include "features/staff/providers/StaffIntents.h"
#include "models/DprReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::staff {

// The review-state filter of the inbox, in the order of its switch.
enum class ReviewFilter { all, unreviewed, reviewed };
// What the inbox's own actions ask of the server for one report.
enum class ReportAction { review, approve };

struct InboxFilters
{
    std::optional<QString> department;
    bool delayedOnly = false;
    ReviewFilter review = ReviewFilter::all;

    bool operator==(const InboxFilters &) const = default;
};

// A key event as the inbox sees it.
struct InboxKey
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool press = true;
    bool autoRepeat = false;
    // The keyboard focus is in a text field (the comment composer).
    bool inTextField = false;
};

// What a key did: whether it was taken, and the report to mark reviewed.
struct InboxKeyOutcome
{
    bool handled = false;
    std::optional<DprReport> review = std::nullopt;
};

// The inbox's choices without any widget: tab, day, filters and selection,
// and the rules that move them (filtering, keys, intents), so that tables can
// test them.
class InboxModel
{
public:
    InboxTab tab = InboxTab::filed;
    QDate day;
    InboxFilters filters;
    std::optional<qint64> selected;

    // Keeps the reports that pass every filter, in the server's order.
    static QList<DprReport> filter(const QList<DprReport> &reports, const InboxFilters &filters);
    static bool passes(const DprReport &report, const InboxFilters &filters);
    // Each report's department once, in the order of first occurrence.
    static QStringList departments(const QList<DprReport> &reports);
    // The missing tab's count: rows the server has not yet reminded, once
    // rows are known; else the day's missing count; else none.
    static std::optional<int> missingCount(const QList<MissingReport> *rows, const ReportCounts *counts);

    QList<DprReport> filtered(const QList<DprReport> &reports) const { return filter(reports, filters); }
    void clearFilters() { filters = {}; }

    // In the split layout something is always selected while the filtered
    // list has reports: a selection outside it moves to the first. True when
    // the selection changed.
    bool fixSelection(const QList<DprReport> &filtered);

    // Arrow keys move the selection within `filtered`; R asks to mark the
    // selected report reviewed when its status allows it.
    InboxKeyOutcome onKey(const InboxKey &key, const QList<DprReport> &filtered);

    // Applies the inbox intents: a tab; a report to select, which also brings
    // the day back to `today` and clears every filter.
    void applyIntents(std::optional<InboxTab> tab, std::optional<qint64> reportId, QDate today);

    // A date chosen in the picker: the day changes and the selection goes.
    void pickDay(QDate newDay);
};

// A submitted or sent-back report can be marked reviewed; every report but
// an approved one approved; every report but a sent-back one sent back.
bool canReview(DprStatus status);
bool canApprove(DprStatus status);
bool canSendBack(DprStatus status);

// "Completed", "In progress", "Delayed".
QString taskStatusLabel(TaskStatus status);

} // namespace vuv::staff
