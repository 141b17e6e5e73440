#pragma once

#include "punches/ColumnRole.h"

#include <QStringView>

// Internal to the punch readers: how the beginning of a date text is shaped.
namespace vuv::detail {

struct DateShape
{
    // Four digits, a separator, one or two digits, a separator, one or two digits.
    bool yearFirst = false;
    // One or two digits, a separator, one or two digits, a separator; with its
    // two numbers.
    bool twoNumbersFirst = false;
    int first = 0;
    int second = 0;

    // The order this text alone suggests (see dateRoleFor).
    ColumnRole order() const
    {
        if (yearFirst)
            return ColumnRole::dateYmd;
        if (twoNumbersFirst && second > 12)
            return ColumnRole::dateMdy;
        return ColumnRole::dateDmy;
    }
};

// Of the text trimmed of white space.
DateShape dateShape(QStringView text);

} // namespace vuv::detail
