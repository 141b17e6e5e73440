#include "punches/ColumnRole.h"

#include "Ascii.h"
#include "enums/EnumTable.h"
#include "punches/DateShape.h"

#include <QStringList>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {

using ColumnRoleRow = detail::EnumRow<ColumnRole>;

constexpr std::array<ColumnRoleRow, 9> columnRoleRows{{
    {ColumnRole::employeeId, u"", u"Employee ID", "employeeId"},
    {ColumnRole::dateDmy, u"", u"Date \u00B7 DD/MM/YYYY", "dateDmy"},
    {ColumnRole::dateMdy, u"", u"Date \u00B7 MM/DD/YYYY", "dateMdy"},
    {ColumnRole::dateYmd, u"", u"Date \u00B7 YYYY-MM-DD", "dateYmd"},
    {ColumnRole::inTime, u"", u"In time", "inTime"},
    {ColumnRole::outTime, u"", u"Out time", "outTime"},
    {ColumnRole::punchDateTime, u"", u"Punch date & time", "punchDateTime"},
    {ColumnRole::punchTime, u"", u"Punch time", "punchTime"},
    {ColumnRole::ignore, u"", u"Ignore this column", "ignore"},
}};

// The header folded to a key: lower case, only a-z and 0-9 kept, so that
// "Emp Code", "EMP_CODE" and "emp-code" all read "empcode".
QString headerKey(const QString &header)
{
    QString key;
    for (const QChar ch : header.toLower()) {
        const char16_t c = ch.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            key += ch;
    }
    return key;
}

// A digit, a space or a capital T, a digit: the sample holds a date and a time.
bool hasDateAndTime(const QString &sample)
{
    for (qsizetype i = 0; i + 2 < sample.size(); ++i) {
        if (isAsciiDigit(sample[i]) && (sample[i + 1] == u' ' || sample[i + 1] == u'T') && isAsciiDigit(sample[i + 2]))
            return true;
    }
    return false;
}

bool keyIn(const QString &key, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *k : keys) {
        if (key == QStringView(k))
            return true;
    }
    return false;
}

} // namespace

QString label(ColumnRole role)
{
    return QString::fromUtf16(detail::rowOf(columnRoleRows, role).label);
}

QString enumName(ColumnRole role)
{
    return detail::nameOf(columnRoleRows, "ColumnRole", role);
}

bool isDateRole(ColumnRole role)
{
    return role == ColumnRole::dateDmy || role == ColumnRole::dateMdy || role == ColumnRole::dateYmd;
}

std::optional<ColumnRole> guessRole(const QString &header, const QString &sample)
{
    const QString key = headerKey(header);
    if (keyIn(key, {u"empcode", u"employeecode", u"employeeid", u"empid", u"empno", u"userid", u"enrollno",
                    u"enrollnumber", u"badgenumber", u"cardno", u"id", u"code", u"acno"}))
        return ColumnRole::employeeId;
    // These names are used for a date and time in one cell; a sample without
    // both is some other column that merely shares the name.
    if (keyIn(key, {u"datetime", u"punchtime", u"checktime", u"logtime", u"timestamp", u"punchdatetime", u"logdate"}))
        return hasDateAndTime(sample) ? std::optional(ColumnRole::punchDateTime) : std::nullopt;
    if (keyIn(key, {u"intime", u"in", u"checkin", u"firstin", u"timein", u"punchin"}))
        return ColumnRole::inTime;
    if (keyIn(key, {u"outtime", u"out", u"checkout", u"lastout", u"timeout", u"punchout"}))
        return ColumnRole::outTime;
    if (key == u"time")
        return ColumnRole::punchTime;
    if (key.contains(u"date"))
        return dateRoleFor(sample);
    return std::nullopt;
}

ColumnRole dateRoleFor(const QString &sample)
{
    return detail::dateShape(sample).order();
}

} // namespace vuv
