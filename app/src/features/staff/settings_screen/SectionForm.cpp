#include "features/staff/settings_screen/SectionForm.h"

#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/widgets/LateWrite.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "state/ApiProviders.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QJsonDocument>
#include <QVBoxLayout>

namespace vuv::staff::settings {

QByteArray jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

SectionForm::SectionForm(ProviderContainer *container, QWidget *parent) : QWidget(parent), m_container(container) {}

void SectionForm::buildCard(const QString &title, const QString &subtitle, QWidget *controls)
{
    m_card = new FormCard(title, subtitle, controls, [this] { save(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);
}

void SectionForm::changed()
{
    if (m_card)
        m_card->setDirty(isDirty());
}

QStringList SectionForm::messages() const
{
    return m_card ? m_card->messages() : QStringList{};
}

void SectionForm::setMessages(const QStringList &messages)
{
    if (m_card)
        m_card->setMessages(messages);
}

void SectionForm::reload(const AppSettings &settings)
{
    const bool clean = !isDirty() || (m_saved && valueJson() == *m_saved);
    load(settings, clean);
    if (clean) {
        m_saved.reset();
        setMessages({});
    }
    changed();
}

void SectionForm::save()
{
    if (m_busy)
        return;
    const QStringList found = problems();
    setMessages(found);
    if (!found.isEmpty())
        return;
    std::shared_ptr<const ApiClient> api = m_container ? m_container->read(apiProvider) : nullptr;
    if (!api)
        return;
    m_busy = true;
    m_card->setBusy(true);
    // The container, not the form, carries the save: a save whose form has
    // gone still refreshes what it changed.
    runDetached(m_container, run(m_container, this, std::move(api), sender(), valueJson()));
}

QCoro::Task<void> SectionForm::run(QPointer<ProviderContainer> container, QPointer<SectionForm> form,
                                   std::shared_ptr<const ApiClient> api, Send send, QByteArray sent)
{
    auto request = attempt([send = std::move(send), api = std::move(api)] { return send(api); });
    const Attempt<AppSettings> saved = co_await std::move(request);
    if (!saved.error && form)
        form->m_saved = sent;
    // After a time-out or a conflict the server may hold the save, or another
    // one: the settings are read again as after a success. The form's typed
    // values stay, now compared with what the server holds.
    if ((!saved.error || writeLeftStateUnknown(saved.error)) && container) {
        container->invalidate(hrSettingsProvider);
        container->invalidate(hrDashboardProvider);
    }
    if (form)
        form->finished(saved.error);
}

void SectionForm::finished(std::exception_ptr failure)
{
    m_busy = false;
    m_card->setBusy(false);
    if (failure)
        setMessages({staffErrorText(failure)});
    else
        toast(this, QStringLiteral("Settings saved"));
}

} // namespace vuv::staff::settings
