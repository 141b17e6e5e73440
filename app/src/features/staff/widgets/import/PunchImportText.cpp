#include "features/staff/widgets/import/PunchImportText.h"

#include "features/staff/widgets/StaffFormat.h"
#include "punches/Csv.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace vuv::staff {

namespace {

std::optional<QDate> dayKey(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional(day) : std::nullopt;
}

// Server text opened in a spreadsheet: a cell that begins like a formula is
// written as text, with the apostrophe spreadsheets read as "this is text". A
// leading TAB or CR counts: spreadsheets pass over it and read "\t=1+1" as
// the formula it hides.
QString asTextCell(const QString &cell)
{
    if (!cell.isEmpty() && QStringView(u"=+-@\t\r").contains(cell.front()))
        return QLatin1Char('\'') + cell;
    return cell;
}

} // namespace

QString columnTitle(const QStringList &header, int column)
{
    const QString text = header.value(column);
    return text.isEmpty() ? QStringLiteral("(column %1)").arg(column + 1) : text;
}

namespace {

// The first mapping problem, told whether the rows hold no employee ID at all
// in the ID column.
QString problemOf(const QList<ColumnRole> &roles, bool idEmptyInEveryRow)
{
    const auto has = [&roles](auto test) { return std::any_of(roles.begin(), roles.end(), test); };
    if (!roles.contains(ColumnRole::employeeId))
        return QStringLiteral("Choose which column is the employee ID.");
    // Only the first column of a role is read: a second one would be dropped
    // without a word, so the mapping is refused instead.
    for (ColumnRole role : roles)
        if ((role == ColumnRole::employeeId || isDateRole(role)) && roles.count(role) > 1)
            return QStringLiteral("Two columns are mapped to %1. Choose one of them.").arg(label(role));
    if (idEmptyInEveryRow)
        return QStringLiteral("The Employee ID column is empty in every row. Choose the column that holds the IDs.");
    if (!has([](ColumnRole r) { return isDateRole(r) || r == ColumnRole::punchDateTime; }))
        return QStringLiteral("Choose which column holds the date.");
    if (!has([](ColumnRole r) {
            return r == ColumnRole::inTime || r == ColumnRole::outTime || r == ColumnRole::punchDateTime ||
                   r == ColumnRole::punchTime;
        }))
        return QStringLiteral("Choose the in / out time columns.");
    return {};
}

} // namespace

QString mappingProblem(const QList<ColumnRole> &roles, const QList<QStringList> &dataRows)
{
    const qsizetype idColumn = roles.indexOf(ColumnRole::employeeId);
    return problemOf(roles, idColumn >= 0 && !dataRows.isEmpty() &&
                                std::all_of(dataRows.begin(), dataRows.end(), [idColumn](const QStringList &row) {
                                    return row.value(idColumn).trimmed().isEmpty();
                                }));
}

QString mappingProblem(const QList<ColumnRole> &roles, const PunchSheet &sheet)
{
    // Read where the rows are: the first filled ID ends the search.
    const qsizetype idColumn = roles.indexOf(ColumnRole::employeeId);
    bool empty = idColumn >= 0 && sheet.rowCount() > 0;
    for (qsizetype r = 0; empty && r < sheet.rowCount(); ++r)
        empty = sheet.cell(r, idColumn).trimmed().isEmpty();
    return problemOf(roles, empty);
}

namespace {
constexpr char kDryRunOn[] = "{\"dryRun\":true ,\"rows\":";
constexpr char kDryRunOff[] = "{\"dryRun\":false,\"rows\":";
static_assert(sizeof kDryRunOn == sizeof kDryRunOff);
} // namespace

PunchImportBody punchImportBody(const PunchSheet &sheet, const QList<ColumnRole> &roles)
{
    PunchImportBody body;
    if (!sheet.table)
        return body;
    // A record of a device's export takes about 70 bytes: room for them is
    // taken at once, so the body never grows through copies of itself.
    body.bytes.reserve(qsizetype(sizeof kDryRunOn) + 2 + sheet.rowCount() * 72);
    body.bytes += kDryRunOn;
    body.written = appendPunchesJson(body.bytes, sheet, roles);
    body.bytes += '}';
    return body;
}

void setPunchImportDryRun(QByteArray &body, bool dryRun)
{
    const qsizetype n = qsizetype(sizeof kDryRunOn - 1);
    if (body.size() >= n)
        std::copy_n(dryRun ? kDryRunOn : kDryRunOff, n, body.data());
}

QString importedRange(const QList<PunchRecord> &records)
{
    QList<QDate> days;
    for (const PunchRecord &r : records)
        if (const auto day = dayKey(r.date))
            days.append(*day);
    if (days.isEmpty())
        return {};
    const auto [first, last] = std::minmax_element(days.begin(), days.end());
    return importedRange(*first, *last);
}

QString importedRange(const std::optional<QDate> &first, const std::optional<QDate> &last)
{
    if (!first || !last)
        return {};
    if (*first == *last)
        return QStringLiteral(" for ") + dayMonth(*first);
    // Naming only the last month would read "28–3 Feb" for a span across two.
    const bool oneMonth = first->year() == last->year() && first->month() == last->month();
    const QString from = oneMonth ? QString::number(first->day()) : dayMonth(*first);
    return QStringLiteral(" for ") + from + QChar(0x2013) + dayMonth(*last);
}

bool isSkippedStatus(const QString &status)
{
    return status == u"unmatched" || status == u"invalid" || status == u"locked";
}

namespace {
constexpr qsizetype kSkippedPiece = 1024 * 1024 - 64;
} // namespace

SkippedRowsFile::SkippedRowsFile() : m_pieces{QByteArray("id,date,in,out,reason")} {}

void SkippedRowsFile::add(const PunchRowResult &r)
{
    if (!isSkippedStatus(r.status))
        return;
    const QByteArray line = '\n' + toCsv({{asTextCell(r.id), asTextCell(r.date.value_or(QString())),
                                           asTextCell(r.inTime.value_or(QString())),
                                           asTextCell(r.outTime.value_or(QString())), asTextCell(r.status)}})
                                       .toUtf8();
    if (m_pieces.last().size() + line.size() > std::max(m_pieces.last().capacity(), kSkippedPiece)) {
        m_pieces.append(QByteArray());
        m_pieces.last().reserve(std::max(kSkippedPiece, line.size()));
    }
    m_pieces.last() += line;
    ++m_rows;
}

QByteArray SkippedRowsFile::bytes() const
{
    QByteArray out;
    for (const QByteArray &piece : m_pieces)
        out += piece;
    return out;
}

bool SkippedRowsFile::writeTo(QIODevice &out) const
{
    for (const QByteArray &piece : m_pieces)
        if (out.write(piece) != piece.size())
            return false;
    return true;
}

QByteArray skippedRowsCsv(const PunchImportResult &result)
{
    SkippedRowsFile file;
    for (const PunchRowResult &r : result.rows)
        file.add(r);
    return file.bytes();
}

} // namespace vuv::staff
