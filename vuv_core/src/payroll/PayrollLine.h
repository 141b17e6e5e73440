#pragma once

#include "settings/AppSettings.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vuv {

// One employee's row of a payroll month as the server computed it. Amounts
// are paise, rates paise per hour; only the derived values are computed here.
struct PayrollLine
{
    QString employeeId;
    QString employeeCode;
    QString employeeName;
    QString department;
    QString designation;
    qint64 monthlySalaryPaise = 0;
    qint64 totalDays = 0;
    qint64 employedDays = 0;
    qint64 present = 0;
    qint64 wfhFull = 0;
    qint64 wfhHalf = 0;
    qint64 compOff = 0;
    qint64 halfDay = 0;
    qint64 unpaidLeave = 0;
    qint64 earnedLeave = 0;
    qint64 absent = 0;
    qint64 holidays = 0;
    qint64 weeklyOffs = 0;
    qint64 holidayWorked = 0;
    // Unmarked working days counted as present until attendance is marked.
    qint64 projectedDays = 0;
    // Half days count 0.5.
    double paidDays = 0;
    qint64 earnedPaise = 0;
    qint64 otMinutes = 0;
    qint64 otRatePaise = 0;
    qint64 otPayPaise = 0;
    qint64 bonusPaise = 0;
    qint64 pfPaise = 0;
    qint64 esiPaise = 0;
    qint64 otherDeductionPaise = 0;
    qint64 oneTimeDeductionPaise = 0;
    QString note;
    bool adjusted = false;
    // Without the key: whether PF or ESI is deducted.
    bool statutory = false;

    // The monthly salary over the days of the month, halves away from zero; 0
    // for a month of no days, so a malformed line still shows and saves.
    qint64 dailyRatePaise() const;
    qint64 grossPaise() const;
    qint64 deductionsPaise() const;
    qint64 netPaise() const;

    // The line as the register computes it with another bonus and one-time
    // deduction. ESI is the payroll settings' rate of the gross, for a monthly
    // salary up to the ESI wage limit, so a bonus adds to it. An ESI that is
    // not that share of the line's own gross is a fixed amount from the
    // employee's pay terms and stays, as does PF, which is taken on the salary
    // and not on a bonus. Without the settings only the two amounts change.
    PayrollLine withAdjustment(qint64 bonus, qint64 oneTimeDeduction,
                               const std::optional<PayrollSettings> &payroll) const;
    // The ESI on `gross` at `rateBp` basis points, halves away from zero;
    // none for a rate outside 0–100 % or a product beyond 64 bits.
    static std::optional<qint64> esiOn(qint64 gross, int rateBp);

    static PayrollLine fromJson(const QJsonObject &o);
    // Adds the four derived amounts to the stored keys.
    QJsonObject toJson() const;
    bool operator==(const PayrollLine &) const = default;
};

// The register's totals, taken as sent (never recomputed from the lines).
struct PayrollTotals
{
    qint64 employees = 0;
    qint64 earnedPaise = 0;
    qint64 otPayPaise = 0;
    qint64 bonusPaise = 0;
    qint64 deductionsPaise = 0;
    qint64 grossPaise = 0;
    qint64 netPaise = 0;
    qint64 adjustedRows = 0;
    qint64 projectedDays = 0;

    qint64 otPlusBonusPaise() const { return otPayPaise + bonusPaise; }

    static PayrollTotals fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const PayrollTotals &) const = default;
};

} // namespace vuv
