#include "punches/PunchRows.h"

#include "Ascii.h"
#include "Json.h"
#include "punches/DateShape.h"
#include "text/JsonText.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <array>
#include <utility>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {

bool isDateSeparator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.';
}

// The length of the run of ASCII digits starting at i.
qsizetype digitRun(QStringView s, qsizetype i)
{
    qsizetype end = i;
    while (end < s.size() && isAsciiDigit(s[end]))
        ++end;
    return end - i;
}

// A whole number of at most nine digits (so it cannot overflow an int);
// nothing for an empty text, any other character or a longer run.
std::optional<int> smallNumber(QStringView s)
{
    if (s.isEmpty() || s.size() > 9 || digitRun(s, 0) != s.size())
        return std::nullopt;
    int n = 0;
    for (const QChar c : s)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QStringView cellOrEmpty(const QStringList &row, qsizetype column)
{
    return column >= 0 && column < row.size() ? QStringView(row[column]) : QStringView();
}

// The time text of a date-and-time cell: all pieces after the first, the cell
// being split at every space and capital T.
QString timeAfterDate(QStringView cell)
{
    const qsizetype split = [&] {
        for (qsizetype i = 0; i < cell.size(); ++i) {
            if (cell[i] == u' ' || cell[i] == u'T')
                return i;
        }
        return cell.size();
    }();
    if (split >= cell.size())
        return {};
    QString rest = cell.sliced(split + 1).toString();
    rest.replace(u'T', u' ');
    return rest;
}

struct Group
{
    QString id;
    QString date;
    QString earliest;
    QString latest;
    int punches = 0;
};

// Hands each record to `give`, in order. Rows become records one at a time,
// so a caller that writes them out never holds them all.
template<typename CellAt, typename Emit>
void extract(qsizetype rowCount, CellAt cellAt, const QList<ColumnRole> &roles, Emit give,
             std::optional<ColumnRole> dateTimeOrderSet = std::nullopt)
{
    std::array<qsizetype, allColumnRoles.size()> column;
    column.fill(-1);
    qsizetype dateColumn = -1;
    for (qsizetype c = 0; c < roles.size(); ++c) {
        qsizetype &first = column[std::size_t(roles[c])];
        if (first < 0)
            first = c;
        if (dateColumn < 0 && isDateRole(roles[c]))
            dateColumn = c;
    }
    const ColumnRole dateOrder = dateColumn >= 0 ? roles[dateColumn] : ColumnRole::dateDmy;
    auto cellIn = [&](qsizetype row, qsizetype c) -> QString {
        return c < 0 ? QString() : cellAt(row, c).trimmed().toString();
    };
    auto cell = [&](qsizetype row, ColumnRole role) { return cellIn(row, column[std::size_t(role)]); };
    auto dateOf = [](const QString &text, ColumnRole order) { return isoDate(text, order).value_or(text); };

    const qsizetype dateTimeColumn = column[std::size_t(ColumnRole::punchDateTime)];
    if (dateTimeColumn < 0 && column[std::size_t(ColumnRole::punchTime)] < 0) {
        for (qsizetype r = 0; r < rowCount; ++r) {
            give(PunchRecord{
                .id = cell(r, ColumnRole::employeeId),
                .date = dateOf(cellIn(r, dateColumn), dateOrder),
                .inTime = hhmm(cell(r, ColumnRole::inTime)),
                .outTime = hhmm(cell(r, ColumnRole::outTime)),
            });
        }
        return;
    }

    // Without a mapped date column, the date-and-time cells decide their
    // order together, by the lines that read only one way (DateOrderVote). A
    // year-first cell is unambiguous and reads year-first.
    ColumnRole dateTimeOrder = dateOrder;
    if (dateTimeColumn >= 0 && dateColumn < 0 && dateTimeOrderSet) {
        dateTimeOrder = *dateTimeOrderSet;
    } else if (dateTimeColumn >= 0 && dateColumn < 0) {
        DateOrderVote vote;
        for (qsizetype r = 0; r < rowCount; ++r)
            vote.add(cellAt(r, dateTimeColumn));
        dateTimeOrder = vote.order();
    }

    QHash<std::pair<QString, QString>, qsizetype> groupAt;
    QList<Group> groups;
    for (qsizetype r = 0; r < rowCount; ++r) {
        QString date;
        QString timeText;
        if (dateTimeColumn >= 0) {
            const QString text = cell(r, ColumnRole::punchDateTime);
            ColumnRole order = dateTimeOrder;
            if (dateColumn < 0 && detail::dateShape(text).yearFirst)
                order = ColumnRole::dateYmd;
            date = dateOf(text, order);
            timeText = timeAfterDate(text);
        } else {
            date = dateOf(cellIn(r, dateColumn), dateOrder);
            timeText = cell(r, ColumnRole::punchTime);
        }
        std::pair key{cell(r, ColumnRole::employeeId), std::move(date)};
        auto it = groupAt.constFind(key);
        if (it == groupAt.cend()) {
            groups.append({.id = key.first, .date = key.second, .earliest = {}, .latest = {}, .punches = 0});
            it = groupAt.insert(std::move(key), groups.size() - 1);
        }
        Group &g = groups[*it];
        if (const std::optional<QString> punch = hhmm(timeText)) {
            // "HH:mm" texts sort in time order.
            if (g.punches == 0 || *punch < g.earliest)
                g.earliest = *punch;
            if (g.punches == 0 || *punch > g.latest)
                g.latest = *punch;
            ++g.punches;
        }
    }
    groupAt.clear();
    for (const Group &g : std::as_const(groups)) {
        give(PunchRecord{
            .id = g.id,
            .date = g.date,
            .inTime = g.punches > 0 ? std::optional(g.earliest) : std::nullopt,
            .outTime = g.punches > 1 ? std::optional(g.latest) : std::nullopt,
        });
    }
}

// A day key's date when the text is one ("YYYY-MM-DD", a real day).
std::optional<QDate> dayOfKey(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto year = smallNumber(text.first(4));
    const auto month = smallNumber(text.sliced(5, 2));
    const auto day = smallNumber(text.sliced(8, 2));
    if (!year || !month || !day || !QDate::isValid(*year, *month, *day))
        return std::nullopt;
    return QDate(*year, *month, *day);
}

} // namespace

