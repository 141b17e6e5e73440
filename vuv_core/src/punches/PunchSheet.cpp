#include "punches/PunchSheet.h"

#include "Ascii.h"
#include "punches/ColumnRole.h"
#include "punches/DateShape.h"
#include "punches/PunchRows.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>

namespace vuv {

namespace {

StampKind stampIn(const CsvTable &table, qsizetype row, qsizetype column)
{
    return stampKind(table.cellView(row, column));
}

// The columns looked at for a stamp: an export has a handful, and a line of
// thousands of cells is junk.
constexpr qsizetype kStampColumns = 256;

bool hasStamp(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < std::min(kStampColumns, table.cellCount(row)); ++c)
        if (stampIn(table, row, c) != StampKind::none)
            return true;
    return false;
}

qsizetype filledCells(const CsvTable &table, qsizetype row)
{
    return table.filledCount(row);
}

// The first column of a row that holds a stamp; -1 when none does.
qsizetype stampColumn(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < std::min(kStampColumns, table.cellCount(row)); ++c)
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
    // A few capitals alone are a code too ("OPS", "HR"); a longer word in
    // capitals is a title or a footer ("REPORT", "TOTAL", "EMP-LIST").
    const bool capitals =
        cell.size() <= 4 && std::all_of(cell.begin(), cell.end(), [](QChar c) { return c.isUpper(); });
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

// Whether a line is junk (a device's buffer written out, a pasted blob): a
// cell of hundreds of characters, which no header's name nor punch holds, or
// far more cells than the data row `data` and the header (-1: none) have.
bool junk(const CsvTable &table, qsizetype row, qsizetype data, qsizetype header = -1)
{
    constexpr qsizetype kJunkCell = 320;
    constexpr qsizetype kJunkCells = 64;
    const qsizetype widest = std::max(table.cellCount(data), table.cellCount(header));
    return (table.textLength(row) > kJunkCell && table.longestCell(row) > kJunkCell) ||
           table.cellCount(row) > std::max(kJunkCells, 4 * widest);
}

// Whether a row names the run's column: with a word there, or with a time
// among other signs ("09:00-18:00") or a stamp that the column cannot read
// ("2026-08-03" above times), on a row naming every column the first data
// row `data` fills. A data row without its punch leaves that cell empty, a
// device's junk line ("0\t0") holds no letter and no time there, and a
// title's day above stamps is what the stamps hold.
bool namesColumn(const CsvTable &table, qsizetype row, const Run &run, qsizetype data)
{
    if (row < 0 || junk(table, row, data) || filledCells(table, row) < 2)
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

// Whether a row names the same columns as the header in another order: the
// header of a second export whose columns stand elsewhere.
bool sameNamesElsewhere(const CsvTable &table, qsizetype row, qsizetype header)
{
    QStringList names;
    QStringList titles;
    for (qsizetype c = 0; c < std::max(table.cellCount(row), table.cellCount(header)); ++c) {
        if (const QStringView cell = table.cellView(row, c); !cell.isEmpty())
            names.append(cell.toString().toCaseFolded());
        if (const QStringView cell = table.cellView(header, c); !cell.isEmpty())
            titles.append(cell.toString().toCaseFolded());
    }
    if (names.size() < 2 || names == titles)
        return false;
    names.sort();
    titles.sort();
    return names == titles;
}

bool holdsDigit(const CsvTable &table, qsizetype row)
{
    const QStringView text = table.rowText(row);
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return isAsciiDigit(ch); });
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

// The days a run of date cells spans, read in one order: how many cells
// were read that way, how many of them are a real day, and the first and
// last of those days.
struct DaySpan
{
    qsizetype read = 0;
    qsizetype real = 0;
    QDate low;
    QDate high;

    void add(std::optional<QDate> day)
    {
        ++read;
        if (!day)
            return;
        ++real;
        if (!low.isValid() || *day < low)
            low = *day;
        if (!high.isValid() || *day > high)
            high = *day;
    }
    // Every cell read is a day.
    bool whole() const { return read > 0 && real == read; }
};

struct DaySpans
{
    DaySpan dayFirst;
    DaySpan monthFirst;
    DaySpan yearFirst;

