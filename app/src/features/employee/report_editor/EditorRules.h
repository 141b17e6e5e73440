#pragma once

// The report editor's decisions that need no widget: which copy of a day is
// shown, the save line, the date chips and their hint, the task limit, the
// local problems, the submit's rule settings and the celebration's data.

#include "data/api/AccountRecords.h"
#include "features/employee/garden/GardenModel.h"
#include "features/employee/garden/SeedPacket.h"
#include "models/DprInput.h"
#include "models/DprReport.h"
#include "settings/AppSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::employee {

// What the line under the editor's title says; the order matters.
// notSaved: the last write of the draft failed; what was typed is kept only in the window.
enum class SaveState { fresh, restored, filed, saving, saved, notSaved };

struct SaveLine
{
    char32_t icon;
    QString text;
    bool operator==(const SaveLine &) const = default;
};

namespace editor {

inline constexpr int kDebounceMs = 700;
inline constexpr int kTaskLimit = 30;
inline constexpr int kNameLimit = 240;
inline constexpr int kDescriptionLimit = 2000;
inline constexpr int kRoadblocksLimit = 3000;
inline constexpr int kPlanLimit = 3000;
// Narrower windows leave the "is listening" chip out.
inline constexpr int kListeningChipMinWidth = 340;

inline constexpr char32_t kCloudDone = 0xE2BF;
inline constexpr char32_t kSync = 0xE627;
inline constexpr char32_t kCloudOff = 0xE2C1;

// `filedAt` is the creation time of the shown report as "h:mm a".
SaveLine saveLine(SaveState state, bool offline, const QString &filedAt);

// The report as the form shows it: roadblocks that read exactly "None" are
// an empty field.
DprInput inputFromReport(const DprReport &report);

// The company's report settings, or the defaults while none are known.
DprSettings reportSettings(const std::optional<AppSettings> &settings);
// The company's task limit brought into 1..30.
int maxTasks(const std::optional<AppSettings> &settings);

// The days the chips offer: from `backfillDays` before today up to today,
// oldest first; `date` alone when it is not among them.
QStringList offeredDays(QDate today, int backfillDays, const QString &date,
                        const std::optional<QDate> &joined = std::nullopt);
QString dateHint(const DprSettings &settings);

// The discard sheet's message for `namedTasks` tasks with a name.
QString discardMessage(int namedTasks);

// Which copy of the day the form starts from.
struct LoadedCopy
{
    std::optional<DprInput> input; // none: one empty task
    SaveState state = SaveState::fresh;
    // The report whose creation time the "Filed at" line shows.
    std::optional<DprReport> filedReport;
};
LoadedCopy chooseCopy(const QString &date, const std::optional<ReportWithEditState> &serverCopy,
                      const std::optional<DprInput> &draft, const std::optional<DprInput> &queued, bool offline,
                      const std::optional<QList<DprReport>> &cachedReports);

// The page's title for the server copy the day has.
QString title(const std::optional<ReportWithEditState> &serverCopy);
QString submitLabel(const std::optional<ReportWithEditState> &serverCopy, bool garden);

// One task as the submit checks it.
struct TaskText
{
    QString name;
    QString description;
};
// "add at least one task", "name 2 tasks", "describe 1 task", "add tomorrow's plan", in that order.
QStringList localProblems(const QList<TaskText> &tasks, const QString &plan);
// "Almost there: <problems>."; empty for none.
QString problemsLine(const QStringList &problems);

// The settings the report rules are checked with: a sent-back report may be
// filed for any day of the last ten years within the editor's task limit.
DprSettings submitSettings(bool sentBack, const std::optional<AppSettings> &settings, int maxTasks);

// What the celebration of a first filing shows.
CelebrationData celebrationData(const QString &date, bool queued, const QDateTime &now, const DprSettings &settings,
                                const std::optional<GardenModel> &garden, const std::optional<QString> &accountName);

} // namespace editor
} // namespace vuv::employee
