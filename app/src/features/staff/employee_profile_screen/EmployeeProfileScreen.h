#pragma once

#include "features/staff/employee_profile_screen/EmployeeForm.h"
#include "widgets/Screen.h"

#include <QMap>
#include <QPointer>
#include <QSet>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace QCoro {
template<typename T>
class Task;
}

namespace vuv {
class ApiClient;
class Pressable;
class VuvAvatar;
class VuvButton;
class VuvLabel;
class WriteLedger;
} // namespace vuv

namespace vuv::staff {

class DangerOutlineButton;
class DateField;
class HrField;
class HrPage;
class HrSwitch;
class SideStrip;
template<typename T>
class HrTabs;

enum class ProfileTab { overview, attendance, reports, payslips };

// "/hr/employees/<id>" and "/hr/employees/new": one employee's profile form,
// saved as a whole, with the login, password reset and deletion, and for an
// existing employee the history tabs.
class EmployeeProfileScreen : public Screen
{
    Q_OBJECT
public:
    explicit EmployeeProfileScreen(const QString &id, ProviderContainer *container = nullptr);

    QString employeeId() const { return m_id; }
    bool isNew() const { return m_id == QStringLiteral("new"); }
    bool isFilled() const { return m_filled; }
    bool isDirty() const;
    // A write's answer was lost and the page reads until it sees the write done.
    bool isChecking() const { return m_checking; }
    // The employee's deletion runs or is being checked (from this page or one before it).
    bool isDeleting() const { return m_deleting; }
    const EmployeeForm &form() const { return m_form; }
    ProfileTab tab() const { return m_tab; }
    void selectTab(ProfileTab tab);
    HrField *field(EmployeeForm::Text text) const { return m_fields.value(text); }
    HrPage *page() const { return m_page; }
    VuvLabel *titleLabel() const { return m_title; }
    VuvLabel *subtitleLabel() const { return m_subtitle; }
    VuvLabel *barText() const { return m_barText; }
    // Said when a reset's answer was lost.
    static QString lostResetText();
    // The password box's line as read: the password after a reset, then its text.
    QString passwordLineText() const;
    VuvLabel *loginLine() const { return m_loginLine; }
    HrSwitch *loginSwitch() const { return m_loginSwitch; }
    VuvButton *saveButton() const { return m_save; }
    VuvButton *cancelButton() const { return m_cancel; }
    VuvButton *resetButton() const { return m_reset; }
    DangerOutlineButton *deleteButton() const { return m_delete; }
    DateField *joiningField() const { return m_joiningBox; }
    DateField *leavingField() const { return m_leavingBox; }
    QWidget *tabContent() const { return m_tabContent; }
    QScrollArea *tabStrip() const;

    void setRouteArgs(const RouteMatch &match) override;
    void shownAgain() override;
    bool allowBack() override;

    // The temporary-password dialog, over the window of `context`; completes
    // once it is closed. The password lives only as long as the dialog.
    static QCoro::Task<void> showPassword(QWidget *context, QString name, QString code, QString password);

protected:
    void attached(ProviderContainer &container) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchRecord();
    void reset(const QString &id);
    void presentValue();
    void fillOnce();
    void buildForm();
    void placeCards();
    void keepFootRoom();
    void placeTabs();
    void changed(bool clearErrors);
    void refresh();
    void showErrors();
    // The session's writes of this employee: a page built again while one
    // runs or is checked shows it so, and says its outcome when it ends.
    void followWrites();
    void followedEnded(const QString &key);
    bool followsWrite(const QString &key) const;
    static QString runningCreate(const WriteLedger &ledger);
    // What this page's save is kept under ("update <id>", or the addition
    // followed on a new page) and its deletion.
    QString saveKey() const;
    QString deleteKey() const;
    // A save is on its way and the form holds more than it sent: pressed,
    // Save sends that after it.
    bool mayQueueSave() const;
    // A later save of this employee waits for the one on its way.
    bool saveWaits();
    // What an addition keeps for a page built while it runs: the form as
    // sent and, once its check found it, the employee the server made.
    struct HeldCreate
    {
        EmployeeForm form;
        std::shared_ptr<std::optional<Employee>> made;
    };
    QWidget *moneyField(EmployeeForm::Text text, const QString &label, const QString &errorKey,
                        const QString &hint = QStringLiteral("0"), const QString &help = {});
    QWidget *textField(EmployeeForm::Text text, const QString &label, const QString &hint = {},
                       const QString &help = {}, bool mono = false, const QString &errorKey = {});
    QWidget *dateField(bool leaving);
    QWidget *loginCard();
    QWidget *card(const QString &title, char32_t icon, const QList<QWidget *> &fields);
    void showTabContent();

    // Opens this page's employee again, from a snack said elsewhere.
    std::function<void()> openHere();
    // The employee was deleted while the person worked elsewhere: back in
    // front, the page leaves for the directory.
    void deletedElsewhere();

