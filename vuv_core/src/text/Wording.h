#pragma once

// Short phrases the employee area and the staff console write alike. English
// whatever the machine's locale.

#include <QString>
#include <QTime>

#include <optional>

namespace vuv {

// "Good morning" before noon, "Good evening" from 17:00, "Good afternoon"
// between.
QString greeting(QTime localTime);

// Whole minutes as "9h 05m": worked time on both sides.
QString hoursMinutes(int minutes);

// "1 row", "3 rows", "0 days", "-1 days": an "s" unless the count is exactly
// one, or the plural form given ("2 people").
QString plural(qint64 count, const QString &word, const std::optional<QString> &pluralForm = std::nullopt);

} // namespace vuv
