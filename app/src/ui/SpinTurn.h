#pragma once

#include <QtGlobal>

class QVariantAnimation;
class QWidget;

namespace vuv {

// The turn (0 … 1, looping every 1333 ms) of a button's busy ring. Made on
// first use, run while the button is loading; the owner repaints on each step
// and reads value() when it paints.
class SpinTurn
{
public:
    explicit SpinTurn(QWidget *owner) : m_owner(owner) {}

    void setRunning(bool running);
    qreal value() const;

private:
    QWidget *m_owner;
    QVariantAnimation *m_turn = nullptr;
};

} // namespace vuv
