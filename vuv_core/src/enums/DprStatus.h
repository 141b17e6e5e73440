#pragma once

#include "enums/Wire.h"

#include <QString>

#include <array>

namespace vuv {

// The review state of a filed report.
enum class DprStatus : quint8 { submitted, reviewed, approved, sentBack };

inline constexpr std::array<DprStatus, 4> allDprStatuses{DprStatus::submitted, DprStatus::reviewed, DprStatus::approved,
                                                         DprStatus::sentBack};

QString wire(DprStatus status);
// "Submitted", "Reviewed", "Approved", "Sent back".
QString label(DprStatus status);
// Diagnostics only ("DprStatus.sentBack").
QString enumName(DprStatus status);

// Throws FormatError "Unknown report status: <text>".
template<>
DprStatus fromWire<DprStatus>(const QString &text);

} // namespace vuv
