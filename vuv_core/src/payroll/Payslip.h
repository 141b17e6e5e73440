#pragma once

#include "calendar/MonthConstants.h"
#include "payroll/PayrollLine.h"
#include "payroll/PayrollStatus.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vuv {

// The employee block of a salary slip.
struct PayslipEmployee
{
    QString code;
    QString name;
    QString department;
    QString designation;
    // Day key.
    std::optional<QString> joiningDate;
    // Masked by the server; the full number never reaches the client.
    QString bankAccountMasked;
    QString pan;
    QString uan;

    static PayslipEmployee fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const PayslipEmployee &) const = default;
};

// One employee's salary slip of a month.
struct Payslip
{
    // Month key.
    QString yearMonth;
    PayrollStatus status = PayrollStatus::draft;
    QString companyName;
    QString companyAddress;
    QString companyGstin;
    PayslipEmployee employee;
    MonthConstants constants;
    PayrollLine line;
    std::optional<QString> finalisedAt;
    std::optional<QString> finalisedBy;

    // The net pay in words, "Rupees ... Only".
    QString amountInWordsText() const;

    static Payslip fromJson(const QJsonObject &o);
    // Adds "amountInWords" to the stored keys.
    QJsonObject toJson() const;
    bool operator==(const Payslip &) const = default;
};

// One row of an employee's list of payslips.
struct PayslipSummary
{
    // Month key.
    QString yearMonth;
    qint64 netPaise = 0;
    double paidDays = 0;
    qint64 totalDays = 0;
    qint64 otMinutes = 0;
    std::optional<QString> finalisedAt;

    static PayslipSummary fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const PayslipSummary &) const = default;
};

} // namespace vuv
