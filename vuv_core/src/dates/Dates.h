#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Days travel as day keys "YYYY-MM-DD", months as month keys "YYYY-MM",
// times of day as "HH:mm" (held as minutes since midnight, 0 to 1439) and
// instants as ISO-8601 text. Days and months are QDate: a calendar day has no
// time zone, so a daylight-saving change (even one at midnight) never moves
// it. Instants are converted to the machine's local time before their day is
// taken.
namespace vuv {

// Day keys. parseDay accepts exactly four ASCII digits, "-", two, "-", two,
// naming a real day; anything else, or nothing, gives nothing.
QString formatDay(QDate date);
std::optional<QDate> parseDay(const QString &text);
std::optional<QDate> parseDay(const std::optional<QString> &text);

// Month keys; parseMonth gives the first day of the month. Years 2000 to
// 2200 only.
QString formatMonth(QDate date);
QString formatMonth(int year, int month);
std::optional<QDate> parseMonth(const QString &text);
std::optional<QDate> parseMonth(const std::optional<QString> &text);

// Times of day as minutes since midnight. parseTimeOfDay accepts exactly
// "HH:mm" with hours 00-23 and minutes 00-59. formatTimeOfDay wraps any count
// into one day (-10 gives "23:50", 1445 gives "00:05").
std::optional<int> parseTimeOfDay(const QString &text);
std::optional<int> parseTimeOfDay(const std::optional<QString> &text);
QString formatTimeOfDay(qint64 minutes);

// The local calendar day of an instant (an instant in UTC or with an offset is
// converted to local time first).
QDate dayOnly(const QDateTime &instant);
// Calendar days, not 24-hour spans.
QDate addDays(QDate date, qint64 days);
QDate monthEnd(QDate date);
int daysInMonth(int year, int month);

// The local instant a day begins: midnight, or the first minute that exists
// when the clocks skip midnight.
QDateTime startOfDay(QDate date);

// ISO-8601 instants. A text without an offset is local time; the result is in
// local time. Anything unreadable gives nothing.
std::optional<QDateTime> parseInstant(const QString &text);
// UTC with milliseconds, "2025-01-31T04:30:00.000Z".
QString formatInstantUtc(const QDateTime &instant);

// The financial year runs from 1 April to 31 March and is named by the year
// it starts in.
int fyStartYear(QDate date);
QDate fyStart(int year);
// 31 March of the following year (that day, not its end).
QDate fyEnd(int year);
// "FY 2025–26".
QString fyLabel(int year);

} // namespace vuv
