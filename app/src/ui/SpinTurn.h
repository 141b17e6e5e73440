#pragma once

#include <QtGlobal>

class QWidget;

namespace vuv {

class AmbientLoop;

// The turn (0 … 1, looping every 1333 ms) of a button's busy ring. Made on
// first use, run on the ambient ticker while the button is loading and can be
// seen; the owner repaints on each step and reads value() when it paints.
class SpinTurn
{
public:
    explicit SpinTurn(QWidget *owner) : m_owner(owner) {}

    void setRunning(bool running);
    qreal value() const;

private:
    QWidget *m_owner;
    AmbientLoop *m_turn = nullptr;
};

} // namespace vuv