    void add(QStringView cell)
    {
        if (cell.isEmpty())
            return;
        if (detail::dateShape(cell).yearFirst) {
            yearFirst.add(dayOf(cell, ColumnRole::dateYmd));
        } else {
            dayFirst.add(dayOf(cell, ColumnRole::dateDmy));
            monthFirst.add(dayOf(cell, ColumnRole::dateMdy));
        }
    }
    // How few days the run spans in the order that keeps them closest
    // together; none when no order reads every date of the run.
    std::optional<qint64> tightestSpan() const
    {
        std::optional<qint64> tightest;
        for (const DaySpan *span : {&dayFirst, &monthFirst, &yearFirst})
            if (span->whole())
                tightest = std::min(tightest.value_or(span->low.daysTo(span->high)), span->low.daysTo(span->high));
        return tightest;
    }
    // Whether a date cell reads as a day near the run's days, read in the
    // order every date of the run reads in (of two, the one that keeps the
    // run's days closest together: a device exports a short period). A
    // report's stamp is the day it was printed, weeks past its punches or in
    // the other order; a first or last punch stands among its days or
    // shortly before them (a file sorted by day starts with its earliest). A run
    // that reads in no one order cannot tell.
    bool near(QStringView cell) const
    {
        // A week past a short run's days, or as far as its days span.
        constexpr qint64 kSlack = 7;
        // Before them, a month.
        constexpr qint64 kBefore = 31;
        const std::optional<qint64> tightest = tightestSpan();
        if (!tightest)
            return true;
        const qint64 slack = std::max(kSlack, *tightest);
        for (const auto &[span, order] :
             {std::pair{&dayFirst, ColumnRole::dateDmy}, std::pair{&monthFirst, ColumnRole::dateMdy},
              std::pair{&yearFirst, ColumnRole::dateYmd}}) {
            if (!span->whole() || span->low.daysTo(span->high) != *tightest)
                continue;
            const std::optional<QDate> day = dayOf(cell, order);
            if (day && *day >= span->low.addDays(-std::max(kBefore, slack)) && *day <= span->high.addDays(slack))
                return true;
        }
        return false;
    }
    // Whether a date cell reads as a day past every day of the run, in the
    // order that keeps the run's days closest together; false when no order
    // reads the whole run.
    bool after(QStringView cell) const
    {
        const std::optional<qint64> tightest = tightestSpan();
        if (!tightest)
            return false;
        for (const auto &[span, order] :
             {std::pair{&dayFirst, ColumnRole::dateDmy}, std::pair{&monthFirst, ColumnRole::dateMdy},
              std::pair{&yearFirst, ColumnRole::dateYmd}}) {
            if (!span->whole() || span->low.daysTo(span->high) != *tightest)
                continue;
            const std::optional<QDate> day = dayOf(cell, order);
            if (!day || *day <= span->high)
                return false;
        }
        return true;
    }
};

// Leaves out a first or last data line that does not fit the run: its date
// falls outside the days the other lines span or, without a date, its first
// cell never comes again while it holds fewer cells than every other line. A title or footer
// written like the punches ("E001,06/30/2026 18:00:00" above punches of 1 and 2
// June) is no punch and has no say in how the punches' dates read.
void peelEdges(const CsvTable &t, qsizetype dataRow, qsizetype dateColumn, std::vector<bool> &out,
               std::vector<LeftOutWhy> &why)
{
    constexpr int kEdgeLines = 3;
    const qsizetype count = t.rowCount();
    std::vector<qsizetype> kept;
    kept.reserve(std::size_t(count - dataRow));
    for (qsizetype r = dataRow; r < count; ++r)
        if (!out[std::size_t(r - dataRow)])
            kept.push_back(r);
    if (kept.size() < 3)
        return;
    // The lines the edges are measured against: all but the ends (a title
    // and a footer stamped alike must not vouch for each other), and never
    // the one tested.
    const bool longFile = kept.size() >= 4 * kEdgeLines;
    const std::size_t skip = longFile ? kEdgeLines : kept.size() >= 4 ? 1 : 0;
    const auto inBody = [&](std::size_t i, qsizetype edge) {
        const qsizetype r = kept[i];
        return r != edge && !out[std::size_t(r - dataRow)];
    };
    // A million lines are sampled: a few thousand spread over the body, and
    // its first and last, show the days it spans.
    constexpr std::size_t kSampled = 4096;
    const std::size_t bodyEnd = kept.size() - skip;
    const std::size_t stride = std::max<std::size_t>(1, (bodyEnd - skip) / kSampled);
    const auto spansWithout = [&](qsizetype edge) {
        DaySpans spans;
        for (std::size_t i = skip; dateColumn >= 0 && i < bodyEnd; ++i)
            if ((i % stride == 0 || i == skip || i + 1 == bodyEnd) && inBody(i, edge))
                spans.add(t.cellView(kept[i], dateColumn));
        return spans;
    };
    const auto fewestCellsWithout = [&](qsizetype edge) {
        qsizetype fewest = std::numeric_limits<qsizetype>::max();
        for (std::size_t i = skip; i < kept.size() - skip; ++i)
            if (inBody(i, edge))
                fewest = std::min(fewest, filledCells(t, kept[i]));
        return fewest;
    };
    const auto firstCellAgain = [&](qsizetype edge) {
        const QStringView first = t.cellView(edge, 0);
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i] != edge && !out[std::size_t(kept[i] - dataRow)] && t.cellView(kept[i], 0) == first)
                return true;
        return false;
    };
    std::optional<DaySpans> longSpans;
    std::optional<qsizetype> longFewest;
    const auto fits = [&](qsizetype r) {
        // A line with a date is judged by its day; one without, by its ID
        // and its cells.
        const QStringView date = dateColumn >= 0 ? t.cellView(r, dateColumn) : QStringView();
        if (stampKind(date) != StampKind::none) {
            if (longFile && !longSpans)
                longSpans = spansWithout(-1);
            return (longFile ? *longSpans : spansWithout(r)).near(date);
        }
        if (longFile && !longFewest)
            longFewest = fewestCellsWithout(-1);
        return filledCells(t, r) >= (longFile ? *longFewest : fewestCellsWithout(r)) || firstCellAgain(r);
    };
    qsizetype left = qsizetype(kept.size());
    for (std::size_t i = 0; i < kEdgeLines && left > 2; ++i) {
        const qsizetype r = kept[i];
        if (fits(r))
            break;
        out[std::size_t(r - dataRow)] = true;
        why[std::size_t(r - dataRow)] = LeftOutWhy::aboveData;
        --left;
    }
    for (std::size_t i = 0; i < kEdgeLines && left > 2; ++i) {
        const qsizetype r = kept[kept.size() - 1 - i];
        if (out[std::size_t(r - dataRow)] || fits(r))
            break;
        out[std::size_t(r - dataRow)] = true;
        why[std::size_t(r - dataRow)] = LeftOutWhy::belowData;
        --left;
    }
}

} // namespace

