#pragma once

#include "enums/Wire.h"

#include <QString>

#include <array>

namespace vuv {

// The mark of one employee's day.
enum class AttendanceCode : quint8 {
    present,
    absent,
    halfDay,
    wfhFull,
    wfhHalf,
    earnedLeave,
    unpaidLeave,
    compOff,
    holiday,
    weeklyOff,
};

inline constexpr std::array<AttendanceCode, 10> allAttendanceCodes{
    AttendanceCode::present, AttendanceCode::absent,      AttendanceCode::halfDay,     AttendanceCode::wfhFull,
    AttendanceCode::wfhHalf, AttendanceCode::earnedLeave, AttendanceCode::unpaidLeave, AttendanceCode::compOff,
    AttendanceCode::holiday, AttendanceCode::weeklyOff,
};

// The short code the server uses ("P", "A", "HD", "WFH", "WFHH", "EL", "PL", "CO", "H", "WO");
// also the key of the code's colours in the design tokens.
QString code(AttendanceCode c);
// Same as code(): the value written to and read from a map.
QString wire(AttendanceCode c);
QString label(AttendanceCode c);
// The share of the day that is paid: 1, 0.5 or 0.
double paidWeight(AttendanceCode c);
bool isPaid(AttendanceCode c);
// Present, WFH, half day and WFH half: the days that keep in- and out-times.
bool isWorking(AttendanceCode c);
// Diagnostics only ("AttendanceCode.wfhHalf").
QString enumName(AttendanceCode c);

// Throws FormatError "Unknown attendance code: <text>".
AttendanceCode fromCode(const QString &text);
template<>
AttendanceCode fromWire<AttendanceCode>(const QString &text);

} // namespace vuv
