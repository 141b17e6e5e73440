/*
 * Turns a payroll register, lists of missing days and typed amounts into the wording shown to
 * staff, and judges answers to calls that failed or named the wrong month. The functions keep no
 * state of their own and take what they need as arguments, even today's date, so the same register
 * can be worded for any day. Day and month keys are parsed before use, and a key that does not
 * parse is skipped or leads to a more general sentence. The last two functions belong together:
 * the refusal one builds is an error the other counts as possibly done.
 */
#include "features/staff/payroll_screen/PayrollText.h"

#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"
#include "widgets/ErrorText.h"

#include <algorithm>

namespace vuv::staff::payroll {

using namespace Qt::StringLiterals;

QDate firstMonth()
{
    return QDate(2000, 1, 1);
}

QString subtitle(QDate month, const PayrollRegister *shown)
{
    const QString name = monthYear(month);
    if (!shown)
        return name;
    return u"%1 · %2 days · %3 working days"_s.arg(name)
        .arg(shown->constants.totalDays)
        .arg(shown->constants.workingDays);
}

QString unmarkedTitle(qint64 days)
{
    // The verb is chosen here because it has to agree with the count as the noun does: 1 takes
    // "needs", while 0 and 3 take "need".
    return plural(days, u"working day"_s) + (days == 1 ? u" still needs attendance"_s : u" still need attendance"_s);
}

QString unmarkedBannerMessage(qint64 employees)
{
    return plural(employees, u"employee"_s) + u" · Mark them before finalising."_s;
}

QString unmarkedDialogMessage(const QList<UnmarkedEmployee> &employees)
{
    constexpr int shownLines = 6;
    QStringList lines;
    for (qsizetype i = 0; i < employees.size() && i < shownLines; ++i) {
        const UnmarkedEmployee &e = employees[i];
        lines.append(u"• %1 (%2): %3"_s.arg(e.name, e.code, dayList(e.days)));
    }
    // With 8 employees the loop has written six lines and this adds "and 2 more employees"; with
    // exactly 6 nothing is added.
    if (employees.size() > shownLines)
        lines.append(u"• and "_s + plural(employees.size() - shownLines, u"more employee"_s));
    QString message = u"Mark every working day before finalising, so no payslip pays a projected day."_s;
    if (!lines.isEmpty())
        message += u"\n\n"_s + lines.join(u'\n');
    return message;
}

QString dayList(const QStringList &dayKeys)
{
    QList<QDate> days;
    for (const QString &key : dayKeys) {
        // A key that does not parse is left out before the runs are formed, so the days on either
        // side of it can still join.
        if (const auto day = parseDay(key))
            days.append(*day);
    }
    // The code below reads days.first(), which needs at least one day.
    if (days.isEmpty())
        return {};
    QStringList runs;
    int first = days.first().day();
    int last = first;
    const auto close = [&] { runs.append(first == last ? QString::number(first) : u"%1–%2"_s.arg(first).arg(last)); };
    // Days 3, 4, 5, 10 go like this: 4 and 5 each extend last, 10 is not 6, so "3–5" is closed and
    // a new run starts at 10. Keys are expected in ascending order, since a repeated or earlier
    // day also starts a new run.
    for (qsizetype i = 1; i < days.size(); ++i) {
        const int d = days[i].day();
        if (d == last + 1) {
            last = d;
            continue;
        }
        close();
        first = last = d;
    }
    // The loop closes a run when the next one begins, so the last run is still open here.
    close();
    return runs.join(u", "_s) + u' ' + monShort(days.first());
}

QString attendanceLocation(const QList<UnmarkedEmployee> &employees)
{
    // Only keys that read as days reach the query: the server's list is
    // outside input, and the attendance page takes its day from the location.
    QStringList keys;
    for (const UnmarkedEmployee &e : employees) {
        for (const QString &key : e.days) {
            if (parseDay(key))
                keys.append(key);
        }
    }
    if (keys.isEmpty())
        return u"/hr/attendance"_s;
    // The keys are compared as text, which gives the earliest day as long as they are written year
    // first with fixed widths. The empty case has returned above, so there is an element to
    // dereference.
    return u"/hr/attendance?date="_s + *std::min_element(keys.cbegin(), keys.cend());
}

QString lockedTitle(const PayrollRegister &reg)
{
    return monthLabel(reg.yearMonth) + u" is finalised and locked"_s;
}

QString lockedMessage(const PayrollRegister &reg)
{
    QStringList words{u"Finalised"_s};
    // Name and time are each optional, and a time that does not parse is dropped, so the sentence
    // can shrink to "Finalised." without stray words.
    if (reg.finalisedBy)
        words.append(u"by "_s + *reg.finalisedBy);
    if (reg.finalisedAt) {
        if (const auto at = parseInstant(*reg.finalisedAt))
            words.append(u"at "_s + timeOf(reg.finalisedAt) + u", "_s + dayMonth(at->date()));
    }
    return words.join(u' ') + u". Edits now need an Admin to reopen the month."_s;
}

QString draftText(const PayrollRegister &reg, QDate today)
{
    const QString adjust = u"Click a row to adjust bonus or deductions."_s;
    if (reg.totals.projectedDays <= 0)
        return adjust;
    const auto month = parseMonth(reg.yearMonth);
    if (month && month->year() == today.year() && month->month() == today.month()) {
        const QDate last = monthEnd(*month);
        // On 10 March this names 11–31. On the month's last day no later day is left to name, so
        // the general sentence below is used, as it is for any other month.
        if (today < last) {
            return u"%1–%2 %3 are projected from the default timings until attendance is marked. "_s
                       .arg(today.day() + 1)
                       .arg(last.day())
                       .arg(monShort(last)) +
                   adjust;
        }
    }
    return u"Unmarked working days are projected as present until attendance is marked. "_s + adjust;
}

QString dayCount(qint64 n)
{
    return n == 0 ? u"–"_s : QString::number(n);
}

QString deductionsLabel(const PayrollRegister &reg)
{
    return reg.statutory() ? u"Deductions (PF, ESI, other)"_s : u"Deductions"_s;
}

QString finalisedToast(const QString &monthKey, qint64 slips)
{
    return monthLabel(monthKey) + u" finalised · "_s + plural(slips, u"slip"_s) + u" ready"_s;
}

QString reopenedToast(const QString &monthKey)
{
    // The month's name alone: "March reopened as draft".
    return monthLabel(monthKey).section(u' ', 0, 0) + u" reopened as draft"_s;
}

QString generatedToast(qint64 slips)
{
    return plural(slips, u"slip"_s) + u" generated · employees can see them in the app"_s;
}

QString rupeesPlainOrZero(qint64 paise)
{
    if (paise % 100 == 0)
        return rupeesPlain(paise);
    // The sign is split off first because dividing -5 by 100 gives 0 and would lose it: -5 paise
    // becomes "-0.05". The paise are padded to two digits, so 123405 reads "1234.05".
    const qint64 magnitude = paise < 0 ? -paise : paise;
    return u"%1%2.%3"_s.arg(paise < 0 ? u"-"_s : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> fieldPaise(const QString &text)
{
    const TypedAmount read = readTypedAmount(text);
    return read.problem == TypedAmountProblem::empty ? std::optional<qint64>(0) : read.paise;
}

std::optional<QString> fieldProblem(const QString &text, const QString &notAnAmount)
{
    switch (readTypedAmount(text).problem) {
    case TypedAmountProblem::none:
    case TypedAmountProblem::empty:
        return std::nullopt;
    case TypedAmountProblem::tooLarge:
        return tooLargeAmountText();
    case TypedAmountProblem::unreadable:
        break;
    }
    return notAnAmount;
}

bool mayHaveBeenDone(std::exception_ptr failure)
{
    // Statuses below 400 count as possibly done because an answer did arrive but was refused on
    // this side, as with the 200 that otherMonthRefusal() puts in its error.
    if (const auto refusal = errorAs<ApiError>(failure))
        return refusal->status() == 409 || refusal->status() < 400;
    // The transport's words for a call that outlasted the client's limit; a
    // connection that could not be made did nothing.
    if (const auto network = errorAs<NetworkError>(failure))
        return network->message() == u"The server took too long to respond."_s;
    return false;
}

std::exception_ptr otherMonthRefusal(const PayrollRegister &reg, const QString &monthKey)
{
    if (reg.yearMonth == monthKey)
        return nullptr;
    // Shown as the server's words are: the answer came, but for the wrong month.
    return std::make_exception_ptr(ApiError(200, u"The server sent the payroll for %1 when %2 was asked for."_s.arg(
                                                     monthLabel(reg.yearMonth), monthLabel(monthKey))));
}

} // namespace vuv::staff::payroll
