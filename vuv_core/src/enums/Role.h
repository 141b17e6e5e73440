#pragma once

#include "enums/Wire.h"

#include <QString>

#include <array>

namespace vuv {

enum class Role : quint8 { admin, hr, employee };

inline constexpr std::array<Role, 3> allRoles{Role::admin, Role::hr, Role::employee};

QString wire(Role role);
// "Admin", "HR", "Employee".
QString label(Role role);
// Every role but employee works in the staff console.
bool isStaff(Role role);
// Diagnostics only ("Role.admin"); never stored or sent.
QString enumName(Role role);

// Throws FormatError "Unknown role: <text>".
template<>
Role fromWire<Role>(const QString &text);

} // namespace vuv
