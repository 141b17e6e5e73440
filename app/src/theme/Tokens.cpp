/*
 * Turns two constexpr tables of raw numbers into the light and dark token sets, and answers
 * lookups on them by name, code or level. build() copies a table into a VuvTokenSet purely by
 * position, so the order of the raw values carries meaning that the compiler does not check.
 * light() and dark() each run build() on their first call and hand out the same object from then
 * on. An unknown name or key ends the program, while a shadow level out of range yields an empty
 * list.
 */
#include "theme/Tokens.h"

#include <QtGlobal>

namespace vuv {
namespace {

// Raw values kept as constexpr data; the QColor sets are built from them once.
// Every colour is 0xAARRGGBB.
struct RawShadow
{
    // Braces fill these fields in declaration order: {0x332A1F7A, 0, 12, 28, -10} is a shadow
    // moved 12 px down, with blur 28, spread -10 and alpha 0x33 (51 of 255).
    quint32 color;
    qreal dx, dy, blur, spread;
};
struct RawLevel
{
    // The number of entries of shadow in use. Unlisted entries are zero-filled, and reading them
    // would add a transparent shadow to the level.
    int count;
    RawShadow shadow[2];
};
struct RawSet
{
    // Index i belongs to kColorMembers[i]. A list with fewer than 33 values still compiles and
    // leaves its tail at 0, which is fully transparent black.
    quint32 colors[33];
    // Rows follow kStatusKeys; the columns are fg, fill and strong, the order in which triple()
    // reads them.
    quint32 status[3][3];
    quint32 attendance[10][3];
    RawLevel shadows[3];
    quint32 gradient[3];
};

constexpr RawSet kLight = {
    {
        0xFF4A3AD0, 0xFFFFFFFF, 0xFFE6E1FF, 0xFF170C6B,             // primary …
        0xFF5D5A78, 0xFFFFFFFF, 0xFFE5E2F4, 0xFF1B1934,             // secondary …
        0xFFA04F00, 0xFFFFFFFF, 0xFFFFE2C6, 0xFF3A1A00,             // tertiary …
        0xFFFFB13B, 0xFF3A1A00,                                     // accent, onAccent
        0xFFBA1A2B, 0xFFFFFFFF, 0xFFFFDADB, 0xFF410008,             // error …
        0xFFFAF9FD, 0xFF1B1A23, 0xFF585669,                         // surface, onSurface, onSurfaceVariant
        0xFFFFFFFF, 0xFFF4F2FA, 0xFFEEECF6, 0xFFE8E6F1, 0xFFE2E0EC, // containers lowest → highest
        0xFF7D7A90, 0xFFD6D3E3,                                     // outline, outlineVariant
        0xFF302F3A, 0xFFF2F0FA, 0xFFC2B8FF,                         // inverse …
        0xFF4A3AD0, 0x6B0E0C1A,                                     // focusRing, scrim
    },
    {
        {0xFF0E6B3D, 0xFFD5F2E1, 0xFF22A060},
        {0xFF3D2DB8, 0xFFE6E1FF, 0xFF6A5AF0},
        {0xFFA3360A, 0xFFFFE2D4, 0xFFEE6A2C},
    },
    {
        {0xFF0E6B3D, 0xFFD5F2E1, 0xFF22A060}, // P
        {0xFFA3121F, 0xFFFFDDDF, 0xFFE0343F}, // A
        {0xFF7E4C00, 0xFFFFEFC2, 0xFFE3A21A}, // HD
        {0xFF05646A, 0xFFCDEFF0, 0xFF14A3A8}, // WFH
        {0xFF05646A, 0xFFE4F6F7, 0xFF14A3A8}, // WFHH
        {0xFF3D2DB8, 0xFFE6E1FF, 0xFF6A5AF0}, // EL
        {0xFF8E1F5B, 0xFFFADDEC, 0xFFD2468E}, // PL
        {0xFF1F4F9E, 0xFFDCE6FB, 0xFF3D7BE0}, // CO
        {0xFF8A4200, 0xFFFFE3C2, 0xFFF28C28}, // H
        {0xFF55536A, 0xFFE9E7F1, 0xFF9896AA}, // WO
    },
    {
        {2, {{0x0F2A1F7A, 0, 1, 2, 0}, {0x142A1F7A, 0, 1, 3, 0}}},
        {2, {{0x0F2A1F7A, 0, 2, 6, 0}, {0x332A1F7A, 0, 12, 28, -10}}},
        {2, {{0x572A1F7A, 0, 28, 56, -18}, {0x142A1F7A, 0, 4, 12, 0}}},
    },
    {0xFF4A3AD0, 0xFF5B43DC, 0xFF7A4FE0},
};

// Same layout as kLight, but the colours are wrapped nine to a line, so the lines do not match the
// groups there. Count positions when editing: the ninth value, 0xFFFFB878, has index 8 and is
// therefore tertiary.
constexpr RawSet kDark = {
    {
        0xFFC2B8FF, 0xFF24168A, 0xFF3A2BB5, 0xFFE6E1FF, 0xFFC8C4DE, 0xFF2F2D48, 0xFF3A3854, 0xFFE5E2F4, 0xFFFFB878,
        0xFF552800, 0xFF7A3B00, 0xFFFFE2C6, 0xFFFFB13B, 0xFF3A1A00, 0xFFFFB3B5, 0xFF680014, 0xFF92001F, 0xFFFFDADB,
        0xFF13121A, 0xFFE6E4F0, 0xFFB3B0C5, 0xFF0E0D14, 0xFF1A1922, 0xFF1F1E28, 0xFF292833, 0xFF34333F, 0xFF8D8AA0,
        0xFF45435A, 0xFFE6E4F0, 0xFF302F3A, 0xFF4A3AD0, 0xFFC2B8FF, 0x99000000,
    },
    {
        {0xFF8BE3B0, 0xFF0F3A25, 0xFF3CC27E},
        {0xFFC9C0FF, 0xFF2C2373, 0xFF8C7EFF},
        {0xFFFFAE8A, 0xFF4F1E06, 0xFFFF8450},
    },
    {
        {0xFF8BE3B0, 0xFF0F3A25, 0xFF3CC27E}, // P
        {0xFFFFB0B4, 0xFF4D0F15, 0xFFF0555E}, // A
        {0xFFFFD27A, 0xFF43300A, 0xFFE9B23A}, // HD
        {0xFF7FE0E4, 0xFF0A3A3D, 0xFF2BC0C5}, // WFH
        {0xFF7FE0E4, 0xFF0F2C2E, 0xFF2BC0C5}, // WFHH
        {0xFFC9C0FF, 0xFF2C2373, 0xFF8C7EFF}, // EL
        {0xFFFFAED6, 0xFF4A1530, 0xFFE36AA8}, // PL
        {0xFFA9C6FF, 0xFF152E5C, 0xFF5D95F0}, // CO
        {0xFFFFC58A, 0xFF4A2600, 0xFFF59A3D}, // H
        {0xFFC3C0D4, 0xFF2C2B38, 0xFF7F7C93}, // WO
    },
    {
        {0, {}},
        {1, {{0x99000000, 0, 10, 28, -10}}},
        {1, {{0xBF000000, 0, 28, 64, -12}}},
    },
    {0xFF2A1F8F, 0xFF3A2BB5, 0xFF4A2EA8},
};

using ColorMember = QColor TokenColors::*;
struct NamedMember
{
    const char16_t *name;
    ColorMember member;
};
// Ties each public name to its field and, through its position, to its raw value. build(),
// operator[] and colorNames() all walk this table, so a new colour needs a row here and a value at
// the same index in both raw sets.
constexpr NamedMember kColorMembers[] = {
    {u"primary", &TokenColors::primary},
    {u"onPrimary", &TokenColors::onPrimary},
    {u"primaryContainer", &TokenColors::primaryContainer},
    {u"onPrimaryContainer", &TokenColors::onPrimaryContainer},
    {u"secondary", &TokenColors::secondary},
    {u"onSecondary", &TokenColors::onSecondary},
    {u"secondaryContainer", &TokenColors::secondaryContainer},
    {u"onSecondaryContainer", &TokenColors::onSecondaryContainer},
    {u"tertiary", &TokenColors::tertiary},
    {u"onTertiary", &TokenColors::onTertiary},
    {u"tertiaryContainer", &TokenColors::tertiaryContainer},
    {u"onTertiaryContainer", &TokenColors::onTertiaryContainer},
    {u"accent", &TokenColors::accent},
    {u"onAccent", &TokenColors::onAccent},
    {u"error", &TokenColors::error},
    {u"onError", &TokenColors::onError},
    {u"errorContainer", &TokenColors::errorContainer},
    {u"onErrorContainer", &TokenColors::onErrorContainer},
    {u"surface", &TokenColors::surface},
    {u"onSurface", &TokenColors::onSurface},
    {u"onSurfaceVariant", &TokenColors::onSurfaceVariant},
    {u"surfaceContainerLowest", &TokenColors::surfaceContainerLowest},
    {u"surfaceContainerLow", &TokenColors::surfaceContainerLow},
    {u"surfaceContainer", &TokenColors::surfaceContainer},
    {u"surfaceContainerHigh", &TokenColors::surfaceContainerHigh},
    {u"surfaceContainerHighest", &TokenColors::surfaceContainerHighest},
    {u"outline", &TokenColors::outline},
    {u"outlineVariant", &TokenColors::outlineVariant},
    {u"inverseSurface", &TokenColors::inverseSurface},
    {u"onInverseSurface", &TokenColors::onInverseSurface},
    {u"inversePrimary", &TokenColors::inversePrimary},
    {u"focusRing", &TokenColors::focusRing},
    {u"scrim", &TokenColors::scrim},
};
// Compares the lengths only. Two rows swapped here, or two values swapped in a raw set, still
// compile and give the wrong colours.
static_assert(std::size(kColorMembers) == std::size(RawSet{}.colors));

// fromRgba() keeps the top byte as alpha, whereas the QColor constructor that takes a QRgb ignores
// it. The light scrim 0x6B0E0C1A needs this to come out at alpha 107 rather than opaque.
QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

StateColors triple(const quint32 (&v)[3])
{
    return {argb(v[0]), argb(v[1]), argb(v[2])};
}

VuvTokenSet build(const RawSet &raw)
{
    VuvTokenSet set;
    for (std::size_t i = 0; i < std::size(kColorMembers); ++i)
        set.colors.*kColorMembers[i].member = argb(raw.colors[i]);
    for (std::size_t i = 0; i < set.status.size(); ++i)
        set.status[i] = triple(raw.status[i]);
    for (std::size_t i = 0; i < set.attendance.size(); ++i)
        set.attendance[i] = triple(raw.attendance[i]);
    for (std::size_t l = 0; l < set.shadows.size(); ++l) {
        // Bounded by count, not by the array size: light level 2 gets two shadows, dark level 2
        // gets one, and dark level 1 stays an empty list.
        for (int s = 0; s < raw.shadows[l].count; ++s) {
            const RawShadow &r = raw.shadows[l].shadow[s];
            set.shadows[l].append({argb(r.color), QPointF(r.dx, r.dy), r.blur, r.spread});
        }
    }
    // 50° below the horizontal, corner to corner: (±cos 50°, ±sin 50°).
    set.brandGradient.begin = QPointF(-0.643, -0.766);
    set.brandGradient.end = QPointF(0.643, 0.766);
    // QGradient positions run from 0 to 1 along the line from begin to end, so the middle colour
    // sits slightly past half-way.
    set.brandGradient.stops = {
        {0.0, argb(raw.gradient[0])}, {0.55, argb(raw.gradient[1])}, {1.0, argb(raw.gradient[2])}};
    return set;
}

// Exact, case-sensitive linear search. The position found doubles as the index into the matching
// colour array: "WFHH" in kAttendanceKeys gives 4. Returns -1 when the key is absent.
template<std::size_t N>
int tokensIndexOf(const std::array<const char16_t *, N> &keys, QStringView key)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (key == QStringView(keys[i]))
            return int(i);
    }
    return -1;
}