void readDates(PunchSheet &sheet, qsizetype column, std::optional<ColumnRole> order)
{
    if (!sheet.table)
        return;
    const CsvTable &t = *sheet.table;
    const qsizetype count = t.rowCount();
    const qsizetype begin = std::clamp<qsizetype>(sheet.dataBegin, 0, count);
    // Each data row's state: 0 data, else 1 + why it is left out. The lines
    // left out for their order are taken back: the vote decides them anew.
    std::vector<quint8> state(std::size_t(count - begin), 0);
    QList<LeftOutLine> above;
    for (const LeftOutLine &line : std::as_const(sheet.leftOut)) {
        if (line.why == LeftOutWhy::otherOrder)
            continue;
        if (line.row < begin)
            above.append(line);
        else
            state[std::size_t(line.row - begin)] = quint8(1 + int(line.why));
    }
    SheetDateOrder dates;
    dates.column = column;
    if (column >= 0) {
        enum : quint8 { either, onlyDay, onlyMonth, none };
        std::vector<quint8> read(std::size_t(count - begin), none);
        DateOrderVote vote;
        for (qsizetype r = begin; r < count; ++r) {
            if (state[std::size_t(r - begin)] != 0)
                continue;
            const QStringView cell = t.cellView(r, column);
            const DateReadings readings = dateReadings(cell);
            quint8 &seen = read[std::size_t(r - begin)];
            if (readings.dayFirst && readings.monthFirst) {
                ++vote.either;
                seen = either;
                // Shown when the person is asked: a day that reads as
                // another day the other way (not 01/01).
                if (dates.example.isEmpty() && detail::dateShape(cell).first != detail::dateShape(cell).second) {
                    qsizetype end = 0;
                    while (end < cell.size() && cell[end] != u' ' && cell[end] != u'T')
                        ++end;
                    dates.example = cell.first(end).toString();
                }
            } else if (readings.dayFirst) {
                ++vote.onlyDayFirst;
                seen = onlyDay;
            } else if (readings.monthFirst) {
                ++vote.onlyMonthFirst;
                seen = onlyMonth;
            }
        }
        dates.asked = vote.either + vote.onlyDayFirst + vote.onlyMonthFirst > 0;
        // Plain only when the lines that read one way all read the same way.
        dates.guessed = dates.asked && ((vote.onlyDayFirst == 0) == (vote.onlyMonthFirst == 0));
        // Dates that read as the same day either way (01/01, 05/05) leave
        // nothing to ask.
        if (dates.guessed && vote.onlyDayFirst == 0 && dates.example.isEmpty())
            dates.guessed = false;
        dates.order = vote.onlyMonthFirst > vote.onlyDayFirst ? ColumnRole::dateMdy : ColumnRole::dateDmy;
        if (order && (*order == ColumnRole::dateDmy || *order == ColumnRole::dateMdy)) {
            dates.order = *order;
            dates.chosen = true;
        }
        dates.onlyThatWay = dates.order == ColumnRole::dateMdy ? vote.onlyMonthFirst : vote.onlyDayFirst;
        const quint8 other = dates.order == ColumnRole::dateMdy ? onlyDay : onlyMonth;
        for (qsizetype r = begin; r < count; ++r)
            if (state[std::size_t(r - begin)] == 0 && read[std::size_t(r - begin)] == other)
                state[std::size_t(r - begin)] = quint8(1 + int(LeftOutWhy::otherOrder));
    }
    sheet.dates = dates;
    sheet.leftOut = above;
    sheet.gaps.clear();
    qsizetype first = begin;
    while (first < count && state[std::size_t(first - begin)] != 0)
        ++first;
    qsizetype end = count;
    while (end > first && state[std::size_t(end - 1 - begin)] != 0)
        --end;
    sheet.firstRow = first;
    sheet.endRow = end;
    for (qsizetype r = begin; r < count; ++r) {
        const quint8 s = state[std::size_t(r - begin)];
        if (s == 0)
            continue;
        sheet.leftOut.append({r, t.lineOf(r), LeftOutWhy(s - 1)});
        if (r > first && r < end)
            sheet.gaps.push_back(r);
    }
}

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
    bool cut = false;
    QString text = table->rawRow(line.row, &cut);
    if (cut)
        text += QChar(0x2026);
    return text;
}

