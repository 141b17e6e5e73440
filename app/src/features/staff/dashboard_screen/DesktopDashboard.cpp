/*
 * Stacks the desktop dashboard in one column: the KPI tiles, then two card pairs, rate beside
 * attendance and attention beside holidays. The closing stretch takes up spare height, so the
 * cards need not grow to fill a tall window.
 */
#include "features/staff/dashboard_screen/DashboardParts.h"

#include <QVBoxLayout>

namespace vuv::staff::dashboard {

DesktopDashboard::DesktopDashboard(const DashboardSummary &s, QDate today, DashboardNav nav, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    // The content width w is the available width less these 2 × 28.
    column->setContentsMargins(28, 20, 28, 28);
    column->setSpacing(16);
    m_kpis = new KpiRow(s, nav, this);
    column->addWidget(m_kpis);
    m_rate = new RateCard(s);
    m_attendance = new AttendanceCard(s, today, nav);
    m_first = new CardPair(m_rate, m_attendance, this);
    column->addWidget(m_first);
    m_holidays = new HolidaysCard(s);
    column->addWidget(new CardPair(new AttentionCard(s, nav), m_holidays, this));
    column->addStretch(1);
}

} // namespace vuv::staff::dashboard
