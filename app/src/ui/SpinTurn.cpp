#include "ui/SpinTurn.h"

#include "ui/AmbientLoop.h"

#include <QWidget>

namespace vuv {

void SpinTurn::setRunning(bool running)
{
    if (running && !m_turn)
        // A wait must be seen to go on, reduced motion or not.
        m_turn = new AmbientLoop(
            m_owner, {.period = std::chrono::milliseconds(1333), .enabled = false, .stillUnderReducedMotion = false});
    if (m_turn)
        m_turn->setEnabled(running);
}

qreal SpinTurn::value() const
{
    return m_turn ? m_turn->value() : 0;
}

} // namespace vuv
