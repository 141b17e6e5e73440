// The staff kit's KPI tiles: a hero and three ordinary tiles, at rest,
// hovered and focused, with their figures at the end of the count.
#include "Gallery.h"

#include "features/staff/widgets/KpiTile.h"
#include "money/Money.h"
#include "theme/Theme.h"

#include <cmath>

using namespace vuv;
using namespace vuv::staff;

namespace {

// Rounds to the nearest whole number, so 47.6 would read 48. The flag is ignored because a count
// shows no decimals at any stage.
QString whole(qreal n, bool)
{
    return QString::number(std::llround(n));
}

enum class TileState { rest, hovered, focused };

// Builds four new tiles on each call, since a widget can sit under only one parent; the page
// therefore calls it once per state.
QWidget *tiles(TileState state)
{
    const ColorRoles &c = theme().colors();
    // The progress fractions need a floating-point operand: 41.0 / 48 gives about 0.85, where 41 /
    // 48 in integers would give 0. The last value exceeds a 32-bit integer, and std::llround keeps
    // it whole. Its format adds the two decimals only once the flag says the count is done.
    const QList<KpiTileParams> all = {
        {.label = u"Active employees"_qs,
         .icon = 0xE7EF,
         .iconFill = QColor(255, 255, 255, 56),
         .iconColor = Qt::white,
         .value = 48,
         .format = whole,
         .caption = u"3 joined this month"_qs,
         .onTap = [] {},
         .hero = true},
        {.label = u"Present today"_qs,
         .icon = 0xE7FD,
         .iconFill = c.primaryContainer,
         .iconColor = c.onPrimaryContainer,
         .value = 41,
         .format = whole,
         .caption = u"36 in office · 5 WFH"_qs,
         .onTap = [] {},
         .progress = 41.0 / 48},
        {.label = u"DPRs filed today"_qs,
         .icon = 0xE873,
         .iconFill = c.tertiaryContainer,
         .iconColor = c.onTertiaryContainer,
         .value = 30,
         .format = whole,
         .caption = u"Locks at 11:00 PM"_qs,
         .onTap = [] {},
         .progress = 30.0 / 41},
        {.label = u"Net payable for a very long month name"_qs,
         .icon = 0xE227,
         .iconFill = c.secondaryContainer,
         .iconColor = c.onSecondaryContainer,
         .value = 12345678901.0,
         .format = [](qreal n, bool done) { return formatInr(std::llround(n), done ? 2 : 0); },
         .caption = u"March 2025 · draft"_qs,
         .onTap = [] {}},
    };
    QList<QWidget *> cells;
    for (const KpiTileParams &params : all) {
        auto *tile = new KpiTile(params);
        tile->setFixedWidth(230);
        tile->settle();
        // A tile at rest is left as built. Otherwise exactly one of the first and last arguments
        // is true, so hover and focus are never shown together.
        if (state != TileState::rest)
            tile->showState(state == TileState::hovered, false, state == TileState::focused);
        cells.append(tile);
    }
    // The row picks its cells by index, so this list must change along with the parameters above:
    // a fifth tile would not be placed, and with three cells[3] would be out of range.
    auto *line = gallery::row({cells[0], cells[1], cells[2], cells[3]}, 16, Qt::AlignTop);
    // The hovered shadow falls beside the tiles, inside their parent: leave room.
    line->setContentsMargins(4, 4, 4, 24);
    return line;
}

QWidget *makeKpiTiles()
{
    return gallery::page({
        gallery::section(u"At rest"_qs, tiles(TileState::rest),
                         u"hero on the brand gradient; progress bars; a long "
                         u"label cut and a wide figure scaled to fit"_qs),
        gallery::section(u"Hovered"_qs, tiles(TileState::hovered), u"rises 2 px; shadow in the light theme only"_qs),
        gallery::section(u"Focused"_qs, tiles(TileState::focused), u"2 px ring over the edge"_qs),
    });
}

} // namespace

VUV_GALLERY_PAGE(staff_kpi_tiles, "Staff · KPI tiles", 211, makeKpiTiles)
