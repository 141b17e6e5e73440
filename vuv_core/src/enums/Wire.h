#pragma once

#include <QString>

namespace vuv {

// Reads an enumeration from the text under which the server sends it. Each
// enumeration header declares its specialisation; an unknown text throws
// FormatError with that enumeration's message (PayrollStatus never throws).
template<typename E>
E fromWire(const QString &text);

} // namespace vuv