namespace detail {

DateShape dateShape(QStringView text)
{
    const QStringView s = text.trimmed();
    DateShape shape;
    // Four digits, a separator, one or two digits, a separator, one or two digits.
    if (digitRun(s, 0) == 4 && s.size() > 4 && isDateSeparator(s[4])) {
        const qsizetype month = qMin<qsizetype>(digitRun(s, 5), 2);
        const qsizetype sep = 5 + month;
        if (month > 0 && sep < s.size() && isDateSeparator(s[sep]) && digitRun(s, sep + 1) > 0) {
            shape.yearFirst = true;
            return shape;
        }
    }
    const qsizetype a = digitRun(s, 0);
    if (a < 1 || a > 2 || a >= s.size() || !isDateSeparator(s[a]))
        return shape;
    const qsizetype b = digitRun(s, a + 1);
    const qsizetype sep = a + 1 + b;
    if (b < 1 || b > 2 || sep >= s.size() || !isDateSeparator(s[sep]))
        return shape;
    shape.twoNumbersFirst = true;
    shape.first = *smallNumber(s.first(a));
    shape.second = *smallNumber(s.sliced(a + 1, b));
    return shape;
}

} // namespace detail

namespace {

// The day of a date text read in the order of `role`, as isoDate reads it.
std::optional<QDate> dayIn(QStringView text, ColumnRole role)
{
    QStringView s = text.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u' ' || s[i] == u'T') {
            s = s.first(i);
            break;
        }
    }
    std::array<int, 3> parts{};
    qsizetype count = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !isDateSeparator(s[i]))
            continue;
        if (count == 3)
            return std::nullopt;
        const std::optional<int> n = smallNumber(s.sliced(from, i - from));
        if (!n)
            return std::nullopt;
        parts[std::size_t(count++)] = *n;
        from = i + 1;
    }
    if (count != 3)
        return std::nullopt;
    auto [year, month, day] = role == ColumnRole::dateYmd   ? std::array{parts[0], parts[1], parts[2]}
                              : role == ColumnRole::dateMdy ? std::array{parts[2], parts[0], parts[1]}
                                                            : std::array{parts[2], parts[1], parts[0]};
    if (year < 100)
        year += 2000;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

struct Clock
{
    int hour = 0;
    int minute = 0;
    // Where the time and its marker end.
    qsizetype end = 0;
};

// The time of day that starts at s[i]: one or two digits, a colon, two
// digits, optional seconds, optional white space and AM or PM.
std::optional<Clock> clockAt(QStringView s, qsizetype i)
{
    const qsizetype hourDigits = digitRun(s, i);
    qsizetype at = i + hourDigits;
    if (hourDigits < 1 || hourDigits > 2 || at >= s.size() || s[at] != u':' || digitRun(s, at + 1) != 2)
        return std::nullopt;
    Clock clock{*smallNumber(s.sliced(i, hourDigits)), *smallNumber(s.sliced(at + 1, 2)), 0};
    at += 3;
    if (at < s.size() && s[at] == u':' && digitRun(s, at + 1) == 2)
        at += 3;
    qsizetype marker = at;
    while (marker < s.size() && s[marker].isSpace())
        ++marker;
    if (marker + 1 < s.size() && s[marker + 1].toLower() == u'm') {
        const QChar m = s[marker].toLower();
        if (m == u'p' || m == u'a') {
            if (m == u'p' && clock.hour < 12)
                clock.hour += 12;
            else if (m == u'a' && clock.hour == 12)
                clock.hour = 0;
            at = marker + 2;
        }
    }
    clock.end = at;
    return clock;
}

