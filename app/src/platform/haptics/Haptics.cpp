#include "platform/haptics/Haptics.h"

#include <QPointer>

#include <numeric>

namespace vuv {

namespace {
QPointer<Haptics> g_installed;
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
    if (g_installed)
        return *g_installed;
    static Haptics *process = new Haptics; // lives for the whole process
    return *process;
}

void Haptics::setInstance(Haptics *haptics)
{
    g_installed = haptics;
}

} // namespace vuv
