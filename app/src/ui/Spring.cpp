/*
 * Solves the motion of a damped spring in closed form and plays it on Qt's animation clock. The
 * simulation's constructor picks one of three solutions and fits its constants to the start
 * position and velocity; x() and dx() then evaluate that solution for a given time. Each
 * animateTo() builds a new simulation from the value last published, so a motion can be redirected
 * midway.
 */
#include "ui/Spring.h"

#include "platform/accessibility/Accessibility.h"

#include <cmath>

namespace vuv {

bool motionReduced()
{
    return Accessibility::instance().reducedMotion();
}

SpringDescription SpringDescription::withDampingRatio(double mass, double stiffness, double ratio)
{
    // For mass 1, stiffness 620 and ratio 0.55 this gives 0.55 × 2 × √620 ≈ 27.39, the damping of
    // kThumbSpring.
    return {mass, stiffness, ratio * 2.0 * std::sqrt(stiffness * mass)};
}

SpringSimulation::SpringSimulation(const SpringDescription &spring, double start, double end, double velocity)
    : m_end(end)
{
    const double m = spring.mass, k = spring.stiffness, c = spring.damping;
    // The constants describe the distance from the end, which decays to zero; x() adds m_end back.
    const double initial = start - end;
    const double discriminant = c * c - 4 * m * k;
    if (discriminant == 0) {
        m_kind = Kind::critical;
        m_r = -c / (2 * m);
        m_c1 = initial;
        m_c2 = velocity - m_r * initial;
    } else if (discriminant > 0) {
        m_kind = Kind::over;
        m_r = (-c - std::sqrt(discriminant)) / (2 * m);
        m_r2 = (-c + std::sqrt(discriminant)) / (2 * m);
        // Solves c1 + c2 = initial and r·c1 + r2·c2 = velocity, the position and speed at time
        // zero.
        m_c2 = (velocity - m_r * initial) / (m_r2 - m_r);
        m_c1 = initial - m_c2;
    } else {
        m_kind = Kind::under;
        m_r = -c / (2 * m);
        m_omega = std::sqrt(4 * m * k - c * c) / (2 * m);
        m_c1 = initial;
        m_c2 = (velocity - m_r * initial) / m_omega;
    }
}

double SpringSimulation::x(double t) const
{
    switch (m_kind) {
    case Kind::critical:
        return m_end + (m_c1 + m_c2 * t) * std::exp(m_r * t);
    case Kind::over:
        return m_end + m_c1 * std::exp(m_r * t) + m_c2 * std::exp(m_r2 * t);
    case Kind::under:
        break;
    }
    return m_end + std::exp(m_r * t) * (m_c1 * std::cos(m_omega * t) + m_c2 * std::sin(m_omega * t));
}

double SpringSimulation::dx(double t) const
{
    const double e = std::exp(m_r * t);
    switch (m_kind) {
    case Kind::critical:
        return e * (m_r * (m_c1 + m_c2 * t) + m_c2);
    case Kind::over:
        return m_c1 * m_r * e + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Kind::under:
        break;
    }
    const double cosine = std::cos(m_omega * t), sine = std::sin(m_omega * t);
    return e * (m_r * (m_c1 * cosine + m_c2 * sine) + m_omega * (m_c2 * cosine - m_c1 * sine));
}

bool SpringSimulation::isDone(double t, double distanceTolerance, double velocityTolerance) const
{
    // Both tests are needed: an under-damped spring crosses its end at speed, and stands still for
    // an instant at each peak.
    return std::abs(x(t) - m_end) < distanceTolerance && std::abs(dx(t)) < velocityTolerance;
}

SpringAnimation::SpringAnimation(const SpringDescription &spring, QObject *parent)
    : QAbstractAnimation(parent), m_spring(spring), m_simulation(spring, 0, 0, 0)
{}

void SpringAnimation::setValue(double value)
{
    stop();
    publish(value);
}

void SpringAnimation::animateTo(double target, double velocity)
{
    // start() does nothing on a running animation, so the old motion is stopped first for the
    // clock to begin again at zero.
    stop();
    m_simulation = SpringSimulation(m_spring, m_value, target, velocity);
    if (m_simulation.isDone(0)) {
        publish(target);
        return;
    }
    start();
}

void SpringAnimation::updateCurrentTime(int currentTime)
{
    const double seconds = currentTime / 1000.0;
    if (m_simulation.isDone(seconds)) {
        publish(m_simulation.end());
        stop();
        return;
    }
    publish(m_simulation.x(seconds));
}

void SpringAnimation::publish(double value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so a slot that calls value() reads the new one.
    m_value = value;
    emit valueChanged(value);
}

} // namespace vuv
