/*
 * Holds the garden preferences' conversions: to text rows, back from a map of texts, and to a copy
 * with some fields changed. toMap and fromMap have to agree on key names and on how flags and
 * opened days are written. Reading does not fail on missing or unreadable entries but falls back
 * to a value for each field.
 */
#include "features/employee/garden/GardenPrefs.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace vuv::employee {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The stored list of opened days; anything but a JSON list of texts is none opened.
QSet<QString> readOpened(const QString &text)
{
    // Text that is not JSON gives a null document, which is not an array either.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return {};
    QSet<QString> days;
    for (const QJsonValue &item : doc.array()) {
        // One item of another type voids the whole list: ["a", 1] reads as none opened, not as
        // "a".
        if (!item.isString())
            return {};
        days.insert(item.toString());
    }
    return days;
}

} // namespace

QString GardenPrefs::pet() const
{
    // The name is trimmed for display only; the stored text keeps its blanks.
    const QString name = petName.trimmed();
    return name.isEmpty() ? kDefaultPetName : name;
}

GardenPrefs GardenPrefs::copyWith(const GardenPrefsChange &change) const
{
    GardenPrefs next = *this;
    if (change.garden)
        next.garden = *change.garden;
    if (change.petName)
        next.petName = *change.petName;
    if (change.gentle)
        next.gentle = *change.gentle;
    if (change.packets)
        next.packets = *change.packets;
    if (change.reminder)
        next.reminder = change.reminder;
    if (change.remindersOn)
        next.remindersOn = *change.remindersOn;
    // A function rather than a value, so that "leave as it is" (no function) differs from "nothing
    // equipped" (a function returning none).
    if (change.equipped)
        next.equipped = change.equipped();
    if (change.opened)
        next.opened = *change.opened;
    return next;
}

QList<std::pair<QString, QString>> GardenPrefs::toMap() const
{
    // A set has no fixed order; sorting makes equal sets give the same text.
    QStringList days(opened.begin(), opened.end());
    std::sort(days.begin(), days.end());
    const QByteArray openedJson = QJsonDocument(QJsonArray::fromStringList(days)).toJson(QJsonDocument::Compact);

    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("garden"), flag(garden)},
        {QStringLiteral("petName"), petName},
        {QStringLiteral("gentle"), flag(gentle)},
        {QStringLiteral("packets"), flag(packets)},
    };
    // An unset reminder writes no row, and fromMap reads the missing key back as unset. The same
    // holds for equipped.
    if (reminder)
        rows.append({QStringLiteral("reminder"), *reminder});
    rows.append({QStringLiteral("remindersOn"), flag(remindersOn)});
    if (equipped)
        rows.append({QStringLiteral("equipped"), *equipped});
    rows.append({QStringLiteral("opened"), QString::fromUtf8(openedJson)});
    return rows;
}

GardenPrefs GardenPrefs::fromMap(const QHash<QString, QString> &map)
{
    const auto optional = [&](const QString &key) -> std::optional<QString> {
        const auto it = map.constFind(key);
        return it == map.cend() ? std::nullopt : std::optional<QString>(*it);
    };
    // A missing key, or any text but "false", means on. The gentle flag below works the other way
    // round and needs an exact "true".
    const auto onUnlessFalse = [&](const QString &key) { return map.value(key) != QLatin1String("false"); };

    GardenPrefs p;
    p.garden = onUnlessFalse(QStringLiteral("garden"));
    p.petName = map.value(QStringLiteral("petName"), kDefaultPetName);
    p.gentle = map.value(QStringLiteral("gentle")) == QLatin1String("true");
    p.packets = onUnlessFalse(QStringLiteral("packets"));
    p.reminder = optional(QStringLiteral("reminder"));
    p.remindersOn = onUnlessFalse(QStringLiteral("remindersOn"));
    p.equipped = optional(QStringLiteral("equipped"));
    p.opened = readOpened(map.value(QStringLiteral("opened"), QStringLiteral("[]")));
    return p;
}

} // namespace vuv::employee
