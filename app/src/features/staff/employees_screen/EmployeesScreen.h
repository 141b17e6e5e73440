#pragma once

#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/employees_screen/DirectoryView.h"
#include "features/staff/widgets/AsyncPane.h"
#include "widgets/Screen.h"

#include <QPointer>

#include <optional>

namespace vuv::staff {

class HrPage;
class RefreshOnShow;

// The employee directory at "/hr/employees": everyone, current and former,
// searched by name or code, filtered by department and status and sorted by
// name. The search, filters and order last as long as the branch keeps the page.
class EmployeesScreen : public Screen
{
    Q_OBJECT
public:
    explicit EmployeesScreen(ProviderContainer *container = nullptr);

    void shownAgain() override;

    const DirectoryFilter &filter() const { return m_filter; }
    HrPage *page() const { return m_page; }
    AsyncPane<QList<Employee>> *pane() const { return m_pane; }
    // The content, while a list is held.
    DirectoryView *view() const { return m_view; }
    QString subtitle() const;

protected:
    void attached(ProviderContainer &container) override;

private:
    void refresh();
    void changeFilter(const std::function<void(DirectoryFilter &)> &change);

    DirectoryFilter m_filter;
    std::optional<QList<Employee>> m_employees;
    HrPage *m_page;
    AsyncPane<QList<Employee>> *m_pane;
    RefreshOnShow *m_refresh;
    QPointer<DirectoryView> m_view;
};

} // namespace vuv::staff
