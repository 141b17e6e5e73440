#include "punches/Csv.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vuv {

namespace {

// Unicode white space, with the ASCII answer inline: this runs at both ends
// of every cell.
inline bool isSpace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(char32_t(c));
}

inline bool isLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// The delimiter of the first line holding one (a title of one cell above a
// TAB-separated log says nothing; past the first 64 lines, a file without any
// is read with the comma): the most
// frequent of comma, semicolon and TAB outside quotes; ties go to the earlier
// of the three, bar a TAB as
// often as the others: a TAB-separated log holds commas inside its cells (a
// fraction of a second, "08:47:10,123"; a name written last name first), a
// comma-separated file no TAB.
char16_t chooseDelimiter(const char16_t *p, qsizetype i, qsizetype n)
{
    constexpr int kLinesLooked = 64;
    // Only what stands outside quotes separates cells: a quoted header such
    // as "Name; Dept" must not turn a comma file into a semicolon one, nor a
    // quoted cell over two lines make its second line look like a line.
    bool quoted = false;
    for (int lines = 0; i < n && lines < kLinesLooked; ++lines) {
        qsizetype commas = 0, semicolons = 0, tabs = 0;
        qsizetype end = i;
        for (; end < n && !isLineEnd(p[end]); ++end) {
            quoted = quoted != (p[end] == u'"');
            if (quoted)
                continue;
            commas += p[end] == u',';
            semicolons += p[end] == u';';
            tabs += p[end] == u'\t';
        }
        if (tabs > 0 && tabs >= commas && tabs >= semicolons)
            return u'\t';
        if (commas > 0 && commas >= semicolons)
            return u',';
        if (semicolons > 0)
            return u';';
        i = end + 1;
    }
    return u',';
}

// The first quote, line end or delimiter at or after i; n when there is none.
// Cells of a punch log are short, but this is where the parser spends its
// time, so eight characters are compared at once where the CPU allows.
qsizetype findSpecial(const char16_t *p, qsizetype i, qsizetype n, char16_t delimiter)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i delim = _mm_set1_epi16(short(delimiter));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, lf)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, delim)));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'"' || isLineEnd(c) || c == delimiter)
            return i;
    }
    return n;
}

} // namespace

qsizetype CsvTable::lengthAt(std::size_t &at) const
{
    const quint8 first = m_lengths[at++];
    if (first < 255)
        return first;
    quint32 length = 0;
    std::memcpy(&length, m_lengths.data() + at, sizeof length);
    at += sizeof length;
    return length;
}

qsizetype CsvTable::cellCount(qsizetype row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return m_rows[std::size_t(row)].cells;
}

QStringView CsvTable::cellView(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= cellCount(row))
        return {};
    const Row &r = m_rows[std::size_t(row)];
    std::size_t at = std::size_t(r.lengths);
    qsizetype begin = r.text;
    for (qsizetype c = 0; c < column; ++c)
        begin += lengthAt(at);
    return QStringView(m_text).sliced(begin, lengthAt(at));
}

QStringList CsvTable::row(qsizetype row) const
{
    QStringList out;
    const qsizetype count = cellCount(row);
    if (count == 0)
        return out;
    out.reserve(count);
    const Row &r = m_rows[std::size_t(row)];
    std::size_t at = std::size_t(r.lengths);
    qsizetype begin = r.text;
    for (qsizetype c = 0; c < count; ++c) {
        const qsizetype length = lengthAt(at);
        out.append(QStringView(m_text).sliced(begin, length).toString());
        begin += length;
    }
    return out;
}

qsizetype CsvTable::lineOf(qsizetype row) const
{
    const auto after =
        std::upper_bound(m_lineMarks.begin(), m_lineMarks.end(), row,
                         [](qsizetype r, const std::pair<qsizetype, qsizetype> &m) { return r < m.first; });
    if (after == m_lineMarks.begin())
        return row + 1;
    const auto &mark = *(after - 1);
    return mark.second + (row - mark.first);
}

