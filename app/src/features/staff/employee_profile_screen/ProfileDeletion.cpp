/*
 * Deletes an employee from the profile page and moves the person off the page once the employee is
 * gone. The deletion asks for confirmation with counts of what would be lost, sends a checked
 * write and, when its outcome amounts to a deletion, takes the form as saved and leads to the
 * directory. If the page is not in front then, a flag is kept and the move happens when the page
 * is shown again, which is also when a late-made employee is opened.
 */
#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "data/api/CallFailure.h"

#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/Toast.h"
#include "state/ApiProviders.h"
#include "text/ShownText.h"
#include "ui/VuvIcon.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ShownPage.h"

namespace vuv::staff {

QCoro::Task<void> EmployeeProfileScreen::remove()
{
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!api || !m_admin || m_saving || m_checking)
        co_return;
    // The page can be destroyed, or turned to another employee, during each await below, so the id
    // is copied now and compared again after it.
    QPointer<EmployeeProfileScreen> self(this);
    const QString id = m_id;
    auto stillHere = [&] { return self && self->m_id == id; };
    // Without the counts the question is asked all the same.
    auto reading = attempt([api, id] { return api->employeeImpact(id); });
    const Attempt<EmployeeImpact> counted = co_await std::move(reading);
    const std::optional<EmployeeImpact> &impact = counted.value;
    if (!stillHere())
        co_return;
    HrConfirmOptions options;
    options.title =
        QStringLiteral("Delete ") + (m_record ? shownLine(m_record->name) : QString()) + QStringLiteral("?");
    options.message = QStringLiteral("This removes the profile, login and all attendance, DPRs and payslips. To keep "
                                     "history, set a leaving date instead.");
    // When the count could not be read the dialog has no rows; the rest of the question stays the
    // same.
    if (impact)
        options.rows = {{QStringLiteral("Reports"), QString::number(impact->reports)},
                        {QStringLiteral("Attendance days"), QString::number(impact->attendanceDays)},
                        {QStringLiteral("Payslips"), QString::number(impact->payslips)}};
    options.acknowledgement = QStringLiteral("I understand this cannot be undone");
    options.confirmLabel = QStringLiteral("Delete permanently");
    options.icon = icons::deleteIcon;
    options.destructive = true;
    auto asking = showHrConfirm(this, options);
    const bool confirmed = co_await std::move(asking);
    // A save may have begun while the dialog was open, so m_saving is tested a second time.
    if (!confirmed || !stillHere() || m_saving)
        co_return;
    m_wrote = true;
    auto lookup = [api, id]() -> QCoro::Task<bool> {
        auto reading = attempt([api, id] { return api->employee(id); });
        const Attempt<EmployeeDetail> still = co_await std::move(reading);
        // Only a 404 proves the deletion. A read that succeeds, or fails in another way such as a
        // 500, gives false.
        co_return callFailure(still.error).refusedWith(404);
    };
    CheckedWrite<QJsonObject> write;
    write.key = deleteKey();
    write.send = [api, id] { return api->deleteEmployee(id); };
    write.effectShows = lookup;
    write.onChecking = [self, id] {
        if (self && self->m_id == id) {
            self->m_checking = true;
            self->refresh();
        }
    };
    // Where the page is its own window, place stays null, since that window would go together with
    // the page.
    QPointer<QWidget> place(window() != this ? window() : nullptr);
    // The name is copied here because this callback may run after the page and its record are
    // gone.
    write.untold = [place, c, id, name = m_record ? shownLine(m_record->name) : QString()](WriteEnd end,
                                                                                           std::exception_ptr error) {
        const QString profile = employeeDirectoryPath() + QLatin1Char('/') + id;
        if (end == WriteEnd::answered || end == WriteEnd::confirmed)
            tellProfileWriteElsewhere(place, c, id, QStringLiteral("Employee deleted · ") + name,
                                      employeeDirectoryPath(), false);
        else if (end == WriteEnd::unconfirmed)
            tellProfileWriteElsewhere(place, c, id,
                                      QStringLiteral("Delete ") + name + QStringLiteral(" · ") + writeUnconfirmedText(),
                                      profile, true);
        else if (end == WriteEnd::refused)
            tellProfileWriteElsewhere(place, c, id, name + QStringLiteral(" not deleted · ") + staffErrorText(error),
                                      profile, true);
    };
    // Copied before the write is moved from, as the key is needed again to end the wait.
    const QString key = write.key;
    m_awaited.insert(key);
    m_deleting = true;
    refresh();
    auto deleting = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<QJsonObject> outcome = co_await std::move(deleting);
    if (self) {
        // The key is dropped whichever employee is shown, but m_deleting belongs to the employee
        // now on the page and is cleared only if that is still this one.
        m_awaited.remove(key);
        if (self->m_id == id)
            m_deleting = false;
    }
    if (outcome.end == WriteEnd::busy || outcome.end == WriteEnd::gone) {
        if (stillHere())
            refresh();
        co_return;
    }
    bool gone = outcome.done();
    // A conflict is an answer of the server's present state: the employee
    // may have been deleted by someone else meanwhile.
    if (outcome.end == WriteEnd::refused && writeConflicted(outcome.error)) {
        // If the server answers with a conflict and this read then gets a 404, gone becomes true
        // and the steps below run as after an own deletion.
        auto looking = lookup();
        gone = co_await std::move(looking);
    }
    if (!gone) {
        // A plain refusal leaves the cached data alone; it is read again only when the write may
        // have taken effect.
        if (c && writeLeftStateUnknown(outcome.error)) {
            c->invalidate(directoryProvider);
            c->invalidate(employeeDetailProvider(id));
        }
        if (stillHere()) {
            m_checking = false;
            refresh();
            toast(this, outcome.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(outcome.error),
                  true);
        }
        co_return;
    }
    // Done before the page is tested, so the directory is read afresh even when the person has
    // moved on.
    if (c)
        c->invalidate(directoryProvider);
    if (!stillHere())
        co_return;
    // Edits typed while the deletion ran count as saved too, as there is no employee left to save
    // them to.
    m_baseline = m_form.state();
    m_checking = false;
    deletedElsewhere();
}

void EmployeeProfileScreen::deletedElsewhere()
{
    QPointer<EmployeeProfileScreen> self(this);
    const QString name = m_record ? shownLine(m_record->name) : QString();
    const auto directory = [self] {
        if (self)
            self->go(employeeDirectoryPath());
    };
    if (!leadsFromHere(this, QStringLiteral("Employee deleted · ") + name, directory)) {
        m_leaveWhenShown = true;
        refresh();
        return;
    }
    toast(this, QStringLiteral("Employee deleted"));
    go(employeeDirectoryPath());
}

void EmployeeProfileScreen::shownAgain()
{
    // Each exchange clears its member before acting, so a second showing does not repeat the move.
    // It also puts the late employee in a local, which openMade needs: it takes the employee by
    // reference and resets m_lateMade first.
    if (std::exchange(m_leaveWhenShown, false))
        go(employeeDirectoryPath());
    else if (std::optional<LateMade> late = std::exchange(m_lateMade, std::nullopt))
        openMade(late->made, late->withLogin, late->late);
}

} // namespace vuv::staff
