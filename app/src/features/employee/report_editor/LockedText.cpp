/*
 * Builds the sentence that tells why a report is closed to editing. A reviewed or approved status
 * is checked first and names who set it; otherwise the time from DprRules::editDeadline is
 * printed.
 */
#include "features/employee/report_editor/LockedText.h"

#include "enums/DprStatus.h"
#include "rules/DprRules.h"

#include <QLocale>

namespace vuv::employee {

QString lockedText(const ReportWithEditState &serverCopy, const DprSettings &settings)
{
    static const QString askHr = QStringLiteral("Ask HR if you need it reopened.");
    const DprReport &report = serverCopy.report;
    if (report.status == DprStatus::reviewed || report.status == DprStatus::approved) {
        // statusBy goes before reviewedBy, and an empty name is passed over like an absent one.
        QString by = QStringLiteral("HR");
        if (report.statusBy && !report.statusBy->isEmpty())
            by = *report.statusBy;
        else if (report.reviewedBy && !report.reviewedBy->isEmpty())
            by = *report.reviewedBy;
        return label(report.status) + QStringLiteral(" by ") + by + QStringLiteral(", so it is locked. ") + askHr;
    }
    const std::optional<QDateTime> deadline = DprRules::editDeadline(report, settings);
    if (!deadline)
        return askHr;
    // A fixed locale keeps the wording English on any machine, as in "Editing closed at 6:30 PM on
    // 5 Mar."
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Editing closed at %1 on %2. ")
               .arg(english.toString(deadline->time(), QStringLiteral("h:mm AP")),
                    english.toString(deadline->date(), QStringLiteral("d MMM"))) +
           askHr;
}

} // namespace vuv::employee
