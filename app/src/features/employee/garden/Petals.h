#pragma once

#include <QColor>

#include <array>

class QPainter;

namespace vuv::employee {

// One petal of the celebration's burst. It flies for 1500 ms in a straight
// line from the centre of the bloom to (dx, dy) while turning by `spin`.
struct Petal
{
    double dx = 0; // logical pixels, y downwards
    double dy = 0;
    double size = 0;  // width; the height is 1.4 times it
    double spin = 0;  // radians
    double delay = 0; // ms from the start of the celebration to the launch
    QColor color;
};

// The 22 petals of every burst: drawn from a fixed seed so that every
// celebration shows the same one. Made on first use.
const std::array<Petal, 22> &petals();

// Paints the burst as it stands `ms` into the celebration, with the painter's
// origin at the centre of the bloom; nothing is clipped.
class PetalPainter
{
public:
    static constexpr double kFlightMs = 1500;

    explicit PetalPainter(double ms) : m_ms(ms) {}
    double ms() const { return m_ms; }

    void paint(QPainter &painter) const;
    bool shouldRepaint(const PetalPainter &previous) const { return previous.m_ms != m_ms; }

    // How far petal `p` has flown, 0 to 1; at 0 or 1 it is not drawn.
    static double progress(const Petal &p, double ms);
    // Full until three quarters of the flight, then fading to nothing.
    static double opacity(double progress);

private:
    double m_ms;
};

} // namespace vuv::employee
