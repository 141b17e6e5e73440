/*
 * Builds the card that shows a day's attendance as a ring with a legend, and keeps the two side by
 * side or stacked by the card's width. The constructor lays out one summary for good; later theme
 * changes only recolour the ring and measure the legend again. heightForWidth and resizeEvent test
 * the width against the same legendBesideFrom, so the height promised to the parent layout fits
 * the arrangement that is then shown.
 */
#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"

#include "dates/Dates.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/CodeTag.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "ui/Donut.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

namespace {
constexpr int kRingGap = 20;
constexpr int kLegendMin = 150;
constexpr int kLegendMax = 220;
constexpr int kCardPadding = 20;
} // namespace

AttendanceCard::AttendanceCard(const DashboardSummary &s, QDate today, DashboardNav nav, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The heading names the day the summary is for; the caller's date stands in only when that
    // text does not parse.
    const QDate day = parseDay(s.date).value_or(today);
    column->addWidget(new CardTitle(u"Attendance today"_s, dateLong(day)));

    const QList<QPair<AttendanceCode, qint64>> listed = listedCodes(s);
    m_row = new QBoxLayout(QBoxLayout::LeftToRight);
    m_row->setSpacing(kRingGap);
    m_donut = new Donut;
    m_donut->setChartSize(132);
    m_donut->setRingWidth(18);
    // The segments' colours are given, not read when painting: they follow a switch of theme.
    const auto colourSegments = [donut = m_donut, listed] {
        QList<DonutSegment> segments;
        for (const auto &[code, n] : listed)
            segments.append({qreal(n), theme().vuv().attendance(code).strong});
        donut->setSegments(segments);
    };
    // Run once by hand, because the signal reports only later changes. With the donut as context,
    // the connection ends when the donut does.
    colourSegments();
    connect(&theme(), &Theme::changed, m_donut, colourSegments);
    m_donut->setCenterText(QString::number(s.attendancePresent));
    m_donut->setCaption(u"of %1 in"_s.arg(s.employeesActive));
    m_row->addWidget(m_donut, 0, Qt::AlignTop);

    // A grid, so that every label starts at the same x whatever the width
    // of the tag before it, and every count stands in one column.
    auto *legend = new QGridLayout;
    legend->setHorizontalSpacing(10);
    legend->setVerticalSpacing(8);
    legend->setContentsMargins(0, 0, 0, 0);
    if (listed.isEmpty()) {
        const QString line = nothingListedText(s);
        auto *label = new VuvLabel(line, vuvText(13));
        label->setColorRole(&ColorRoles::onSurfaceVariant);
        label->setWordWrap(true);
        legend->addWidget(label, 0, 0, 1, 3);
        m_legend.append(line);
    }
    int row = 0;
    for (const auto &[code, n] : listed) {
        legend->addWidget(new CodeTag(code), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        legend->addWidget(new VuvLabel(legendLabel(code), vuvText(13)), row, 1);
        auto *count = new VuvLabel(QString::number(n), vuvText(13, {.weight = 700, .tabularFigures = true}));
        legend->addWidget(count, row, 2, Qt::AlignRight | Qt::AlignVCenter);
        m_legend.append(legendLabel(code) + u' ' + QString::number(n));
        ++row;
    }
    legend->setColumnStretch(1, 1);
    // The spare height goes to the row below the last one, so the rows stay packed at the top:
    // three codes fill rows 0 to 2 and row 3 stretches. An empty list leaves row at 0 though its
    // line stands there, hence at least 1.
    legend->setRowStretch(std::max(row, 1), 1);
    auto *legendBox = new QWidget;
    m_legendBox = legendBox;
    legendBox->setLayout(legend);
    // Its rows whole: beside the ring only where that width is left over.
    // A larger desktop text widens the rows, and the bound with them.
    const auto fitLegend = [this, legend, legendBox, empty = listed.isEmpty()] {
        // The layout caches its size hint; dropping it makes the next line measure with the
        // current text size.
        legend->invalidate();
        const int most = int(kLegendMax * textScale());
        m_legendWidth = std::clamp(legend->sizeHint().width(), kLegendMin, most);
        // The single line of an empty list wraps, so it may shrink to 150; rows of codes must keep
        // their measured width.
        legendBox->setMinimumWidth(empty ? kLegendMin : m_legendWidth);
        legendBox->setMaximumWidth(most);
        updateGeometry();
    };
    fitLegend();
    connect(&theme(), &Theme::changed, legendBox, fitLegend);
    m_row->addWidget(legendBox);
    m_row->addStretch(1);
    column->addLayout(m_row);

    auto *open = new VuvButton(u"Open daily attendance"_s, VuvButtonVariant::secondary, VuvButtonSize::small);
    open->setIcon(0xE5C8, VuvButtonIconSide::trailing, VuvButton::mirrorInRtl);
    open->setOnPressed([nav] { nav.go(u"/hr/attendance"_s); });
    column->addWidget(open, 0, Qt::AlignLeft);
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new HrCard(content, QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding)));
}

// The size hint describes the current arrangement, so the row's present height is taken out and
// the height it would have at the given width is put in. With a ring 132 high, a legend 100 high
// and a gap of 20, a 300 high card turning from beside to below asks for 300 - 132 + 252 = 420.
int AttendanceCard::heightForWidth(int width) const
{
    const int donut = m_donut->sizeHint().height();
    const int legend = m_legendBox->sizeHint().height();
    const int beside = std::max(donut, legend);
    const int below = donut + m_row->spacing() + legend;
    const int now = m_row->direction() == QBoxLayout::LeftToRight ? beside : below;
    const int wanted = width >= legendBesideFrom() ? beside : below;
    return sizeHint().height() - now + wanted;
}

void AttendanceCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const auto direction = width() >= legendBesideFrom() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_row->direction() != direction) {
        m_row->setDirection(direction);
        updateGeometry();
    }
}

} // namespace vuv::staff::dashboard

namespace vuv::staff::dashboard {

// Adds both paddings, the ring, the gap and the measured legend: a ring 132 wide and a legend of
// 150 give 40 + 132 + 20 + 150 = 342.
int AttendanceCard::legendBesideFrom() const
{
    return 2 * kCardPadding + m_donut->sizeHint().width() + kRingGap + m_legendWidth;
}

} // namespace vuv::staff::dashboard
