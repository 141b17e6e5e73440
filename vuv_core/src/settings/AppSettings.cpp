/*
 * Turns the settings JSON into typed sections and back, and tests the values of a section against
 * their limits. Reading runs from AppSettings::fromJson into the fromJson of each section, where
 * the small readers below put the struct's own default in place of a value of the wrong kind.
 * Reading does not call validate, so a number outside its limits is kept until a caller asks for
 * the problems. The validate methods change nothing and return messages in a fixed order, an empty
 * list meaning that no problem was found.
 */
#include "settings/AppSettings.h"

#include "Ascii.h"
#include "Json.h"
#include "dates/Dates.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {

// --- Lenient readers: the wrong kind of value is the default, never an error.

QString textOr(const QJsonObject &o, const QString &key, const QString &fallback)
{
    // A missing key reads as undefined, so missing, null and wrong kind share one path. An empty
    // text is still a text and is kept, not replaced by the fallback.
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : fallback;
}

bool boolOr(const QJsonObject &o, const QString &key, bool fallback)
{
    // No conversion is tried: the number 1 or the text "true" gives the fallback.
    const QJsonValue v = o.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

// An integral number, clamped into T. Qt's JSON cannot tell 10 from 10.0, so
// both are integers. Clamping (instead of falling back) keeps an absurd value
// absurd, so validation still rejects it rather than a default slipping in.
template<typename T>
std::optional<T> integral(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    // A whole number inside 64 bits is read exactly, so an amount in paise
    // beyond 2^53 keeps its last digits.
    if (const std::optional<qint64> exact = json::exactInteger(v))
        return static_cast<T>(std::clamp<qint64>(*exact, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    // Reached when no exact 64-bit integer could be read. 2.5 differs from its floor and gives
    // nothing, so intOr falls back; 1e30 equals its floor and becomes the largest T.
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d))
        return std::nullopt;
    // A whole number beyond 64 bits.
    return d < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// T is deduced from the fallback, so the type of the setting decides the clamp: 3000000000 becomes
// 2147483647 for an int setting but stays whole for a qint64 one such as pfWageCeilingPaise.
template<typename T>
T intOr(const QJsonObject &o, const QString &key, T fallback)
{
    return integral<T>(o.value(key)).value_or(fallback);
}

double doubleOr(const QJsonObject &o, const QString &key, double fallback)
{
    const QJsonValue v = o.value(key);
    return v.isDouble() ? v.toDouble() : fallback;
}

// Only a value that is not an array gives the fallback. Elements that are not whole numbers are
// dropped one by one, so ["x", 7] reads as {7}, and [] stays an empty list instead of becoming the
// default days. Range and repeats are left to AttendanceSettings::validate.
QList<int> weekdaysOr(const QJsonObject &o, const QString &key, const QList<int> &fallback)
{
    const QJsonValue v = o.value(key);
    if (!v.isArray())
        return fallback;
    QList<int> out;
    for (const QJsonValue &e : v.toArray()) {
        if (const auto day = integral<int>(e))
            out.append(*day);
    }
    return out;
}

// A missing or null section is all defaults; anything but an object is a type error.
QJsonObject sectionOf(const QJsonObject &o, const QString &key)
{
    return json::isPresent(o, key) ? json::requireObject(o, key) : QJsonObject();
}

bool isTime(const QString &text)
{
    return parseTimeOfDay(text).has_value();
}

// Both bounds count as inside. A NaN compares false on both sides and would count as inside too,
// so LeaveSettings::validate tests its double amounts with a negated range instead.
bool outside(double value, double lo, double hi)
{
    return value < lo || value > hi;
}

bool isValidGstin(const QString &g)
{
    // The size is tested first, so g[0] and g[1] exist when they are read. After the two digits
    // only ASCII digits and capitals pass; a lower-case letter fails.
    if (g.size() != 15 || !isAsciiDigit(g[0]) || !isAsciiDigit(g[1]))
        return false;
    return std::all_of(g.begin() + 2, g.end(), [](QChar c) { return isAsciiDigit(c) || (c >= u'A' && c <= u'Z'); });
}

} // namespace

// --- Company

CompanySettings CompanySettings::fromJson(const QJsonObject &o)
{
    // A default-built object supplies the fallbacks, which keeps the defaults in one place: the
    // initializers in the header.
    const CompanySettings d;
    CompanySettings s;
    s.name = textOr(o, u"name"_s, d.name);
    s.branch = textOr(o, u"branch"_s, d.branch);
    s.city = textOr(o, u"city"_s, d.city);
    s.address = textOr(o, u"address"_s, d.address);
    s.gstin = textOr(o, u"gstin"_s, d.gstin);
    s.phone = textOr(o, u"phone"_s, d.phone);
    s.email = textOr(o, u"email"_s, d.email);
    // Strict on purpose of the data: if a malformed id were read as none, the next toJson would
    // write null in its place.
    if (json::isPresent(o, u"reportingManagerEmployeeId"_s))
        s.reportingManagerEmployeeId = json::requireString(o, u"reportingManagerEmployeeId"_s);
    return s;
}

QJsonObject CompanySettings::toJson() const
{
    // An empty manager id is written as an explicit null, not left out; fromJson reads that null
    // back as no manager.
    return {
        {u"name"_s, name},
        {u"branch"_s, branch},
        {u"city"_s, city},
        {u"address"_s, address},
        {u"gstin"_s, gstin},
        {u"phone"_s, phone},
        {u"email"_s, email},
        {u"reportingManagerEmployeeId"_s,
         reportingManagerEmployeeId ? QJsonValue(*reportingManagerEmployeeId) : QJsonValue(QJsonValue::Null)},
    };
}

QStringList CompanySettings::validate() const
{
    QStringList problems;
    if (name.trimmed().isEmpty())
        problems << u"Company name is required."_s;
    // Trimming serves the emptiness test alone. The length limits count the text as stored,
    // surrounding spaces included.
    if (name.size() > 120)
        problems << u"Company name is too long."_s;
    if (branch.size() > 120 || city.size() > 80)
        problems << u"Branch or city is too long."_s;
    if (address.size() > 400)
        problems << u"Address is too long."_s;
    // An empty GSTIN passes, so the field may be left blank.
    if (!gstin.isEmpty() && !isValidGstin(gstin))
        problems << u"GSTIN must be 15 characters."_s;
    if (phone.size() > 40 || email.size() > 120)
        problems << u"Phone or email is too long."_s;
    return problems;
}

// --- Attendance

AttendanceSettings AttendanceSettings::fromJson(const QJsonObject &o)
{
    const AttendanceSettings d;
    AttendanceSettings s;
    s.defaultIn = textOr(o, u"defaultIn"_s, d.defaultIn);
    s.defaultOut = textOr(o, u"defaultOut"_s, d.defaultOut);
    s.halfDayOut = textOr(o, u"halfDayOut"_s, d.halfDayOut);
    s.lateGraceMinutes = intOr(o, u"lateGraceMinutes"_s, d.lateGraceMinutes);
    s.otAfterMinutes = intOr(o, u"otAfterMinutes"_s, d.otAfterMinutes);
    s.weeklyOffs = weekdaysOr(o, u"weeklyOffs"_s, d.weeklyOffs);
    return s;
}

QJsonObject AttendanceSettings::toJson() const
{
    QJsonArray offs;
    for (int day : weeklyOffs)
        offs.append(day);
    return {
        {u"defaultIn"_s, defaultIn},           {u"defaultOut"_s, defaultOut},
        {u"halfDayOut"_s, halfDayOut},         {u"lateGraceMinutes"_s, lateGraceMinutes},
        {u"otAfterMinutes"_s, otAfterMinutes}, {u"weeklyOffs"_s, offs},
    };
}

QStringList AttendanceSettings::validate() const
{
    QStringList problems;
    // Times are minutes of the day, and the order is tested only once all three parse. "22:00" to
    // "06:00" is 1320 to 360 and is refused, so a shift cannot cross midnight. halfDayOut is
    // tested for its format alone.
    const auto in = parseTimeOfDay(defaultIn);
    const auto out = parseTimeOfDay(defaultOut);
    if (!in || !out || !isTime(halfDayOut))
        problems << u"Times must be in HH:mm format."_s;
    else if (*out <= *in)
        problems << u"Default out-time must be after the in-time."_s;
    if (outside(lateGraceMinutes, 0, 240))
        problems << u"Late grace must be between 0 and 240 minutes."_s;
    if (outside(otAfterMinutes, 0, 1440))
        problems << u"OT start must be between 0 and 24 hours."_s;
    const bool badDay = std::any_of(weeklyOffs.begin(), weeklyOffs.end(), [](int d) { return d < 1 || d > 7; });
    // The set drops duplicates: {6, 6} shrinks to one element against two in the list, which marks
    // a repeat.
    const bool repeats = QSet<int>(weeklyOffs.begin(), weeklyOffs.end()).size() != weeklyOffs.size();
    if (badDay || repeats || weeklyOffs.size() > 6)
        problems << u"Weekly offs must be distinct days, Monday (1) to Sunday (7), at most 6."_s;
    return problems;
}

std::optional<QString> AttendanceSettings::lateAfter() const
{
    // "09:30" is 570 minutes; a grace of 10 makes 580, returned as "09:40". With "23:55" the sum
    // is 1445, which wraps to "00:05".
    const auto in = parseTimeOfDay(defaultIn);
    if (!in)
        return std::nullopt;
    // Summed in 64 bits so that no grace, however large, overflows.
    return formatTimeOfDay(qint64(*in) + lateGraceMinutes);
}

// --- Reports

DprSettings DprSettings::fromJson(const QJsonObject &o)
{
    const DprSettings d;
    DprSettings s;
    s.reminderTime = textOr(o, u"reminderTime"_s, d.reminderTime);
    // Any text is kept here, even one that is no time of day; DprRules::editDeadline then takes
    // 23:59 as the cut-off.
    s.editCutoffTime = textOr(o, u"editCutoffTime"_s, d.editCutoffTime);
    s.editGraceDays = intOr(o, u"editGraceDays"_s, d.editGraceDays);
    s.backfillDays = intOr(o, u"backfillDays"_s, d.backfillDays);
    s.maxTasks = intOr(o, u"maxTasks"_s, d.maxTasks);
    return s;
}

QJsonObject DprSettings::toJson() const
{
    return {
        {u"reminderTime"_s, reminderTime},   {u"editCutoffTime"_s, editCutoffTime},
        {u"editGraceDays"_s, editGraceDays}, {u"backfillDays"_s, backfillDays},
        {u"maxTasks"_s, maxTasks},
    };
}

QStringList DprSettings::validate() const
{
    QStringList problems;
    if (!isTime(reminderTime) || !isTime(editCutoffTime))
        problems << u"Times must be in HH:mm format."_s;
    if (outside(editGraceDays, 0, 7))
        problems << u"Edit window must be between 0 and 7 days after filing."_s;
    // With 0, DprRules::validate accepts a report for today only; with 3, the oldest day accepted
    // is three days before today.
    if (outside(backfillDays, 0, 31))
        problems << u"Backfill window must be between 0 and 31 days."_s;
    // DprRules::validate clamps the task limit to the same 1 to 30, so the two ranges must change
    // together.
    if (outside(maxTasks, 1, 30))
        problems << u"Max tasks must be between 1 and 30."_s;
    return problems;
}

// --- Payroll

PayrollSettings PayrollSettings::fromJson(const QJsonObject &o)
{
    const PayrollSettings d;
    PayrollSettings s;
    s.statutoryDeductions = boolOr(o, u"statutoryDeductions"_s, d.statutoryDeductions);
    s.pfRateBp = intOr(o, u"pfRateBp"_s, d.pfRateBp);
    s.pfWageCeilingPaise = intOr(o, u"pfWageCeilingPaise"_s, d.pfWageCeilingPaise);
    s.esiRateBp = intOr(o, u"esiRateBp"_s, d.esiRateBp);
    s.esiWageLimitPaise = intOr(o, u"esiWageLimitPaise"_s, d.esiWageLimitPaise);
    s.otAutoRateBp = intOr(o, u"otAutoRateBp"_s, d.otAutoRateBp);
    return s;
}

QJsonObject PayrollSettings::toJson() const
{
    return {
        {u"statutoryDeductions"_s, statutoryDeductions}, {u"pfRateBp"_s, pfRateBp},
        {u"pfWageCeilingPaise"_s, pfWageCeilingPaise},   {u"esiRateBp"_s, esiRateBp},
        {u"esiWageLimitPaise"_s, esiWageLimitPaise},     {u"otAutoRateBp"_s, otAutoRateBp},
    };
}

QStringList PayrollSettings::validate() const
{
    QStringList problems;
    // The bound 10000 stands for 100%, so a rate counts hundredths of a percent: the default
    // pfRateBp of 1200 is 12%, and esiRateBp of 75 is 0.75%.
    if (outside(pfRateBp, 0, 10000) || outside(esiRateBp, 0, 10000) || outside(otAutoRateBp, 0, 10000))
        problems << u"Rates must be between 0% and 100%."_s;
    // Compared as integers, without the conversion to double that outside would bring. Zero passes
    // and there is no upper limit.
    if (pfWageCeilingPaise < 0 || esiWageLimitPaise < 0)
        problems << u"Wage limits cannot be negative."_s;
    return problems;
}

// --- Leave

LeaveSettings LeaveSettings::fromJson(const QJsonObject &o)
{
    const LeaveSettings d;
    LeaveSettings s;
    // Read as a double, so a fractional amount such as 1.5 survives; intOr would replace it with
    // the default.
    s.perMonth = doubleOr(o, u"perMonth"_s, d.perMonth);
    s.minAttendancePct = intOr(o, u"minAttendancePct"_s, d.minAttendancePct);
    s.carryOver = boolOr(o, u"carryOver"_s, d.carryOver);
    s.carryOverCap = doubleOr(o, u"carryOverCap"_s, d.carryOverCap);
    return s;
}

QJsonObject LeaveSettings::toJson() const
{
    return {
        {u"perMonth"_s, perMonth},
        {u"minAttendancePct"_s, minAttendancePct},
        {u"carryOver"_s, carryOver},
        {u"carryOverCap"_s, carryOverCap},
    };
}

QStringList LeaveSettings::validate() const
{
    QStringList problems;
    // A NaN cannot come from JSON, but a screen may build one; it is no valid amount.
    if (!(perMonth >= 0 && perMonth <= 5))
        problems << u"EL per month must be between 0 and 5."_s;
    if (outside(minAttendancePct, 0, 100))
        problems << u"Minimum attendance must be between 0 and 100%."_s;
    if (!(carryOverCap >= 0 && carryOverCap <= 365))
        problems << u"Carry-over cap must be between 0 and 365 days."_s;
    return problems;
}

// --- All sections

AppSettings AppSettings::fromJson(const QJsonObject &o)
{
    AppSettings s;
    s.company = CompanySettings::fromJson(sectionOf(o, u"company"_s));
    s.attendance = AttendanceSettings::fromJson(sectionOf(o, u"attendance"_s));
    s.dpr = DprSettings::fromJson(sectionOf(o, u"dpr"_s));
    // Payroll does not go through sectionOf: an absent section has to stay empty, because a
    // default-filled one would look like real payroll settings to the caller and be written out by
    // toJson.
    if (json::isPresent(o, u"payroll"_s))
        s.payroll = PayrollSettings::fromJson(json::requireObject(o, u"payroll"_s));
    s.leave = LeaveSettings::fromJson(sectionOf(o, u"leave"_s));
    s.hasLogo = json::optBool(o, u"hasLogo"_s, false);
    return s;
}

QJsonObject AppSettings::toJson() const
{
    // An empty payroll becomes null, which fromJson turns back into an empty optional, so the
    // difference between "not given" and "all defaults" survives a round trip.
    return {
        {u"company"_s, company.toJson()},
        {u"attendance"_s, attendance.toJson()},
        {u"dpr"_s, dpr.toJson()},
        {u"payroll"_s, payroll ? QJsonValue(payroll->toJson()) : QJsonValue(QJsonValue::Null)},
        {u"leave"_s, leave.toJson()},
        {u"hasLogo"_s, hasLogo},
    };
}

} // namespace vuv
