#include "punches/PunchSheet.h"

#include "Ascii.h"
#include "punches/ColumnRole.h"
#include "punches/PunchRows.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace vuv {

namespace {

StampKind stampIn(const CsvTable &table, qsizetype row, qsizetype column)
{
    return stampKind(table.cellView(row, column));
}

bool hasStamp(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        if (stampIn(table, row, c) != StampKind::none)
            return true;
    return false;
}

qsizetype filledCells(const CsvTable &table, qsizetype row)
{
    qsizetype filled = 0;
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        filled += !table.cellView(row, c).isEmpty();
    return filled;
}

// The first column of a row that holds a stamp; -1 when none does.
qsizetype stampColumn(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        if (stampIn(table, row, c) != StampKind::none)
            return c;
    return -1;
}

// What the first cell of a row is: an ID is a code (one piece with a digit:
// "101", "EMP001", "E-77") or a name; a report's title or a header's first
// name is text ("Generated", "Emp Code", "E001 report", "Device 99").
enum class CellKind { empty, stamp, code, text };

CellKind kindOf(QStringView cell)
{
    if (cell.isEmpty())
        return CellKind::empty;
    if (stampKind(cell) != StampKind::none)
        return CellKind::stamp;
    const bool digit = std::any_of(cell.begin(), cell.end(), [](QChar c) { return isAsciiDigit(c); });
    const bool space = std::any_of(cell.begin(), cell.end(), [](QChar c) { return c.isSpace(); });
    // Capitals alone, short, are a code too ("OPS", "HR"): a title is a word.
    const bool capitals = cell.size() <= 8 && std::all_of(cell.begin(), cell.end(), [](QChar c) {
                              return c.isUpper() || c == u'-' || c == u'_';
                          });
    return (digit || capitals) && !space ? CellKind::code : CellKind::text;
}

// Whether a column of stamps of one kind reads a cell of another: the day of
// a stamp, the time of a stamp; never a time where days stand or a day where
// times stand.
bool reads(StampKind column, StampKind cell)
{
    if (cell == StampKind::none)
        return false;
    return column == cell || cell == StampKind::dateTime || (column == StampKind::dateTime && cell == StampKind::date);
}

// The data's stamp column, the kind of its stamps and the kind of its rows'
// first cell.
struct Run
{
    qsizetype column = -1;
    StampKind stamp = StampKind::none;
    CellKind kind = CellKind::empty;
};

Run runOf(const CsvTable &table, qsizetype row)
{
    Run run;
    run.column = stampColumn(table, row);
    if (run.column >= 0) {
        run.stamp = stampIn(table, row, run.column);
        run.kind = kindOf(table.cellView(row, 0));
    }
    return run;
}

// A row written like the run's rows: a stamp of the run's kind in its
// column, its first cell of the run's kind.
bool inRun(const CsvTable &table, qsizetype row, const Run &run)
{
    return filledCells(table, row) >= 2 && stampIn(table, row, run.column) == run.stamp &&
           kindOf(table.cellView(row, 0)) == run.kind;
}

// Whether `row` fills every column `data` fills.
bool fillsColumnsOf(const CsvTable &table, qsizetype row, qsizetype data)
{
    for (qsizetype c = 0; c < table.cellCount(data); ++c)
        if (!table.cellView(data, c).isEmpty() && table.cellView(row, c).isEmpty())
            return false;
    return true;
}

// Whether a row names the run's column: with a word there, or with a time
// among other signs ("09:00-18:00") or a stamp that the column cannot read
// ("2026-08-03" above times), on a row naming every column the first data
// row `data` fills. A data row without its punch leaves that cell empty, a
// device's junk line ("0\t0") holds no letter and no time there, and a
// title's day above stamps is what the stamps hold.
bool namesColumn(const CsvTable &table, qsizetype row, const Run &run, qsizetype data)
{
    if (row < 0 || filledCells(table, row) < 2)
        return false;
    const QStringView cell = table.cellView(row, run.column);
    if (cell.isEmpty())
        return false;
    const StampKind kind = stampKind(cell);
    if (kind != StampKind::none)
        return !reads(run.stamp, kind) && fillsColumnsOf(table, row, data);
    if (std::any_of(cell.begin(), cell.end(), [](QChar c) { return c.isLetter(); }))
        return true;
    return hhmm(cell.toString()).has_value() && fillsColumnsOf(table, row, data);
}

// Where the run of data starts: see punchSheet. -1 when no row starts one.
// The stamp column and kind most rows of the first ones hold: a footer's
// time below a few stamps ("Worked,9:00") or a title's day starts no run.
std::pair<qsizetype, StampKind> mostRowsStamp(const CsvTable &table, qsizetype searched)
{
    QHash<std::pair<qsizetype, int>, qsizetype> seen;
    std::pair<qsizetype, int> most{-1, 0};
    for (qsizetype r = 0; r < searched; ++r) {
        const Run run = runOf(table, r);
        if (run.column < 0 || filledCells(table, r) < 2)
            continue;
        const std::pair<qsizetype, int> key{run.column, int(run.stamp)};
        // A tie goes to the later rows: titles stand above the data.
        if (++seen[key] >= seen.value(most))
            most = key;
    }
    return {most.first, StampKind(most.second)};
}

qsizetype runStart(const CsvTable &table, qsizetype searched)
{
    const auto [mostColumn, mostStamp] = mostRowsStamp(table, searched);
    constexpr qsizetype kFollowing = 3;
    for (qsizetype r = 0; r < searched; ++r) {
        const Run run = runOf(table, r);
        if (run.column < 0 || filledCells(table, r) < 2 || run.column != mostColumn || run.stamp != mostStamp)
            continue;
        const qsizetype last = std::min(table.rowCount() - 1, r + kFollowing);
        qsizetype shaped = 0;
        bool header = false;
        for (qsizetype next = r + 1; next <= last; ++next) {
            if (inRun(table, next, run))
                ++shaped;
            else
                // A row naming the column below rows like this one is a
                // header again or a footer, not the header of this row.
                header = header || (shaped == 0 && namesColumn(table, next, run, r));
        }
        // Most: two of three, one of two (a footer may close a short
        // file), the one of one.
        const qsizetype following = last - r;
        if (header || (following > 0 && 2 * shaped < following))
            continue;
        return r;
    }
    return -1;
}

// The nearest row above `start` naming the run's column, passing over odd
// lines of the data (a row of the run above them); -1 when none does.
qsizetype headerAbove(const CsvTable &table, qsizetype start, const Run &run)
{
    for (qsizetype h = start - 1; h >= 0; --h) {
        if (!namesColumn(table, h, run, start))
            continue;
        bool dataAbove = false;
        for (qsizetype up = h - 1; up >= 0 && !dataAbove; --up)
            dataAbove = inRun(table, up, run);
        if (!dataAbove)
            return h;
    }
    return -1;
}

bool sameCells(const CsvTable &table, qsizetype row, qsizetype other)
{
    if (table.cellCount(row) != table.cellCount(other))
        return false;
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        if (table.cellView(row, c) != table.cellView(other, c))
            return false;
    return true;
}

bool holdsDigit(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < table.cellCount(row); ++c) {
        const QStringView cell = table.cellView(row, c);
        if (std::any_of(cell.begin(), cell.end(), [](QChar ch) { return isAsciiDigit(ch); }))
            return true;
    }
    return false;
}

