/*
 * Lists the summary's upcoming holidays as rows, each a small date tile beside the name and a
 * detail line, on a warm rounded panel the card paints itself. The rows are built once, in the
 * constructor, from the summary it is given; no later call here updates them. The text of each row
 * is also kept in m_details, in row order.
 */
#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"

#include "dates/Dates.h"
#include "features/staff/payroll_screen/TonePanel.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

HolidaysCard::HolidaysCard(const DashboardSummary &s, QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new CardTitle(u"Upcoming holidays"_s, {}, char32_t(0xEA65)));
    // With an empty list the hint is the card's whole body: the loop below then adds no row and
    // m_details stays empty.
    if (s.upcomingHolidays.isEmpty()) {
        auto *none = new VuvLabel(u"No holidays coming up. Add them in Settings › Holidays."_s, vuvText(13));
        none->setWordWrap(true);
        none->setColorRole(&ColorRoles::onSurfaceVariant);
        column->addWidget(none);
    }
    bool first = true;
    for (const UpcomingHoliday &h : s.upcomingHolidays) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *tile = new payroll::TonePanel([] { return theme().cardColor(); }, 10,
                                            [] { return theme().colors().tertiaryContainer; });
        tile->setFixedSize(46, 46);
        auto *tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(0, 4, 0, 4);
        tileColumn->setSpacing(0);
        // A date that cannot be parsed leaves both tile labels blank, but the row still shows the
        // name and detail. That is why `day` is tested before each use.
        const auto day = parseDay(h.date);
        auto *dayNumber = new VuvLabel(day ? QString::number(day->day()) : QString(),
                                       vuvText(16, {.weight = 800, .tabularFigures = true}), tile);
        dayNumber->setAlignment(Qt::AlignCenter);
        auto *month = new VuvLabel(day ? monShort(*day).toUpper() : QString(), vuvText(10, {.weight = 700}), tile);
        month->setAlignment(Qt::AlignCenter);
        month->setColorRole(&ColorRoles::tertiary);
        tileColumn->addWidget(dayNumber);
        tileColumn->addWidget(month);
        row->addWidget(tile);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A long name ("Diwali (Deepavali) / Lakshmi Puja") and its detail
        // wrap in the card's narrow column rather than being cut.
        auto *name = new VuvLabel(h.name, vuvText(13.5, {.weight = 700}));
        name->setWordWrap(true);
        texts->addWidget(name);
        // `first` is true just for the first row, so holidayDetail can word that one differently.
        // The string is kept in a variable because m_details needs the same text as the label.
        const QString detail = holidayDetail(h, first);
        auto *detailLabel = new VuvLabel(detail, vuvText(12));
        detailLabel->setWordWrap(true);
        detailLabel->setColorRole(&ColorRoles::onSurfaceVariant);
        texts->addWidget(detailLabel);
        row->addLayout(texts, 1);
        column->addLayout(row);
        m_details.append(h.name + u" — "_s + detail);
        first = false;
    }
    // Beside a taller attention card this one is stretched to the pair's height; the stretch keeps
    // the rows at the top.
    column->addStretch(1);
}

void HolidaysCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme().colors().tertiaryContainer, 1));
    p.setBrush(HrTonesX::hr().warm);
    // The half pixel inset centres the 1 px pen on whole pixels, so the border is sharp and not
    // cut at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}

} // namespace vuv::staff::dashboard
