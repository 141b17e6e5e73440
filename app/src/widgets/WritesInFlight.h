#pragma once

// Which records have a write on its way to the server, whoever sends it: a
// page's checked write (widgets/LateWrite.h), one waiting behind an earlier
// write of the same record, the outbox's send. Keyed by the record, not by
// the write, so that any page, editor or export asks about what it shows or
// writes without knowing who sends:
//
//   const WritesInFlight *writes = WritesInFlight::of(this);
//   if (writes && writes->inFlight(recordOfAdjustment(month, id))) ... show it pending ...
//   for (const WriteInFlight &w : writes->under(recordsOfMonthAdjustments(month))) names << w.label;
//
// A sender adds its write when it goes and removes it when its outcome is
// known (add() / setState() / remove()); the session's checked writes go when
// it ends.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace vuv {

enum class InFlightState {
    queued,  // kept on this computer, sent when online (the outbox)
    waiting, // waits for an earlier write of the same record to end
    sending, // sent, no answer yet
    checking // the answer was lost: reads show whether it was done
};

struct WriteInFlight
{
    QString record;
    InFlightState state = InFlightState::sending;
    // Whose record it is, as a person reads it in "the adjustment for <label>".
    QString label;
    // What the write sends, as its page shows it.
    QVariant held;
};

// Record keys: one place builds them, so that senders and readers agree.
QString recordOfAdjustment(const QString &month, const QString &employeeId);
// The prefix of every adjustment record of a month.
QString recordsOfMonthAdjustments(const QString &month);
QString recordOfEmployee(const QString &employeeId);
// The prefix of every employee record (profiles, new employees).
QString recordsOfEmployees();
QString recordOfSettings(const QString &section);
// A day's attendance ("2026-12-18"), and the prefix of every day of a month ("2026-12").
QString recordOfAttendanceDay(const QString &dayKey);
QString recordsOfAttendanceMonth(const QString &month);
QString recordOfReport(const QString &dayKey);

class WritesInFlight final : public QObject
{
    Q_OBJECT
public:
    explicit WritesInFlight(QObject *parent = nullptr);

    // The session's registry for `page` (the one of its provider container).
    static WritesInFlight *of(QObject *page);

    // Some write of `record` is on its way.
    bool inFlight(const QString &record) const;
    // The earliest write of `record` still on its way, or none.
    std::optional<WriteInFlight> first(const QString &record) const;
    // Every write on its way to a record starting with `prefix`, oldest first.
    QList<WriteInFlight> under(const QString &prefix) const;

    // For senders: a write of `record` goes; the id names it until removed.
    int add(const WriteInFlight &write);
    void setState(int id, InFlightState state);
    void remove(int id);

signals:
    // A write of `record` came, changed state or went.
    void changed(const QString &record);

private:
    int m_next = 1;
    // By id; ids grow, so their order is the order the writes came in.
    QMap<int, WriteInFlight> m_writes;
};

} // namespace vuv
