#pragma once

// A small owner of one libxlsxwriter workbook that ends as bytes in memory.
// The writer (1.1.4) lays out the package: the workbook, its styles, each
// sheet's view, frozen header and column widths. The cells' XML and the shared
// texts are written here, as the rows come: the writer prints every number
// with 16 significant digits (80887.1 as "80887.10000000001"), and mending its
// sheets afterwards would cost a second compression of each of them. Each
// number is written as the shortest text that reads back as its double.
// The writer can only write to a file, so the workbook goes to a file (0600)
// in a private temporary folder (0700), is read back and removed. Every
// failure of the writer throws StateError with the writer's own text.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vuv {

class XlsxBook;
class XlsxSheet;

// One row being written, left to right. Each cell goes into its sheet's XML
// as it is added, so a row costs no buffer of its own.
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
    XlsxRow(XlsxBook &book, XlsxSheet &sheet, quint32 row, bool bold)
        : m_book(book), m_owner(sheet), m_row(row), m_bold(bold)
    {}
    void measure(qsizetype characters);
    void number(double value, int style);

    XlsxBook &m_book;
    XlsxSheet &m_owner;
    quint32 m_row;
    int m_col = 0;
    bool m_bold;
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
    // Starts the cell's element ("<c r=\"D12\"", with its style when not the
    // default 0) in the sheet's XML, in a row element of its own opened when
    // the row's first cell comes.
    void startCell(quint32 row, int col, int style);
    // The sheet's XML between <sheetData> and </sheetData>, its rows closed.
    QByteArray takeRows();
    // "A1:AE502", the cells' extent as the sheet names it ("A1" for none).
    QByteArray dimension() const;

    // Per column: the longest text seen, in characters, bold counted wider.
    std::vector<double> m_longest;
    QByteArray m_rows;
    // The row whose element is open (its number and "r" text), if any.
    bool m_rowOpen = false;
    quint32 m_openRow = 0;
    QByteArray m_openRowName;
    // The cells' extent, from 0.
    quint32 m_firstRow = ~0U;
    quint32 m_lastRow = 0;
    int m_firstCol = -1;
    int m_lastCol = -1;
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
    // The styles' numbers in the workbook's list of cell styles (0 is the
    // default). The bold style belongs to this workbook: a format of the
    // writer cannot outlive or cross workbooks.
    int bold();
    // "#,##0.00", for amounts of money.
    int money();
    int style(lxw_format *&format, bool bold);
    // The number of `text` in the shared texts, added when new.
    quint32 sharedText(XlsxSheet &sheet, quint32 row, int col, const QString &text);
    // Text as UTF-8 in a buffer reused for every cell, followed by a NUL;
    // valid until the next call.
    QByteArrayView utf8(const QString &text);
    static void check(int error);

    QTemporaryFile m_file;
    QByteArray m_tmpDir;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_money = nullptr;
    int m_boldStyle = 0;
    int m_moneyStyle = 0;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
    // The shared texts: each distinct text's number, their <si> elements in
    // that order, and how many cells refer to them.
    QHash<QString, quint32> m_textIds;
    QByteArray m_texts;
    quint32 m_textCells = 0;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_text;
};

} // namespace vuv
