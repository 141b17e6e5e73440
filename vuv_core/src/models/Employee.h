#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vuv {

// Pay terms and bank details; amounts in paise. A missing amount reads as 0.
struct EmployeePay
{
    qint64 monthlySalaryPaise = 0;
    // Overtime pay per hour; nothing means the payroll settings' default rate.
    std::optional<qint64> otRatePaise;
    qint64 defaultBonusPaise = 0;
    qint64 defaultDeductionPaise = 0;
    // Fixed statutory deductions; nothing means computed from the payroll settings' rates.
    std::optional<qint64> pfPaise;
    std::optional<qint64> esiPaise;
    qint64 otherDeductionPaise = 0;
    QString bankName;
    QString bankAccount;
    QString ifsc;
    QString pan;
    QString uan;
    // Opening earned-leave days, and the financial year (its start year) they open.
    double elOpening = 0;
    std::optional<qint64> elOpeningFy;

    static EmployeePay fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const EmployeePay &) const = default;
};

// One person of the directory. Dates are day keys, updatedAt an ISO instant.
struct Employee
{
    QString id;
    QString code;
    QString name;
    QString department;
    QString designation;
    std::optional<QString> joiningDate;
    std::optional<QString> leavingDate;
    bool active = true;
    bool hasLogin = false;
    bool loginEnabled = true;
    QString phone;
    QString email;
    QString emergencyContact;
    QString bloodGroup;
    QString branch;
    // The employee's id on attendance devices.
    QString biometricId;
    std::optional<QString> updatedAt;
    QString updatedBy;
    std::optional<EmployeePay> pay;

    static Employee fromJson(const QJsonObject &o);
    // "pay" is written only when the employee has pay terms.
    QJsonObject toJson() const;
    bool operator==(const Employee &) const = default;
};

} // namespace vuv