qsizetype CsvTable::filledCount(qsizetype row) const
{
    const qsizetype count = cellCount(row);
    std::size_t at = count > 0 ? std::size_t(m_rows[std::size_t(row)].lengths) : 0;
    qsizetype filled = 0;
    for (qsizetype c = 0; c < count; ++c)
        filled += lengthAt(at) > 0;
    return filled;
}

qsizetype CsvTable::longestCell(qsizetype row) const
{
    const qsizetype count = cellCount(row);
    std::size_t at = count > 0 ? std::size_t(m_rows[std::size_t(row)].lengths) : 0;
    qsizetype longest = 0;
    for (qsizetype c = 0; c < count; ++c)
        longest = std::max(longest, lengthAt(at));
    return longest;
}

QStringView CsvTable::rowText(qsizetype row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const qsizetype begin = m_rows[std::size_t(row)].text;
    const qsizetype end = row + 1 < rowCount() ? qsizetype(m_rows[std::size_t(row + 1)].text) : m_text.size();
    return QStringView(m_text).sliced(begin, end - begin);
}

QString CsvTable::rawRow(qsizetype row, bool *cut) const
{
    if (cut)
        *cut = false;
    const auto kept =
        std::lower_bound(m_raw.begin(), m_raw.end(), row, [](const Raw &raw, qsizetype r) { return raw.row < r; });
    if (kept != m_raw.end() && kept->row == row) {
        if (cut)
            *cut = kept->cut;
        return m_rawText.mid(kept->text, kept->length);
    }
    QString out;
    const qsizetype count = cellCount(row);
    if (count == 0)
        return out;
    const Row &r = m_rows[std::size_t(row)];
    std::size_t at = std::size_t(r.lengths);
    qsizetype begin = r.text;
    std::vector<QStringView> cells;
    for (qsizetype c = 0; c < count; ++c) {
        const qsizetype length = lengthAt(at);
        cells.push_back(QStringView(m_text).sliced(begin, length));
        begin += length;
    }
    // The cells back where the file has them, the last move undone first.
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move) {
        if (row < move->first)
            continue;
        std::vector<QStringView> written(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::size_t to = c < move->second.size() ? std::size_t(move->second[c]) : c;
            if (to < written.size())
                written[to] = cells[c];
        }
        cells = std::move(written);
    }
    // A row the move widened ends where the file's did.
    while (!cells.empty() && cells.back().isEmpty() && qsizetype(cells.size()) > 1 && !m_moves.empty() &&
           row >= m_moves.front().first)
        cells.pop_back();
    for (std::size_t c = 0; c < cells.size() && out.size() <= kRawKept; ++c) {
        if (c > 0)
            out += QChar(m_delimiter);
        out += cells[c].first(std::min(cells[c].size(), kRawKept + 1));
    }
    if (out.size() > kRawKept) {
        out.truncate(kRawKept);
        if (cut)
            *cut = true;
    }
    return out;
}

namespace {

// A cell's length as the table keeps it (see CsvTable::lengthAt).
void pushLength(std::vector<quint8> &lengths, qsizetype length)
{
    if (length < 255) {
        lengths.push_back(quint8(length));
        return;
    }
    lengths.push_back(255);
    const quint32 wide = quint32(length);
    quint8 bytes[sizeof wide];
    std::memcpy(bytes, &wide, sizeof wide);
    lengths.insert(lengths.end(), bytes, bytes + sizeof wide);
}

} // namespace

