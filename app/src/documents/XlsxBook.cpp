#include "documents/XlsxBook.h"

#include "Errors.h"
#include "documents/ZipParts.h"
#include "platform/libraries/LazyLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <xlsxwriter.h>

namespace vuv {

namespace {

// The writer's functions, from the library opened with the first workbook:
// linked, it and the compression and crypto libraries it needs would load on
// every start of the program.
struct Writer
{
    decltype(&lxw_strerror) strerror = nullptr;
    decltype(&workbook_new_opt) workbookNewOpt = nullptr;
    decltype(&workbook_validate_sheet_name) workbookValidateSheetName = nullptr;
    decltype(&workbook_add_worksheet) workbookAddWorksheet = nullptr;
    decltype(&workbook_add_format) workbookAddFormat = nullptr;
    decltype(&workbook_close) workbookClose = nullptr;
    decltype(&lxw_workbook_free) workbookFree = nullptr;
    decltype(&worksheet_activate) worksheetActivate = nullptr;
    decltype(&worksheet_write_string) worksheetWriteString = nullptr;
    decltype(&worksheet_set_column) worksheetSetColumn = nullptr;
    decltype(&format_set_bold) formatSetBold = nullptr;
    decltype(&format_set_num_format) formatSetNumFormat = nullptr;
    decltype(&lxw_format_get_xf_index) formatXfIndex = nullptr;
    decltype(&worksheet_freeze_panes) worksheetFreezePanes = nullptr;
};

// Throws StateError when the library cannot be loaded.
const Writer &writer()
{
    static const Writer loaded = [] {
        static LazyLibrary library(QStringLiteral("xlsxwriter"), 4);
        Writer w;
        library.bind(w.strerror, "lxw_strerror");
        library.bind(w.workbookNewOpt, "workbook_new_opt");
        library.bind(w.workbookValidateSheetName, "workbook_validate_sheet_name");
        library.bind(w.workbookAddWorksheet, "workbook_add_worksheet");
        library.bind(w.workbookAddFormat, "workbook_add_format");
        library.bind(w.workbookClose, "workbook_close");
        library.bind(w.workbookFree, "lxw_workbook_free");
        library.bind(w.worksheetActivate, "worksheet_activate");
        library.bind(w.worksheetWriteString, "worksheet_write_string");
        library.bind(w.worksheetSetColumn, "worksheet_set_column");
        library.bind(w.formatSetBold, "format_set_bold");
        library.bind(w.formatSetNumFormat, "format_set_num_format");
        library.bind(w.formatXfIndex, "lxw_format_get_xf_index");
        library.bind(w.worksheetFreezePanes, "worksheet_freeze_panes");
        return w;
    }();
    return loaded;
}

QString writerText(lxw_error error)
{
    return QString::fromUtf8(writer().strerror(error));
}

// The writer's bounds: rows and columns from 0.
constexpr quint32 lastRow = 1'048'575;
constexpr int lastColumn = 16'383;
constexpr qsizetype longestText = 32'767;

// "D" for column 3 (from 0), as the sheet's XML names it.
void appendColumnName(QByteArray &out, int col)
{
    char letters[4];
    int n = 0;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out.append(letters[--n]);
}

QByteArray cellName(quint32 row, int col)
{
    QByteArray name;
    appendColumnName(name, col);
    return name + QByteArray::number(row + 1);
}

// The shortest text that reads back as the same double: the one a person
// typed (80887.1, where 16 digits print the double as 80887.10000000001).
// Laid out as the writer lays out numbers ("%.16G": plain from 0.0001 below
// 10^16, else with an exponent), so a number it would print exactly comes out
// as it would.
void appendNumber(QByteArray &out, double value)
{
    char text[64];
    if (!std::isfinite(value)) {
        // No spreadsheet reads these; written as the writer writes them.
        const int n = std::snprintf(text, sizeof text, "%.16G", value);
        out.append(text, n);
        return;
    }
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value,
                                                 plain ? std::chars_format::fixed : std::chars_format::scientific);
    for (char *c = text; c < r.ptr; ++c)
        if (*c == 'e')
            *c = 'E';
    out.append(text, r.ptr - text);
}

// Text as XML character data the way the writer puts it: markup characters
// as entities, control characters XML cannot hold as "_xHHHH_", which
// spreadsheet programs decode (tab and line break stay as they are).
void appendEscaped(QByteArray &out, QByteArrayView utf8)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = quint8(utf8[i]);
        const bool markup = c == '&' || c == '<' || c == '>';
        const bool control = c < 0x20 && c != '\t' && c != '\n';
        if (!markup && !control)
            continue;
        out.append(utf8.sliced(from, i - from));
        from = i + 1;
        if (c == '&') {
            out.append("&amp;");
        } else if (c == '<') {
            out.append("&lt;");
        } else if (c == '>') {
            out.append("&gt;");
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "_x%04X_", unsigned(c));
            out.append(escaped, 7);
        }
    }
    out.append(utf8.sliced(from));
}