std::optional<PunchSheet> punchSheet(const QString &text)
{
    return punchSheet(parseCsv(text));
}

namespace {

// Where each column of the header `earlier` stands under the header `later`,
// which names the same columns in another order: none when a name is not
// there once, or the two differ otherwise.
std::optional<std::vector<qsizetype>> columnsOf(const CsvTable &t, qsizetype earlier, qsizetype later)
{
    const auto named = [&t](qsizetype row) {
        QStringList names = t.row(row);
        while (!names.isEmpty() && names.last().isEmpty())
            names.removeLast();
        for (QString &name : names)
            name = name.toCaseFolded();
        return names;
    };
    const QStringList from = named(earlier);
    const QStringList to = named(later);
    if (from.size() != to.size())
        return std::nullopt;
    std::vector<qsizetype> order;
    std::vector<bool> taken(std::size_t(to.size()), false);
    qsizetype nextEmpty = 0;
    for (const QString &name : from) {
        qsizetype at = -1;
        if (name.isEmpty()) {
            while (nextEmpty < to.size() && !to.at(nextEmpty).isEmpty())
                ++nextEmpty;
            at = nextEmpty < to.size() ? nextEmpty++ : -1;
        } else if (from.count(name) == 1 && to.count(name) == 1) {
            at = to.indexOf(name);
        }
        if (at < 0 || taken[std::size_t(at)])
            return std::nullopt;
        taken[std::size_t(at)] = true;
        order.push_back(at);
    }
    return order;
}

// punchSheet, which reads a second export of other columns by its own header
// (at most `movesLeft` times in a file): its rows are put in the first
// header's order and the file read again.
std::optional<PunchSheet> readSheet(CsvTable parsed, int movesLeft);

} // namespace

