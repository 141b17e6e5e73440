#pragma once

#include <QString>

#include <array>
#include <optional>

namespace vuv {

// What one column of a punch file holds. The declaration order is the order
// in which the roles are offered when a column is mapped by hand.
enum class ColumnRole : quint8 {
    employeeId,
    dateDmy,
    dateMdy,
    dateYmd,
    inTime,
    outTime,
    punchDateTime,
    punchTime,
    ignore,
};

inline constexpr std::array<ColumnRole, 9> allColumnRoles{
    ColumnRole::employeeId, ColumnRole::dateDmy,       ColumnRole::dateMdy,   ColumnRole::dateYmd, ColumnRole::inTime,
    ColumnRole::outTime,    ColumnRole::punchDateTime, ColumnRole::punchTime, ColumnRole::ignore,
};

// "Employee ID", "Date · DD/MM/YYYY", …, "Ignore this column".
QString label(ColumnRole role);
// Diagnostics only ("ColumnRole.dateDmy").
QString enumName(ColumnRole role);
bool isDateRole(ColumnRole role);

// The role of a column from its header text and the column's cell in the
// first data row ("" when that row is shorter); nothing when neither tells.
std::optional<ColumnRole> guessRole(const QString &header, const QString &sample);

// The date order a sample is written in: year-first when it begins with four
// digits, a separator and two numbers; month-first when it begins with two
// numbers and the second exceeds 12; day-first otherwise, ambiguous dates
// included. Separators are "-", "/" and ".".
ColumnRole dateRoleFor(const QString &sample);

} // namespace vuv
