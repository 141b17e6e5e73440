/*
 * Builds the content of the chosen settings tab. Holidays and backup get panels of their own; the
 * other tabs get a pane that watches hrSettingsProvider and stacks their section forms over the
 * loaded settings. Later settings go through FormStack::reload() into the forms already on screen
 * instead of new ones, and invalidating the provider from the pane's last callback makes it load
 * again.
 */
#include "features/staff/settings_screen/SettingsTabs.h"

#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/BackupTab.h"
#include "features/staff/settings_screen/CompanyForm.h"
#include "features/staff/settings_screen/DprForm.h"
#include "features/staff/settings_screen/HolidaysTab.h"
#include "features/staff/settings_screen/PayForms.h"
#include "features/staff/settings_screen/TimingForm.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/TableSkeleton.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vuv::staff::settings {

namespace {

// The tab's forms, one above the other, 16 px apart.
class FormStack : public QWidget
{
public:
    explicit FormStack(QList<SectionForm *> forms) : m_forms(std::move(forms))
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (SectionForm *form : std::as_const(m_forms))
            column->addWidget(form);
    }
    void reload(const AppSettings &settings)
    {
        for (SectionForm *form : std::as_const(m_forms))
            form->reload(settings);
    }

private:
    QList<SectionForm *> m_forms;
};

// Pay is the one tab with two forms. Holidays and backup would get an empty list, but
// buildSettingsTab() sends them elsewhere first.
QList<SectionForm *> formsFor(SettingsTab tab, ProviderContainer *c, const AppSettings &s)
{
    switch (tab) {
    case SettingsTab::company:
        return {new CompanyForm(c, s)};
    case SettingsTab::timing:
        return {new TimingForm(c, s)};
    case SettingsTab::dpr:
        return {new DprForm(c, s)};
    case SettingsTab::pay:
        return {new PayrollForm(c, s), new LeaveForm(c, s)};
    default:
        return {};
    }
}

QWidget *formsPane(SettingsTab tab, ProviderContainer &container)
{
    // The pane's callbacks can run long after this call, so they hold the container weakly instead
    // of by reference.
    QPointer<ProviderContainer> c(&container);
    auto *pane = new AsyncPane<AppSettings>(
        [tab, c](const AppSettings &s) { return new FormStack(formsFor(tab, c, s)); },
        [](QWidget *view, const AppSettings &s) { static_cast<FormStack *>(view)->reload(s); },
        [] { return new TableSkeleton(4); }, QStringLiteral("Couldn't load settings"),
        [c] {
            if (c)
                c->invalidate(hrSettingsProvider);
        });
    // A value is held back only when it is loading or failed on top of older data. A first load or
    // first failure carries none and goes through to the pane.
    container.watch(pane, hrSettingsProvider, [pane](const AsyncValue<AppSettings> &value) {
        // While a reload runs, or after one failed, the forms stay as they
        // are: only newly loaded settings reach them.
        if (value.hasValue() && (value.isLoading() || value.hasError()))
            return;
        pane->setValue(value);
    });
    return pane;
}

} // namespace

QWidget *buildSettingsTab(SettingsTab tab, ProviderContainer &container)
{
    switch (tab) {
    case SettingsTab::holidays:
        return new HolidaysTab(&container);
    case SettingsTab::backup:
        return new BackupTab(&container);
    default:
        return formsPane(tab, container);
    }
}

} // namespace vuv::staff::settings
