#pragma once

#include <QJsonObject>

namespace vuv {

// One employee's earned leave in one financial year; days are real numbers
// because half days count 0.5.
struct ElBalance
{
    // The year in which the financial year starts.
    qint64 fy = 0;
    double opening = 0;
    double earned = 0;
    double used = 0;
    qint64 monthsCredited = 0;
    double carriedOver = 0;

    // carriedOver stays out of the sum on purpose: it is shown beside the balance, not added to it.
    double remaining() const { return opening + earned - used; }

    static ElBalance fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const ElBalance &) const = default;
};

} // namespace vuv
