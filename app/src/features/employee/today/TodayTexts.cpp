/*
 * Works out the wording and small values the Today page shows from the garden model, the
 * notification feed, the settings and the state of today's report. The longer filedInfoFor()
 * builds on the shorter one and then lets the ReportDay stage override it. The resulting FiledInfo
 * feeds both its own text() and the mascot's bubble(), so the two agree on where the report
 * stands. A report that is queued counts like a filed one for the tap lines, the mood and the
 * shield line. Optional inputs that are absent lead to an empty result, a default or a neutral
 * phrase.
 */
#include "features/employee/today/TodayTexts.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/widgets/EmployeeText.h"
#include "rules/DprRules.h"

#include <QRegularExpression>

namespace vuv::employee {

namespace {

bool isWatering(const AppNotification &n)
{
    return n.kind == u"comment" || n.kind == u"reviewed" || n.kind == u"approved";
}

// Shared by latestWatering() and freshWatering(), so both speak of the same notification. The
// pointer leads into the caller's feed: it is valid only while that feed lives unchanged, and is
// null when nothing matches.
const AppNotification *wateringNotification(const std::optional<NotificationFeed> &feed)
{
    if (!feed)
        return nullptr;
    for (const AppNotification &n : feed->notifications) {
        if (isWatering(n))
            return &n;
    }
    return nullptr;
}

// Plural ending for a count: 1 gives "day", while 0 and 2 give "days".
QString sOf(qint64 count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

bool bloomed(const GardenModel &model)
{
    return model.filedToday || model.queuedToday;
}

QString monthName(const GardenModel &model)
{
    return DatePattern(u"MMMM").format(model.today);
}

} // namespace

std::optional<Watering> latestWatering(const std::optional<NotificationFeed> &feed)
{
    const AppNotification *n = wateringNotification(feed);
    if (!n)
        return std::nullopt;
    // Compiled once and reused. The lazy first group stops at the earliest verb phrase, so "Site
    // Lead reviewed your 4 Jun report" captures "Site Lead", of which only "Site" is kept below. A
    // title of another shape still yields a Watering, with the general name.
    static const QRegularExpression title(
        QStringLiteral("^(.+?) (?:commented on|reviewed|approved) your (.+?) report"));
    const QRegularExpressionMatch match = title.match(n->title);
    Watering watering;
    watering.who = match.hasMatch() ? match.captured(1).section(u' ', 0, 0) : QStringLiteral("Your manager");
    // The day becomes part of a route, as a notification's link does: only a
    // real day key is followed.
    if (n->link.startsWith(u"report:") && parseDay(n->link.mid(7)))
        watering.reportDate = n->link.mid(7);
    watering.body = n->body;
    return watering;
}

bool freshWatering(const std::optional<NotificationFeed> &feed)
{
    const AppNotification *n = wateringNotification(feed);
    return n && !n->read;
}

QString FiledInfo::text() const
{
    // The stage outranks `queued`: only a settled report gets past the switch, where a queued copy
    // is told before a filing time.
    switch (stage) {
    case Stage::sending:
        return sendingReportText();
    case Stage::checking:
        // The pages' "No answer yet. Checking whether it was saved…" without
        // its first half, which the card's two lines cannot hold on a phone.
        return QStringLiteral("Checking whether it was saved…");
    case Stage::waiting:
        return keptUntilTheServerAnswersText();
    case Stage::sentBack:
        return QStringLiteral("Sent back by ") + sentBackBy;
    case Stage::settled:
        break;
    }
    if (queued)
        return queuedOfflineText();
    QString text = QStringLiteral("Filed at ") + filedAt;
    if (till)
        text += QStringLiteral(" · editable till ") + *till;
    return text;
}

std::optional<QString> editableTill(const std::optional<DprReport> &report, const DprSettings &dpr,
                                    const QDateTime &now)
{
    if (!report)
        return std::nullopt;
    const std::optional<QDateTime> deadline = DprRules::editDeadline(*report, dpr);
    // The deadline itself still counts as editable; only a later moment ends it.
    if (!deadline || now > *deadline)
        return std::nullopt;
    QString text = DatePattern(u"h:mm a").format(*deadline);
    // The comparison above is between moments, but this one is between calendar dates, each read
    // in its value's own time zone. Both need the same zone for the day to be added correctly.
    if (deadline->date() != now.date())
        text += QStringLiteral(", ") + DatePattern(u"d MMM").format(deadline->date());
    return text;
}

FiledInfo filedInfoFor(const GardenModel &model, const std::optional<AppSettings> &settings, const QDateTime &now)
{
    FiledInfo info;
    if (model.todayReport)
        info.filedAt = clockTime(model.todayReport->createdAt);
    // While no settings are there, the deadline is worked out from a default DprSettings.
    info.till = editableTill(model.todayReport, settings ? settings->dpr : DprSettings{}, now);
    info.queued = model.queuedToday;
    return info;
}

bool FiledInfo::shown(const GardenModel &model) const
{
    // `queued` is tested besides the model's own flag because the longer filedInfoFor() can set it
    // before the model knows of the copy.
    return model.filedToday || model.queuedToday || queued || stage != Stage::settled;
}

FiledInfo filedInfoFor(const GardenModel &model, const std::optional<AppSettings> &settings, const QDateTime &now,
                       const ReportDay &today, bool offline)
{
    FiledInfo info = filedInfoFor(model, settings, now);
    // Stages that add nothing to the model's account (filed, refused, none) leave the info as the
    // shorter overload built it.
    switch (today.stage()) {
    case ReportDay::Stage::sending:
        info.stage = FiledInfo::Stage::sending;
        break;
    case ReportDay::Stage::checking:
        info.stage = FiledInfo::Stage::checking;
        break;
    case ReportDay::Stage::queued:
        // The garden may not have folded it in yet (its reload runs): the
        // copy on this computer is what the card tells.
        info.queued = true;
        // Offline, the stage stays settled and `queued` alone selects the offline wording; online,
        // the same copy is told as waiting for the server's answer.
        if (!offline)
            info.stage = FiledInfo::Stage::waiting;
        break;
    case ReportDay::Stage::sentBack:
        info.stage = FiledInfo::Stage::sentBack;
        // Reads the server's report directly, so it relies on the sentBack stage coming only with
        // one.
        info.sentBackBy = today.onServer->statusBy.value_or(QStringLiteral("HR"));
        // text() ignores `till` in this stage; clearing it keeps a deadline from reaching other
        // readers of the field.
        info.till.reset();
        break;
    case ReportDay::Stage::filed:
    case ReportDay::Stage::refused:
    case ReportDay::Stage::none:
        break;
    }
    return info;
}

int toFrame(const GardenModel &model)
{
    // With a frame of 20, 3 blooms leave 17 and 23 blooms give 0 rather than -3. The inner max
    // keeps the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(model.frame - model.bloomsThisMonth, 0, std::max(model.frame, 0));
}

std::optional<int> daysToHoliday(const GardenModel &model)
{
    if (!model.nextHoliday)
        return std::nullopt;
    const std::optional<QDate> date = parseDay(model.nextHoliday->date);
    if (!date)
        return std::nullopt;
    // Signed: 0 when the holiday is today, negative when its date lies before the model's today.
    return int(model.today.daysTo(*date));
}

QString bubble(const GardenModel &model, const QString &firstName, const FiledInfo &filed)
{
    // The comma travels with the name, so an empty name leaves "Shabaash!" instead of a dangling
    // comma.
    const QString name = firstName.isEmpty() ? QString() : QStringLiteral(", ") + firstName;
    switch (filed.stage) {
    case FiledInfo::Stage::sending:
    case FiledInfo::Stage::checking:
        return QStringLiteral("Sending it now! I'll tell you when the server has it.");
    case FiledInfo::Stage::waiting:
        return QStringLiteral("Saved on your computer! I'll send it when the server answers.");
    case FiledInfo::Stage::sentBack:
        return QStringLiteral("It came back%1. Fix it and resubmit, I'll wait.").arg(name);
    case FiledInfo::Stage::settled:
        break;
    }
    // Tested before filedToday, so a copy still waiting here wins when both hold.
    if (model.queuedToday || filed.queued)
        return QStringLiteral("Saved on your computer! I'll send it when we're back online.");
    // Each arg() fills the lowest-numbered marker left, so name, count and ending must keep this
    // order. A streak of 1 ends in "1 day together."
    if (model.filedToday)
        return QStringLiteral("Shabaash%1! %2 day%3 together.").arg(name).arg(model.streak).arg(sOf(model.streak));
    switch (model.context) {
    case TodayContext::leave:
        return QStringLiteral("On leave? Enjoy! I'll mind the garden.");
    case TodayContext::off:
        return model.holidayName.value_or(QStringLiteral("Day off")) + QStringLiteral("! I'll mind the garden.");
    case TodayContext::normal:
        return QStringLiteral("Chirp! How did today go%1? A bud is waiting.").arg(name);
    case TodayContext::missed:
        break;
    }
    // Reached only for a missed day. Without details of that day, the text falls back to the
    // unshielded one.
    return model.missed && model.missed->shielded
               ? QStringLiteral("Missed you yesterday! I used a shield, your streak is safe.")
               : QStringLiteral("Missed you yesterday! You can still file it from Reports.");
}

// Gives five lines at least, and up to seven with a watering name and a holiday at most 60 days
// off.
QStringList tapLines(const GardenModel &model, const std::optional<QString> &wateringName)
{
    QStringList lines{QStringLiteral("Chirp chirp!"), QStringLiteral("Did you drink water today?")};
    if (wateringName)
        lines << *wateringName + QStringLiteral(" liked your work!");
    lines << QStringLiteral("Tell me about your day?");
    // A value in `days` implies that nextHoliday is set, so the line may read its name.
    if (const std::optional<int> days = daysToHoliday(model); days && *days <= 60)
        lines << QStringLiteral("%1 in %2 day%3!").arg(model.nextHoliday->name).arg(*days).arg(sOf(*days));
    lines << (bloomed(model) ? QStringLiteral("Shabaash! Rest well tonight.") : QStringLiteral("A bud! A bud!"));
    lines << QStringLiteral("I know %1 word%2 now!").arg(model.words).arg(sOf(model.words));
    return lines;
}

// A filed or queued report comes first, so the mascot is happy even on leave or a day off.
RevovMood moodFor(const GardenModel &model)
{
    if (bloomed(model))
        return RevovMood::happy;
    switch (model.context) {
    case TodayContext::leave:
    case TodayContext::off:
        return RevovMood::shades;
    case TodayContext::missed:
        return RevovMood::sleepy;
    case TodayContext::normal:
        break;
    }
    return RevovMood::open;
}

QString awayText(const GardenModel &model)
{
    const QString safe = QStringLiteral(" · nothing to file, streak safe");
    if (model.context == TodayContext::off)
        return model.holidayName.value_or(QStringLiteral("Weekly off")) + safe;
    // A missing code is read as unpaid leave, which has no case of its own and so ends in the
    // general "On leave today".
    switch (model.todayCode.value_or(AttendanceCode::unpaidLeave)) {
    case AttendanceCode::earnedLeave:
        return QStringLiteral("On EL today") + safe;
    case AttendanceCode::compOff:
        return QStringLiteral("Comp off today") + safe;
    case AttendanceCode::absent:
        return QStringLiteral("Away today") + safe;
    default:
        return QStringLiteral("On leave today") + safe;
    }
}

QString shieldLine(const GardenModel &model)
{
    const QString none = QStringLiteral("No shields left this month");
    // Once today's report is filed or queued, the missed day is no longer mentioned and the plain
    // count of shields returns.
    if (model.context == TodayContext::missed && model.missed && !bloomed(model)) {
        if (!model.missed->shielded)
            return none;
        const std::optional<QDate> day = parseDay(model.missed->date);
        // If today is 5 June, a miss on 4 June reads "yesterday" and one on 2 June shows its short
        // weekday name. A date that does not parse is shown as it came.
        const QString when = day && day->daysTo(model.today) == 1
                                 ? QStringLiteral("yesterday")
                                 : (day ? DatePattern(u"EEE").format(*day) : model.missed->date);
        return QStringLiteral("Shield used %1 · %2 left").arg(when).arg(model.shieldsLeft);
    }
    if (model.shieldsLeft <= 0)
        return none;
    return plural(model.shieldsLeft, QStringLiteral("monsoon shield")) + QStringLiteral(" left");
}

QString bouquetTitle(const GardenModel &model)
{
    return monthName(model) + QStringLiteral(" bouquet");
}

QString bouquetCount(const GardenModel &model)
{
    const int left = toFrame(model);
    // The count is not capped, unlike the remainder: 22 blooms for a frame of 20 read "22 / 20 ·
    // ready to frame".
    const QString counted = QStringLiteral("%1 / %2 · ").arg(model.bloomsThisMonth).arg(model.frame);
    return counted + (left > 0 ? QStringLiteral("%1 to frame it").arg(left) : QStringLiteral("ready to frame"));
}

} // namespace vuv::employee