// How often each first cell of another kind than the data's stands in the
// rows from `from` on, with another stamp each time: an ID that comes again
// ("OPS" among codes, in and out) is data; a title or a "Total" line stands
// once, and a title repeated by an export appended carries the same stamp.
// Only such cells are counted, so a file of a million coded rows hashes none
// of them.
QHash<QString, int> otherKindCounts(const CsvTable &table, qsizetype from, const Run &run)
{
    QHash<QString, std::pair<QStringView, int>> seen;
    for (qsizetype r = from; r < table.rowCount(); ++r) {
        const QStringView first = table.cellView(r, 0);
        const CellKind kind = kindOf(first);
        if (kind == CellKind::empty || kind == run.kind)
            continue;
        const QStringView stamp = table.cellView(r, run.column);
        auto it = seen.find(first.toString());
        if (it == seen.end())
            seen.insert(first.toString(), {stamp, 1});
        else if (it->first != stamp)
            ++it->second;
    }
    QHash<QString, int> counts;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        counts.insert(it.key(), it->second);
    return counts;
}

} // namespace

qsizetype PunchSheet::tableRow(qsizetype i) const
{
    // The number of gaps before the row: gap k has gaps[k] - firstRow - k
    // data rows before it, and the row stands past every gap with at most i.
    qsizetype low = 0;
    qsizetype high = qsizetype(gaps.size());
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (gaps[std::size_t(mid)] - firstRow - mid <= i)
            low = mid + 1;
        else
            high = mid;
    }
    return firstRow + i + low;
}

