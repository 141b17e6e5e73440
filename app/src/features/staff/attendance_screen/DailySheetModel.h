#pragma once

#include "data/api/AttendanceRecords.h"
#include "enums/AttendanceCode.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::staff {

// What the daily attendance sheet holds while staff mark a day, without any
// widget: the adopted sheet and three views of every row (what the server has
// saved, what the row shows now, what it showed when adopted), kept in the
// sheet's row order. The page draws from it and sends what it answers.
//
// Pending rows (`dirtyIds`) differ from what is saved, so a row never saved is
// always pending; touched rows (`touchedIds`) differ from what was adopted,
// i.e. what staff changed themselves. Only touched rows make leaving the day
// ask, and only they keep a reloaded sheet of the same day from replacing the
// edits.
class DailySheetModel
{
public:
    // One row's value as the sheet shows it; times are kept as typed.
    struct Edit
    {
        std::optional<AttendanceCode> code;
        QString inTime;
        QString outTime;

        static Edit of(std::optional<AttendanceCode> code, const std::optional<QString> &in,
                       const std::optional<QString> &out);
        Edit copy(const std::optional<QString> &in, const std::optional<QString> &out) const;
        bool operator==(const Edit &) const = default;
    };

    enum class Adoption {
        same,     // the sheet already adopted: nothing changed
        merged,   // the same day while rows are touched: edits kept, rows aligned
        rebuilt,  // maps cleared and built afresh
        resynced, // read again after a write that may have landed: see resyncOnNextRead
    };

    // What a save sends, or the row whose typed time cannot be sent.
    struct SavePlan
    {
        QList<AttendanceInput> entries;
        // Each sent row's value as it stood when the plan was made.
        QHash<QString, Edit> snapshot;
        std::optional<QString> refusedName;
    };

    // A time as typed, trimmed and written "HH:mm" ("930" and "9:30" give
    // "09:30"); none when it is not a time of day. An empty text gives "".
    static std::optional<QString> normalise(const QString &typed);
    // A filled time that normalise() refuses.
    static bool invalid(const QString &typed);
    // Present, WFH and the two half days carry times; no code carries none.
    static bool isWorkingCode(const std::optional<AttendanceCode> &code);

    // Minutes worked from the times as typed; none when either is not a strict "HH:mm".
    static std::optional<int> workedMinutes(const Edit &edit);

    // "3 unsaved changes · 12 Mar", or "3 unsaved" on a phone.
    static QString barText(int pending, QDate date, bool phone);
    // "1 row for 12 Mar haven't been saved."
    static QString guardMessage(int touched, QDate date);
    // "2 rows not marked yet · pre-filled from the defaults until you save"
    static QString hintText(int unsaved);

    Adoption adopt(const AttendanceSheet &sheet);
    // Drops the sheet and the maps (a new day, the other view).
    void clear();

    const std::optional<AttendanceSheet> &sheet() const { return m_sheet; }
    bool hasSheet() const { return m_sheet.has_value(); }
    bool isLocked() const { return m_sheet && m_sheet->locked; }
    // Changes whenever the maps are cleared or rebuilt; a merge keeps it.
    quint64 generation() const { return m_generation; }

    // Employee ids in row order.
    const QStringList &ids() const { return m_ids; }
    const AttendanceSheetRow *row(const QString &id) const;
    std::optional<Edit> server(const QString &id) const { return m_server.value(id); }
    Edit edit(const QString &id) const { return m_edits.value(id); }
    Edit baseline(const QString &id) const { return m_baseline.value(id); }
    bool hasSavedEntry(const QString &id) const { return m_server.value(id).has_value(); }
    bool isPending(const QString &id) const;
    bool isTouched(const QString &id) const;
    QStringList dirtyIds() const;
    QStringList touchedIds() const;
    // Rows without a saved entry.
    int unsavedCount() const;

    // The row takes the code, keeping typed times and filling missing ones
    // for a working code; other codes drop both times.
    void setCode(const QString &id, AttendanceCode code);
    void setInTime(const QString &id, const QString &typed);
    void setOutTime(const QString &id, const QString &typed);
    // Every row present, empty times filled from the defaults.
    void markAllPresent();
    // Every row back to its saved entry, or to its suggestion when it has none.
    void discard();

    // The entries of every pending row, in row order; the first working row
    // with a time that is not a time of day stops the plan (nothing to send).
    SavePlan savePlan() const;
    // After the server took `plan`: only while the maps are still those of
    // `generation`. Each sent row's saved value becomes what was sent; its
    // edit and baseline follow only when the row still shows what was sent,
    // so an edit made while the save ran stays pending. False when the maps
    // moved on and nothing was changed.
    bool applySaved(const SavePlan &plan, quint64 generation);
    // After a save of `day` whose outcome is unknown (the server took too
    // long, or answered 409): the next different sheet of that day takes the
    // saved entries the server now holds. A row that shows what the server
    // holds, or that staff did not touch, takes the server's value; a touched
    // row the server did not take keeps what was typed and stays pending. A
    // sheet that came back locked is shown as the server holds it.
    void resyncOnNextRead(const QString &day);
    bool awaitsResync() const { return m_resyncDay.has_value(); }
    // Whether `sheet` holds every row of `plan` saved as it was sent: how a
    // save whose answer was lost is seen done.
    static bool holds(const AttendanceSheet &sheet, const SavePlan &plan);

private:
    Edit initial(const AttendanceSheetRow &row) const;
    static std::optional<Edit> saved(const AttendanceSheetRow &row);
    void rebuild(const AttendanceSheet &sheet);
    void merge(const AttendanceSheet &sheet);
    void resync(const AttendanceSheet &sheet);
    // What a save would record for `edit`: times normalised, none for a code
    // without times; none at all when a time cannot be sent.
    static std::optional<Edit> asSent(const Edit &edit);

    std::optional<AttendanceSheet> m_sheet;
    QStringList m_ids;
    QHash<QString, std::optional<Edit>> m_server;
    QHash<QString, Edit> m_edits;
    QHash<QString, Edit> m_baseline;
    quint64 m_generation = 0;
    std::optional<QString> m_resyncDay;
};

} // namespace vuv::staff
