#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace vuv::employee {

// The garden's own fixed colours. The garden art keeps its colours whatever
// the token set says, because the figures are drawn to be recognised: a
// parakeet is green and a marigold orange in either appearance. Each ink has
// a light and a dark value (equal where the appearance does not change it).
enum class Ink : unsigned char {
    revovBody,
    revovTail,
    revovBelly,
    revovWing,
    neckRing,
    eyeInk, // pupils, the happy eye's arch, sunglasses
    white,
    blush,
    upperBeak,
    lowerBeak,
    foot,
    perch,
    stem,
    leaf,
    potRim,
    pot,
    potLabel,
    marigoldCore, // the rare flower's rings, the glow of blooms and buds
    marigoldOrange,
    marigoldAmber,
    marigoldPale,
};

QColor inkColor(Ink ink, bool dark);

// The garden card's background: a vertical gradient over `box`.
QLinearGradient gardenGradient(const QRectF &box, bool dark);

} // namespace vuv::employee
