#pragma once

#include "features/employee/garden/GardenPrefs.h"
#include "platform/providers/Providers.h"
#include "settings/AppSettings.h"
#include "ui/VuvCard.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace vuv {
class VuvLabel;
class VuvSegmented;
} // namespace vuv

namespace vuv::employee {

class GardenSettingRow;
class ReminderService;
class VuvSwitch;

// The time chip of the evening call.
class ReminderChip;

// The garden's settings on the account page: the garden itself, the
// parakeet's name, the evening reminders and their time, the seed packets
// and the style of the celebration. Every change is stored at once.
class GardenSettings : public VuvCard
{
    Q_OBJECT
public:
    static constexpr int maxNameLength = 14;
    static inline const QStringList reminderChoices{QStringLiteral("18:00"), QStringLiteral("18:30"),
                                                    QStringLiteral("19:00"), QStringLiteral("19:30")};

    // The line under the reminder time: where reminders cannot outlive the
    // program, it says they come only while it is open.
    static QString reminderLine(bool whileClosed);

    explicit GardenSettings(ProviderContainer &container, QWidget *parent = nullptr);
    // `words`: what the garden knows, none while it has no value.
    void setData(const GardenPrefs &prefs, std::optional<int> words);

    // Turning on asks the desktop for permission first; refused or failed,
    // reminders stay off and a snack says why. Turning off asks nothing.
    QCoro::Task<void> setReminders(bool on);
    // The time sheet; a time chosen there is stored, a dismissed sheet changes nothing.
    QCoro::Task<void> pickReminder();

    QString headerText() const;
    QString bondText() const;
    QString reminderTime() const { return m_reminderTime; }
    QLineEdit *nameField() const { return m_name; }
    VuvSwitch *gardenSwitch() const { return m_garden; }
    VuvSwitch *remindersSwitch() const { return m_reminders; }
    VuvSwitch *packetsSwitch() const { return m_packets; }
    VuvSegmented *celebrations() const { return m_gentle; }
    GardenSettingRow *reminderRow() const { return m_reminderRow; }
    GardenSettingRow *remindersRow() const { return m_remindersRow; }
    QWidget *chip() const;

private:
    void save(const std::function<GardenPrefs(const GardenPrefs &)> &change);
    void refresh();

    ProviderContainer &m_container;
    GardenPrefs m_prefs;
    bool m_hasPrefs = false;
    std::optional<int> m_words;
    std::optional<AppSettings> m_settings;
    std::shared_ptr<ReminderService> m_service;
    QString m_reminderTime;
    VuvLabel *m_header;
    VuvSwitch *m_garden;
    GardenSettingRow *m_nameRow;
    QLineEdit *m_name;
    VuvSwitch *m_reminders;
    GardenSettingRow *m_remindersRow;
    GardenSettingRow *m_reminderRow;
    ReminderChip *m_chip;
    VuvSwitch *m_packets;
    VuvSegmented *m_gentle;
};

} // namespace vuv::employee
