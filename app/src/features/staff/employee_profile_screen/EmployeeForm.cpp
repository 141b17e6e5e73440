/*
 * Turns an employee record into editable text and that text back into a JSON request. A form
 * starts with fill() or fillNew(), and the state() taken right afterwards is what the screen later
 * compares with to find unsaved edits. validate() has to come back empty before body() is used,
 * because body() puts 0 or null in place of an amount it cannot read and reports nothing. Amounts
 * are held as rupee text and sent as whole paise.
 */
#include "features/staff/employee_profile_screen/EmployeeForm.h"

#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"

#include <QJsonValue>

namespace vuv::staff {

namespace {

// An amount with paise keeps them, so an unchanged form sends back exactly
// what is stored instead of rounding it to whole rupees.
QString money(qint64 paise)
{
    return rupeesPlain(paise, true);
}

// An absent amount becomes an empty text, not "0", so the form keeps unset apart from zero.
QString money(const std::optional<qint64> &paise)
{
    return paise ? money(*paise) : QString();
}

// Falls back to none when the reader yields no paise. body() passes 0 for salary, bonus and the
// two deductions, but null for the OT rate, PF and ESI, so that an unset one is still told apart
// from 0.
QJsonValue amountOr(const QString &text, const QJsonValue &none)
{
    const auto paise = readTypedAmount(text).paise;
    return paise ? QJsonValue(*paise) : none;
}

} // namespace

// Assigning a fresh form also turns loginEnabled back to true and covers members added later.
void EmployeeForm::clear()
{
    *this = EmployeeForm();
}

void EmployeeForm::fillNew(const QString &nextCode, const QString &todayKey)
{
    clear();
    texts[code] = nextCode;
    joiningDate = todayKey;
    texts[bonus] = texts[deduction] = texts[otherDeduction] = QStringLiteral("0");
    loginEnabled = true;
}

void EmployeeForm::fill(const Employee &e)
{
    clear();
    texts[code] = e.code;
    texts[name] = e.name;
    texts[designation] = e.designation;
    // An empty department stays unset, which state() and body() treat the same as an empty text.
    if (!e.department.isEmpty())
        department = e.department;
    joiningDate = e.joiningDate;
    leavingDate = e.leavingDate;
    bloodGroup = e.bloodGroup;
    // Off for an inactive record too. The screen takes its baseline after this line, so the switch
    // being off is no unsaved change, yet the next save sends false.
    loginEnabled = e.loginEnabled && e.active && !e.leavingDate;
    // A record without pay is filled from a default EmployeePay, so the lines below need no check.
    const EmployeePay pay = e.pay.value_or(EmployeePay());
    texts[salary] = money(pay.monthlySalaryPaise);
    texts[otRate] = money(pay.otRatePaise);
    texts[bonus] = money(pay.defaultBonusPaise);
    texts[deduction] = money(pay.defaultDeductionPaise);
    texts[pf] = money(pay.pfPaise);
    texts[esi] = money(pay.esiPaise);
    texts[otherDeduction] = money(pay.otherDeductionPaise);
    texts[biometricId] = e.biometricId;
    texts[bankName] = pay.bankName;
    texts[bankAccount] = pay.bankAccount;
    texts[pan] = pay.pan;
    texts[uan] = pay.uan;
    texts[phone] = e.phone;
}

// Texts go in untrimmed, so a trailing space counts as an edit although body() would trim it. An
// unset department or date reads the same as an empty one.
QString EmployeeForm::state() const
{
    QStringList parts(texts.begin(), texts.end());
    parts << department.value_or(QString()) << joiningDate.value_or(QString()) << leavingDate.value_or(QString())
          << bloodGroup << (loginEnabled ? QStringLiteral("true") : QStringLiteral("false"));
    return parts.join(u'|');
}

// Collects all problems in one pass, at most one per key. The keys are short names, such as ot for
// otRate, and do not always match those in body().
QMap<QString, QString> EmployeeForm::validate() const
{
    QMap<QString, QString> errors;
    if (texts[code].trimmed().isEmpty())
        errors.insert(QStringLiteral("code"), QStringLiteral("Enter an employee ID."));
    if (texts[name].trimmed().isEmpty())
        errors.insert(QStringLiteral("name"), QStringLiteral("Enter the full name."));
    const std::pair<Text, const char *> amounts[] = {{salary, "salary"},       {otRate, "ot"}, {bonus, "bonus"},
                                                     {deduction, "deduction"}, {pf, "pf"},     {esi, "esi"},
                                                     {otherDeduction, "other"}};
    for (const auto &[field, key] : amounts) {
        const TypedAmountProblem problem = readTypedAmount(texts[field]).problem;
        if (problem == TypedAmountProblem::tooLarge)
            errors.insert(QString::fromLatin1(key), tooLargeAmountText());
        else if (problem == TypedAmountProblem::unreadable)
            errors.insert(QString::fromLatin1(key), QStringLiteral("Use numbers only."));
    }
    // The keys are compared as text, so this relies on text order being date order, as with
    // 2025-03-09 before 2025-03-10. The same day for both passes, and a missing date skips the
    // check.
    if (joiningDate && leavingDate && *leavingDate < *joiningDate)
        errors.insert(QStringLiteral("leaving"), QStringLiteral("Leaving date is before the joining date."));
    return errors;
}

// The object has the same keys each time: a blank date or department goes out as an empty string,
// not as null or a missing key.
QJsonObject EmployeeForm::body() const
{
    QJsonObject pay;
    pay.insert(QStringLiteral("monthlySalaryPaise"), amountOr(texts[salary], 0));
    pay.insert(QStringLiteral("otRatePaise"), amountOr(texts[otRate], QJsonValue::Null));
    pay.insert(QStringLiteral("defaultBonusPaise"), amountOr(texts[bonus], 0));
    pay.insert(QStringLiteral("defaultDeductionPaise"), amountOr(texts[deduction], 0));
    pay.insert(QStringLiteral("pfPaise"), amountOr(texts[pf], QJsonValue::Null));
    pay.insert(QStringLiteral("esiPaise"), amountOr(texts[esi], QJsonValue::Null));
    pay.insert(QStringLiteral("otherDeductionPaise"), amountOr(texts[otherDeduction], 0));
    pay.insert(QStringLiteral("bankName"), texts[bankName].trimmed());
    // Upper case makes abc1 and ABC1 the same account; the UAN below is only trimmed.
    pay.insert(QStringLiteral("bankAccount"), texts[bankAccount].trimmed().toUpper());
    pay.insert(QStringLiteral("pan"), texts[pan].trimmed().toUpper());
    pay.insert(QStringLiteral("uan"), texts[uan].trimmed());

    QJsonObject o;
    o.insert(QStringLiteral("code"), texts[code].trimmed());
    o.insert(QStringLiteral("name"), texts[name].trimmed());
    o.insert(QStringLiteral("department"), department.value_or(QString()));
    o.insert(QStringLiteral("designation"), texts[designation].trimmed());
    o.insert(QStringLiteral("joiningDate"), joiningDate.value_or(QString()));
    o.insert(QStringLiteral("leavingDate"), leavingDate.value_or(QString()));
    o.insert(QStringLiteral("phone"), texts[phone].trimmed());
    o.insert(QStringLiteral("bloodGroup"), bloodGroup);
    o.insert(QStringLiteral("biometricId"), texts[biometricId].trimmed());
    o.insert(QStringLiteral("loginEnabled"), loginEnabled);
    o.insert(QStringLiteral("pay"), pay);
    return o;
}

QStringList EmployeeForm::departmentChoices(const std::optional<QString> &current)
{
    QStringList choices{QStringLiteral("Web Development"), QStringLiteral("Digital Marketing"), QStringLiteral("Sales"),
                        QStringLiteral("Accounts"), QStringLiteral("Operations")};
    // Keeps a stored department outside the list selectable. The match is case-sensitive, so
    // "sales" would be added beside "Sales".
    if (current && !current->isEmpty() && !choices.contains(*current))
        choices << *current;
    return choices;
}

const QStringList &EmployeeForm::bloodGroups()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList groups{QStringLiteral("A+"), QStringLiteral("A-"),  QStringLiteral("B+"),
                                    QStringLiteral("B-"), QStringLiteral("AB+"), QStringLiteral("AB-"),
                                    QStringLiteral("O+"), QStringLiteral("O-")};
    return groups;
}

} // namespace vuv::staff
