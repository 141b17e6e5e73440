/*
 * Decides what the report editor shows, offers and checks, as free functions that work from their
 * arguments and keep no state. When a day is opened, chooseCopy() picks the content together with
 * a SaveState, which saveLine() turns into an icon and words. Settings may be absent, and
 * reportSettings() is where defaults step in for them, also for maxTasks() and submitSettings().
 * For a submit, localProblems() collects what is lacking, problemsLine() makes one sentence of it,
 * and celebrationData() prepares the figures shown after a first filing.
 */
#include "features/employee/report_editor/EditorRules.h"

#include "dates/Dates.h"
#include "features/employee/widgets/EmployeeText.h"

#include <QLocale>

#include <algorithm>

namespace vuv::employee::editor {

SaveLine saveLine(SaveState state, bool offline, const QString &filedAt)
{
    // Being offline changes only the saving and saved lines. The switch has no default, so
    // compilers can warn when a new state is left out; the return after it serves values outside
    // the enum.
    switch (state) {
    case SaveState::fresh:
        return {kCloudDone, QStringLiteral("Autosaves on this computer as you type")};
    case SaveState::restored:
        return {kCloudDone, QStringLiteral("Draft restored from this computer")};
    case SaveState::filed:
        return {kCloudDone, QStringLiteral("Filed at ") + filedAt};
    case SaveState::saving:
        return {kSync, offline ? QStringLiteral("Saved on this computer") : QStringLiteral("Saving…")};
    case SaveState::saved:
        return offline ? SaveLine{kCloudOff, QStringLiteral("Saved on this computer · will sync")}
                       : SaveLine{kCloudDone, QStringLiteral("Draft saved · just now")};
    case SaveState::notSaved:
        return {kCloudOff, QStringLiteral("Draft not saved on this computer")};
    }
    return {kCloudDone, {}};
}

DprInput inputFromReport(const DprReport &report)
{
    DprInput input;
    input.reportDate = report.reportDate;
    input.tasks = report.tasks;
    input.planTomorrow = report.planTomorrow;
    // The comparison is exact and case-sensitive: "none" or "None." stays in the field as written.
    input.roadblocks = report.roadblocks == u"None" ? QString() : report.roadblocks;
    return input;
}

DprSettings reportSettings(const std::optional<AppSettings> &settings)
{
    return settings ? settings->dpr : DprSettings{};
}

int maxTasks(const std::optional<AppSettings> &settings)
{
    // A company limit of 0 becomes 1 and one of 50 becomes 30, so the form can hold at least one
    // task.
    return std::clamp(reportSettings(settings).maxTasks, 1, kTaskLimit);
}

QStringList offeredDays(QDate today, int backfillDays, const QString &date, const std::optional<QDate> &joined)
{
    QStringList days;
    // Counts down to 0 so that the oldest day comes first: with 3 days back on 10 March the list
    // is 7, 8, 9 and 10 March. A negative setting counts as 0 and leaves today alone.
    for (int back = std::max(0, backfillDays); back >= 0; --back) {
        const QDate day = addDays(today, -back);
        // The server takes no report for a day before the employee joined.
        if (!joined || day >= *joined || back == 0)
            days << formatDay(day);
    }
    if (!days.contains(date))
        return {date};
    return days;
}

QString dateHint(const DprSettings &settings)
{
    const QString until = QStringLiteral("Editable until ") + clockFromHm(settings.editCutoffTime) +
                          QStringLiteral(" on the day you file.");
    if (settings.backfillDays > 0)
        return QStringLiteral("You can file for up to ") + plural(settings.backfillDays, QStringLiteral("day")) +
               QStringLiteral(" back. ") + until;
    return QStringLiteral("Reports are filed for today. ") + until;
}

QString discardMessage(int namedTasks)
{
    // With no named task the count is replaced by words, as "0 tasks" would read as if nothing
    // were lost.
    const QString what = namedTasks == 0 ? QStringLiteral("Your tasks") : plural(namedTasks, QStringLiteral("task"));
    return what +
           QStringLiteral(" and your plan for tomorrow will be deleted from this computer. This can't be undone.");
}

LoadedCopy chooseCopy(const QString &date, const std::optional<ReportWithEditState> &serverCopy,
                      const std::optional<DprInput> &draft, const std::optional<DprInput> &queued, bool offline,
                      const std::optional<QList<DprReport>> &cachedReports)
{
    // The order of these tests is the rule. A report that can no longer be edited beats any local
    // copy; otherwise the draft comes before the queued input, and both before the server's
    // editable copy, so that unsent work is not hidden by what was filed earlier.
    if (serverCopy && !serverCopy->canEdit)
        return {inputFromReport(serverCopy->report), SaveState::filed, serverCopy->report};
    if (draft)
        return {*draft, SaveState::restored, std::nullopt};
    if (queued)
        return {*queued, SaveState::restored, std::nullopt};
    if (serverCopy)
        return {inputFromReport(serverCopy->report), SaveState::filed, serverCopy->report};
    // Cached reports count only while offline; online, a day without any other copy starts empty.
    // This is the one source searched by date, so the other copies must already belong to that
    // day.
    if (offline && cachedReports) {
        for (const DprReport &report : *cachedReports)
            if (report.reportDate == date)
                return {inputFromReport(report), SaveState::filed, report};
    }
    return {};
}

QString title(const std::optional<ReportWithEditState> &serverCopy)
{
    if (!serverCopy)
        return QStringLiteral("New report");
    // Tested before the status, so a sent-back report that can't be edited is titled "Report" and
    // does not ask for a fix.
    if (!serverCopy->canEdit)
        return QStringLiteral("Report");
    if (serverCopy->report.status == DprStatus::sentBack)
        return QStringLiteral("Fix and resubmit");
    return QStringLiteral("Edit report");
}

QString submitLabel(const std::optional<ReportWithEditState> &serverCopy, bool garden)
{
    if (serverCopy && serverCopy->report.status == DprStatus::sentBack)
        return QStringLiteral("Resubmit report");
    if (serverCopy)
        return QStringLiteral("Save changes");
    return garden ? QStringLiteral("Submit & open the bud") : QStringLiteral("Submit report");
}

// Texts of nothing but spaces count as empty, and a task lacking both texts counts in both lines.
// Two tasks, one with only a description and one blank, give "name 2 tasks" and "describe 1 task".
// An empty list yields just the first problem for the tasks.
QStringList localProblems(const QList<TaskText> &tasks, const QString &plan)
{
    QStringList problems;
    if (tasks.isEmpty())
        problems << QStringLiteral("add at least one task");
    const auto unnamed =
        std::count_if(tasks.begin(), tasks.end(), [](const TaskText &t) { return t.name.trimmed().isEmpty(); });
    const auto undescribed =
        std::count_if(tasks.begin(), tasks.end(), [](const TaskText &t) { return t.description.trimmed().isEmpty(); });
    if (unnamed > 0)
        problems << QStringLiteral("name ") + plural(unnamed, QStringLiteral("task"));
    if (undescribed > 0)
        problems << QStringLiteral("describe ") + plural(undescribed, QStringLiteral("task"));
    if (plan.trimmed().isEmpty())
        problems << QStringLiteral("add tomorrow's plan");
    return problems;
}

QString problemsLine(const QStringList &problems)
{
    if (problems.isEmpty())
        return {};
    return QStringLiteral("Almost there: ") + problems.join(QStringLiteral(", ")) + QLatin1Char('.');
}

DprSettings submitSettings(bool sentBack, const std::optional<AppSettings> &settings, int maxTasks)
{
    if (!sentBack)
        return reportSettings(settings);
    // Starts from the defaults, not from the company's settings, so fields not set below keep
    // their default values even when the company has others.
    DprSettings s;
    s.editGraceDays = 0;
    s.backfillDays = 3650;
    s.maxTasks = maxTasks;
    return s;
}

CelebrationData celebrationData(const QString &date, bool queued, const QDateTime &now, const DprSettings &settings,
                                const std::optional<GardenModel> &garden, const std::optional<QString> &accountName)
{
    CelebrationData data;
    data.date = date;
    data.queued = queued;
    if (queued) {
        data.filedLine = QStringLiteral("Queued · sends when online");
    } else {
        // A fixed locale keeps the time in the same form on every system, such as "Filed at 5:30
        // PM".
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        data.filedLine = QStringLiteral("Filed at ") + english.toString(now.time(), QStringLiteral("h:mm AP"));
        if (settings.editGraceDays == 0)
            data.filedLine += QStringLiteral(" · editable till ") + clockFromHm(settings.editCutoffTime);
    }
    const QDate today = now.date();
    data.streakBefore = garden ? garden->streak : 0;
    // The streak grows only for a report dated today when nothing was filed or queued for today
    // yet. A streak of 4 becomes 5, but stays 4 for yesterday's report; without a garden it goes
    // from 0 to 1.
    const bool todayOpen = !garden || (!garden->filedToday && !garden->queuedToday);
    data.streakAfter = data.streakBefore + (date == formatDay(today) && todayOpen ? 1 : 0);
    // Relies on a day's text starting with its month's text; a report for last month adds no
    // bloom. The garden has to be the one from before this filing, or the report would be counted
    // twice.
    data.blooms = (garden ? garden->bloomsThisMonth : 0) + (date.startsWith(formatMonth(today)) ? 1 : 0);
    data.firstName = firstNameOf(accountName);
    return data;
}

} // namespace vuv::employee::editor
