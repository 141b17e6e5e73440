#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vuv::employee {

struct GardenPrefs;

// The fields a copyWith() replaces; an absent field keeps its value. The cap
// is given as a function so that it can also be taken off (a function that
// gives none); the reminder time cannot be set back to none this way.
struct GardenPrefsChange
{
    std::optional<bool> garden{};
    std::optional<QString> petName{};
    std::optional<bool> gentle{};
    std::optional<bool> packets{};
    std::optional<QString> reminder{};
    std::optional<bool> remindersOn{};
    std::function<std::optional<QString>()> equipped{};
    std::optional<QSet<QString>> opened{};
};

// One account's garden preferences, kept on this machine.
struct GardenPrefs
{
    static inline const QString kDefaultPetName = QStringLiteral("Revov");

    bool garden = true;
    // As the employee typed it; pet() is the name to show.
    QString petName = kDefaultPetName;
    // The celebration runs without motion.
    bool gentle = false;
    // A seed packet is offered after each report.
    bool packets = true;
    // "HH:mm"; none means the company's reminder time.
    std::optional<QString> reminder;
    bool remindersOn = true;
    // The id of the cap the mascot wears.
    std::optional<QString> equipped;
    // Day keys whose seed packet was opened.
    QSet<QString> opened;

    QString pet() const;
    GardenPrefs copyWith(const GardenPrefsChange &change) const;

    // The stored rows, in order: every value a text, the reminder and the cap
    // left out when there is none, the opened days as a sorted JSON list.
    QList<std::pair<QString, QString>> toMap() const;
    // Never fails: a missing or unreadable value reads as its default.
    static GardenPrefs fromMap(const QHash<QString, QString> &map);

    bool operator==(const GardenPrefs &) const = default;
};

} // namespace vuv::employee
