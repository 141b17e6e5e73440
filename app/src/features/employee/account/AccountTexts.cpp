/*
 * Composes the account page's sentences from plain values, keeping no state and touching no
 * widget. What is absent, such as a profile not loaded yet, is replaced by the account's own data
 * or a default, or left out.
 */
#include "features/employee/account/AccountTexts.h"

#include "features/employee/widgets/EmployeeText.h"

#include <QStringList>

namespace vuv::employee {

// An employee with code E12 and designation Cook gets "E12 · Cook", or the username alone before
// the profile arrives. Staff get their role as the second part.
QString profileSecondLine(const Account &account, const std::optional<MyProfile> &profile)
{
    QStringList parts{profile ? profile->employee.code : account.username};
    if (account.role != Role::employee)
        parts << vuv::label(account.role);
    else if (profile && !profile->employee.designation.isEmpty())
        parts << profile->employee.designation;
    return parts.join(QStringLiteral(" · "));
}

QString profileThirdLine(const Account &account, const std::optional<MyProfile> &profile)
{
    QStringList parts;
    // The profile's department wins; an empty one falls back to the account's. With no joining
    // date either, the result is empty and the screen hides the line.
    const QString department =
        profile && !profile->employee.department.isEmpty() ? profile->employee.department : account.department;
    if (!department.isEmpty())
        parts << department;
    if (profile && profile->employee.joiningDate)
        parts << QStringLiteral("since ") + dayLong(*profile->employee.joiningDate);
    return parts.join(QStringLiteral(" · "));
}

QString signOutMessage(qsizetype queued, bool checking, bool filesReports)
{
    // Ends in a space because another sentence may follow; where none does, it is trimmed.
    const QString unknown =
        checking ? QStringLiteral(
                       "A change is still being checked. If you sign out now, you may not learn whether it was saved. ")
                 : QString();
    // Staff accounts keep no drafts and no outbox: telling them about either
    // would only puzzle them.
    if (!filesReports)
        return unknown.trimmed();
    if (queued == 0)
        return unknown + QStringLiteral("Drafts stay on this computer for next time.");
    const bool one = queued == 1;
    return unknown + plural(queued, QStringLiteral("report")) +
           (one ? QStringLiteral(" hasn't been sent yet. It stays on this computer and sends next time you sign in.")
                : QStringLiteral(" haven't been sent yet. They stay on this computer and send next time you sign in."));
}

QString bondLine(std::optional<int> words)
{
    const int known = words.value_or(0);
    // Whole tens raise the level: 0 to 9 words give 1, 10 give 2, 27 give 3. An unknown count is
    // treated as 0.
    return QStringLiteral("Parakeet · bond level %1 · knows ").arg(known / 10 + 1) +
           plural(known, QStringLiteral("word"));
}

QString reminderTimeOf(const GardenPrefs &prefs, const std::optional<AppSettings> &settings)
{
    // The employee's own time comes first, then the app's setting, then a fixed 18:30 while the
    // settings are absent.
    if (prefs.reminder)
        return *prefs.reminder;
    return settings ? settings->dpr.reminderTime : QStringLiteral("18:30");
}

} // namespace vuv::employee
