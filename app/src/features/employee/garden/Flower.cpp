/*
 * Keeps one table of twelve flowers, ordered by financial year, and maps a calendar month onto it.
 * The table is built on first use and shared from then on, so the references handed out stay valid
 * while the program runs.
 */
#include "features/employee/garden/Flower.h"

namespace vuv::employee {

const std::array<Flower, 12> &Flower::all()
{
    static const std::array<Flower, 12> flowers{{
        {QStringLiteral("Mogra"), QColor(0xFFFFFF), QColor(0xE9E7F1), false},
        {QStringLiteral("Gulmohar"), QColor(0xE0343F), QColor(0xFFB0B4), false},
        {QStringLiteral("Champa"), QColor(0xFFEFC2), QColor(0xFFD27A), false},
        {QStringLiteral("Lotus"), QColor(0xFADDEC), QColor(0xE36AA8), false},
        {QStringLiteral("Gudhal"), QColor(0xE0343F), QColor(0xA3121F), false},
        {QStringLiteral("Parijat"), QColor(0xFFFFFF), QColor(0xF28C28), false},
        {QStringLiteral("Marigold"), QColor(0xFFB13B), QColor(0xA04F00), true},
        {QStringLiteral("Shevanti"), QColor(0xFFE07A), QColor(0xF2B705), false},
        {QStringLiteral("Poinsettia"), QColor(0xE0343F), QColor(0xFFD27A), false},
        {QStringLiteral("Sarson"), QColor(0xFFE45C), QColor(0xC9A800), false},
        {QStringLiteral("Rose"), QColor(0xE36AA8), QColor(0xA3121F), false},
        {QStringLiteral("Palash"), QColor(0xF28C28), QColor(0xC76600), false},
    }};
    return flowers;
}

// April gives (4 + 8) % 12 = 0 and January 9. A remainder can be negative in C++, so 12 is added
// and taken off again: month -9 gives -1, then 11. Any month number near the calendar range thus
// wraps instead of leaving the table.
const Flower &Flower::ofMonth(int month)
{
    // April is entry 0; January, the ninth month of the year, entry 9.
    return all()[std::size_t(((month + 8) % 12 + 12) % 12)];
}

} // namespace vuv::employee
