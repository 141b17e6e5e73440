#pragma once

#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTabs.h"

#include <QHash>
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
class DirectorySearch;
class EmployeeCard;
class HrCard;

// The directory's content: its toolbar (search, department chips, status,
// "Add employee") above the employees as one table from 860 wide, else as
// cards; the phone form below 600 stacks the toolbar. Rows are kept by
// employee id across filtering and reloads.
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
    QWidget *rowFor(const QString &id) const { return m_rows.value(id); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeToolbar();
    void rebuildList();
    void syncList();
    QWidget *makeRow(const Employee &employee);
    void fillRow(QWidget *row, const Employee &employee);

    Actions m_actions;
    QList<Employee> m_all;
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
    QHash<QString, QWidget *> m_rows;
    QStringList m_shown;
    bool m_cards = false;
    bool m_phone = false;
    bool m_built = false;
};

} // namespace vuv::staff