// qFatal() does not return, and [[noreturn]] tells the compiler so; this is why operator[] may end
// in this call without a return statement.
[[noreturn]] void missing(const char *what, QStringView key)
{
    qFatal("No %s token named \"%s\"", what, qPrintable(key.toString()));
}

} // namespace

QLinearGradient AlignedGradient::forRect(const QRectF &box) const
{
    // Maps -1..1 onto the box around its centre, each axis by its own half-length. For a 200 × 100
    // box at the origin, (-0.643, -0.766) becomes (35.7, 11.7) and (0.643, 0.766) becomes (164.3,
    // 88.3), so the angle on screen changes with the box's proportions.
    const auto at = [&box](QPointF a) {
        return QPointF(box.center().x() + a.x() * box.width() / 2, box.center().y() + a.y() * box.height() / 2);
    };
    QLinearGradient g(at(begin), at(end));
    g.setStops(stops);
    return g;
}

const QColor &VuvTokenSet::operator[](QStringView name) const
{
    for (const auto &m : kColorMembers) {
        if (name == QStringView(m.name))
            return colors.*m.member;
    }
    missing("colour", name);
}

const StateColors &VuvTokenSet::statusByKey(QStringView key) const
{
    const int i = tokensIndexOf(kStatusKeys, key);
    // Must come before the indexing below, where -1 would read outside the array.
    if (i < 0)
        missing("status", key);
    return status[i];
}

