#pragma once

// The employee profile's form without its widgets: the texts as typed, the
// chosen values, how a loaded record fills them, the change signature, the
// checks and the request body.

#include "models/Employee.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vuv::staff {

class EmployeeForm
{
public:
    // The text fields, in the order of the change signature.
    enum Text {
        code,
        name,
        designation,
        salary,
        otRate,
        bonus,
        deduction,
        pf,
        esi,
        otherDeduction,
        biometricId,
        bankName,
        bankAccount,
        pan,
        uan,
        phone,
        textCount
    };

    std::array<QString, textCount> texts;
    std::optional<QString> department;
    std::optional<QString> joiningDate;
    std::optional<QString> leavingDate;
    QString bloodGroup;
    bool loginEnabled = true;

    QString &operator[](Text t) { return texts[t]; }
    const QString &operator[](Text t) const { return texts[t]; }

    // Every field back to its initial value.
    void clear();
    // A new employee: the next code, joining today, three amounts "0", login on.
    void fillNew(const QString &nextCode, const QString &todayKey);
    // An existing employee. A leaver's login starts off whatever the record says.
    void fill(const Employee &employee);

    // One text of every field in order, as typed, separated by "|".
    QString state() const;
    // Two forms that would send the same (a save of one is not a save of the other otherwise).
    bool operator==(const EmployeeForm &other) const { return state() == other.state(); }
    // Error key → message; empty when the form may be sent.
    QMap<QString, QString> validate() const;
    // The body of a create or update.
    QJsonObject body() const;

    // The five departments offered, then `current` when it is none of them.
    static QStringList departmentChoices(const std::optional<QString> &current);
    static const QStringList &bloodGroups();
};

} // namespace vuv::staff
