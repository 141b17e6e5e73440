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

#include <QHBoxLayout>

#include <QVBoxLayout>
#include <algorithm>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

AttendanceCard::AttendanceCard(const DashboardSummary &s, QDate today, DashboardNav nav, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QDate day = parseDay(s.date).value_or(today);
    column->addWidget(new CardTitle(u"Attendance today"_s, dateLong(day)));

    const QList<QPair<AttendanceCode, qint64>> listed = listedCodes(s);
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(20);
    m_row = row;
    m_donut = new Donut;
    m_donut->setChartSize(132);
    m_donut->setRingWidth(18);
    QList<DonutSegment> segments;
    for (const auto &[code, n] : listed)
        segments.append({qreal(n), theme().vuv().attendance(code).strong});
    m_donut->setSegments(segments);
    m_donut->setCenterText(QString::number(s.attendancePresent));
    m_donut->setCaption(u"of %1 in"_s.arg(s.employeesActive));
    row->addWidget(m_donut, 0, Qt::AlignTop);

    auto *legend = new QVBoxLayout;
    legend->setSpacing(8);
    if (listed.isEmpty()) {
        const QString line = nothingListedText(s);
        auto *label = new VuvLabel(line, vuvText(13));
        label->setColorRole(&ColorRoles::onSurfaceVariant);
        label->setWordWrap(true);
        legend->addWidget(label);
        m_legend.append(line);
    }
    for (const auto &[code, n] : listed) {
        auto *entry = new QHBoxLayout;
        entry->setSpacing(10);
        entry->addWidget(new CodeTag(code));
        entry->addWidget(new VuvLabel(legendLabel(code), vuvText(13)), 1);
        auto *count = new VuvLabel(QString::number(n), vuvText(13, {.weight = 700, .tabularFigures = true}));
        entry->addWidget(count);
        legend->addLayout(entry);
        m_legend.append(legendLabel(code) + u' ' + QString::number(n));
    }
    legend->addStretch(1);
    auto *legendBox = new QWidget;
    m_legendBox = legendBox;
    legendBox->setLayout(legend);
    legendBox->setMinimumWidth(150);
    legendBox->setMaximumWidth(220);
    row->addWidget(legendBox);
    row->addStretch(1);
    column->addLayout(row);

    auto *open = new VuvButton(u"Open daily attendance"_s, VuvButtonVariant::secondary, VuvButtonSize::small);
    open->setIcon(0xE5C8, VuvButtonIconSide::trailing, VuvButton::mirrorInRtl);
    open->setOnPressed([nav] { nav.go(u"/hr/attendance"_s); });
    column->addWidget(open, 0, Qt::AlignLeft);
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new HrCard(content, QMargins(20, 20, 20, 20)));
}

int AttendanceCard::heightForWidth(int width) const
{
    const int donut = m_donut->sizeHint().height();
    const int legend = m_legendBox->sizeHint().height();
    const int beside = std::max(donut, legend);
    const int below = donut + m_row->spacing() + legend;
    const int now = m_row->direction() == QBoxLayout::LeftToRight ? beside : below;
    const int wanted = width >= legendBesideFrom ? beside : below;
    return sizeHint().height() - now + wanted;
}

void AttendanceCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const auto direction = width() >= legendBesideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_row->direction() != direction) {
        m_row->setDirection(direction);
        updateGeometry();
    }
}

} // namespace vuv::staff::dashboard
