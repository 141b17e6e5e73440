#pragma once

#include "theme/Theme.h"

#include <QObject>

#include <functional>

namespace vuv::employee {

// Runs `apply` now and again whenever the theme changes, for as long as
// `context` lives: for colours a widget is given rather than reads when it
// paints (a label's style, an icon's or a pill's colour), so that a switch of
// theme leaves none of the old theme's colours behind.
inline void themed(QObject *context, std::function<void()> apply)
{
    apply();
    QObject::connect(&theme(), &Theme::changed, context, std::move(apply));
}

} // namespace vuv::employee
