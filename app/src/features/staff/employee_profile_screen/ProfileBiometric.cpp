#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "features/staff/providers/StaffProviders.h"
#include "state/ApiProviders.h"
#include "text/ShownText.h"
#include "ui/ConfirmDialog.h"
#include "ui/VuvIcon.h"
#include "widgets/Attempt.h"

#include <QJsonObject>
#include <QPointer>

namespace vuv::staff {

namespace {

// Another employee of the directory (of any status, a leaver's too) whose
// device ID is `biometricId`.
std::optional<Employee> holderOf(const QList<Employee> &directory, const QString &biometricId, const QString &self)
{
    if (biometricId.isEmpty())
        return std::nullopt;
    for (const Employee &e : directory)
        if (e.id != self && e.biometricId.trimmed() == biometricId)
            return e;
    return std::nullopt;
}

} // namespace

QString EmployeeProfileScreen::biometricTakenText(const Employee &holder, const QString &biometricId)
{
    const bool left = !holder.active || holder.leavingDate.has_value();
    return QStringLiteral("Biometric ID %1 is already set for %2%3. Punches under this ID will be imported for "
                          "only one of them.")
        .arg(shownLine(biometricId), shownLine(holder.name), left ? QStringLiteral(", who has left") : QString());
}

QCoro::Task<bool> EmployeeProfileScreen::mayShareBiometricId()
{
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    const QString biometricId = m_form.body().value(QStringLiteral("biometricId")).toString().trimmed();
    // Kept as it was saved: asked once, when it was set.
    if (!api || biometricId.isEmpty() || (m_record && m_record->biometricId.trimmed() == biometricId))
        co_return true;
    QPointer<EmployeeProfileScreen> self(this);
    const QString id = m_id;
    const auto stillHere = [&] { return self && self->m_id == id && !self->m_saving && !self->m_checking; };
    // The directory as the server holds it now; the one this session holds
    // when that read fails.
    auto reading = attempt([api] { return api->employees(); });
    const Attempt<QList<Employee>> read = co_await std::move(reading);
    if (!stillHere())
        co_return false;
    std::optional<QList<Employee>> directory = read.value;
    if (!directory && c)
        directory = c->read(directoryProvider).optionalValue();
    const std::optional<Employee> holder = holderOf(directory.value_or(QList<Employee>{}), biometricId, m_id);
    if (!holder)
        co_return true;
    // A device may reuse a number on purpose: the person decides.
    auto asking = showConfirmDialog(this, {.icon = icons::info,
                                           .title = QStringLiteral("Biometric ID already in use"),
                                           .message = biometricTakenText(*holder, biometricId),
                                           .confirmLabel = QStringLiteral("Save anyway")});
    const bool keep = co_await std::move(asking);
    co_return keep &&stillHere();
}

} // namespace vuv::staff