int decimalDigits(quint64 n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The writer's sheet with the cells written here: its extent and rows in place
// of what it wrote itself (at most the one cell that made it list the shared
// texts).
QByteArray withRows(const QByteArray &xml, const QByteArray &dimension, const QByteArray &rows)
{
    const qsizetype dimensionAt = xml.indexOf("<dimension ref=\"");
    const qsizetype dimensionEnd = dimensionAt < 0 ? -1 : xml.indexOf("\"/>", dimensionAt);
    const qsizetype dataAt = xml.indexOf("<sheetData", dimensionEnd);
    qsizetype dataEnd = -1;
    if (dataAt >= 0 && xml.mid(dataAt, 12) == "<sheetData/>")
        dataEnd = dataAt + 12;
    else if (const qsizetype close = xml.indexOf("</sheetData>", dataAt); dataAt >= 0 && close >= 0)
        dataEnd = close + 12;
    if (dimensionEnd < 0 || dataEnd < 0)
        throw StateError(QStringLiteral("Couldn't write the spreadsheet."));
    QByteArray out;
    out.reserve(xml.size() + rows.size() + 32);
    out.append(QByteArrayView(xml).first(dimensionAt + 16));
    out.append(dimension);
    out.append(QByteArrayView(xml).sliced(dimensionEnd, dataAt - dimensionEnd));
    if (rows.isEmpty()) {
        out.append("<sheetData/>");
    } else {
        out.append("<sheetData>");
        out.append(rows);
        out.append("</sheetData>");
    }
    out.append(QByteArrayView(xml).sliced(dataEnd));
    return out;
}

} // namespace

void XlsxRow::measure(qsizetype characters)
{
    // A column past the format's last fails when its cell is written.
    if (m_row >= quint32(XlsxSheet::measuredRows) + 1 || m_col < 0 || m_col > lastColumn)
        return;
    std::vector<double> &longest = m_owner.m_longest;
    if (longest.size() <= size_t(m_col))
        longest.resize(size_t(m_col) + 1, 0);
    // Bold text (the header) runs about a tenth wider.
    const double wide = double(characters) * (m_bold ? 1.1 : 1.0);
    longest[size_t(m_col)] = std::max(longest[size_t(m_col)], wide);
}

XlsxRow &XlsxRow::text(const QString &value)
{
    // The longest line counts: a cell wraps at its line breaks.
    qsizetype longestLine = 0;
    for (const QStringView line : QStringView(value).split(u'\n'))
        longestLine = std::max(longestLine, line.size());
    measure(longestLine);
    if (!value.isEmpty()) {
        const quint32 id = m_book.sharedText(m_owner, m_row, m_col, value);
        m_owner.startCell(m_row, m_col, m_bold ? m_book.bold() : 0);
        QByteArray &xml = m_owner.m_rows;
        xml.append(" t=\"s\"><v>");
        xml.append(QByteArray::number(id));
        xml.append("</v></c>");
    }
    ++m_col;
    return *this;
}

XlsxRow &XlsxRow::whole(qint64 value)
{
    // Cells are doubles: a count beyond 2^53 would round, which no day count
    // or amount of this system comes near.
    return decimal(double(value));
}

XlsxRow &XlsxRow::decimal(double value)
{
    // As a spreadsheet shows it by default: up to two decimals here.
    measure(QString::number(value, 'g', 12).size());
    number(value, m_bold ? m_book.bold() : 0);
    return *this;
}

void XlsxRow::number(double value, int style)
{
    m_owner.startCell(m_row, m_col, style);
    QByteArray &xml = m_owner.m_rows;
    xml.append("><v>");
    appendNumber(xml, value);
    xml.append("</v></c>");
    ++m_col;
}

XlsxRow &XlsxRow::rupees(qint64 paise)
{
    // Dividing the exact integer once gives the double nearest to the decimal
    // amount (1234567 → 12345.67), whose shortest text is that decimal.
    const double value = double(paise) / 100.0;
    // Shown as "#,##0.00": the group separators and the two decimals.
    const quint64 magnitude = paise < 0 ? 0 - quint64(paise) : quint64(paise);
    const qsizetype digits = decimalDigits(magnitude / 100);
    measure(digits + (digits - 1) / 3 + 3 + (paise < 0 ? 1 : 0));
    number(value, m_bold ? m_book.bold() : m_book.money());
    return *this;
}

XlsxRow &XlsxRow::blank(int count)
{
    // The format stores no unformatted blank cell; the column is only passed.
    m_col += count;
    return *this;
}

