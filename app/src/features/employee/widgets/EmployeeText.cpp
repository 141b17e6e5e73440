/*
 * Turns failures, day keys and instants into the wording that the employee screens show. A failure
 * is checked first as one of the local store, then reduced to a text that may be replaced by a
 * friendlier sentence. Dates pass through two helpers that differ on unreadable input: a day key
 * comes back unchanged, an instant becomes empty.
 */
#include "features/employee/widgets/EmployeeText.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "data/sqlite/Sqlite.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "widgets/ErrorText.h"

#include <QRegularExpression>
#include <QTime>

#include <sqlite3.h>

namespace vuv::employee {

namespace {

const DatePattern &clockPattern()
{
    static const DatePattern pattern(u"h:mm a");
    return pattern;
}

// The first type that matches gives the text, so the order of the checks matters; an exception
// with no text of its own ends as an empty string, which errorMessage replaces.
QString textOf(std::exception_ptr error)
{
    if (const auto refusal = errorAs<ApiError>(error))
        return refusal->error();
    if (const auto failure = errorAs<VuvError>(error))
        return failure->message();
    return exceptionWhat(error).value_or(QString());
}

QString employeeTextFormatDayKey(const QString &dayKey, QStringView pattern)
{
    const std::optional<QDate> day = parseDay(dayKey);
    return day ? DatePattern(pattern).format(*day) : dayKey;
}

QString formatInstant(const std::optional<QString> &instant, const DatePattern &pattern)
{
    if (!instant)
        return {};
    const std::optional<QDateTime> local = parseInstant(*instant);
    return local ? pattern.format(*local) : QString();
}

} // namespace

QString errorMessage(std::exception_ptr error)
{
    // This computer's own store, in the person's words: SQLite's are not theirs.
    if (const auto local = errorAs<SqliteError>(error)) {
        // SQLite's extended codes carry the primary code in their low byte: SQLITE_IOERR_READ is
        // 266, and 266 & 0xff is 10, SQLITE_IOERR. Without the mask such codes would miss the
        // cases below.
        switch (local->code() & 0xff) {
        case SQLITE_FULL:
            return QStringLiteral("This computer's disk is full. Free some space, then try again.");
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("This computer couldn't store it just now. Try again.");
        default:
            // Other store errors go on to the general handling below and may show their own text.
            break;
        }
    }
    const QString text = textOf(error);
    // This matches words in the message, case included, so rewording an error where it is raised
    // can lose the offline sentence.
    if (text.contains(u"reach the server") || text.contains(u"offline"))
        return QStringLiteral("You're offline. Check your connection and try again.");
    if (text.isEmpty())
        return QStringLiteral("Something went wrong. Please try again.");
    return text;
}

QString dayLong(const QString &dayKey)
{
    return employeeTextFormatDayKey(dayKey, u"d MMM yyyy");
}

QString dayShort(const QString &dayKey)
{
    return employeeTextFormatDayKey(dayKey, u"d MMM");
}

QString reportSentText(const QString &dayKey)
{
    return dayShort(dayKey) + QStringLiteral(" report sent");
}

QString reportNotSentText(const QString &dayKey)
{
    return QStringLiteral("Couldn't send ") + dayShort(dayKey) + QStringLiteral(" report · fix it to send it again");
}

QString keptUntilTheServerAnswersText()
{
    return QStringLiteral("Kept on this computer · sends when the server answers");
}

QString queuedOfflineText()
{
    return QStringLiteral("Queued · sends when online");
}

QString sendingReportText()
{
    return QStringLiteral("Sending…");
}

QString filingRunText(bool checking)
{
    return checking ? QStringLiteral("Checking whether it was saved…") : sendingReportText();
}

QString clockTime(const std::optional<QString> &instant)
{
    return formatInstant(instant, clockPattern());
}

QString clockFromHm(const QString &hm)
{
    // The value counts minutes from midnight: "18:30" gives 1110, which splits into 1110 / 60 = 18
    // and 1110 % 60 = 30.
    const int minutes = parseTimeOfDay(hm).value_or(0);
    return clockPattern().format(QTime(minutes / 60, minutes % 60));
}

QString stamp(const std::optional<QString> &instant)
{
    static const DatePattern pattern(u"d MMM, h:mm a");
    return formatInstant(instant, pattern);
}

QString weekdayLong(QDate date)
{
    static const DatePattern pattern(u"EEEE, d MMM");
    return pattern.format(date);
}

QString firstNameOf(const std::optional<QString> &name)
{
    if (!name)
        return {};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name->trimmed().split(blanks, Qt::SkipEmptyParts);
    // A blank name leaves no words, and first() must not be called on an empty list.
    return words.isEmpty() ? QString() : words.first();
}

QString keepYearsWhole(QString text)
{
    // The first group takes "2026–" and the second "27", so the joiner lands between them. The
    // replacement no longer has the plain space the pattern asks for, so a second call changes
    // nothing.
    static const QRegularExpression year(QStringLiteral("FY (\\d{4}\u2013)(\\d{2})"));
    return text.replace(year, QStringLiteral("FY\u00A0\\1\u2060\\2"));
}

} // namespace vuv::employee
