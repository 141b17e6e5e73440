/*
 * Counts each haptic by kind and then signals it, so a listener already finds it counted. The
 * installed object is used while it exists, otherwise one created on first need.
 */
#include "platform/haptics/Haptics.h"

#include <QPointer>

#include <numeric>

namespace vuv {

namespace {
QPointer<Haptics> g_installedHaptics;
} // namespace

void Haptics::play(HapticKind kind)
{
    ++m_counts[size_t(kind)];
    emit played(kind);
}

int Haptics::total() const
{
    return std::accumulate(m_counts.begin(), m_counts.end(), 0);
}

Haptics &Haptics::instance()
{
    if (g_installedHaptics)
        return *g_installedHaptics;
    static Haptics *process = new Haptics; // lives for the whole process
    return *process;
}

void Haptics::setInstance(Haptics *haptics)
{
    g_installedHaptics = haptics;
}

} // namespace vuv
