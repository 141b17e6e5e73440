#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

// A save or deletion of the employee whose answer is still awaited or being
// checked outlives the page that sent it: the page built again (another
// section and back, a narrow push and back) shows it running and, when it
// ends, what became of it, as the page that sent it would have.
namespace vuv::staff {

QString EmployeeProfileScreen::saveKey() const
{
    return QStringLiteral("update ") + m_id;
}

QString EmployeeProfileScreen::deleteKey() const
{
    return QStringLiteral("delete ") + m_id;
}

void EmployeeProfileScreen::followWrites()
{
    WriteLedger *ledger = m_filled && !isNew() && isAttached() ? WriteLedger::of(this) : nullptr;
    if (!ledger)
        return;
    for (const QString &key : {saveKey(), deleteKey()}) {
        const bool deleting = key == deleteKey();
        if (ledger->running(key)) {
            if (!m_awaited.contains(key) && !m_followed.contains(key)) {
                m_followed.insert(key);
                if (!deleting)
                    m_followedSent = ledger->held(key).value<EmployeeForm>().state();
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
        refresh();
        toast(this, QStringLiteral("Employee deleted"));
        go(employeeDirectoryPath());
        return;
    }
    // What the server holds is what was sent; typed since, it stays unsaved
    // and leaving asks about it.
    m_baseline = m_followedSent;
    refresh();
    toast(this, QStringLiteral("Profile saved"));
    runDetached(this, leave());
}

} // namespace vuv::staff