    QCoro::Task<void> save();
    // Before a save: a biometric ID newly set that another employee (a
    // leaver too) holds is said, naming them, and saved only if the person
    // says so. False when the page went meanwhile.
    QCoro::Task<bool> mayShareBiometricId();
    static QString biometricTakenText(const Employee &holder, const QString &biometricId);
    // After a create whose answer was lost: the employee the server made from
    // `body`, if it did.
    static QCoro::Task<std::optional<Employee>> findCreated(std::shared_ptr<const ApiClient> api, QJsonObject body,
                                                            QSet<QString> listedBefore);
    // `late`: the answer was lost to the client's limit (the server was
    // slow), not to a cut connection; the texts say which.
    QCoro::Task<void> openLateCreated(Employee made, bool withLogin, bool late);
    // "Employee added · <name> · the server answered late"; after a cut
    // connection, "Employee added · <name>".
    static QString lateAddedText(const QString &name, bool late = true);
    // "Employee added · the server answered late", or "Employee added".
    static QString addedAfterLossText(bool late);
    // Over this page showing `made`: asks to set the login's temporary
    // password, which went with an addition's lost answer, and sets one.
    QCoro::Task<void> askLatePassword(Employee made, bool late);
    // Goes to `made`'s page and, with a login, asks to set its password.
    void openMade(const Employee &made, bool withLogin, bool late);
    // The same where the page that added `made` is gone: asks over `over`,
    // sets a password and shows it there.
    static QCoro::Task<void> offerLatePassword(QPointer<QWidget> over, QPointer<ProviderContainer> c, Employee made,
                                               bool late);
    QCoro::Task<void> leave();
    // Whether the page may be left: true when nothing is unsaved or the
    // person discards it.
    QCoro::Task<bool> mayDiscard();
    QCoro::Task<void> pickDate(bool leaving);
    QCoro::Task<void> resetPassword();
    QCoro::Task<void> remove();

    QString m_id;
    EmployeeForm m_form;
    std::optional<Employee> m_record;
    std::optional<QString> m_nextCode;
    std::optional<QString> m_baseline;
    std::optional<QString> m_tempPassword;
    QMap<QString, QString> m_errors;
    ProfileTab m_tab = ProfileTab::overview;
    bool m_filled = false;
    bool m_firstFieldFocused = false;
    bool m_filling = false;
    bool m_saving = false;
    bool m_checking = false;
    bool m_deleting = false;
    // The form as the save on its way sent it (or waits to send it). Typed
    // on since, Save may be pressed again: that save waits for this one.
    QString m_sentState;
    // Counts this page's saves: an earlier one that ends while a later one
    // waits or runs leaves the telling to the later.
    int m_saveCount = 0;
    // The writes this page's own save or deletion awaits: it says their outcome itself.
    QSet<QString> m_awaited;
    // The writes started before this page was built (or before it showed
    // this employee again) that it shows running, and what the save sent.
    QSet<QString> m_followed;
    QString m_followedSent;
    // On the new-employee page: the addition still running or checked that
    // it shows (its key, "create <code>"), and the employee it found made.
    QString m_createKey;
    std::shared_ptr<std::optional<Employee>> m_followedMade;
    // The employees of the ID being added that were there before its first
    // send (read then), kept for the sends that follow a lost answer.
    QString m_addingCode;
    std::shared_ptr<std::optional<QSet<QString>>> m_thereBeforeAdding;
    // A write was sent from this page: leaving it reads the directory again.
    bool m_wrote = false;
    // Deleted while kept out of sight: it leaves for the directory when shown again.
    bool m_leaveWhenShown = false;
    // An employee added from here was found made while the person was
    // elsewhere: back in front, this page opens it (and asks about the
    // login's password) instead of showing the form that made it.
    struct LateMade
    {
        Employee made;
        bool withLogin = false;
        bool late = true;
    };
    std::optional<LateMade> m_lateMade;
    bool m_statutory = false;
    bool m_admin = false;
    int m_watchGeneration = 0;

    HrPage *m_page;
    QWidget *m_content;
    VuvAvatar *m_avatar = nullptr;
    QWidget *m_newTile = nullptr;
    VuvLabel *m_title;
    VuvLabel *m_subtitle;
    HrTabs<ProfileTab> *m_tabs;
    SideStrip *m_tabStrip;
    QVBoxLayout *m_headerColumn;
    QHBoxLayout *m_headerRow;
    QWidget *m_slot;
    QPointer<QWidget> m_loading;
    QPointer<QWidget> m_overview;
    QPointer<QWidget> m_tabContent;
    QList<QWidget *> m_cards;
    QWidget *m_deductionsCard = nullptr;
    QWidget *m_pfField = nullptr;
    QWidget *m_esiField = nullptr;
    QMap<int, HrField *> m_fields;
    QMap<QString, QWidget *> m_errorHolders;
    DateField *m_joiningBox = nullptr;
    DateField *m_leavingBox = nullptr;
    VuvLabel *m_loginLine = nullptr;
    HrSwitch *m_loginSwitch = nullptr;
    VuvLabel *m_passwordTitle = nullptr;
    VuvLabel *m_passwordLine = nullptr;
    VuvLabel *m_passwordValue = nullptr;
    VuvButton *m_copy = nullptr;
    VuvButton *m_reset = nullptr;
    DangerOutlineButton *m_delete = nullptr;
    QWidget *m_bar;
    VuvLabel *m_barText;
    VuvButton *m_cancel;
    VuvButton *m_save;
};

} // namespace vuv::staff
