#pragma once

#include "models/Employee.h"
#include "settings/AppSettings.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vuv {
class AnimatedValue;
class VuvButton;
class ProviderContainer;
} // namespace vuv

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {
class AsyncPaneBase;
class EmployeeListModel;
class HrField;
class PeopleListView;
class IdCardBack;
class IdCardFront;
} // namespace vuv::staff

namespace vuv::staff::tools {

// The "idcard" tool: pick an active employee, preview both faces of their
// printed card, switch the blood group, print it.
class IdCardDesigner : public QWidget
{
    Q_OBJECT
public:
    // Without a container it takes the one of the window it is put in.
    explicit IdCardDesigner(bool wide, ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    // Employees still with the company, ordered by name code unit by code unit
    // (so capitals come before small letters).
    static QList<Employee> activeByName(const QList<Employee> &employees);
    // `search` already trimmed and lower-cased; empty matches everybody.
    static bool matches(const Employee &employee, const QString &search);
    // "ID_<code>.pdf", safe to offer as a file name whatever the code holds.
    static QString documentName(const Employee &employee);

    // The employee the preview and the print button are on, if any.
    std::optional<Employee> selected() const;
    // The ids of the rows listed under the search, in order.
    QStringList listedIds() const;
    void select(const QString &id);
    bool showsBloodGroup() const { return m_bloodGroup; }
    bool isWide() const { return m_wide; }
    // The background of a listed employee's row as shown now.
    QColor rowFill(const QString &id) const;
    // Follows the tools page across its breakpoint; the selection, the search
    // and the preview stay as they are.
    void setWide(bool wide);
    bool isPrinting() const { return m_printing; }

    AsyncPaneBase *pane() const { return m_pane; }
    HrField *searchField() const { return m_search; }
    VuvButton *bloodGroupButton() const { return m_bloodButton; }
    VuvButton *printButton() const { return m_printButton; }
    IdCardFront *front() const { return m_front; }
    IdCardBack *back() const { return m_back; }
    // The chooser's list of the employees that match the search.
    PeopleListView *list() const { return m_listView; }
    // How far the selected row's tone has faded in (0 to 1).
    qreal selectionFade() const;
    // The "No active employees" card; hidden while someone is active.
    QWidget *emptyCard() const { return m_empty; }

protected:
    bool event(QEvent *event) override;

private:
    class RowDelegate;
    class Faces;

    void connectProviders();
    QWidget *buildBody();
    void setEmployees(const QList<Employee> &employees);
    void refresh();
    void refreshList();
    void fitList();
    void markSelected();
    // How much of the selected tone the row of `id` shows now.
    qreal toneOf(const QString &id) const;
    void applyWidth();
    void toggleBloodGroup();
    QCoro::Task<void> print();

    bool m_wide;
    QPointer<ProviderContainer> m_container;
    bool m_connected = false;

    std::optional<QString> m_selectedId;
    bool m_bloodGroup = true;
    QString m_searchText;
    bool m_printing = false;
    QList<Employee> m_active;
    CompanySettings m_company;

    AsyncPaneBase *m_pane = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_chooserCard = nullptr;
    HrField *m_search = nullptr;
    EmployeeListModel *m_model = nullptr;
    PeopleListView *m_listView = nullptr;
    AnimatedValue *m_fade = nullptr;
    // The row the tone fades in on, and the one it fades out from.
    QString m_toneId;
    QString m_fadingId;
    IdCardFront *m_front = nullptr;
    IdCardBack *m_back = nullptr;
    VuvButton *m_bloodButton = nullptr;
    AnimatedValue *m_bloodInk = nullptr;
    VuvButton *m_printButton = nullptr;
};

} // namespace vuv::staff::tools
