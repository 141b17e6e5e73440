/*
 * Counts installed hand drivers, never below zero, and signals only when the count leaves or
 * reaches zero: two nested installs signal once.
 */
#include "platform/clock/AnimationTime.h"

#include <algorithm>

namespace vuv {

AnimationTime &AnimationTime::instance()
{
    static AnimationTime time;
    return time;
}

void AnimationTime::setHandDriver(bool installed)
{
    const bool before = isDrivenByHand();
    m_handDrivers = std::max(0, m_handDrivers + (installed ? 1 : -1));
    if (isDrivenByHand() != before)
        emit drivenByHandChanged(isDrivenByHand());
}

} // namespace vuv