bool validClock(const Clock &c)
{
    return c.hour <= 23 && c.minute <= 59;
}

// A zone's name or a device's code after a time: capitals, digits, "+",
// "-" and ":", beginning with a capital or a sign ("IST", "UTC+05:30",
// "A12P12").
bool isSuffixWord(QStringView w)
{
    const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    if (w.isEmpty() || w.size() > 12 || !(capital(w.front()) || w.front() == u'+' || w.front() == u'-'))
        return false;
    return std::all_of(w.begin(), w.end(),
                       [&](QChar c) { return capital(c) || isAsciiDigit(c) || c == u'+' || c == u'-' || c == u':'; });
}

// A time of day and nothing else but what a stamp carries after it.
// `afterDate`: the time follows a date, so "Z" or an offset may follow it.
bool isTimeText(QStringView s, bool afterDate)
{
    s = s.trimmed();
    const std::optional<Clock> clock = clockAt(s, 0);
    if (!clock || !validClock(*clock))
        return false;
    qsizetype at = clock->end;
    // A fraction of a second, after a dot or, where the seconds are written,
    // a comma ("08:47:10,123": hhmm reads the time all the same).
    const bool seconds = std::count(s.begin(), s.begin() + at, u':') == 2;
    if (at < s.size() && (s[at] == u'.' || (s[at] == u',' && seconds)) && digitRun(s, at + 1) > 0)
        at += 1 + digitRun(s, at + 1);
    if (afterDate && at < s.size()) {
        if (s[at] == u'Z') {
            ++at;
        } else if ((s[at] == u'+' || s[at] == u'-') && (digitRun(s, at + 1) == 2 || digitRun(s, at + 1) == 4)) {
            const qsizetype hours = digitRun(s, at + 1);
            at += 1 + hours;
            if (hours == 2 && at < s.size() && s[at] == u':' && digitRun(s, at + 1) == 2)
                at += 3;
        }
    }
    if (at == s.size())
        return true;
    if (!s[at].isSpace())
        return false;
    // After a date and its time, what follows is the device's (a state, a
    // code, a stray byte): the records read the stamp all the same.
    return afterDate || isSuffixWord(s.sliced(at).trimmed());
}

} // namespace

std::optional<QString> isoDate(const QString &text, ColumnRole role)
{
    const std::optional<QDate> day = dayIn(text, role);
    if (!day)
        return std::nullopt;
    return QString::number(day->year()).rightJustified(4, u'0') + u'-' + twoDigits(day->month()) + u'-' +
           twoDigits(day->day());
}

std::optional<QString> hhmm(const QString &text)
{
    const QStringView s = QStringView(text).trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Only where a digit run starts: the tail of a longer run is no hour.
        if (!isAsciiDigit(s[i]) || (i > 0 && isAsciiDigit(s[i - 1])))
            continue;
        const std::optional<Clock> clock = clockAt(s, i);
        if (!clock)
            continue;
        if (!validClock(*clock))
            return std::nullopt;
        return twoDigits(clock->hour) + u':' + twoDigits(clock->minute);
    }
    return std::nullopt;
}

DateReadings dateReadings(QStringView cell)
{
    DateReadings r;
    if (detail::dateShape(cell).yearFirst) {
        r.yearFirst = dayIn(cell, ColumnRole::dateYmd).has_value();
        return r;
    }
    r.dayFirst = dayIn(cell, ColumnRole::dateDmy).has_value();
    r.monthFirst = dayIn(cell, ColumnRole::dateMdy).has_value();
    return r;
}

std::optional<QDate> dayOf(QStringView cell, ColumnRole role)
{
    return dayIn(cell, role);
}

StampKind stampKind(QStringView cell)
{
    const QStringView s = cell.trimmed();
    if (s.isEmpty() || !isAsciiDigit(s.front()))
        return StampKind::none;
    const DateReadings date = dateReadings(s);
    if (date.yearFirst || date.dayFirst || date.monthFirst) {
        qsizetype split = 0;
        while (split < s.size() && s[split] != u' ' && s[split] != u'T')
            ++split;
        if (split == s.size())
            return StampKind::date;
        return isTimeText(s.sliced(split + 1), true) ? StampKind::dateTime : StampKind::none;
    }
    return isTimeText(s, false) ? StampKind::time : StampKind::none;
}

