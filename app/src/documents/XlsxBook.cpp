#include "documents/XlsxBook.h"

#include "Errors.h"
#include "documents/ZipParts.h"
#include "platform/libraries/LazyLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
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
    decltype(&worksheet_write_number) worksheetWriteNumber = nullptr;
    decltype(&worksheet_set_column) worksheetSetColumn = nullptr;
    decltype(&format_set_bold) formatSetBold = nullptr;
    decltype(&format_set_num_format) formatSetNumFormat = nullptr;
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
        library.bind(w.worksheetWriteNumber, "worksheet_write_number");
        library.bind(w.worksheetSetColumn, "worksheet_set_column");
        library.bind(w.formatSetBold, "format_set_bold");
        library.bind(w.formatSetNumFormat, "format_set_num_format");
        library.bind(w.worksheetFreezePanes, "worksheet_freeze_panes");
        return w;
    }();
    return loaded;
}

QString writerText(lxw_error error)
{
    return QString::fromUtf8(writer().strerror(error));
}

// "D12" for the cell in row 11 and column 3 (from 0), as the sheet's XML names it.
QByteArray cellName(quint32 row, quint16 col)
{
    QByteArray letters;
    for (int c = int(col) + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters + QByteArray::number(row + 1);
}

// The writer prints a number with 16 significant digits, so the double
// nearest to 80887.1 comes out as "80887.10000000001". The shortest text
// that reads back as the same double is the one a person typed.
QByteArray shortestText(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray writerNumberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.16G", value);
    return QByteArray(text);
}

int decimalDigits(quint64 n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

__extension__ using Wide = unsigned __int128;

constexpr Wide powerOfTen(int k)
{
    Wide p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// Whether the writer prints `value`, the double nearest to the decimal
// digits·10^-decimals (digits of at most 15 figures, which a double holds
// whole), as that decimal; nothing when this cannot tell. Formatting every
// number twice to compare the texts would cost as much as the writer's own
// work: the 16 figures the writer prints are found exactly in integers, from
// the double's bits.
std::optional<bool> writerPrintsDecimal(double value, quint64 digits, int decimals)
{
    if (digits == 0 || digits >= 1'000'000'000'000'000ULL || decimals < 0 || decimals > 6)
        return std::nullopt;
    // The figures printed, as an integer: |value|·10^scale rounded half to
    // even, as the C library rounds; the decimal's are digits·10^(16 − figures).
    const int pad = 16 - decimalDigits(digits);
    const int scale = pad + decimals;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = quint64(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    // 10^22 × 2^53 stays below 2^127; a whole double of 2^53 and more is
    // past 15 figures anyway.
    if (shift <= 0 || shift >= 127)
        return std::nullopt;
    const Wide scaled = Wide(mantissa) * powerOfTen(scale);
    Wide printed = scaled >> shift;
    const Wide rest = scaled - (printed << shift);
    const Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (printed & 1)))
        ++printed;
    return printed == Wide(digits) * powerOfTen(pad);
}

// The decimal with at most six places that `value` is the nearest double to
// (8.03 is 803 and 2 places), as the book's hours and counts are made.
std::optional<std::pair<quint64, int>> asDecimal(double value)
{
    double power = 1;
    for (int decimals = 0; decimals <= 6; ++decimals, power *= 10) {
        const double scaled = std::fabs(value) * power;
        if (!(scaled < 1e15))
            return std::nullopt;
        const double whole = std::round(scaled);
        if (whole / power == std::fabs(value))
            return std::pair{quint64(whole), decimals};
    }
    return std::nullopt;
}

// The sheet's XML with each listed number cell's value text replaced. The
// cells are listed in the order the sheet holds them (rows from the top,
// cells from the left), so one pass from the front finds each after the last.
QByteArray withValues(const QByteArray &xml, const std::vector<XlsxExactValue> &values)
{
    QByteArray out;
    out.reserve(xml.size() + qsizetype(values.size()) * 8);
    const QByteArrayView view(xml);
    qsizetype from = 0;
    for (const XlsxExactValue &value : values) {
        const qsizetype cell = view.indexOf(value.cellStart, from);
        if (cell < 0)
            break;
        const qsizetype close = xml.indexOf('>', cell + value.cellStart.size());
        if (close < 0)
            break;
        // A number cell is "<c r=.. [s=..]><v>text</v></c>"; a typed one
        // (t="s", t="str") is left as it is.
        const QByteArrayView attributes = view.sliced(cell, close - cell);
        if (attributes.contains("t=\"") || xml.at(close - 1) == '/' || !view.sliced(close + 1).startsWith("<v>"))
            continue;
        const qsizetype valueStart = close + 4;
        const qsizetype valueEnd = xml.indexOf("</v>", valueStart);
        if (valueEnd < 0)
            break;
        out.append(view.sliced(from, valueStart - from));
        out.append(value.text);
        from = valueEnd;
    }
    out.append(view.sliced(from));
    return out;
}

} // namespace

void XlsxRow::measure(qsizetype characters)
{
    if (m_row >= quint32(XlsxSheet::measuredRows) + 1)
        return;
    std::vector<double> &longest = m_owner.m_longest;
    if (longest.size() <= m_col)
        longest.resize(m_col + 1, 0);
    // Bold text (the header) runs about a tenth wider.
    const double wide = double(characters) * (m_format ? 1.1 : 1.0);
    longest[m_col] = std::max(longest[m_col], wide);
}

XlsxRow &XlsxRow::text(const QString &value)
{
    // The longest line counts: a cell wraps at its line breaks.
    qsizetype longestLine = 0;
    for (const QStringView line : QStringView(value).split(u'\n'))
        longestLine = std::max(longestLine, line.size());
    measure(longestLine);
    if (!value.isEmpty())
        XlsxBook::check(writer().worksheetWriteString(m_sheet, m_row, m_col, m_book.utf8(value), m_format));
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
    number(value, m_format);
    return *this;
}

void XlsxRow::number(double value, lxw_format *format, std::optional<std::pair<quint64, int>> decimal)
{
    XlsxBook::check(writer().worksheetWriteNumber(m_sheet, m_row, m_col, value, format));
    if (std::isfinite(value)) {
        if (!decimal)
            decimal = asDecimal(value);
        const std::optional<bool> asIs =
            decimal ? writerPrintsDecimal(value, decimal->first, decimal->second) : std::nullopt;
        if (!asIs.value_or(false)) {
            QByteArray exact = shortestText(value);
            if (asIs || exact != writerNumberText(value))
                m_owner.m_exactValues.push_back({"<c r=\"" + cellName(m_row, m_col) + '"', std::move(exact)});
        }
    }
    ++m_col;
}

XlsxRow &XlsxRow::rupees(qint64 paise)
{
    // Dividing the exact integer once gives the double nearest to the decimal
    // amount (1234567 → 12345.67); the book writes it as that decimal.
    const double value = double(paise) / 100.0;
    // Shown as "#,##0.00": the group separators and the two decimals.
    const quint64 magnitude = paise < 0 ? 0 - quint64(paise) : quint64(paise);
    const qsizetype digits = decimalDigits(magnitude / 100);
    measure(digits + (digits - 1) / 3 + 3 + (paise < 0 ? 1 : 0));
    number(value, m_format ? m_format : m_book.money(), std::pair{magnitude, 2});
    return *this;
}

XlsxRow &XlsxRow::blank(int count)
{
    // The writer stores no unformatted blank cell; the column is only passed.
    m_col = quint16(m_col + count);
    return *this;
}

XlsxRow XlsxSheet::appendRow()
{
    return XlsxRow(m_book, *this, m_sheet, m_nextRow++, nullptr);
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
    XlsxRow row(m_book, *this, m_sheet, m_nextRow++, m_book.bold());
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
    QHash<QByteArray, ZipPartEdit> exactValues;
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (!m_sheets[i]->m_exactValues.empty())
            exactValues.insert(
                "xl/worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) + ".xml",
                [values = std::move(m_sheets[i]->m_exactValues)](QByteArray xml) { return withValues(xml, values); });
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
    // Only the sheets with such values are opened and packed again.
    return exactValues.isEmpty() ? bytes : editZipParts(bytes, exactValues);
}

lxw_format *XlsxBook::money()
{
    if (!m_money) {
        m_money = writer().workbookAddFormat(m_book);
        if (!m_money)
            throw StateError(writerText(LXW_ERROR_MEMORY_MALLOC_FAILED));
        writer().formatSetNumFormat(m_money, "#,##0.00");
    }
    return m_money;
}

lxw_format *XlsxBook::bold()
{
    if (!m_bold) {
        m_bold = writer().workbookAddFormat(m_book);
        if (!m_bold)
            throw StateError(writerText(LXW_ERROR_MEMORY_MALLOC_FAILED));
        writer().formatSetBold(m_bold);
    }
    return m_bold;
}

const char *XlsxBook::utf8(const QString &text)
{
    // One buffer for every cell spares an allocation per cell; the writer
    // copies each string into its own table before returning.
    const qsizetype need = m_encoder.requiredSpace(text.size()) + 1;
    if (m_text.size() < need)
        m_text.resize(need);
    char *end = m_encoder.appendToBuffer(m_text.data(), text);
    *end = '\0';
    return m_text.constData();
}

void XlsxBook::check(int error)
{
    if (error != LXW_NO_ERROR)
        throw StateError(writerText(lxw_error(error)));
}

} // namespace vuv
