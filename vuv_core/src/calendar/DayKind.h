#pragma once

#include <QString>

#include <array>

namespace vuv {

// The kind of a calendar day as the work calendar sees it. Never read from or
// written to a map.
enum class DayKind : quint8 { working, holiday, weeklyOff };

inline constexpr std::array<DayKind, 3> allDayKinds{DayKind::working, DayKind::holiday, DayKind::weeklyOff};

// Diagnostics only ("DayKind.weeklyOff").
QString enumName(DayKind kind);

} // namespace vuv
