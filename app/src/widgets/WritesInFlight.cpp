/*
 * Keeps the writes on their way in a map by id and finds them by exact record or by prefix. A
 * sender holds the id from add() and passes it to setState() and remove(). Each change is made in
 * the map before changed() goes out, so a listener that asks back at once reads the new state.
 */
#include "widgets/WritesInFlight.h"

#include "widgets/WriteLedger.h"

namespace vuv {

using namespace Qt::StringLiterals;

QString recordOfAdjustment(const QString &month, const QString &employeeId)
{
    return recordsOfMonthAdjustments(month) + employeeId;
}

QString recordsOfMonthAdjustments(const QString &month)
{
    // The closing slash ends the month: "adjustment/2026-12/" starts the key of each employee in
    // it.
    return u"adjustment/"_s + month + u'/';
}

QString recordOfEmployee(const QString &employeeId)
{
    return recordsOfEmployees() + employeeId;
}

QString recordsOfEmployees()
{
    return u"employee/"_s;
}

QString recordOfSettings(const QString &section)
{
    return u"settings/"_s + section;
}

QString recordOfAttendanceDay(const QString &dayKey)
{
    return u"attendance/"_s + dayKey;
}

QString recordsOfAttendanceMonth(const QString &month)
{
    // With the closing dash, "2026-12" gives "attendance/2026-12-", which "attendance/2026-12-18"
    // starts with.
    return u"attendance/"_s + month + u'-';
}

QString recordOfReport(const QString &dayKey)
{
    return u"report/"_s + dayKey;
}

WritesInFlight::WritesInFlight(QObject *parent) : QObject(parent) {}

WritesInFlight *WritesInFlight::of(QObject *page)
{
    WriteLedger *ledger = WriteLedger::of(page);
    return ledger ? ledger->inFlight() : nullptr;
}

bool WritesInFlight::inFlight(const QString &record) const
{
    return first(record).has_value();
}

std::optional<WriteInFlight> WritesInFlight::first(const QString &record) const
{
    for (const WriteInFlight &w : m_writes)
        if (w.record == record)
            return w;
    return std::nullopt;
}

QList<WriteInFlight> WritesInFlight::under(const QString &prefix) const
{
    QList<WriteInFlight> found;
    for (const WriteInFlight &w : m_writes)
        if (w.record.startsWith(prefix))
            found.append(w);
    return found;
}

int WritesInFlight::add(const WriteInFlight &write)
{
    // Counts from 1, which leaves 0 free for a run without an entry.
    const int id = m_next++;
    m_writes.insert(id, write);
    emit changed(write.record);
    return id;
}

void WritesInFlight::setState(int id, InFlightState state)
{
    const auto it = m_writes.find(id);
    // An id already removed, or a state already set, signals nothing.
    if (it == m_writes.end() || it->state == state)
        return;
    it->state = state;
    emit changed(it->record);
}

void WritesInFlight::remove(int id)
{
    const auto it = m_writes.find(id);
    if (it == m_writes.end())
        return;
    // Copied because erasing destroys the entry, and the signal still needs its record.
    const QString record = it->record;
    m_writes.erase(it);
    emit changed(record);
}

} // namespace vuv