XlsxRow XlsxSheet::appendRow()
{
    return XlsxRow(m_book, *this, m_nextRow++, false);
}

void XlsxSheet::startCell(quint32 row, int col, int style)
{
    if (row > lastRow || col < 0 || col > lastColumn)
        XlsxBook::check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    if (!m_rowOpen || row != m_openRow) {
        // Rows go into the XML in the order they are added; a row added
        // earlier gets no cells once a later one has.
        if (m_rowOpen && row < m_openRow)
            throw StateError(QStringLiteral("A spreadsheet row was written after the rows below it."));
        if (m_rowOpen)
            m_rows.append("</row>");
        m_rowOpen = true;
        m_openRow = row;
        m_openRowName = QByteArray::number(row + 1);
        m_rows.append("<row r=\"");
        m_rows.append(m_openRowName);
        m_rows.append("\">");
    }
    m_firstRow = std::min(m_firstRow, row);
    m_lastRow = std::max(m_lastRow, row);
    m_firstCol = m_firstCol < 0 ? col : std::min(m_firstCol, col);
    m_lastCol = std::max(m_lastCol, col);
    m_rows.append("<c r=\"");
    appendColumnName(m_rows, col);
    m_rows.append(m_openRowName);
    m_rows.append('"');
    if (style) {
        m_rows.append(" s=\"");
        m_rows.append(QByteArray::number(style));
        m_rows.append('"');
    }
}

QByteArray XlsxSheet::takeRows()
{
    if (m_rowOpen)
        m_rows.append("</row>");
    m_rowOpen = false;
    return std::exchange(m_rows, {});
}

QByteArray XlsxSheet::dimension() const
{
    if (m_firstCol < 0)
        return "A1";
    const QByteArray first = cellName(m_firstRow, m_firstCol);
    const QByteArray last = cellName(m_lastRow, m_lastCol);
    return first == last ? first : first + ':' + last;
}

double XlsxSheet::columnWidth(int column) const
{
    const double longest = column < int(m_longest.size()) ? m_longest[size_t(column)] : 0;
    // Two characters of room for the cell's padding.
    return std::clamp(std::ceil(longest) + 2, minColumnWidth, maxColumnWidth);
}

void XlsxSheet::appendHeader(const QStringList &titles)
{
    // A header on top stays in view while the rows below it scroll.
    if (m_nextRow == 0)
        writer().worksheetFreezePanes(m_sheet, 1, 0);
    XlsxRow row(m_book, *this, m_nextRow++, true);
    for (const QString &title : titles)
        row.text(title);
}

QString XlsxBook::scratchFolder()
{
    // One folder for the process: removing a folder costs milliseconds on some
    // file systems, as much as writing a small workbook. Workbooks are built
    // off the window's thread, two exports at once on two threads.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !QFileInfo::exists(folder->path())) {
        folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("vuv-xlsx-XXXXXX")));
        if (!folder->isValid()) {
            const QString why = folder->errorString();
            folder.reset();
            throw StateError(QStringLiteral("Couldn't create a temporary folder: ") + why);
        }
    }
    return folder->path();
}

XlsxBook::XlsxBook(const QString &firstSheet)
{
    const QString folder = scratchFolder();
    m_file.setFileTemplate(QDir(folder).filePath(QStringLiteral("book-XXXXXX.xlsx")));
    if (!m_file.open())
        throw StateError(QStringLiteral("Couldn't create a temporary file: ") + m_file.errorString());
    // The writer opens the file by name when it finishes; the name stays ours
    // until then, and the file goes with this object.
    m_file.close();
    m_tmpDir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    options.tmpdir = m_tmpDir.data();
    m_book = writer().workbookNewOpt(QFile::encodeName(m_file.fileName()).constData(), &options);
    if (!m_book)
        throw StateError(writerText(LXW_ERROR_MEMORY_MALLOC_FAILED));
    XlsxSheet &first = sheet(firstSheet);
    writer().worksheetActivate(first.m_sheet);
}

XlsxBook::~XlsxBook()
{
    if (m_book)
        writer().workbookFree(m_book);
}

XlsxSheet &XlsxBook::sheet(const QString &name)
{
    for (const auto &s : m_sheets)
        if (s->name() == name)
            return *s;
    if (!m_book)
        throw StateError(QStringLiteral("The spreadsheet is already finished."));
    const QByteArray utf8Name = name.toUtf8();
    lxw_error nameError = writer().workbookValidateSheetName(m_book, utf8Name.constData());
    if (nameError != LXW_NO_ERROR)
        throw StateError(writerText(nameError));
    lxw_worksheet *ws = writer().workbookAddWorksheet(m_book, utf8Name.constData());
    if (!ws)
        throw StateError(writerText(LXW_ERROR_MEMORY_MALLOC_FAILED));
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(*this, ws, name)));
    return *m_sheets.back();
}

