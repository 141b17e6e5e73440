#pragma once

// The texts of the account page that tables test.

#include "data/api/AccountRecords.h"
#include "data/api/ServerAddress.h"
#include "features/employee/garden/GardenPrefs.h"
#include "models/Account.h"
#include "settings/AppSettings.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace vuv::employee {

// "<code> · <designation>" for an employee, "<username> · <role>" for staff;
// the username stands in for the code while the profile is missing.
QString profileSecondLine(const Account &account, const std::optional<MyProfile> &profile);
// "<department> · since 3 Apr 2023"; empty when there is neither.
QString profileThirdLine(const Account &account, const std::optional<MyProfile> &profile);
// The sign-out question's message for this many queued reports, and whether
// a write of the session is still on its way or being checked. An account
// that files no reports (staff) hears only of the check.
QString signOutMessage(qsizetype queued, bool checking = false, bool filesReports = true);
// "Parakeet · bond level 2 · knows 10 words".
QString bondLine(std::optional<int> words);
// The reminder time "HH:mm": the preference, else the company's, else "18:30".
QString reminderTimeOf(const GardenPrefs &prefs, const std::optional<AppSettings> &settings);

} // namespace vuv::employee
