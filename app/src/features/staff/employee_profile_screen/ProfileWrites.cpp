#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "text/ShownText.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ShownPage.h"

// A save or deletion of the employee whose answer is still awaited or being
// checked outlives the page that sent it: the page built again (another
// section and back, a narrow push and back) shows it running and, when it
// ends, what became of it, as the page that sent it would have.
namespace vuv::staff {

namespace {

const QString kCreatePrefix = QStringLiteral("create ");

} // namespace

void tellProfileWriteElsewhere(QWidget *place, ProviderContainer *container, const QString &employeeId,
                               const QString &text, const QString &opens, bool error)
{
    if (container) {
        container->invalidate(directoryProvider);
        if (!employeeId.isEmpty())
            container->invalidate(employeeDetailProvider(employeeId));
    }
    if (place)
        tellWhereThePersonIs(place, text, opening(place, opens), error ? SnackKind::error : SnackKind::success);
}

// The session's one addition of an employee still running, if any: a new
// page built while it is checked shows it, not an empty form.
QString EmployeeProfileScreen::runningCreate(const WriteLedger &ledger)
{
    for (const QString &key : ledger.runningKeys())
        if (key.startsWith(kCreatePrefix))
            return key;
    return {};
}

bool EmployeeProfileScreen::followsWrite(const QString &key) const
{
    return isNew() ? key.startsWith(kCreatePrefix) : key == saveKey() || key == deleteKey();
}

QString EmployeeProfileScreen::saveKey() const
{
    return isNew() ? m_createKey : QStringLiteral("update ") + m_id;
}

QString EmployeeProfileScreen::deleteKey() const
{
    return QStringLiteral("delete ") + m_id;
}

bool EmployeeProfileScreen::mayQueueSave() const
{
    // An addition is never queued behind another: its employee ID is taken
    // once.
    return (m_saving || m_checking) && !m_deleting && !isNew() && m_filled && m_form.state() != m_sentState;
}

bool EmployeeProfileScreen::saveWaits()
{
    if (isNew() || m_deleting || !m_filled)
        return false;
    const WriteLedger *ledger = container() ? WriteLedger::of(this) : nullptr;
    return ledger && ledger->waiting(saveKey());
}

void EmployeeProfileScreen::followWrites()
{
    WriteLedger *ledger = m_filled && isAttached() ? WriteLedger::of(this) : nullptr;
    if (!ledger)
        return;
    if (isNew() && m_createKey.isEmpty())
        m_createKey = runningCreate(*ledger);
    QStringList keys{saveKey()};
    if (!isNew())
        keys << deleteKey();
    for (const QString &key : std::as_const(keys)) {
        if (key.isEmpty())
            continue;
        const bool deleting = key == deleteKey();
        if (ledger->running(key)) {
            if (!m_awaited.contains(key) && !m_followed.contains(key)) {
                m_followed.insert(key);
                // This page says the outcome: the window does not say it again.
                ledger->heardBy(key, this);
                const QVariant held = ledger->held(key);
                if (held.canConvert<HeldCreate>()) {
                    m_followedSent = held.value<HeldCreate>().form.state();
                    m_followedMade = held.value<HeldCreate>().made;
                } else if (!deleting) {
                    m_followedSent = held.value<EmployeeForm>().state();
                    m_sentState = m_followedSent;
                }
            }
            (deleting ? m_deleting : m_saving) = true;
            m_checking = m_checking || ledger->lost(key);
        } else if (m_followed.remove(key)) {
            followedEnded(key);
        }
    }
    refresh();
}

void EmployeeProfileScreen::followedEnded(const QString &key)
{
    WriteLedger *ledger = WriteLedger::of(this);
    const bool deleting = key == deleteKey();
    if (!deleting && !isNew() && m_awaited.contains(key)) {
        // This page's own later save waits for it and is sent next: that
        // one alone says how the form was saved.
        m_checking = false;
        const std::optional<WriteEnd> end = ledger ? ledger->lastEnd(key) : std::nullopt;
        if (end == WriteEnd::answered || end == WriteEnd::confirmed)
            m_baseline = m_followedSent;
        return refresh();
    }
    (deleting ? m_deleting : m_saving) = false;
    m_checking = false;
    const std::optional<WriteEnd> end = ledger ? ledger->lastEnd(key) : std::nullopt;
    // Ended with the session (signed out): nothing more is said.
    if (!end || *end == WriteEnd::gone || *end == WriteEnd::busy)
        return refresh();
    // The page that sent it is gone and read nothing again: what the
    // directory and this page show is read now.
    if (ProviderContainer *c = container()) {
        c->invalidate(directoryProvider);
        if (isNew())
            c->invalidate(nextEmployeeCodeProvider);
        else
            c->invalidate(employeeDetailProvider(m_id));
    }
    m_wrote = true;
    if (*end != WriteEnd::answered && *end != WriteEnd::confirmed) {
        refresh();
        toast(this, *end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(ledger->lastError(key)),
              true);
        return;
    }
    if (deleting) {
        m_baseline = m_form.state();
        deletedElsewhere();
        return;
    }
    // What the server holds is what was sent; typed since, it stays unsaved
    // and leaving asks about it.
    m_baseline = m_followedSent;
    if (isNew()) {
        m_createKey.clear();
        const std::shared_ptr<std::optional<Employee>> made = std::exchange(m_followedMade, {});
        // Found made after a lost answer: its page, as the page that sent it
        // would have opened. Answered, the password went over the window.
        if (*end == WriteEnd::confirmed && made && *made) {
            runDetached(this, openLateCreated(**made, m_form.loginEnabled, writeAnswerLate(ledger->lastLoss(key))));
            return;
        }
        refresh();
        const QString added = *end == WriteEnd::confirmed ? addedAfterLossText(writeAnswerLate(ledger->lastLoss(key)))
                                                          : QStringLiteral("Employee added");
        QPointer<EmployeeProfileScreen> self(this);
        if (!leadsFromHere(this, added, [self] {
                if (self)
                    self->go(employeeDirectoryPath());
            }))
            return;
        toast(this, added);
        runDetached(this, leave());
        return;
    }
    refresh();
    if (!leadsFromHere(this, QStringLiteral("Profile saved · ") + shownLine(m_form[EmployeeForm::name]), openHere()))
        return;
    toast(this, QStringLiteral("Profile saved"));
    runDetached(this, leave());
}

} // namespace vuv::staff
