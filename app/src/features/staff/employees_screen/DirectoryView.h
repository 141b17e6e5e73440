#pragma once

#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTabs.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace vuv {
class VuvButton;
class VuvIcon;
} // namespace vuv

namespace vuv::staff {

class DeptChips;
class DirectoryDelegate;
class DirectorySearch;
class EmployeeListModel;
class HrCard;
class PeopleListView;

// The directory's content: its toolbar (search, department chips, status,
// "Add employee") above the employees as one table from 860 wide, else as
// cards; the phone form below 600 stacks the toolbar. The employees are rows
// of one list view painted by DirectoryDelegate, so only the rows on screen
// cost anything, however large the company.
class DirectoryView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tableMinWidth = 860;

    struct Actions
    {
        std::function<void(const QString &)> search;
        std::function<void(const std::optional<QString> &)> department;
        std::function<void(DirectoryStatus)> status;
        std::function<void()> toggleSort;
        std::function<void(const QString &employeeId)> open;
        std::function<void()> add;
    };

    static QList<HrCol> columns();
    // "5 Mar 2025", or "—" when absent or not a day.
    static QString joinedText(const std::optional<QString> &dayKey);

    explicit DirectoryView(Actions actions, QWidget *parent = nullptr);

    void setData(const QList<Employee> &employees, const DirectoryFilter &filter);

    bool showsCards() const { return m_cards; }
    bool isPhoneForm() const { return m_phone; }
    // The ids shown, in order.
    QStringList shownIds() const { return m_shown; }
    DirectorySearch *search() const { return m_search; }
    DeptChips *chips() const { return m_chips; }
    HrTabs<DirectoryStatus> *statusTabs() const { return m_status; }
    VuvButton *addButton() const { return m_add; }
    QWidget *tableHeader() const { return m_header; }
    VuvIcon *sortArrow() const { return m_arrow; }
    // The empty block, while nobody is shown.
    QWidget *emptyBlock() const { return m_empty; }
    // The list of the employees shown (hidden while nobody is) and its rows.
    PeopleListView *list() const { return m_listView; }
    EmployeeListModel *model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeToolbar();
    void rebuildList();
    void syncList();

    Actions m_actions;
    QList<Employee> m_all;
    // Everyone in the chosen name order, sorted once per list and order, so a
    // keystroke only filters.
    QList<qsizetype> m_sorted;
    std::optional<bool> m_sortedAscending;
    QStringList m_departments;
    DirectoryFilter m_filter;
    QVBoxLayout *m_column;
    QWidget *m_toolbar;
    DirectorySearch *m_search;
    QScrollArea *m_chipScroll;
    DeptChips *m_chips;
    HrTabs<DirectoryStatus> *m_status;
    VuvButton *m_add;
    QWidget *m_listHolder = nullptr;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_header = nullptr;
    VuvIcon *m_arrow = nullptr;
    QPointer<QWidget> m_empty;
    EmployeeListModel *m_model;
    DirectoryDelegate *m_delegate;
    PeopleListView *m_listView = nullptr;
    QStringList m_shown;
    bool m_cards = false;
    bool m_phone = false;
    bool m_built = false;
};

} // namespace vuv::staff