QByteArray XlsxBook::bytes()
{
    if (!m_book)
        throw StateError(QStringLiteral("The spreadsheet is already finished."));

    for (const auto &s : m_sheets)
        for (int c = 0; c < s->columnCount(); ++c)
            check(writer().worksheetSetColumn(s->m_sheet, lxw_col_t(c), lxw_col_t(c), s->columnWidth(c), nullptr));
    // Sheet n is the part "xl/worksheets/sheet<n>.xml", in the order added.
    // Each is compressed once, with its cells, as the writer's sheets are.
    QHash<QByteArray, ZipPartEdit> parts;
    for (size_t i = 0; i < m_sheets.size(); ++i)
        parts.insert("xl/worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) + ".xml",
                     [dimension = m_sheets[i]->dimension(), rows = m_sheets[i]->takeRows()](const QByteArray &xml) {
                         return withRows(xml, dimension, rows);
                     });
    if (!m_textIds.isEmpty())
        parts.insert("xl/sharedStrings.xml", [texts = std::exchange(m_texts, {}), cells = m_textCells,
                                              unique = m_textIds.size()](const QByteArray &) {
            QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "count=\"" +
                             QByteArray::number(cells) + "\" uniqueCount=\"" + QByteArray::number(unique) + "\">";
            xml.reserve(xml.size() + texts.size() + 6);
            xml.append(texts);
            xml.append("</sst>");
            return xml;
        });
    m_textIds.clear();
    // workbook_close frees the workbook whatever its outcome.
    lxw_workbook *book = std::exchange(m_book, nullptr);
    m_sheets.clear();
    check(writer().workbookClose(book));
    QFile file(m_file.fileName());
    if (!file.open(QIODevice::ReadOnly))
        throw StateError(QStringLiteral("Couldn't read the spreadsheet back: ") + file.errorString());
    QByteArray bytes = file.readAll();
    file.close();
    m_file.remove();
    if (bytes.isEmpty())
        throw StateError(QStringLiteral("The spreadsheet came out empty."));
    return editZipParts(bytes, parts);
}

int XlsxBook::style(lxw_format *&format, bool bold)
{
    format = writer().workbookAddFormat(m_book);
    if (!format)
        throw StateError(writerText(LXW_ERROR_MEMORY_MALLOC_FAILED));
    if (bold)
        writer().formatSetBold(format);
    else
        writer().formatSetNumFormat(format, "#,##0.00");
    // The writer numbers a style when a cell of its own first uses it; the
    // cells are written here, so the style is numbered (and so listed in the
    // workbook's styles) now.
    const int32_t index = writer().formatXfIndex(format);
    if (index <= 0)
        throw StateError(writerText(LXW_ERROR_MEMORY_MALLOC_FAILED));
    return index;
}

int XlsxBook::money()
{
    if (!m_moneyStyle)
        m_moneyStyle = style(m_money, false);
    return m_moneyStyle;
}

int XlsxBook::bold()
{
    if (!m_boldStyle)
        m_boldStyle = style(m_bold, true);
    return m_boldStyle;
}

quint32 XlsxBook::sharedText(XlsxSheet &sheet, quint32 row, int col, const QString &text)
{
    // The format's limit, in characters (a pair of surrogates is one).
    if (text.size() > longestText &&
        text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); }) > longestText)
        check(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED);
    ++m_textCells;
    const auto known = m_textIds.constFind(text);
    if (known != m_textIds.constEnd())
        return *known;
    const quint32 id = quint32(m_textIds.size());
    m_textIds.insert(text, id);
    const QByteArrayView bytes = utf8(text);
    if (id == 0) {
        // The writer lists the shared texts in the package only when it holds
        // one; given the first, it makes the part that the texts written here
        // then fill.
        check(writer().worksheetWriteString(sheet.m_sheet, row, lxw_col_t(col), bytes.data(), nullptr));
    }
    // Leading or trailing space is kept only when marked so.
    m_texts.append(isSpace(bytes.front()) || isSpace(bytes.back()) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
    appendEscaped(m_texts, bytes);
    m_texts.append("</t></si>");
    return id;
}

QByteArrayView XlsxBook::utf8(const QString &text)
{
    // One buffer for every cell spares an allocation per cell.
    const qsizetype need = m_encoder.requiredSpace(text.size()) + 1;
    if (m_text.size() < need)
        m_text.resize(need);
    char *end = m_encoder.appendToBuffer(m_text.data(), text);
    *end = '\0';
    return QByteArrayView(m_text.constData(), end);
}

void XlsxBook::check(int error)
{
    if (error != LXW_NO_ERROR)
        throw StateError(writerText(lxw_error(error)));
}

} // namespace vuv