QList<QStringList> PunchSheet::rows() const
{
    QList<QStringList> out;
    for (qsizetype i = 0; i < rowCount(); ++i)
        out.append(row(i));
    return out;
}

QString PunchSheet::lineText(const LeftOutLine &line) const
{
    if (!table)
        return {};
    QStringList cells = table->row(line.row);
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(u',');
}

std::optional<PunchSheet> punchSheet(const QString &text)
{
    return punchSheet(parseCsv(text));
}

std::optional<PunchSheet> punchSheet(CsvTable parsed)
{
    if (parsed.isEmpty())
        return std::nullopt;
    auto table = std::make_shared<const CsvTable>(std::move(parsed));
    const CsvTable &t = *table;
    const qsizetype count = t.rowCount();
    // Rows without a filled cell are gone already. Only the first rows are
    // searched: a punch file's data starts at its top.
    constexpr qsizetype kSearched = 64;
    const qsizetype searched = std::min(count, kSearched);
    qsizetype start = runStart(t, searched);
    // A run too short to show its kind (one data row): the first row of two
    // or more filled cells that holds a stamp.
    const auto [mostColumn, mostStamp] = mostRowsStamp(t, searched);
    for (qsizetype r = 0; mostColumn >= 0 && r < searched && start < 0; ++r)
        if (filledCells(t, r) >= 2 && stampColumn(t, r) == mostColumn && stampIn(t, r, mostColumn) == mostStamp)
            start = r;
    for (qsizetype r = 0; r < searched && start < 0; ++r)
        if (filledCells(t, r) >= 2 && hasStamp(t, r))
            start = r;
    qsizetype headerRow = -1;
    qsizetype dataRow = 0;
    Run run;
    QHash<QString, int> others;
    if (start >= 0) {
        run = runOf(t, start);
        // The IDs' kind is the most rows', not the first row's: a title and
        // an "OPS" above coded IDs are text. Rows above a header are titles
        // and do not count; a tie goes to codes.
        {
            // The header, if any: the first row naming the column with at
            // most a title or two of the run's stamps above it (past that,
            // it is an export's header appended below data).
            qsizetype from = 0;
            qsizetype stampsAbove = 0;
            for (qsizetype r = 0; r < searched && from == 0 && stampsAbove <= 2; ++r) {
                if (!holdsDigit(t, r) && namesColumn(t, r, run, start))
                    from = r + 1;
                stampsAbove += filledCells(t, r) >= 2 && stampIn(t, r, run.column) == run.stamp;
            }
            std::array<qsizetype, 4> kinds{};
            for (qsizetype r = from; r < std::min(count, from + kSearched); ++r)
                if (filledCells(t, r) >= 2 && stampIn(t, r, run.column) == run.stamp)
                    ++kinds[std::size_t(kindOf(t.cellView(r, 0)))];
            CellKind most = run.kind;
            for (const CellKind kind : {CellKind::code, CellKind::text, CellKind::stamp, CellKind::empty})
                if (kinds[std::size_t(kind)] > kinds[std::size_t(most)])
                    most = kind;
            if (kinds[std::size_t(CellKind::code)] == kinds[std::size_t(most)])
                most = CellKind::code;
            if (most != run.kind || start < from) {
                run.kind = most;
                qsizetype first = from;
                while (first < count && !inRun(t, first, run))
                    ++first;
                if (first < count)
                    start = first;
            }
        }
        dataRow = start;
        others = otherKindCounts(t, 0, run);
        headerRow = headerAbove(t, start, run);
        if (headerRow >= 0) {
            dataRow = headerRow + 1;
        } else {
            // A row above with the run's stamp is data when its first cell is
            // of the run's kind, or an ID that comes again.
            for (qsizetype up = start - 1; up >= 0; --up) {
                if (filledCells(t, up) < 2 || stampIn(t, up, run.column) != run.stamp)
                    continue;
                const QStringView first = t.cellView(up, 0);
                if (kindOf(first) == run.kind || others.value(first.toString()) > 1)
                    dataRow = up;
            }
        }
    } else {
        // Nothing reads as a date or a time: a leading row of one filled
        // cell, above the first row of several, is a title. A file of one
        // column throughout keeps all its rows.
        qsizetype first = 0;
        while (first < count && filledCells(t, first) < 2)
            ++first;
        if (first == count)
            first = 0;
        headerRow = first;
        dataRow = first + 1;
    }

    PunchSheet sheet;
    sheet.table = table;
    sheet.headerless = headerRow < 0;
    const qsizetype above = headerRow >= 0 ? headerRow : dataRow;
    for (qsizetype r = 0; r < above; ++r)
        sheet.leftOut.append({r, t.lineOf(r), LeftOutWhy::aboveData});

    // The lines among and below the data that are no punch.
    std::vector<LeftOutWhy> why;
    std::vector<bool> out;
    if (start >= 0 && dataRow < count) {
        const qsizetype n = count - dataRow;
        out.assign(std::size_t(n), false);
        why.assign(std::size_t(n), LeftOutWhy::notAPunch);
        const auto leave = [&](qsizetype r, LeftOutWhy reason) {
            if (!out[std::size_t(r - dataRow)]) {
                out[std::size_t(r - dataRow)] = true;
                why[std::size_t(r - dataRow)] = reason;
            }
        };
        qsizetype lastStamp = start;
        for (qsizetype r = count - 1; r > start; --r) {
            if (reads(run.stamp, stampIn(t, r, run.column))) {
                lastStamp = r;
                break;
            }
        }
        for (qsizetype r = dataRow; r < count; ++r) {
            const QStringView first = t.cellView(r, 0);
            const CellKind kind = kindOf(first);
            const bool below = r > lastStamp;
            if ((headerRow >= 0 && sameCells(t, r, headerRow)) ||
                (!holdsDigit(t, r) && namesColumn(t, r, run, start))) {
                leave(r, LeftOutWhy::headerAgain);
            } else if (kind != CellKind::empty && kind != run.kind && run.kind != CellKind::empty &&
                       !(others.value(first.toString()) > 1 && reads(run.stamp, stampIn(t, r, run.column)))) {
                leave(r, below ? LeftOutWhy::belowData : LeftOutWhy::notAPunch);
            } else if (below) {
                // A data row missing its punch may close the file; anything
                // else where the stamps stand is a footer.
                const bool missingPunch =
                    kind == run.kind && filledCells(t, r) >= 2 && t.cellView(r, run.column).isEmpty();
                if (!missingPunch)
                    leave(r, LeftOutWhy::belowData);
            }
        }
        qsizetype dateColumn = -1;
        for (qsizetype c = 0; c < t.cellCount(start) && dateColumn < 0; ++c) {
            const StampKind kind = stampIn(t, start, c);
            if (kind == StampKind::date || kind == StampKind::dateTime)
                dateColumn = c;
        }
        // The day of a row as written: its date cell up to the time.
        const auto dayText = [&](qsizetype r) {
            const QStringView cell = t.cellView(r, dateColumn);
            for (qsizetype i = 0; i < cell.size(); ++i)
                if (cell[i] == u' ' || cell[i] == u'T')
                    return cell.first(i);
            return cell;
        };
        // In a file without a header keyed by names that come again (in and
        // out, day after day), a first line whose name never does, on a day
        // no other row has (a report's stamp), is a title.
        if (run.kind == CellKind::text && headerRow < 0) {
            // Views into the table: a file of a million named rows makes no
            // string of its own for each.
            QHash<QStringView, int> names;
            qsizetype rows = 0;
            for (qsizetype r = dataRow; r < count; ++r) {
                if (!out[std::size_t(r - dataRow)]) {
                    ++names[t.cellView(r, 0)];
                    ++rows;
                }
            }
            qsizetype again = 0;
            for (qsizetype r = dataRow; r < count; ++r)
                again += !out[std::size_t(r - dataRow)] && names.value(t.cellView(r, 0)) > 1;
            constexpr int kTitleLines = 3;
            QHash<QStringView, int> days;
            for (qsizetype r = dataRow; dateColumn >= 0 && r < count; ++r)
                if (!out[std::size_t(r - dataRow)])
                    ++days[dayText(r)];
            int peeled = 0;
            for (qsizetype r = dataRow; 2 * again >= rows && r < count && peeled < kTitleLines; ++r) {
                if (out[std::size_t(r - dataRow)])
                    continue;
                if (names.value(t.cellView(r, 0)) > 1 || (dateColumn >= 0 && days.value(dayText(r)) > 1))
                    break;
                leave(r, LeftOutWhy::aboveData);
                ++peeled;
            }
        }
        // The date order of the data rows; a row whose date reads only the
        // other way is not sent re-dated.
        if (dateColumn >= 0) {
            // Each row's readings, kept for the second pass: a date is read
            // once.
            enum : quint8 { either, onlyDay, onlyMonth };
            std::vector<quint8> read(std::size_t(count - dataRow), either);
            DateOrderVote vote;
            for (qsizetype r = dataRow; r < count; ++r) {
                if (out[std::size_t(r - dataRow)])
                    continue;
                const DateReadings readings = dateReadings(t.cellView(r, dateColumn));
                quint8 &seen = read[std::size_t(r - dataRow)];
                if (readings.dayFirst && readings.monthFirst) {
                    ++vote.either;
                } else if (readings.dayFirst) {
                    ++vote.onlyDayFirst;
                    seen = onlyDay;
                } else if (readings.monthFirst) {
                    ++vote.onlyMonthFirst;
                    seen = onlyMonth;
                }
            }
            // One line never sets the order: a footer's or a title's stamp
            // the rules above did not catch stands alone in its order.
            sheet.dates.asked = vote.either + vote.onlyDayFirst + vote.onlyMonthFirst > 0;
            sheet.dates.order = vote.order(2);
            sheet.dates.onlyThatWay =
                sheet.dates.order == ColumnRole::dateMdy ? vote.onlyMonthFirst : vote.onlyDayFirst;
            sheet.dates.guessed = sheet.dates.asked && sheet.dates.onlyThatWay == 0;
            for (qsizetype r = dataRow; r < count; ++r) {
                if (out[std::size_t(r - dataRow)])
                    continue;
                const quint8 other = sheet.dates.order == ColumnRole::dateMdy ? onlyDay : onlyMonth;
                if (read[std::size_t(r - dataRow)] == other)
                    leave(r, LeftOutWhy::otherOrder);
            }
        }
    }
    const auto isOut = [&](qsizetype r) { return !out.empty() && out[std::size_t(r - dataRow)]; };
    qsizetype first = dataRow;
    while (first < count && isOut(first))
        ++first;
    qsizetype end = count;
    while (end > first && isOut(end - 1))
        --end;
    sheet.firstRow = first;
    sheet.endRow = end;
    for (qsizetype r = dataRow; r < count; ++r) {
        if (!isOut(r))
            continue;
        sheet.leftOut.append({r, t.lineOf(r), why[std::size_t(r - dataRow)]});
        if (r > first && r < end)
            sheet.gaps.push_back(r);
    }
    if (sheet.rowCount() <= 0)
        return std::nullopt;
    // As many columns as the data rows have, so that none of their cells is
    // out of reach of the mapping; a header cell past them that names a
    // column keeps it.
    qsizetype columns = 0;
    for (qsizetype r = first; r < end; ++r)
        if (!isOut(r))
            columns = std::max(columns, t.cellCount(r));
    if (headerRow >= 0) {
        sheet.header = t.row(headerRow);
        while (sheet.header.size() > columns && sheet.header.last().isEmpty())
            sheet.header.removeLast();
    }
    while (sheet.header.size() < columns)
        sheet.header.append(QString());
    return sheet;
}

} // namespace vuv
