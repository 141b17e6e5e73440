#pragma once

#include <QChar>

namespace vuv {

// 0 to 9 only. QChar::isDigit() also takes the digits of other scripts, which
// no date, code or amount read or typed here may hold.
inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace vuv
