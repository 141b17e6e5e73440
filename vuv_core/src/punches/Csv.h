#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace vuv {

// A table read from CSV text. Punch exports run to a million rows, and a
// file may have 256 columns of mostly empty cells, so the table keeps the
// cells' texts one after another in one string (trimmed and unquoted, without
// the delimiters and line ends) and the length of each cell in a byte, rather
// than a string or a pair of offsets per cell; a cell becomes a QString only
// when it is read. Rows may differ in length; no row is treated as a header.
class CsvTable
{
public:
    CsvTable() = default;

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // The number of cells of one row.
    qsizetype cellCount(qsizetype row) const;
    // The cell's text, empty past the row's last cell (or past the last row).
    // The view points into the table and is valid while the table lives.
    QStringView cellView(qsizetype row, qsizetype column) const;
    QString cell(qsizetype row, qsizetype column) const { return cellView(row, column).toString(); }
    QStringList row(qsizetype row) const;
    // Rows `from` to the end, each as a list of texts.
    QList<QStringList> rows(qsizetype from = 0) const;
    // The line of the text, counted from 1, on which a row begins: blank
    // lines are not rows, and a quoted cell may span lines.
    qsizetype lineOf(qsizetype row) const;
    // How many of a row's cells are not empty, and the length of its longest.
    qsizetype filledCount(qsizetype row) const;
    qsizetype longestCell(qsizetype row) const;
    // The characters of a row's cells, trimmed, one after another without
    // their delimiters, and how many they are.
    QStringView rowText(qsizetype row) const;
    qsizetype textLength(qsizetype row) const { return rowText(row).size(); }
    // The delimiter the text was read with.
    QChar delimiter() const { return QChar(m_delimiter); }
    // A row as it was written: its cells with the text's own delimiter,
    // quotes and padding. Only the first kRawKept characters of a long row
    // are kept (`cut` says so). Rows written plainly are their cells joined
    // by the delimiter; the few others keep their text as written, up to a
    // bound on what the table holds besides its cells, past which their
    // cells are joined.
    static constexpr qsizetype kRawKept = 240;
    QString rawRow(qsizetype row, bool *cut = nullptr) const;
    // The table with the cells of rows `from` on put in another order: cell c
    // of such a row is its cell order[c] (empty past its last); cells past
    // order's end stay where they are. Lines and rows as written are kept.
    // For a second export appended with its columns in another order.
    CsvTable withColumnsMoved(qsizetype from, const std::vector<qsizetype> &order) const;

private:
    friend struct CsvReader;

    // Where a row's cells start: their first length in m_lengths, their
    // first character in m_text (a text is read up to its first 4 G
    // characters; the import takes 50 MB files), and how many there are.
    struct Row
    {
        qsizetype lengths;
        quint32 text;
        quint32 cells;
    };

    // A cell's length: one byte below 255, else 255 and the length in the
    // next four bytes. `at` moves past it.
    qsizetype lengthAt(std::size_t &at) const;

    QString m_text;
    std::vector<quint8> m_lengths;
    std::vector<Row> m_rows;
    // The rows whose line is not the line after the previous row's, with
    // their line: few, so that a file of a million rows keeps no line each.
    std::vector<std::pair<qsizetype, qsizetype>> m_lineMarks;
    char16_t m_delimiter = u',';
    // The rows not written plainly (sorted), with where their text as
    // written stands in m_raw, its length and whether it was cut.
    struct Raw
    {
        qsizetype row;
        quint32 text;
        quint16 length;
        bool cut;
    };
    std::vector<Raw> m_raw;
    QString m_rawText;
    // The moves withColumnsMoved made, in order: rows written plainly from
    // `from` on are shown as written by undoing them.
    std::vector<std::pair<qsizetype, std::vector<qsizetype>>> m_moves;
};

// Reads the text of a punch file (already decoded from UTF-8). One leading
// byte-order mark is dropped; CR LF and lone CR end lines like LF; the
// delimiter (comma, semicolon or TAB, most frequent outside quotes, ties in
// that order but a TAB as frequent as the others wins) is
// chosen once from the first line that holds one; a double quote toggles
// quoting wherever it stands and "" inside quotes is one quote; cells are
// trimmed of Unicode white space; rows without a non-empty cell are dropped;
// an unclosed quote runs to the end. Never fails.
CsvTable parseCsv(QString text);

// Bounds for text from outside: reading stops at the first row with more than
// maxColumns cells or the first cell longer than maxCellLength characters
// (counted as written, quotes included), before the rest of the text is
// looked at. 0 leaves a bound off.
struct CsvLimits
{
    qsizetype maxColumns = 0;
    qsizetype maxCellLength = 0;
};

struct CsvRead
{
    enum class Stop { none, tooManyColumns, cellTooLong };
    // The rows read in full before a stop; all of them without one.
    CsvTable table;
    Stop stop = Stop::none;
    // How far the reading got, in characters of the text.
    qsizetype readTo = 0;
};

// parseCsv under limits. `progress`, when given, hears how many characters of
// how many have been read, now and then and once at the end.
CsvRead parseCsv(QString text, CsvLimits limits,
                 const std::function<void(qsizetype done, qsizetype total)> &progress = {});

// Writes rows as CSV: "," between cells, LF between rows, nothing after the
// last row, no byte-order mark. A cell holding a double quote, a comma, a
// semicolon, a TAB, an LF or a CR, or beginning with a byte-order mark, is
// enclosed in double quotes with its quotes doubled, so that parseCsv always
// chooses the comma and gives the same cells back (bar white space at their
// ends; a CR comes back as LF).
QString toCsv(const QList<QStringList> &rows);

} // namespace vuv