CsvTable CsvTable::withColumnsMoved(qsizetype from, const std::vector<qsizetype> &order) const
{
    CsvTable out;
    out.m_text.reserve(m_text.size());
    out.m_lengths.reserve(m_lengths.size() + 16);
    out.m_rows.reserve(m_rows.size());
    out.m_lineMarks = m_lineMarks;
    out.m_delimiter = m_delimiter;
    out.m_raw = m_raw;
    out.m_rawText = m_rawText;
    out.m_moves = m_moves;
    out.m_moves.emplace_back(from, order);
    std::vector<QStringView> cells;
    for (qsizetype r = 0; r < rowCount(); ++r) {
        const Row &row = m_rows[std::size_t(r)];
        cells.clear();
        std::size_t at = std::size_t(row.lengths);
        qsizetype begin = row.text;
        for (quint32 c = 0; c < row.cells; ++c) {
            const qsizetype length = lengthAt(at);
            cells.push_back(QStringView(m_text).sliced(begin, length));
            begin += length;
        }
        const qsizetype count =
            r < from ? qsizetype(cells.size()) : std::max(qsizetype(cells.size()), qsizetype(order.size()));
        out.m_rows.push_back({qsizetype(out.m_lengths.size()), quint32(out.m_text.size()), quint32(count)});
        for (qsizetype c = 0; c < count; ++c) {
            const qsizetype source = r >= from && c < qsizetype(order.size()) ? order[std::size_t(c)] : c;
            const QStringView cell = source < qsizetype(cells.size()) ? cells[std::size_t(source)] : QStringView();
            out.m_text.append(cell);
            pushLength(out.m_lengths, cell.size());
        }
    }
    return out;
}

QList<QStringList> CsvTable::rows(qsizetype from) const
{
    QList<QStringList> out;
    for (qsizetype r = qMax<qsizetype>(from, 0); r < rowCount(); ++r)
        out.append(row(r));
    return out;
}

// Reads on the table's behalf (it is the table's friend).
struct CsvReader
{
    static CsvRead read(QString text, CsvLimits limits, const std::function<void(qsizetype, qsizetype)> &progress);
};

