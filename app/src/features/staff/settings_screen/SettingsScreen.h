#pragma once

#include "features/staff/widgets/Toast.h"
#include "widgets/Screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

namespace vuv::staff {

class HrPage;
template<typename T>
class HrTabs;

// The settings page's six tabs, in the order of the side navigation and the
// tab bar.
enum class SettingsTab { company, timing, holidays, dpr, pay, backup };

struct SettingsTabInfo
{
    SettingsTab tab;
    QString name;  // what the settings-tab intent carries
    QString label; // the side navigation's label; its first word in the tab bar
    char32_t icon;
};

const QList<SettingsTabInfo> &settingsTabs();
const SettingsTabInfo &settingsTabInfo(SettingsTab tab);
// The tab named exactly `name`; company when none is.
SettingsTab settingsTabNamed(const QString &name);

// "/hr/settings": the company profile, attendance timing, holidays, report
// rules, payroll and leave, and backup, one tab at a time. A tab's content is
// made afresh each time it is chosen; the chosen tab lasts as long as the page.
// Where the settings page is.
QString settingsLocation();

// A settings write's outcome said away from the form or tab that sent it
// ("Settings saved · Attendance timing"): `what` names it.
std::optional<OutcomeToast> settingsOutcomeToast(const QString &what, WriteEnd end, const std::exception_ptr &error,
                                                 const QString &done = QString());

class SettingsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int sideNavMinWidth = 760;
    static constexpr int contentMaxWidth = 820;

    explicit SettingsScreen(ProviderContainer *container = nullptr);

    // The settings page that holds `widget` (a tab's form), or null.
    static SettingsScreen *holding(QWidget *widget);

    SettingsTab tab() const { return m_tab; }
    void selectTab(SettingsTab tab);
    // The content of the chosen tab.
    QWidget *tabContent() const { return m_content; }
    HrPage *page() const { return m_page; }
    HrTabs<SettingsTab> *tabBar() const { return m_tabBar; }
    QWidget *sideNav() const { return m_sideNav; }
    bool showsSideNav() const { return m_wide; }
    // The side navigation's row of a tab.
    QWidget *sideNavRow(SettingsTab tab) const;

protected:
    void attached(ProviderContainer &container) override;

private:
    class Body;
    void applyWidth(int width);
    void showTab();
    QWidget *buildTab(SettingsTab tab);

    SettingsTab m_tab = SettingsTab::company;
    bool m_wide = true;
    HrPage *m_page = nullptr;
    Body *m_body;
    HrTabs<SettingsTab> *m_tabBar;
    QWidget *m_sideNav;
    QList<QWidget *> m_navRows;
    QWidget *m_slot;
    QPointer<QWidget> m_content;
};

} // namespace vuv::staff
