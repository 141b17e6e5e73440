#include "punches/PunchRows.h"

#include "Ascii.h"
#include "Json.h"
#include "punches/DateShape.h"
#include "text/JsonText.h"

#include <QDate>
#include <QHash>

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
void extract(qsizetype rowCount, CellAt cellAt, const QList<ColumnRole> &roles, Emit give)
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
    // order together: month-first only when some cell's second number exceeds
    // 12 and no cell's first number does. A year-first cell is unambiguous
    // and reads year-first.
    ColumnRole dateTimeOrder = dateOrder;
    if (dateTimeColumn >= 0 && dateColumn < 0) {
        bool firstOver12 = false;
        bool secondOver12 = false;
        for (qsizetype r = 0; r < rowCount && !firstOver12; ++r) {
            const detail::DateShape shape = detail::dateShape(cellAt(r, dateTimeColumn));
            if (shape.twoNumbersFirst) {
                firstOver12 = shape.first > 12;
                secondOver12 = secondOver12 || shape.second > 12;
            }
        }
        dateTimeOrder = secondOver12 && !firstOver12 ? ColumnRole::dateMdy : ColumnRole::dateDmy;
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

std::optional<QString> isoDate(const QString &text, ColumnRole role)
{
    QStringView s = QStringView(text).trimmed();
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
    return QString::number(year).rightJustified(4, u'0') + u'-' + twoDigits(month) + u'-' + twoDigits(day);
}

std::optional<QString> hhmm(const QString &text)
{
    const QStringView s = QStringView(text).trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Only where a digit run starts: the tail of a longer run is no hour.
        if (!isAsciiDigit(s[i]) || (i > 0 && isAsciiDigit(s[i - 1])))
            continue;
        const qsizetype hourDigits = digitRun(s, i);
        qsizetype at = i + hourDigits;
        if (hourDigits > 2 || at >= s.size() || s[at] != u':' || digitRun(s, at + 1) != 2)
            continue;
        int hour = *smallNumber(s.sliced(i, hourDigits));
        const int minute = *smallNumber(s.sliced(at + 1, 2));
        at += 3;
        if (at < s.size() && s[at] == u':' && digitRun(s, at + 1) == 2)
            at += 3;
        while (at < s.size() && s[at].isSpace())
            ++at;
        if (at + 1 < s.size() && s[at + 1].toLower() == u'm') {
            const QChar marker = s[at].toLower();
            if (marker == u'p' && hour < 12)
                hour += 12;
            else if (marker == u'a' && hour == 12)
                hour = 0;
        }
        if (hour > 23 || minute > 59)
            return std::nullopt;
        return twoDigits(hour) + u':' + twoDigits(minute);
    }
    return std::nullopt;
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

PunchesWritten appendPunchesJson(QByteArray &out, const CsvTable &table, qsizetype firstDataRow,
                                 const QList<ColumnRole> &roles)
{
    PunchesWritten written;
    const qsizetype first = qBound<qsizetype>(0, firstDataRow, table.rowCount());
    out += '[';
    extract(
        table.rowCount() - first, [&](qsizetype r, qsizetype c) { return table.cellView(first + r, c); }, roles,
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
        });
    out += ']';
    return written;
}

} // namespace vuv
