/*
 * Converts an employee record, and the pay details nested in it, between structs and JSON maps.
 * Employee calls EmployeePay for the "pay" key in both directions, and only when there is
 * something to convert. Fields where "not set" differs from zero or empty text are kept as
 * optionals, and both directions preserve that difference.
 */
#include "models/Employee.h"

#include "Json.h"

namespace vuv {

EmployeePay EmployeePay::fromJson(const QJsonObject &o)
{
    using namespace json;
    EmployeePay p;
    // Amounts are whole paise: a salary of 25,000.50 rupees is 2500050.
    p.monthlySalaryPaise = optInt(o, QStringLiteral("monthlySalaryPaise"));
    // Read with maybeInt, so that a rate that was not given stays apart from a rate of 0. pfPaise
    // and esiPaise below follow the same rule; the bonus and the deductions read with optInt do
    // not keep the two apart.
    p.otRatePaise = maybeInt(o, QStringLiteral("otRatePaise"));
    p.defaultBonusPaise = optInt(o, QStringLiteral("defaultBonusPaise"));
    p.defaultDeductionPaise = optInt(o, QStringLiteral("defaultDeductionPaise"));
    p.pfPaise = maybeInt(o, QStringLiteral("pfPaise"));
    p.esiPaise = maybeInt(o, QStringLiteral("esiPaise"));
    p.otherDeductionPaise = optInt(o, QStringLiteral("otherDeductionPaise"));
    p.bankName = optString(o, QStringLiteral("bankName"));
    p.bankAccount = optString(o, QStringLiteral("bankAccount"));
    p.ifsc = optString(o, QStringLiteral("ifsc"));
    p.pan = optString(o, QStringLiteral("pan"));
    p.uan = optString(o, QStringLiteral("uan"));
    p.elOpening = optNumber(o, QStringLiteral("elOpening"));
    // The year stays unset when it is not given, even though elOpening beside it is then still a
    // plain number.
    p.elOpeningFy = maybeInt(o, QStringLiteral("elOpeningFy"));
    return p;
}

QJsonObject EmployeePay::toJson() const
{
    using json::nullable;
    // The optional amounts pass through nullable because a map entry takes a JSON value, not a
    // std::optional. The keys must match those in fromJson, or a saved value is lost on the next
    // read.
    return {
        {QStringLiteral("monthlySalaryPaise"), monthlySalaryPaise},
        {QStringLiteral("otRatePaise"), nullable(otRatePaise)},
        {QStringLiteral("defaultBonusPaise"), defaultBonusPaise},
        {QStringLiteral("defaultDeductionPaise"), defaultDeductionPaise},
        {QStringLiteral("pfPaise"), nullable(pfPaise)},
        {QStringLiteral("esiPaise"), nullable(esiPaise)},
        {QStringLiteral("otherDeductionPaise"), otherDeductionPaise},
        {QStringLiteral("bankName"), bankName},
        {QStringLiteral("bankAccount"), bankAccount},
        {QStringLiteral("ifsc"), ifsc},
        {QStringLiteral("pan"), pan},
        {QStringLiteral("uan"), uan},
        {QStringLiteral("elOpening"), elOpening},
        {QStringLiteral("elOpeningFy"), nullable(elOpeningFy)},
    };
}

Employee Employee::fromJson(const QJsonObject &o)
{
    using namespace json;
    Employee e;
    e.id = requireString(o, QStringLiteral("id"));
    e.code = requireString(o, QStringLiteral("code"));
    e.name = requireString(o, QStringLiteral("name"));
    e.department = optString(o, QStringLiteral("department"));
    e.designation = optString(o, QStringLiteral("designation"));
    // Both dates are kept as the texts received, without parsing, and stay unset when not given.
    e.joiningDate = maybeString(o, QStringLiteral("joiningDate"));
    e.leavingDate = maybeString(o, QStringLiteral("leavingDate"));
    // The fallbacks differ: a record with none of these three keys is an active employee without a
    // login, whose loginEnabled is nevertheless true. Check hasLogin as well before reading
    // anything into loginEnabled.
    e.active = optBool(o, QStringLiteral("active"), true);
    e.hasLogin = optBool(o, QStringLiteral("hasLogin"), false);
    e.loginEnabled = optBool(o, QStringLiteral("loginEnabled"), true);
    e.phone = optString(o, QStringLiteral("phone"));
    e.email = optString(o, QStringLiteral("email"));
    e.emergencyContact = optString(o, QStringLiteral("emergencyContact"));
    e.bloodGroup = optString(o, QStringLiteral("bloodGroup"));
    e.branch = optString(o, QStringLiteral("branch"));
    e.biometricId = optString(o, QStringLiteral("biometricId"));
    e.updatedAt = maybeString(o, QStringLiteral("updatedAt"));
    e.updatedBy = optString(o, QStringLiteral("updatedBy"));
    // Left unset when the map has no pay, which is not the same as pay with every amount at 0.
    if (isPresent(o, QStringLiteral("pay")))
        e.pay = EmployeePay::fromJson(requireObject(o, QStringLiteral("pay")));
    return e;
}

QJsonObject Employee::toJson() const
{
    using json::nullable;
    // Held in a variable rather than returned at once, so that pay can be added below.
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), name},
        {QStringLiteral("department"), department},
        {QStringLiteral("designation"), designation},
        {QStringLiteral("joiningDate"), nullable(joiningDate)},
        {QStringLiteral("leavingDate"), nullable(leavingDate)},
        {QStringLiteral("active"), active},
        {QStringLiteral("hasLogin"), hasLogin},
        {QStringLiteral("loginEnabled"), loginEnabled},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), email},
        {QStringLiteral("emergencyContact"), emergencyContact},
        {QStringLiteral("bloodGroup"), bloodGroup},
        {QStringLiteral("branch"), branch},
        {QStringLiteral("biometricId"), biometricId},
        {QStringLiteral("updatedAt"), nullable(updatedAt)},
        {QStringLiteral("updatedBy"), updatedBy},
    };
    // Without pay the key is left out altogether, and fromJson then leaves pay unset again. With
    // it, the map also carries the salary and bank fields.
    if (pay)
        o.insert(QStringLiteral("pay"), pay->toJson());
    return o;
}

} // namespace vuv
