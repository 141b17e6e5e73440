#pragma once

#include "enums/Role.h"

#include <QJsonObject>
#include <QString>

namespace vuv {

// The signed-in user; also kept as JSON in the secure store.
struct Account
{
    QString id;
    QString username;
    QString name;
    Role role = Role::employee;
    QString department;

    static Account fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const Account &) const = default;
};

} // namespace vuv
