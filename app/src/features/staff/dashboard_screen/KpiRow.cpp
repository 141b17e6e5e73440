/*
 * Lays out children by hand rather than with a Qt layout: CardPair sets two cards side by side or
 * one above the other, and KpiRow builds the KPI tiles and sets them in a grid. In both,
 * heightForWidth must do the same sums as place(), because the parent hands out height by the
 * first and the second fills it. Both place their children again on a resize and when a child
 * sends a LayoutRequest. hintHeight supplies the child heights and kKpiRowGap the spacing for
 * both.
 */
#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"

#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/KpiTile.h"
#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QResizeEvent>

#include <algorithm>

namespace vuv::staff::dashboard {

namespace {
constexpr int kKpiRowGap = 16;
// Multiplied by the tile's index: tile 0 gets 0 ms and tile 4 gets 4 × 60 = 240 ms, so the tiles
// come in one after another.
constexpr int kStaggerMs = 60;
constexpr int kKpiRowEnterMs = 400;

// The icon square's colours of tile `index`.
std::pair<QColor, QColor> tileTone(int index)
{
    const auto &c = theme().colors();
    const VuvColors &v = theme().vuv();
    switch (index) {
    case 0:
        return {HrTonesX::hr().selected, c.primary};
    case 1:
        return {v.status(TaskStatus::completed).fill, v.status(TaskStatus::completed).strong};
    case 2:
        return {v.status(TaskStatus::inProgress).fill, v.status(TaskStatus::inProgress).strong};
    case 3:
        return {c.tertiaryContainer, c.onTertiaryContainer};
    // Index 4 and above get translucent white with a white icon, colours that do not depend on the
    // theme.
    default:
        return {QColor(255, 255, 255, 56), QColor(Qt::white)};
    }
}
} // namespace

// ---- CardPair --------------------------------------------------------------

CardPair::CardPair(QWidget *first, QWidget *second, QWidget *parent) : QWidget(parent), m_first(first), m_second(second)
{
    first->setParent(this);
    second->setParent(this);
}

// The height a child wants at this width. A child with wrapping text answers through
// heightForWidth; for others the width plays no part and the size hint is used.
static int hintHeight(const QWidget *w, int width)
{
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

int CardPair::heightForWidth(int width) const
{
    if (width >= pairFrom) {
        // The first card gets two thirds of what the gap leaves, the second the remainder, so
        // rounding loses no pixel. At 900: (900 − 16) × 2 / 3 = 589 and 900 − 16 − 589 = 295.
        const int a = (width - kKpiRowGap) * 2 / 3;
        // Side by side the pair is as tall as its taller card, and place() stretches the other to
        // match.
        return std::max(hintHeight(m_first, a), hintHeight(m_second, width - kKpiRowGap - a));
    }
    return hintHeight(m_first, width) + kKpiRowGap + hintHeight(m_second, width);
}

QSize CardPair::sizeHint() const
{
    return {pairFrom, heightForWidth(pairFrom)};
}

// A card that grows (its texts at a larger desktop text) asks its parent
// for room: the pair has no layout to pass that on, so it does.
bool CardPair::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // Tells the parent that the wanted height may have changed. If the pair's own size stays
        // the same no resize event follows, so place() is called here as well.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void CardPair::resizeEvent(QResizeEvent *)
{
    place();
}

void CardPair::place()
{
    const int w = width();
    m_side = w >= pairFrom;
    if (m_side) {
        const int a = (w - kKpiRowGap) * 2 / 3;
        const int h = height();
        m_first->setGeometry(0, 0, a, h);
        m_second->setGeometry(a + kKpiRowGap, 0, w - kKpiRowGap - a, h);
    } else {
        const int h1 = hintHeight(m_first, w);
        m_first->setGeometry(0, 0, w, h1);
        m_second->setGeometry(0, h1 + kKpiRowGap, w, hintHeight(m_second, w));
    }
}

// ---- KpiRow ----------------------------------------------------------------

KpiRow::KpiRow(const DashboardSummary &s, DashboardNav nav, QWidget *parent) : QWidget(parent)
{
    const QList<KpiPlan> wanted = kpiPlans(s);
    // The index ties the parts together: kpiPlans, kpiTarget, kpiValue and tileTone must agree on
    // which tile `i` is. A change in the order of the plans has to be made in each of them.
    for (int i = 0; i < wanted.size(); ++i) {
        const KpiPlan &wish = wanted[i];
        const auto [fill, color] = tileTone(i);
        // A copy for the format callback, which runs while the tile counts, when the reference `s`
        // may no longer be valid.
        const DashboardSummary summary = s;
        auto *tile = new KpiTile({.label = wish.label,
                                  .icon = wish.icon,
                                  .iconFill = fill,
                                  .iconColor = color,
                                  .value = kpiTarget(s, i),
                                  .format = [summary, i](qreal n, bool done) { return kpiValue(summary, i, n, done); },
                                  .caption = wish.caption,
                                  .onTap = [nav, location = wish.location] { nav.go(location); },
                                  .progress = wish.progress,
                                  .hero = wish.hero});
        // The icon square's tone is given, not read when painting: it follows a switch of theme.
        connect(&theme(), &Theme::changed, tile, [tile, i] {
            KpiTileParams params = tile->params();
            std::tie(params.iconFill, params.iconColor) = tileTone(i);
            tile->setParams(std::move(params));
        });
        // The tiles of one row share its height.
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        auto *cell = new HrIn(tile, i * kStaggerMs, kKpiRowEnterMs, emphasizedDecelerate(), this);
        m_tiles.append(tile);
        m_cells.append(cell);
    }
}

int KpiRow::heightForWidth(int width) const
{
    const int cols = kpiColumns(width);
    // Integer division: 5 columns at 1000 give (1000 − 4 × 16) / 5 = 187, and the odd pixel stays
    // free at the right.
    const int cellWidth = (width - (cols - 1) * kKpiRowGap) / cols;
    int total = 0;
    // The last row may be short. Five tiles in 3 columns make rows of 3 and 2, and the total is
    // the two row heights plus one gap.
    for (int row = 0; row * cols < m_cells.size(); ++row) {
        int h = 0;
        for (int c = 0; c < cols && row * cols + c < m_cells.size(); ++c)
            h = std::max(h, hintHeight(m_tiles[row * cols + c], cellWidth));
        // The row is as tall as its tallest tile; the gap counts from the second row on, so none
        // trails at the end.
        total += h + (row > 0 ? kKpiRowGap : 0);
    }
    return total;
}

QSize KpiRow::sizeHint() const
{
    return {1000, heightForWidth(1000)};
}

bool KpiRow::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void KpiRow::resizeEvent(QResizeEvent *)
{
    place();
}

void KpiRow::place()
{
    const int w = width();
    m_columns = kpiColumns(w);
    const int cellWidth = (w - (m_columns - 1) * kKpiRowGap) / m_columns;
    int y = 0;
    for (int row = 0; row * m_columns < m_cells.size(); ++row) {
        int h = 0;
        // The height is measured on the tiles, but the geometry below goes to the cells that wrap
        // them. m_tiles and m_cells therefore have to stay in step, index by index.
        for (int c = 0; c < m_columns && row * m_columns + c < m_cells.size(); ++c)
            h = std::max(h, hintHeight(m_tiles[row * m_columns + c], cellWidth));
        for (int c = 0; c < m_columns && row * m_columns + c < m_cells.size(); ++c)
            m_cells[row * m_columns + c]->setGeometry(c * (cellWidth + kKpiRowGap), y, cellWidth, h);
        // The gap added after the last row does no harm, since y is not used again.
        y += h + kKpiRowGap;
    }
}

} // namespace vuv::staff::dashboard
