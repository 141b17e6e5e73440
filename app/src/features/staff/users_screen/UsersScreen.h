#pragma once

#include "features/staff/providers/StaffUsersApi.h"
#include "widgets/Screen.h"

#include <QColor>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace vuv {
class InlineError;
class PendingNote;
class VuvButton;
class VuvLabel;
class VuvSegmented;
class WriteLedger;
} // namespace vuv

namespace vuv::staff {
class AsyncPaneBase;
class HrField;
class HrPage;
class HrSwitch;
class RefreshOnShow;
} // namespace vuv::staff

namespace vuv::staff::users {

// How strong a new staff password is, 0 to 4, and the line under the meter.
struct PasswordScore
{
    int score = 0;
    QString line;
};
PasswordScore scorePassword(const QString &password);
// Strong enough and a username of three characters or more (trimmed).
bool formValid(const QString &username, const QString &password);

class UsersTable;

// The form that creates a staff account.
class AddUserCard : public QWidget
{
    Q_OBJECT
public:
    explicit AddUserCard(ProviderContainer *container, QWidget *parent = nullptr);

    Role role() const { return m_role; }
    void setRole(Role role);
    HrField *usernameField() const { return m_username; }
    HrField *nameField() const { return m_name; }
    HrField *passwordField() const { return m_password; }
    VuvSegmented *roleChoice() const { return m_roleChoice; }
    VuvButton *createButton() const { return m_create; }
    InlineError *error() const { return m_error; }
    int meterBars() const;
    // The colour a bar of the strength meter shows now (0 … 3, from the left).
    QColor meterBarColor(int bar) const;
    bool isBusy() const { return m_busy; }
    // The account's answer was lost: the card reads until the account shows.
    bool isChecking() const { return m_checking; }
    VuvLabel *checkingNote() const { return m_note; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void edited();
    void refresh();
    QCoro::Task<void> create();

    QPointer<ProviderContainer> m_container;
    Role m_role = Role::hr;
    bool m_busy = false;
    bool m_checking = false;
    std::optional<QString> m_errorText;
    VuvSegmented *m_roleChoice;
    HrField *m_username;
    HrField *m_name;
    HrField *m_password;
    QWidget *m_meter;
    class ScoreLine;
    ScoreLine *m_line;
    InlineError *m_error;
    VuvLabel *m_note;
    VuvButton *m_create;
};

// The staff page "Users" at "/hr/users": administrators list, switch and
// create staff accounts; anyone else sees the admins-only panel.
class UsersScreen : public Screen
{
    Q_OBJECT
public:
    explicit UsersScreen(ProviderContainer *container = nullptr);

    HrPage *page() const { return m_page; }
    AsyncPaneBase *pane() const { return m_pane; }
    UsersTable *table() const;
    AddUserCard *addCard() const { return m_card; }
    // Side by side from 900 wide.
    bool sideBySide() const { return m_sideBySide; }
    void shownAgain() override;

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFor(const std::optional<Account> &account);
    void relayout();

    std::optional<bool> m_admin;
    QString m_myId;
    HrPage *m_page = nullptr;
    AsyncPaneBase *m_pane = nullptr;
    AddUserCard *m_card = nullptr;
    QWidget *m_column = nullptr;
    RefreshOnShow *m_refresh = nullptr;
    bool m_sideBySide = false;
};

// The accounts, as a table or (compact) one card each.
class UsersTable : public QWidget
{
    Q_OBJECT
public:
    UsersTable(ProviderContainer *container, QString myId, QWidget *parent = nullptr);

    void setUsers(const QList<StaffUser> &users);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The switch of the account `id`, if listed.
    HrSwitch *switchFor(const QString &id) const;
    QString captionFor(const QString &id) const;
    // The account's switch is held: its write runs or is being checked,
    // started here or on a table built before this one.
    bool isBusy(const QString &id) const;
    bool isChecking(const QString &id) const;
    void toggle(const StaffUser &user);

private:
    WriteLedger *ledger() const;
    // Follows the session's write of the account's switch started on a table
    // that is gone: held while it runs, its outcome told when it ends.
    void followWrite(const QString &id);
    void rebuild();
    QWidget *switchCell(const StaffUser &user);
    QCoro::Task<void> setActive(StaffUser user);

    QPointer<ProviderContainer> m_container;
    QString m_myId;
    QList<StaffUser> m_users;
    QSet<QString> m_busy;
    QSet<QString> m_checking; // accounts whose switch's write is being checked
    // Accounts whose switch's write, started on an earlier table, this one
    // follows, with the note that says it is being checked.
    // What the write sends (its username and flag), kept for its outcome.
    struct Followed
    {
        std::shared_ptr<PendingNote> note;
        QVariantMap held;
    };
    QHash<QString, Followed> m_followed;
    bool m_compact = false;
    QWidget *m_content = nullptr;
};

} // namespace vuv::staff::users
