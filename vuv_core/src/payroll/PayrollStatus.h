#pragma once

#include "enums/Wire.h"

#include <QString>

#include <array>

namespace vuv {

// The state of a payroll month.
enum class PayrollStatus : quint8 { draft, finalised };

inline constexpr std::array<PayrollStatus, 2> allPayrollStatuses{PayrollStatus::draft, PayrollStatus::finalised};

// "draft" or "final".
QString wire(PayrollStatus status);
// Diagnostics only ("PayrollStatus.finalised").
QString enumName(PayrollStatus status);

// Only the exact text "final" is finalised; every other text, the empty one
// included, reads as draft. Never throws.
template<>
PayrollStatus fromWire<PayrollStatus>(const QString &text);

} // namespace vuv
