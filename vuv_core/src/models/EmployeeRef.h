#pragma once

#include <QJsonObject>
#include <QString>

namespace vuv {

// A short reference to an employee, embedded in other answers.
struct EmployeeRef
{
    QString id;
    QString code;
    QString name;
    QString department;
    QString designation;

    static EmployeeRef fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const EmployeeRef &) const = default;
};

} // namespace vuv
