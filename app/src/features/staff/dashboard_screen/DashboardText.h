#pragma once

// What the staff dashboard shows, worked out from the summary alone, so that
// a table test can check every caption and every destination.

#include "data/api/DashboardSummary.h"
#include "enums/Role.h"
#include "features/staff/providers/StaffIntents.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::staff::dashboard {

// Widths: the phone layout below a 600 window; the content is the available
// width less 56; the cards pair up from 900; KPI columns 5 / 3 / 2.
inline constexpr int phoneBelow = 600;
inline constexpr int pairFrom = 900;
int kpiColumns(int contentWidth);

// One KPI tile as the row shows it.
struct KpiPlan
{
    QString label;
    char32_t icon = 0;
    QString caption;
    QString location;
    std::optional<qreal> progress;
    bool hero = false;
};
QList<KpiPlan> kpiPlans(const DashboardSummary &s);
// The text of tile `index` for a running count, and once the count is done.
QString kpiValue(const DashboardSummary &s, int index, qreal count, bool done);
// The value each tile counts up to.
qreal kpiTarget(const DashboardSummary &s, int index);

// How an attention kind looks and what its button says.
struct AlertStyle
{
    char32_t icon = 0;
    QColor fill;
    QColor iconColor;
    QString action;
};
AlertStyle alertStyle(const QString &kind);

// Where an attention item leads, with the intents to set first.
struct AlertLead
{
    QString location;
    std::optional<InboxTab> tab;
    std::optional<qint64> reportId;
    bool operator==(const AlertLead &) const = default;
};
inline constexpr int inboxSplitFrom = 840;
AlertLead alertLead(const QString &kind, std::optional<qint64> reportId, int windowWidth);

// The rate chart's axis: the days at 0, 7, 14 and 21 before the last, then "Today".
QStringList rateAxisLabels(const QList<RateDay> &days);
// "87%" or "—".
QString rateAverage(const DashboardSummary &s);

// The codes the attendance card lists, in its order, with their counts.
QList<QPair<AttendanceCode, qint64>> listedCodes(const DashboardSummary &s);
QString legendLabel(AttendanceCode code);
// The legend's one line when no code is listed.
QString nothingListedText(const DashboardSummary &s);

// "Monday · tomorrow · long weekend".
QString holidayDetail(const UpcomingHoliday &h, bool first);

// The phone's "Needs you" list.
struct NeedsEntry
{
    QString kind; // "unreviewed" or the item's kind
    QString title;
    QString detail;
    std::optional<AttentionItem> item;
};
QList<NeedsEntry> needsYou(const DashboardSummary &s);

// Greeting title, desktop subtitle and the phone's header line.
QString desktopTitle(QTime now, const QString &accountName);
QString desktopSubtitle(QDate today, const DashboardSummary *s);
QString phoneDayLine(QDate today, std::optional<Role> role);
// The full month name of the payroll month; "" when it cannot be read.
QString payrollMonthName(const DashboardSummary &s);

} // namespace vuv::staff::dashboard
