#pragma once

// A small owner of one libxlsxwriter workbook that ends as bytes in memory.
// The writer (1.1.4) can only write to a file, so the workbook goes to a file
// (0600) in a private temporary folder (0700), is read back and removed.
// Every failure of the writer throws StateError with the writer's own text.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vuv {

class XlsxBook;
class XlsxSheet;

// A number cell whose value the writer would print other than as the shortest
// text of the same double: where it starts in the sheet's XML ("<c r=\"D12\"")
// and that text.
struct XlsxExactValue
{
    QByteArray cellStart;
    QByteArray text;
};

// One row being written, left to right. Each cell goes to the writer as it is
// added, so a row costs no buffer of its own.
class XlsxRow
{
public:
    // An empty text is left blank: the format has no empty text cell.
    XlsxRow &text(const QString &value);
    XlsxRow &whole(qint64 value);
    XlsxRow &decimal(double value);
    // Paise written as a number of rupees (123456 is 1234.56) in the book's
    // money format, "#,##0.00".
    XlsxRow &rupees(qint64 paise);
    XlsxRow &blank(int count = 1);

private:
    friend class XlsxSheet;
    XlsxRow(XlsxBook &book, XlsxSheet &sheet, lxw_worksheet *ws, quint32 row, lxw_format *format)
        : m_book(book), m_owner(sheet), m_sheet(ws), m_row(row), m_format(format)
    {}
    void measure(qsizetype characters);
    // `decimal`: the value's digits and decimal places when known.
    void number(double value, lxw_format *format, std::optional<std::pair<quint64, int>> decimal = std::nullopt);

    XlsxBook &m_book;
    XlsxSheet &m_owner;
    lxw_worksheet *m_sheet;
    quint32 m_row;
    quint16 m_col = 0;
    lxw_format *m_format;
};

// A sheet that knows its next free row; rows are written from the top with no gaps.
class XlsxSheet
{
public:
    XlsxRow appendRow();
    // A row of texts in the book's bold style; on top of the sheet it stays
    // in view (frozen) while the rows below it scroll.
    void appendHeader(const QStringList &titles);
    int rowCount() const { return int(m_nextRow); }
    const QString &name() const { return m_name; }

    // Column widths, in characters of the default font: each column as wide
    // as the longest of its header and the values of its first rows (later
    // rows are not looked at), within these bounds. Set when the book ends.
    static constexpr double minColumnWidth = 8;
    static constexpr double maxColumnWidth = 60;
    static constexpr int measuredRows = 500;
    double columnWidth(int column) const;
    int columnCount() const { return int(m_longest.size()); }

private:
    friend class XlsxBook;
    friend class XlsxRow;
    XlsxSheet(XlsxBook &book, lxw_worksheet *sheet, QString name)
        : m_book(book), m_sheet(sheet), m_name(std::move(name))
    {}

    XlsxBook &m_book;
    lxw_worksheet *m_sheet;
    QString m_name;
    quint32 m_nextRow = 0;
    // Per column: the longest text seen, in characters, bold counted wider.
    std::vector<double> m_longest;
    // In the order written, which is the sheet's order.
    std::vector<XlsxExactValue> m_exactValues;
};

class XlsxBook
{
public:
    // The first sheet is the one the workbook opens on.
    explicit XlsxBook(const QString &firstSheet);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // The sheet of that name; a new one is added after the others.
    XlsxSheet &sheet(const QString &name);
    // Finishes the workbook and returns the file's bytes; the book is spent after.
    QByteArray bytes();

    // The private folder the workbooks pass through, made on first use and
    // kept for the process (made again should something remove it); it holds
    // a file only while a workbook is being finished.
    static QString scratchFolder();

private:
    friend class XlsxRow;
    friend class XlsxSheet;
    // The bold style belongs to this workbook: a format of the writer cannot
    // outlive or cross workbooks.
    lxw_format *bold();
    // "#,##0.00", for amounts of money.
    lxw_format *money();
    // Text as UTF-8 in a buffer reused for every cell; valid until the next call.
    const char *utf8(const QString &text);
    static void check(int error);

    QTemporaryFile m_file;
    QByteArray m_tmpDir;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_money = nullptr;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_text;
};

} // namespace vuv