void DateOrderVote::add(QStringView cell)
{
    const DateReadings r = dateReadings(cell);
    if (r.dayFirst && r.monthFirst)
        ++either;
    else if (r.dayFirst)
        ++onlyDayFirst;
    else if (r.monthFirst)
        ++onlyMonthFirst;
}

ColumnRole DateOrderVote::order(qsizetype fewest) const
{
    return onlyMonthFirst > onlyDayFirst && onlyMonthFirst >= fewest ? ColumnRole::dateMdy : ColumnRole::dateDmy;
}

QJsonObject PunchRecord::toJson() const
{
    return {
        {u"id"_s, id},
        {u"date"_s, date},
        {u"inTime"_s, json::nullable(inTime)},
        {u"outTime"_s, json::nullable(outTime)},
    };
}

QList<PunchRecord> punchesFrom(const QList<QStringList> &dataRows, const QList<ColumnRole> &roles)
{
    QList<PunchRecord> out;
    extract(
        dataRows.size(), [&](qsizetype r, qsizetype c) { return cellOrEmpty(dataRows[r], c); }, roles,
        [&out](PunchRecord &&record) { out.append(std::move(record)); });
    return out;
}

QList<PunchRecord> punchesFrom(const CsvTable &table, qsizetype firstDataRow, const QList<ColumnRole> &roles)
{
    QList<PunchRecord> out;
    const qsizetype first = qBound<qsizetype>(0, firstDataRow, table.rowCount());
    extract(
        table.rowCount() - first, [&](qsizetype r, qsizetype c) { return table.cellView(first + r, c); }, roles,
        [&out](PunchRecord &&record) { out.append(std::move(record)); });
    return out;
}

void appendJson(QByteArray &out, const PunchRecord &record)
{
    // The keys in the order QJsonObject writes them.
    out += "{\"date\":";
    appendJsonString(out, record.date);
    out += ",\"id\":";
    appendJsonString(out, record.id);
    out += ",\"inTime\":";
    if (record.inTime)
        appendJsonString(out, *record.inTime);
    else
        out += "null";
    out += ",\"outTime\":";
    if (record.outTime)
        appendJsonString(out, *record.outTime);
    else
        out += "null";
    out += '}';
}

namespace {

template<typename CellAt>
PunchesWritten writePunches(QByteArray &out, qsizetype rowCount, CellAt cellAt, const QList<ColumnRole> &roles,
                            std::optional<ColumnRole> dateTimeOrder = std::nullopt)
{
    PunchesWritten written;
    out += '[';
    extract(
        rowCount, cellAt, roles,
        [&](PunchRecord &&record) {
            if (written.records > 0)
                out += ',';
            appendJson(out, record);
            ++written.records;
            if (const std::optional<QDate> day = dayOfKey(record.date)) {
                if (!written.firstDay || *day < *written.firstDay)
                    written.firstDay = day;
                if (!written.lastDay || *day > *written.lastDay)
                    written.lastDay = day;
            }
        },
        dateTimeOrder);
    out += ']';
    return written;
}

// The order the sheet reads the date-and-time column in when no date column
// is mapped: the one its data decided or the person chose, when that column
// is the one voted on.
std::optional<ColumnRole> sheetDateTimeOrder(const PunchSheet &sheet, const QList<ColumnRole> &roles)
{
    if (!sheet.dates.asked || sheet.dates.column < 0 || sheet.dates.column >= roles.size() ||
        roles.at(sheet.dates.column) != ColumnRole::punchDateTime)
        return std::nullopt;
    if (std::any_of(roles.begin(), roles.end(), isDateRole))
        return std::nullopt;
    return sheet.dates.order;
}

} // namespace

PunchesWritten appendPunchesJson(QByteArray &out, const CsvTable &table, qsizetype firstDataRow,
                                 const QList<ColumnRole> &roles)
{
    const qsizetype first = qBound<qsizetype>(0, firstDataRow, table.rowCount());
    return writePunches(
        out, table.rowCount() - first, [&](qsizetype r, qsizetype c) { return table.cellView(first + r, c); }, roles);
}

PunchesWritten appendPunchesJson(QByteArray &out, const PunchSheet &sheet, const QList<ColumnRole> &roles)
{
    return writePunches(
        out, sheet.rowCount(), [&](qsizetype r, qsizetype c) { return sheet.cell(r, c); }, roles,
        sheetDateTimeOrder(sheet, roles));
}

QList<PunchRecord> punchesFrom(const PunchSheet &sheet, const QList<ColumnRole> &roles)
{
    QList<PunchRecord> out;
    extract(
        sheet.rowCount(), [&](qsizetype r, qsizetype c) { return sheet.cell(r, c); }, roles,
        [&out](PunchRecord &&record) { out.append(std::move(record)); }, sheetDateTimeOrder(sheet, roles));
    return out;
}

} // namespace vuv