const StateColors &VuvTokenSet::attendanceByCode(QStringView code) const
{
    const int i = tokensIndexOf(kAttendanceKeys, code);
    if (i < 0)
        missing("attendance", code);
    return attendance[i];
}

const ShadowLevel &VuvTokenSet::shadow(int level) const
{
    // Static because the method returns a reference; a local list would be gone by the time the
    // caller read it.
    static const ShadowLevel none;
    if (level < 1 || level > int(shadows.size()))
        return none;
    // Levels count from 1 and the array from 0: level 3 reads shadows[2], and level 4 has already
    // returned the empty list.
    return shadows[level - 1];
}

const QList<QStringView> &VuvTokenSet::colorNames()
{
    // The views point into the string literals of kColorMembers, which live as long as the
    // program, so the list can be kept without copying the text.
    static const QList<QStringView> names = [] {
        QList<QStringView> n;
        for (const auto &m : kColorMembers)
            n.append(QStringView(m.name));
        return n;
    }();
    return names;
}

namespace VuvTokens {

const VuvTokenSet &light()
{
    // A function-local static is initialised on the first call, so no QColor is built during
    // static initialisation and callers may keep the reference.
    static const VuvTokenSet set = build(kLight);
    return set;
}

const VuvTokenSet &dark()
{
    static const VuvTokenSet set = build(kDark);
    return set;
}

} // namespace VuvTokens
} // namespace vuv
