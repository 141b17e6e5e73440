/*
 * Tracks the edits of one day's attendance from the sheet that was read to the save that was
 * confirmed. adopt() decides whether a newly read sheet replaces, joins or reconciles the maps of
 * saved, shown and baseline values. The setters change only the shown values, and comparing the
 * maps yields the pending and touched rows. A save runs as savePlan(), then the sending by the
 * caller, then applySaved() with the generation noted when the plan was made. When its outcome is
 * unknown, resyncOnNextRead() prepares the next adopt() instead.
 */
#include "features/staff/attendance_screen/DailySheetModel.h"

#include "attendance/AttendanceRules.h"
#include "dates/Dates.h"
#include "features/staff/widgets/StaffFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace vuv::staff {

namespace {

// Edit writes a missing time as an empty string, while the rules and AttendanceInput take an
// optional; this turns the first form into the second.
std::optional<QString> filled(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

DailySheetModel::Edit DailySheetModel::Edit::of(std::optional<AttendanceCode> code, const std::optional<QString> &in,
                                                const std::optional<QString> &out)
{
    return {code, in.value_or(QString()), out.value_or(QString())};
}

// None keeps the present time, while an empty string replaces it. So copy("", none) clears the in
// time and leaves the out time alone.
DailySheetModel::Edit DailySheetModel::Edit::copy(const std::optional<QString> &in,
                                                  const std::optional<QString> &out) const
{
    return {code, in.value_or(inTime), out.value_or(outTime)};
}

std::optional<QString> DailySheetModel::normalise(const QString &typed)
{
    // The colon is optional and the minutes need two digits. For "930" the first group gives back
    // a digit so that "30" can match, which leaves 9 and 30; "30" and "9:5" do not match at all.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2}):?(\\d{2})$"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString hhmm = m.captured(1).rightJustified(2, u'0') + u':' + m.captured(2);
    // The pattern checks only the shape: "2575" passes it as "25:75" and is refused here.
    if (!parseTimeOfDay(hhmm))
        return std::nullopt;
    return hhmm;
}

bool DailySheetModel::invalid(const QString &typed)
{
    return !normalise(typed).has_value();
}

bool DailySheetModel::isWorkingCode(const std::optional<AttendanceCode> &code)
{
    return code && isWorking(*code);
}

std::optional<int> DailySheetModel::workedMinutes(const Edit &edit)
{
    return AttendanceRules::workedMinutes(filled(edit.inTime), filled(edit.outTime));
}

QString DailySheetModel::barText(int pending, QDate date, bool phone)
{
    if (phone)
        return QString::number(pending) + QStringLiteral(" unsaved");
    return plural(pending, QStringLiteral("unsaved change")) + QStringLiteral(" · ") + dayMonth(date);
}

QString DailySheetModel::guardMessage(int touched, QDate date)
{
    return plural(touched, QStringLiteral("row")) + QStringLiteral(" for ") + dayMonth(date) +
           QStringLiteral(" haven't been saved.");
}

QString DailySheetModel::hintText(int unsaved)
{
    return plural(unsaved, QStringLiteral("row")) +
           QStringLiteral(" not marked yet · pre-filled from the defaults until you save");
}

std::optional<DailySheetModel::Edit> DailySheetModel::saved(const AttendanceSheetRow &row)
{
    if (!row.entry)
        return std::nullopt;
    return Edit::of(row.entry->code, row.entry->inTime, row.entry->outTime);
}

DailySheetModel::Edit DailySheetModel::initial(const AttendanceSheetRow &row) const
{
    if (const auto entry = saved(row))
        return *entry;
    return Edit::of(row.suggestedCode, row.suggestedIn, row.suggestedOut);
}

DailySheetModel::Adoption DailySheetModel::adopt(const AttendanceSheet &sheet)
{
    if (m_sheet && *m_sheet == sheet)
        return Adoption::same;
    // Tested before the merge, since touched rows would otherwise lead there and a merge keeps the
    // old saved entries. An identical sheet has returned above and leaves the request waiting.
    if (m_resyncDay == sheet.date && m_sheet && m_sheet->date == sheet.date) {
        m_resyncDay.reset();
        if (sheet.locked) {
            rebuild(sheet);
            return Adoption::rebuilt;
        }
        resync(sheet);
        return Adoption::resynced;
    }
    if (m_sheet && m_sheet->date == sheet.date && !touchedIds().isEmpty()) {
        merge(sheet);
        return Adoption::merged;
    }
    rebuild(sheet);
    return Adoption::rebuilt;
}

void DailySheetModel::rebuild(const AttendanceSheet &sheet)
{
    // Besides emptying the maps this raises the generation, so a save begun on the old maps can no
    // longer be applied to the new ones.
    clear();
    m_sheet = sheet;
    for (const AttendanceSheetRow &row : sheet.rows) {
        const QString &id = row.employee.id;
        if (m_server.contains(id))
            continue; // a second row for one employee would share its maps
        m_ids.append(id);
        // A row without an entry gets none here but its suggestion in the other two maps. It is
        // therefore pending from the start, yet not touched.
        m_server.insert(id, saved(row));
        m_edits.insert(id, initial(row));
        m_baseline.insert(id, initial(row));
    }
}

void DailySheetModel::merge(const AttendanceSheet &sheet)
{
    // The saved entries of rows already held are not refreshed here: a row's
    // pending state stays what staff saw while they edited it.
    QStringList ids;
    QHash<QString, std::optional<Edit>> server;
    QHash<QString, Edit> edits;
    QHash<QString, Edit> baseline;
    for (const AttendanceSheetRow &row : sheet.rows) {
        const QString &id = row.employee.id;
        if (server.contains(id))
            continue;
        ids.append(id);
        // Held rows carry all three values over, and new rows start as in rebuild(). Rows missing
        // from the new sheet lose their edits, as only the rows of this sheet are copied.
        if (m_edits.contains(id)) {
            server.insert(id, m_server.value(id));
            edits.insert(id, m_edits.value(id));
            baseline.insert(id, m_baseline.value(id));
        } else {
            server.insert(id, saved(row));
            edits.insert(id, initial(row));
            baseline.insert(id, initial(row));
        }
    }
    // The new maps replace the old ones only after the loop, which still reads the old ones. The
    // generation stays, so a save already running can still be applied.
    m_sheet = sheet;
    m_ids = std::move(ids);
    m_server = std::move(server);
    m_edits = std::move(edits);
    m_baseline = std::move(baseline);
}

void DailySheetModel::resync(const AttendanceSheet &sheet)
{
    QStringList ids;
    QHash<QString, std::optional<Edit>> server;
    QHash<QString, Edit> edits;
    QHash<QString, Edit> baseline;
    for (const AttendanceSheetRow &row : sheet.rows) {
        const QString &id = row.employee.id;
        if (server.contains(id))
            continue;
        ids.append(id);
        const std::optional<Edit> held = saved(row);
        // Unlike merge(), this takes the server's entry for known rows too, so whether a row is
        // pending is judged against what is saved now.
        server.insert(id, held);
        const bool known = m_edits.contains(id);
        const Edit shown = m_edits.value(id);
        const bool untouched = known && shown == m_baseline.value(id);
        // Compares what a save would record, not the typed text: a shown "930" matches a saved
        // "09:30". The test of held matters, because a time that cannot be sent gives none and
        // would otherwise equal a missing entry.
        const bool taken = known && held && asSent(shown) == held;
        if (!known || untouched || taken) {
            edits.insert(id, initial(row));
            baseline.insert(id, initial(row));
        } else {
            edits.insert(id, shown);
            // The old baseline is kept so that the row still counts as touched.
            baseline.insert(id, m_baseline.value(id));
        }
    }
    m_sheet = sheet;
    m_ids = std::move(ids);
    m_server = std::move(server);
    m_edits = std::move(edits);
    m_baseline = std::move(baseline);
}

std::optional<DailySheetModel::Edit> DailySheetModel::asSent(const Edit &edit)
{
    if (!isWorkingCode(edit.code))
        return Edit{edit.code, QString(), QString()};
    const std::optional<QString> in = normalise(edit.inTime);
    const std::optional<QString> out = normalise(edit.outTime);
    if (!in || !out)
        return std::nullopt;
    return Edit{edit.code, *in, *out};
}

bool DailySheetModel::holds(const AttendanceSheet &sheet, const SavePlan &plan)
{
    for (auto it = plan.snapshot.cbegin(); it != plan.snapshot.cend(); ++it) {
        const auto row = std::find_if(sheet.rows.cbegin(), sheet.rows.cend(),
                                      [&](const AttendanceSheetRow &r) { return r.employee.id == it.key(); });
        if (row == sheet.rows.cend())
            return false;
        const std::optional<Edit> held = saved(*row);
        // Both sides are normalised first, so a time typed as "9:30" and returned as "09:30"
        // counts as the same.
        if (!held || asSent(*held) != asSent(it.value()))
            return false;
    }
    // An empty plan proves nothing was saved, so it gives false.
    return !plan.snapshot.isEmpty();
}

void DailySheetModel::resyncOnNextRead(const QString &day)
{
    // A request for a day other than the adopted one is dropped; clear() drops a waiting one too.
    if (m_sheet && m_sheet->date == day)
        m_resyncDay = day;
}

void DailySheetModel::clear()
{
    m_resyncDay.reset();
    m_sheet.reset();
    m_ids.clear();
    m_server.clear();
    m_edits.clear();
    m_baseline.clear();
    ++m_generation;
}

const AttendanceSheetRow *DailySheetModel::row(const QString &id) const
{
    if (!m_sheet)
        return nullptr;
    for (const AttendanceSheetRow &r : m_sheet->rows) {
        if (r.employee.id == id)
            return &r;
    }
    return nullptr;
}

bool DailySheetModel::isPending(const QString &id) const
{
    const std::optional<Edit> s = m_server.value(id);
    // value() gives none both for an unknown id and for a row never saved. The contains() test
    // tells them apart: only the second is pending.
    return m_edits.contains(id) && (!s || *s != m_edits.value(id));
}

bool DailySheetModel::isTouched(const QString &id) const
{
    return m_edits.contains(id) && m_edits.value(id) != m_baseline.value(id);
}

QStringList DailySheetModel::dirtyIds() const
{
    QStringList out;
    for (const QString &id : m_ids) {
        if (isPending(id))
            out.append(id);
    }
    return out;
}

QStringList DailySheetModel::touchedIds() const
{
    QStringList out;
    for (const QString &id : m_ids) {
        if (isTouched(id))
            out.append(id);
    }
    return out;
}

int DailySheetModel::unsavedCount() const
{
    int n = 0;
    for (const QString &id : m_ids)
        n += hasSavedEntry(id) ? 0 : 1;
    return n;
}

void DailySheetModel::setCode(const QString &id, AttendanceCode code)
{
    if (!m_sheet || !m_edits.contains(id))
        return;
    const Edit now = m_edits.value(id);
    // The row's present times go in with the sheet's defaults, and both times are replaced by the
    // answer, so a time missing from it becomes empty.
    const auto [in, out] =
        AttendanceRules::suggestedTimes(code, m_sheet->defaults, filled(now.inTime), filled(now.outTime));
    m_edits.insert(id, Edit::of(code, in, out));
}

void DailySheetModel::setInTime(const QString &id, const QString &typed)
{
    if (m_edits.contains(id))
        m_edits.insert(id, m_edits.value(id).copy(typed, std::nullopt));
}

void DailySheetModel::setOutTime(const QString &id, const QString &typed)
{
    if (m_edits.contains(id))
        m_edits.insert(id, m_edits.value(id).copy(std::nullopt, typed));
}

void DailySheetModel::markAllPresent()
{
    if (!m_sheet)
        return;
    const AttendanceSettings &d = m_sheet->defaults;
    for (const QString &id : m_ids) {
        const Edit now = m_edits.value(id);
        // Only empty times are filled. With defaults 09:30 and 18:30, a row with 10:00 typed and
        // no out time becomes 10:00 to 18:30.
        m_edits.insert(id, Edit{AttendanceCode::present, now.inTime.isEmpty() ? d.defaultIn : now.inTime,
                                now.outTime.isEmpty() ? d.defaultOut : now.outTime});
    }
}

void DailySheetModel::discard()
{
    for (const QString &id : m_ids) {
        if (const std::optional<Edit> s = m_server.value(id)) {
            // Falls back to the entry as last known in m_server, which includes saves applied
            // since the sheet was read; the entry in the sheet's row may be older.
            m_edits.insert(id, *s);
        } else if (const AttendanceSheetRow *r = row(id)) {
            m_edits.insert(id, Edit::of(r->suggestedCode, r->suggestedIn, r->suggestedOut));
        }
    }
}

DailySheetModel::SavePlan DailySheetModel::savePlan() const
{
    SavePlan plan;
    for (const QString &id : dirtyIds()) {
        const Edit e = m_edits.value(id);
        AttendanceInput input{id, e.code, std::nullopt, std::nullopt, std::nullopt};
        if (isWorkingCode(e.code)) {
            const std::optional<QString> in = normalise(e.inTime);
            const std::optional<QString> out = normalise(e.outTime);
            if (!in || !out) {
                const AttendanceSheetRow *r = row(id);
                // Returns a fresh plan without the entries gathered so far, so a single bad time
                // keeps the whole day from being sent in part.
                return SavePlan{{}, {}, r ? r->employee.name : id};
            }
            input.inTime = filled(*in);
            input.outTime = filled(*out);
        }
        plan.entries.append(input);
        // Holds the text as typed, not the normalised times, so applySaved() can compare it with
        // the shown value.
        plan.snapshot.insert(id, e);
    }
    return plan;
}

bool DailySheetModel::applySaved(const SavePlan &plan, quint64 generation)
{
    // The maps were cleared or rebuilt since the plan was made, so its rows may belong to another
    // day.
    if (generation != m_generation)
        return false;
    for (const AttendanceInput &input : plan.entries) {
        if (!m_edits.contains(input.employeeId))
            continue; // left the sheet in a merge meanwhile
        const Edit sent = Edit::of(input.code, input.inTime, input.outTime);
        m_server.insert(input.employeeId, sent);
        // If "930" was sent as "09:30" and the row still shows "930", it now shows "09:30" and is
        // no longer pending. If it was changed to "945" meanwhile, only the saved value moves to
        // "09:30" and "945" stays pending.
        if (m_edits.value(input.employeeId) == plan.snapshot.value(input.employeeId)) {
            m_edits.insert(input.employeeId, sent);
            m_baseline.insert(input.employeeId, sent);
        }
    }
    return true;
}

} // namespace vuv::staff
