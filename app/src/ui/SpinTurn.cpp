#include "ui/SpinTurn.h"

#include <QVariantAnimation>
#include <QWidget>

namespace vuv {

void SpinTurn::setRunning(bool running)
{
    if (running && !m_turn) {
        m_turn = new QVariantAnimation(m_owner);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(1.0);
        m_turn->setDuration(1333);
        m_turn->setLoopCount(-1);
        QWidget *owner = m_owner;
        QObject::connect(m_turn, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
    }
    if (!m_turn)
        return;
    if (running)
        m_turn->start();
    else
        m_turn->stop();
}

qreal SpinTurn::value() const
{
    return m_turn ? m_turn->currentValue().toReal() : 0;
}

} // namespace vuv
