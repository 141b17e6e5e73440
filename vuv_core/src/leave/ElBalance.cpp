/*
 * Carries an earned leave balance between its struct and its JSON map, adding the computed
 * remainder on the way out.
 */
#include "leave/ElBalance.h"

#include "Json.h"

namespace vuv {

using namespace Qt::StringLiterals;

ElBalance ElBalance::fromJson(const QJsonObject &o)
{
    // Designated initialisers must keep the order in which the struct declares its fields.
    return {
        .fy = json::requireInt(o, u"fy"_s),
        .opening = json::requireNumber(o, u"opening"_s),
        .earned = json::requireNumber(o, u"earned"_s),
        .used = json::requireNumber(o, u"used"_s),
        .monthsCredited = json::requireInt(o, u"monthsCredited"_s),
        .carriedOver = json::optNumber(o, u"carriedOver"_s, 0),
    };
}

QJsonObject ElBalance::toJson() const
{
    // "remaining" is derived and fromJson ignores it: opening 4, earned 10 and used 2.5 write
    // 11.5.
    return {
        {u"fy"_s, fy},
        {u"opening"_s, opening},
        {u"earned"_s, earned},
        {u"used"_s, used},
        {u"remaining"_s, remaining()},
        {u"monthsCredited"_s, monthsCredited},
        {u"carriedOver"_s, carriedOver},
    };
}

} // namespace vuv
