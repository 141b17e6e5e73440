#pragma once

#include <QAbstractAnimation>

namespace vuv {

// Whether the platform asks for reduced motion right now. Components read it
// when a motion would start: under it, motion jumps to its end.
bool motionReduced();

// A damped spring: mass, stiffness and damping coefficient.
struct SpringDescription
{
    double mass = 1;
    double stiffness = 100;
    double damping = 10;

    // damping = ratio × 2√(stiffness × mass); a ratio below 1 overshoots.
    static SpringDescription withDampingRatio(double mass, double stiffness, double ratio);
};

// The segmented control's thumb: light and quick, with a slight overshoot
// (ratio 0.55) that settles well within a second.
inline constexpr SpringDescription kThumbSpring{1, 620, 27.389779115575212};

// The closed-form motion of a spring released at `start` with `velocity`
// towards `end`. Time in seconds; positions in the caller's unit.
class SpringSimulation
{
public:
    SpringSimulation(const SpringDescription &spring, double start, double end, double velocity);

    double x(double seconds) const;
    double dx(double seconds) const;
    // At rest: within `distanceTolerance` of the end and slower than
    // `velocityTolerance` (units per second).
    bool isDone(double seconds, double distanceTolerance = 1e-3, double velocityTolerance = 1e-3) const;
    double end() const { return m_end; }

private:
    enum class Kind { under, critical, over };
    Kind m_kind;
    double m_end;
    // Under-damped: e^(r t)(c1 cos ωt + c2 sin ωt). Critical: e^(r t)(c1 + c2 t).
    // Over-damped: c1 e^(r t) + c2 e^(r2 t).
    double m_r = 0, m_r2 = 0, m_omega = 0, m_c1 = 0, m_c2 = 0;
};

// Runs a SpringSimulation on Qt's animation timer (so tests can sample it
// through a manual animation driver). Emits valueChanged on every frame and
// lands exactly on the end value when the spring comes to rest.
class SpringAnimation : public QAbstractAnimation
{
    Q_OBJECT
public:
    explicit SpringAnimation(const SpringDescription &spring, QObject *parent = nullptr);

    double value() const { return m_value; }
    // Where the running (or last) simulation comes to rest.
    double target() const { return m_simulation.end(); }
    // Jumps to `value` and stops any running motion.
    void setValue(double value);
    // Starts a new simulation from the current value (even mid-flight).
    void animateTo(double target, double velocity = 0);

    int duration() const override { return -1; }

signals:
    void valueChanged(double value);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    void publish(double value);

    SpringDescription m_spring;
    SpringSimulation m_simulation;
    double m_value = 0;
};

} // namespace vuv
