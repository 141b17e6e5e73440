/*
 * Connects the directory's data and its filter to the view that shows them. The provider's value
 * is kept here and passed to the pane, which builds a DirectoryView through the first callback and
 * updates it through the second. The view's actions come back as changes to the one filter held by
 * the screen, and each change sends the kept employees and the new filter to the view again.
 * Opening or adding an employee goes through navigation instead.
 */
#include "features/staff/employees_screen/EmployeesScreen.h"

#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "widgets/ErrorText.h"
#include "widgets/ScrollingPage.h"

#include <QVBoxLayout>

namespace vuv::staff {

EmployeesScreen::EmployeesScreen(ProviderContainer *container) : Screen(container)
{
    setErrorText(&staffErrorText);
    // The callbacks read m_pane and m_view when they run, not when they are created, so the pane
    // must be stored before a value is set on it.
    m_pane = new AsyncPane<QList<Employee>>(
        [this](const QList<Employee> &employees) {
            auto *view = new DirectoryView(
                {.search = [this](const QString &text) { changeFilter([&](DirectoryFilter &f) { f.search = text; }); },
                 .department =
                     [this](const std::optional<QString> &d) {
                         changeFilter([&](DirectoryFilter &f) { f.department = d; });
                     },
                 .status = [this](DirectoryStatus s) { changeFilter([&](DirectoryFilter &f) { f.status = s; }); },
                 .toggleSort = [this] { changeFilter([](DirectoryFilter &f) { f.ascending = !f.ascending; }); },
                 .open = [this](const QString &id) { go(QStringLiteral("/hr/employees/") + id); },
                 .add = [this] { go(QStringLiteral("/hr/employees/new")); }});
            m_view = view;
            // The filter lives in the screen, so a view that is built anew starts with the search,
            // department, status and order already chosen.
            view->setData(employees, m_filter);
            return scrollingPage(m_pane, view);
        },
        [this](QWidget *, const QList<Employee> &employees) {
            if (m_view)
                m_view->setData(employees, m_filter);
        },
        [] { return new PageSkeleton(0, 8); }, QStringLiteral("Couldn't load employees"),
        [this] {
            if (auto *c = this->container())
                c->invalidate(directoryProvider);
        });
    m_page = new HrPage({.title = QStringLiteral("Employees"),
                         .subtitle = QStringLiteral("Directory"),
                         .onBack = {},
                         .showSearch = true},
                        m_pane, container);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    m_refresh = new RefreshOnShow(this, [this] {
        if (auto *c = this->container())
            c->invalidate(directoryProvider);
    });
    // Comes last because attached() uses the pane and the page.
    attachWhenReady();
}

void EmployeesScreen::attached(ProviderContainer &container)
{
    container.watch(this, directoryProvider, [this](const AsyncValue<QList<Employee>> &value) {
        // Stored before the pane gets the value, so the refresh after it works with the same
        // employees.
        m_employees = value.optionalValue();
        m_pane->setValue(value);
        refresh();
    });
    // A text handed over by the header search shows everyone who matches it.
    consumeIntent<QString>(this, container, directorySearchIntent, [this](const QString &text) {
        // The three fields change in one call, so the view is updated once. The sort order stays
        // as it was.
        changeFilter([&](DirectoryFilter &f) {
            f.search = text;
            f.status = DirectoryStatus::all;
            f.department.reset();
        });
    });
}

void EmployeesScreen::shownAgain()
{
    m_refresh->shownAgain();
}

QString EmployeesScreen::subtitle() const
{
    return m_employees ? DirectoryFilter::subtitleFor(*m_employees) : QStringLiteral("Directory");
}

// Runs the change at once on the stored filter, so callers may pass lambdas that capture their
// arguments by reference.
void EmployeesScreen::changeFilter(const std::function<void(DirectoryFilter &)> &change)
{
    change(m_filter);
    refresh();
}

void EmployeesScreen::refresh()
{
    m_page->setSubtitle(subtitle());
    // The view pointer turns null by itself when the view is destroyed. Without a view or a list
    // only the subtitle changes, and the filter waits for the next view.
    if (m_view && m_employees)
        m_view->setData(*m_employees, m_filter);
}

} // namespace vuv::staff
