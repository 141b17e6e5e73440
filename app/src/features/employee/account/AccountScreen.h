#pragma once

#include "data/api/AccountRecords.h"
#include "features/employee/garden/GardenModel.h"
#include "platform/services/BiometricAuth.h"
#include "state/SessionState.h"
#include "widgets/Screen.h"

#include <QCoroTask>

#include <optional>

namespace vuv {
class PageFrame;
class VuvAvatar;
class VuvLabel;
class VuvSegmented;
} // namespace vuv

namespace vuv::employee {

class GameStats;
class GardenSettings;
class HeadingLabel;
class PageTitle;
class PrivacyNote;
class ProfileHeader;
class SettingsRow;
class VuvSwitch;

// The personal settings of both roles: "Me" for employees (with the ID card,
// the garden's settings, its statistics and the privacy note), "Account" for
// staff. Theme, password, biometric unlock, the server and signing out.
class AccountScreen : public Screen
{
    Q_OBJECT
public:
    explicit AccountScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);
    ~AccountScreen() override;

    // Turns biometric unlock on (only once the reader recognised the user) or off.
    QCoro::Task<void> setUnlock(BiometricKind kind, bool on);
    // Asks, then signs out; drafts and the outbox stay.
    QCoro::Task<void> signOut();

    PageTitle *title() const { return m_title; }
    QString nameText() const;
    QString secondLine() const;
    QString thirdLine() const; // empty when hidden
    GardenSettings *gardenSettings() const { return m_garden; }
    GameStats *gameStats() const { return m_stats; }
    PrivacyNote *privacyNote() const { return m_privacy; }
    // The settings card's rows now shown, in order.
    QList<SettingsRow *> rows() const;
    VuvSwitch *unlockSwitch() const { return m_unlock; }
    VuvSegmented *themeControl() const { return m_theme; }

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchEmployee(ProviderContainer &container);
    void refresh();

    std::optional<SessionState> m_session;
    std::optional<MyProfile> m_profile;
    std::optional<GardenModel> m_model;
    std::optional<BiometricKind> m_kind;
    bool m_unlockOn = false;
    // Shown once, the row stays for the page's life: turned off without a
    // reader, it does not vanish from under the pointer.
    bool m_unlockRowShown = false;
    bool m_employeeWatched = false;

    QWidget *m_body;
    QWidget *m_column;
    PageFrame *m_frame;
    PageTitle *m_title;
    ProfileHeader *m_profileHeader;
    VuvAvatar *m_avatar;
    HeadingLabel *m_name;
    VuvLabel *m_second;
    VuvLabel *m_third;
    GardenSettings *m_garden = nullptr;
    GameStats *m_stats;
    PrivacyNote *m_privacy;
    SettingsRow *m_idCard;
    SettingsRow *m_themeRow;
    VuvSegmented *m_theme;
    SettingsRow *m_password;
    SettingsRow *m_unlockRow;
    VuvSwitch *m_unlock;
    SettingsRow *m_server;
    SettingsRow *m_signOut;
};

} // namespace vuv::employee