std::optional<PunchSheet> punchSheet(CsvTable parsed)
{
    return readSheet(std::move(parsed), 4);
}

namespace {

std::optional<PunchSheet> readSheet(CsvTable parsed, int movesLeft)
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
    // The header found near the top, with at most two lines of the run's
    // stamps above it: those are titles, whatever their first cell.
    qsizetype topHeader = -1;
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
            topHeader = from - 1;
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
        // A title stamped like the punches ("E001,06/30/2026 18:00:00") above
        // the header is no data above it.
        if (headerRow < 0 && topHeader >= 0 && topHeader < start)
            headerRow = topHeader;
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
    sheet.headerAssumed = start < 0;

    // The lines among and below the data that are no punch.
    std::vector<LeftOutWhy> why;
    std::vector<bool> out;
    qsizetype dateColumn = -1;
    qsizetype otherHeader = -1;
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
            if (junk(t, r, start, headerRow)) {
                leave(r, LeftOutWhy::notAPunch);
            } else if ((headerRow >= 0 && sameCells(t, r, headerRow)) ||
                       (!holdsDigit(t, r) && namesColumn(t, r, run, start))) {
                leave(r, LeftOutWhy::headerAgain);
                if (headerRow >= 0 && otherHeader < 0 && sameNamesElsewhere(t, r, headerRow))
                    otherHeader = r;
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
        // The column the dates are voted on: a date and time where a row
        // has one, else its date; a date in the first column is an ID
        // written like one ("21.04.17") when another column holds dates.
        for (qsizetype c = 0; c < t.cellCount(start); ++c) {
            const StampKind kind = stampIn(t, start, c);
            if (kind == StampKind::dateTime && (dateColumn < 0 || stampIn(t, start, dateColumn) != kind))
                dateColumn = c;
            else if (kind == StampKind::date && (dateColumn <= 0))
                dateColumn = c;
        }
        peelEdges(t, dataRow, dateColumn, out, why);
        // In a file without a header keyed by names that come again (in and
        // out, day after day), a first line left after the edges are peeled
        // whose name never comes again is a title when it does not fit the
        // run: it holds fewer cells than the other lines, or its stamp is
        // past all their days (a report's stamp; a file sorted by day starts
        // with its earliest punch). A first punch of a name seen once, on the
        // run's first day or before, is a punch.
        if (run.kind == CellKind::text && headerRow < 0) {
            // Views into the table: a file of a million named rows makes no
            // string of its own for each.
            QHash<QStringView, int> names;
            std::vector<qsizetype> kept;
            for (qsizetype r = dataRow; r < count; ++r) {
                if (!out[std::size_t(r - dataRow)]) {
                    ++names[t.cellView(r, 0)];
                    kept.push_back(r);
                }
            }
            qsizetype again = 0;
            for (const qsizetype r : kept)
                again += names.value(t.cellView(r, 0)) > 1;
            constexpr std::size_t kTitleLines = 3;
            constexpr std::size_t kSampled = 4096;
            const std::size_t stride = std::max<std::size_t>(1, kept.size() / kSampled);
            const auto fitsNot = [&](std::size_t at) {
                // The others: the lines below the first few, sampled.
                DaySpans spans;
                qsizetype fewest = std::numeric_limits<qsizetype>::max();
                for (std::size_t i = std::min(kept.size(), kTitleLines); i < kept.size(); ++i) {
                    if (i == at || (i % stride != 0 && i + 1 != kept.size()))
                        continue;
                    if (dateColumn >= 0)
                        spans.add(t.cellView(kept[i], dateColumn));
                    fewest = std::min(fewest, filledCells(t, kept[i]));
                }
                const qsizetype r = kept[at];
                return filledCells(t, r) < fewest || (dateColumn >= 0 && spans.after(t.cellView(r, dateColumn)));
            };
            for (std::size_t i = 0;
                 2 * again >= qsizetype(kept.size()) && kept.size() > kTitleLines + 1 && i < kTitleLines; ++i) {
                const qsizetype r = kept[i];
                if (names.value(t.cellView(r, 0)) > 1 || !fitsNot(i))
                    break;
                leave(r, LeftOutWhy::aboveData);
            }
        }
    }
    const qsizetype above = headerRow >= 0 ? headerRow : dataRow;
    for (qsizetype r = 0; r < above; ++r)
        sheet.leftOut.append({r, t.lineOf(r), LeftOutWhy::aboveData});
    for (qsizetype r = dataRow; r < count && !out.empty(); ++r)
        if (out[std::size_t(r - dataRow)])
            sheet.leftOut.append({r, t.lineOf(r), why[std::size_t(r - dataRow)]});
    sheet.dataBegin = std::min(dataRow, count);
    // The header chosen may be the second export's, the first one's above
    // it with its punches: both are said, with their lines.
    qsizetype firstHeader = -1;
    for (qsizetype r = 0; start >= 0 && headerRow > 0 && r < headerRow && firstHeader < 0; ++r)
        if (!holdsDigit(t, r) && sameNamesElsewhere(t, r, headerRow))
            firstHeader = r;
    if (firstHeader >= 0) {
        sheet.otherHeaderRow = headerRow;
        sheet.exportLines = {headerRow - firstHeader - 1, count - headerRow - 1};
    } else if (otherHeader >= 0) {
        sheet.otherHeaderRow = otherHeader;
        sheet.exportLines = {otherHeader - dataRow, count - otherHeader - 1};
    }
    // Each export is read by its own header: the later one's cells are put
    // in the earlier one's order, so no punch goes out under another column.
    if (sheet.otherHeaderRow >= 0 && movesLeft > 0) {
        const qsizetype earlier = firstHeader >= 0 ? firstHeader : headerRow;
        if (const auto order = columnsOf(t, earlier, sheet.otherHeaderRow)) {
            CsvTable moved = t.withColumnsMoved(sheet.otherHeaderRow, *order);
            sheet = PunchSheet();
            table.reset();
            return readSheet(std::move(moved), movesLeft - 1);
        }
    }
    // The order of the data lines' dates; a line whose date reads only the
    // other way is not sent re-dated.
    readDates(sheet, dateColumn);
    if (sheet.rowCount() <= 0)
        return std::nullopt;
    // As many columns as the data rows have, so that none of their cells is
    // out of reach of the mapping; a header cell past them that names a
    // column keeps it.
    qsizetype columns = 0;
    std::size_t gap = 0;
    for (qsizetype r = sheet.firstRow; r < sheet.endRow; ++r) {
        if (gap < sheet.gaps.size() && sheet.gaps[gap] == r) {
            ++gap;
            continue;
        }
        columns = std::max(columns, t.cellCount(r));
    }
    if (headerRow >= 0) {
        sheet.header = t.row(headerRow);
        while (sheet.header.size() > columns && sheet.header.last().isEmpty())
            sheet.header.removeLast();
    }
    while (sheet.header.size() < columns)
        sheet.header.append(QString());
    return sheet;
}

} // namespace

} // namespace vuv
