/*
 * Builds loading placeholders entirely in the constructors from Skeleton bars, plain layouts and
 * HrCards; nothing is loaded or changed afterwards. TableSkeleton stacks a painted header band and
 * its rows without gaps inside one card. PageSkeleton puts an optional line of small cards above a
 * TableSkeleton of its own. Both keep the count they were built with only to report it.
 */
#include "features/staff/widgets/TableSkeleton.h"

#include "features/staff/widgets/HrCard.h"
#include "theme/Theme.h"
#include "ui/Skeleton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace vuv::staff {

namespace {

// Neighbouring entries differ, also where the last is followed by the first, so no two adjacent
// rows get first bars of equal length.
constexpr std::array<qreal, 6> kShares = {0.7, 0.5, 0.64, 0.44, 0.58, 0.48};

// The 40 px header band of the table placeholder.
class HeaderBand : public QWidget
{
public:
    HeaderBand()
    {
        followTheme(this);
        setFixedHeight(40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().colors().surfaceContainerLow);
    }
};

// The width is passed as absent and given as a fraction instead, so the bar follows the width of
// its surroundings while height and radius stay fixed.
Skeleton *bar(int height, qreal radius, qreal share)
{
    auto *s = new Skeleton(std::nullopt, height, radius);
    s->setWidthFraction(share);
    return s;
}

//  |18| ( 34 ) |12| first bar (share of the rest)        |18|   10 above and below
//                   7
//                   second bar (0.3 of the rest)
QWidget *tableSkeletonRow(int index)
{
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(18, 10, 18, 10);
    line->setSpacing(12);
    // A radius of 17 is half the 34 px side, which makes the square a circle.
    line->addWidget(new Skeleton(34, 34, 17), 0, Qt::AlignVCenter);
    auto *bars = new QVBoxLayout;
    bars->setSpacing(7);
    bars->addWidget(bar(13, 7, TableSkeleton::firstBarShare(index)));
    bars->addWidget(bar(10, 6, 0.3));
    // Stretch 1 gives the bars all the width the circle leaves: a row 400 wide leaves 400 - 36 -
    // 34 - 12 = 318, of which row 0's first bar takes 0.7, about 223.
    line->addLayout(bars, 1);
    return w;
}

} // namespace

qreal TableSkeleton::firstBarShare(int index)
{
    // Index 7 gives 7 % 6 = 1, so 0.5. The cast to unsigned comes before the remainder, so a
    // negative index also lands inside the array.
    return kShares[std::size_t(index) % kShares.size()];
}

TableSkeleton::TableSkeleton(int rowCount, QWidget *parent) : QWidget(parent), m_rows(rowCount)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeaderBand);
    for (int i = 0; i < rowCount; ++i)
        column->addWidget(tableSkeletonRow(i));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HrCard(inner, QMargins(), 18));
    // Vertically fixed, so spare page height never stretches the rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

PageSkeleton::PageSkeleton(int kpiCount, int rowCount, QWidget *parent) : QWidget(parent), m_kpis(kpiCount)
{
    // Not scrollable: a placeholder taller than the page is simply cut.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 20, 28, 28);
    column->setSpacing(0);
    // With no cards the 20 px gap below them goes too, and the table starts right at the top
    // margin.
    if (kpiCount > 0) {
        auto *cards = new QHBoxLayout;
        cards->setSpacing(14);
        for (int i = 0; i < kpiCount; ++i) {
            auto *bars = new QWidget;
            auto *stack = new QVBoxLayout(bars);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(12);
            stack->addWidget(bar(12, 6, 0.6));
            stack->addWidget(bar(28, 8, 0.4));
            stack->addWidget(bar(10, 5, 1.0));
            cards->addWidget(new HrCard(bars, QMargins(16, 16, 16, 16), 20), 1);
        }
        column->addLayout(cards);
        column->addSpacing(20);
    }
    column->addWidget(new TableSkeleton(rowCount));
    // Takes up the height left over, which keeps the placeholder at the top of the page.
    column->addStretch(1);
}

} // namespace vuv::staff
