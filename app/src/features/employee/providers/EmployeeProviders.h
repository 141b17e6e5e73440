#pragma once

// The employee side's server data, each provider one call of the session's
// API client, and the garden that combines them with the outbox. Without a
// server address every server-backed provider fails with "Not connected to a
// server"; the screens show failures with errorMessage().

#include "calendar/Holiday.h"
#include "data/api/AccountRecords.h"
#include "features/employee/garden/GardenModel.h"
#include "features/employee/providers/GardenProviders.h"
#include "features/employee/providers/PayslipProviders.h"
#include "platform/providers/Providers.h"
#include "settings/AppSettings.h"
#include "streak/DprStreak.h"

#include <QList>
#include <QString>

#include <optional>

namespace vuv::employee {

// How many notifications the feed asks for.
inline constexpr int kNotificationLimit = 100;

namespace detail {
QCoro::Task<DprStreak> loadMyStreak(Ref ref);
QCoro::Task<QList<Holiday>> loadHolidays(Ref ref, int fyStartYear);
QCoro::Task<MyAttendance> loadMyAttendance(Ref ref, QString month);
QCoro::Task<std::optional<AppSettings>> loadAppSettings(Ref ref);
QCoro::Task<MyProfile> loadMyProfile(Ref ref);
QCoro::Task<NotificationFeed> loadNotifications(Ref ref);
QCoro::Task<GardenModel> computeGarden(Ref ref);
} // namespace detail

extern const FutureProvider<DprStreak> myStreakProvider;
// Keyed by the start year of a financial year (2025 for April 2025 to March 2026).
extern const FutureProviderFamily<QList<Holiday>, int> holidaysProvider;
// Keyed by a month key; one that is not a month key fails before any request.
extern const FutureProviderFamily<MyAttendance, QString> myAttendanceProvider;
// None when the server cannot be reached, so that screens fall back to the
// company defaults offline; a refusal is an error.
extern const FutureProvider<std::optional<AppSettings>> appSettingsProvider;
extern const FutureProvider<MyProfile> myProfileProvider;
extern const FutureProvider<NotificationFeed> notificationsProvider;

// The employee's garden today. Rebuilt whenever the outbox or any of its
// sources changes. Only a report list that never loaded fails it (a failed
// reload leaves the list read before); any other source that fails is left
// out and the garden knows that much less.
extern const FutureProvider<GardenModel> gardenProvider;

// Throws the employee's cached server data away so that it loads again: the
// report list, streak, notifications, every attendance month, every holiday
// year, the profile and the settings. The garden follows by itself; payslips,
// a single report, the outbox and the garden preferences are left alone.
void refreshEmployeeData(ProviderContainer &container);

} // namespace vuv::employee
