#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace vuv::employee {

// The flower a month of the album brings.
struct Flower
{
    QString name;
    QColor petal;
    QColor center;
    bool rare = false;

    // The flower of month `month` (1 = January).
    static const Flower &ofMonth(int month);
    // The twelve flowers, April first: the months of a financial year.
    static const std::array<Flower, 12> &all();

    bool operator==(const Flower &) const = default;
};

} // namespace vuv::employee