CsvRead CsvReader::read(QString text, CsvLimits limits, const std::function<void(qsizetype, qsizetype)> &progress)
{
    CsvRead result;
    CsvTable &t = result.table;
    constexpr qsizetype kMaxText = qsizetype(std::numeric_limits<quint32>::max());
    if (text.size() > kMaxText)
        text.truncate(kMaxText);
    const qsizetype n = text.size();
    // The table's text is the caller's text, rewritten in place: each cell's
    // characters, trimmed and unquoted, are moved down to follow the cell
    // before, over the delimiters and line ends (a cell only ever shrinks,
    // so the writing never overtakes the reading). Only then is it detached
    // from a caller that still shares it.
    char16_t *const p = n > 0 ? reinterpret_cast<char16_t *>(text.data()) : nullptr;
    qsizetype i = (n > 0 && p[0] == u'\xFEFF') ? 1 : 0;
    const char16_t delimiter = chooseDelimiter(p, i, n);

    // The lists are sized from the text's start: its delimiters and line ends
    // say how many cells and rows a character brings, and a list that grows
    // by copies of itself holds two of itself for a moment. A bounded
    // reading, which may stop within its first row, takes the same guess only
    // when the start itself is within the bounds (reserved pages cost nothing
    // until they are used).
    {
        const qsizetype sample = std::min<qsizetype>(n - i, 64 * 1024);
        qsizetype cells = 1;
        qsizetype lines = 1;
        for (qsizetype k = i; k < i + sample; ++k) {
            cells += p[k] == delimiter || p[k] == u'\n';
            lines += p[k] == u'\n';
        }
        const bool bounded = limits.maxColumns > 0 || limits.maxCellLength > 0;
        const bool sampleFits = limits.maxColumns <= 0 || cells / lines <= limits.maxColumns;
        if (!bounded || sampleFits) {
            const double share = sample > 0 ? double(n - i) / double(sample) : 1.0;
            t.m_lengths.reserve(std::size_t(double(cells) * share * 1.05) + 16);
            t.m_rows.reserve(std::size_t(double(lines) * share * 1.05) + 4);
        }
    }
    // The furthest a cell may run before it is too long; n when unbounded.
    const auto cellBound = [&](qsizetype start) {
        return limits.maxCellLength > 0 ? std::min(n, start + limits.maxCellLength + 1) : n;
    };
    constexpr qsizetype kProgressStep = 1 << 20;
    qsizetype nextProgress = kProgressStep;

    // The end of the text written so far, and where the row under way began
    // in it and in the lengths.
    qsizetype written = 0;
    qsizetype rowText = 0;
    std::size_t rowLengths = 0;
    qsizetype rowCells = 0;
    bool rowFilled = false;
    // The row under way is not written plainly and its text as written was
    // kept (or the bound on such text was reached).
    bool rowKept = false;
    // Past this many characters kept as written, rows are no longer kept:
    // a file quoted throughout would keep a second copy of itself.
    constexpr qsizetype kRawBudget = 1 << 20;
    t.m_delimiter = delimiter;
    // Keeps the row under way as it was written, from `from` on, where the
    // text is still as written: its cells before are plain, and the reading
    // has not yet written over this cell. Called before a cell is trimmed or
    // unquoted.
    auto keepRaw = [&](qsizetype from) {
        if (rowKept)
            return;
        rowKept = true;
        if (t.m_rawText.size() >= kRawBudget)
            return;
        QString raw;
        std::size_t at = rowLengths;
        qsizetype begin = rowText;
        for (qsizetype c = 0; c < rowCells && raw.size() <= CsvTable::kRawKept; ++c) {
            const qsizetype length = t.lengthAt(at);
            raw.append(QStringView(p + begin, length));
            raw.append(QChar(delimiter));
            begin += length;
        }
        bool quoted = false;
        qsizetype k = from;
        for (; k < n && raw.size() <= CsvTable::kRawKept; ++k) {
            const char16_t c = p[k];
            if (!quoted && isLineEnd(c))
                break;
            quoted = quoted != (c == u'"');
            raw.append(QChar(c));
        }
        const bool cut = raw.size() > CsvTable::kRawKept;
        raw.truncate(CsvTable::kRawKept);
        t.m_raw.push_back({qsizetype(t.m_rows.size()), quint32(t.m_rawText.size()), quint16(raw.size()), cut});
        t.m_rawText.append(raw);
    };
    // The line being read and the one the row under way began on.
    qsizetype line = 1;
    qsizetype rowLine = 1;
    qsizetype lastRowLine = 0;
    auto endCell = [&](qsizetype begin, qsizetype end) {
        const qsizetype asWritten = begin;
        const qsizetype endWritten = end;
        while (begin < end && isSpace(p[begin]))
            ++begin;
        while (end > begin && isSpace(p[end - 1]))
            --end;
        if (begin != asWritten || end != endWritten)
            keepRaw(asWritten);
        const qsizetype length = end - begin;
        if (length > 0 && begin != written)
            std::memmove(p + written, p + begin, std::size_t(length) * sizeof(char16_t));
        written += length;
        if (length < 255) {
            t.m_lengths.push_back(quint8(length));
        } else {
            t.m_lengths.push_back(255);
            const quint32 wide = quint32(length);
            quint8 bytes[sizeof wide];
            std::memcpy(bytes, &wide, sizeof wide);
            t.m_lengths.insert(t.m_lengths.end(), bytes, bytes + sizeof wide);
        }
        ++rowCells;
        rowFilled = rowFilled || length > 0;
    };
    // Drops the row under way: a row of empty cells, or one a bound stopped.
    auto dropRow = [&] {
        written = rowText;
        t.m_lengths.resize(rowLengths);
        if (!t.m_raw.empty() && t.m_raw.back().row == qsizetype(t.m_rows.size())) {
            t.m_rawText.truncate(t.m_raw.back().text);
            t.m_raw.pop_back();
        }
    };
    auto endRow = [&] {
        if (rowFilled) {
            t.m_rows.push_back({qsizetype(rowLengths), quint32(rowText), quint32(rowCells)});
            if (rowLine != lastRowLine + 1)
                t.m_lineMarks.emplace_back(qsizetype(t.m_rows.size()) - 1, rowLine);
            lastRowLine = rowLine;
        } else
            dropRow();
        rowText = written;
        rowLengths = t.m_lengths.size();
        rowCells = 0;
        rowFilled = false;
        rowKept = false;
    };
    auto stop = [&](CsvRead::Stop why, qsizetype at) {
        // The row under way is not kept: only whole rows are read.
        dropRow();
        result.stop = why;
        result.readTo = at;
    };

    qsizetype cellStart = i;
    for (;;) {
        i = findSpecial(p, i, cellBound(cellStart), delimiter);
        if (limits.maxCellLength > 0 && i - cellStart > limits.maxCellLength) {
            stop(CsvRead::Stop::cellTooLong, i);
            break;
        }
        qsizetype cellEnd = i;
        if (i < n && p[i] == u'"') {
            keepRaw(cellStart);
            // From the first quote on, the cell is copied down over its own
            // quotes; what stands before it is already in place.
            qsizetype w = i;
            bool quoted = false;
            const qsizetype bound = cellBound(cellStart);
            while (i < bound) {
                const char16_t c = p[i];
                if (quoted) {
                    if (c == u'"') {
                        if (i + 1 < n && p[i + 1] == u'"') {
                            p[w++] = u'"';
                            i += 2;
                        } else {
                            quoted = false;
                            ++i;
                        }
                    } else if (c == u'\r') {
                        p[w++] = u'\n';
                        i += (i + 1 < n && p[i + 1] == u'\n') ? 2 : 1;
                        ++line;
                    } else {
                        line += c == u'\n';
                        p[w++] = c;
                        ++i;
                    }
                } else if (c == u'"') {
                    quoted = true;
                    ++i;
                } else if (c == delimiter || isLineEnd(c)) {
                    break;
                } else {
                    p[w++] = c;
                    ++i;
                }
            }
            if (limits.maxCellLength > 0 && i - cellStart > limits.maxCellLength) {
                stop(CsvRead::Stop::cellTooLong, i);
                break;
            }
            cellEnd = w;
        }
        endCell(cellStart, cellEnd);
        if (limits.maxColumns > 0 && rowCells > limits.maxColumns) {
            stop(CsvRead::Stop::tooManyColumns, i);
            break;
        }
        if (i >= n) {
            endRow();
            break;
        }
        if (p[i] == delimiter) {
            ++i;
        } else {
            endRow();
            i += (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ? 2 : 1;
            rowLine = ++line;
            if (progress && i >= nextProgress) {
                progress(i, n);
                nextProgress = i + kProgressStep;
            }
        }
        cellStart = i;
    }
    if (result.stop == CsvRead::Stop::none)
        result.readTo = n;
    if (progress)
        progress(result.readTo, n);
    // What follows the last cell's text is given back: the string shrinks in
    // place, and the pages past its end return to the system.
    text.truncate(written);
    text.squeeze();
    t.m_text = std::move(text);
    t.m_rawText.squeeze();
    return result;
}

CsvTable parseCsv(QString text)
{
    return CsvReader::read(std::move(text), {}, {}).table;
}

CsvRead parseCsv(QString text, CsvLimits limits, const std::function<void(qsizetype, qsizetype)> &progress)
{
    return CsvReader::read(std::move(text), limits, progress);
}

namespace {

QString writeCsv(const QList<QStringList> &rows)
{
    QString out;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out += u'\n';
        const QStringList &row = rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += u',';
            const QString &cell = row[c];
            // A CR is quoted too: the reader ends a line at a lone CR. So is a
            // leading byte-order mark, which the reader drops at the start,
            // and a semicolon or TAB, which would otherwise count towards the
            // reader's choice of delimiter.
            const bool quote = cell.contains(u'"') || cell.contains(u',') || cell.contains(u'\n') ||
                               cell.contains(u'\r') || cell.contains(u';') || cell.contains(u'\t') ||
                               cell.startsWith(u'\xFEFF');
            if (!quote) {
                out += cell;
                continue;
            }
            out += u'"';
            for (const QChar ch : cell) {
                if (ch == u'"')
                    out += u'"';
                out += ch;
            }
            out += u'"';
        }
    }
    return out;
}

} // namespace

QString toCsv(const QList<QStringList> &rows)
{
    return writeCsv(rows);
}

} // namespace vuv
