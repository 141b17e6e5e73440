#include "features/staff/settings_screen/SectionForm.h"

#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/settings_screen/SettingsScreen.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "state/ApiProviders.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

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
    m_title = title;
    m_card = new FormCard(title, subtitle, controls, [this] { save(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);
}

void SectionForm::changed()
{
    if (m_card)
        m_card->setDirty(isDirty());
    showBusy();
}

void SectionForm::showBusy()
{
    // Typed on since it was sent, the section may be saved again: Save
    // takes the press, and that save waits for this one.
    if (m_card)
        m_card->setBusy(m_runs > 0 && valueJson() == m_sending);
}

QString SectionForm::writeKey() const
{
    return QStringLiteral("settings ") + section();
}

void SectionForm::followWaiting()
{
    WriteLedger *ledger = m_followsLedger ? nullptr : WriteLedger::of(this);
    if (ledger) {
        m_followsLedger = true;
        connect(ledger, &WriteLedger::changed, this, [this, ledger](const QString &key) {
            if (key == writeKey() && m_card)
                m_card->setWaiting(ledger->waiting(key));
        });
    }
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
    // Pressed again while its save is on its way, it sends nothing unless
    // the form holds more than that save sent.
    if (m_runs > 0 && valueJson() == m_sending)
        return;
    const QStringList found = problems();
    setMessages(found);
    if (!found.isEmpty())
        return;
    std::shared_ptr<const ApiClient> api = m_container ? m_container->read(apiProvider) : nullptr;
    if (!api)
        return;
    ++m_runs;
    m_sending = valueJson();
    showBusy();
    followWaiting();
    // The container, not the form, carries the save: a save whose form has
    // gone still refreshes what it changed.
    runDetached(m_container, run(m_container, this, std::move(api), sender(), valueJson(), section(), ++m_count));
}

QCoro::Task<void> SectionForm::run(QPointer<ProviderContainer> container, QPointer<SectionForm> form,
                                   std::shared_ptr<const ApiClient> api, Send send, QByteArray sent, QString section,
                                   int count)
{
    CheckedWrite<AppSettings> write;
    write.key = QStringLiteral("settings ") + section;
    // Pressed while an earlier save of the section runs or is checked, it is
    // sent after that one's outcome, on its own: never taken as that save.
    write.held = sent;
    write.queues = true;
    // A save that was answered refreshes what it changed also when its form
    // has gone meanwhile.
    write.send = [send = std::move(send), api = std::move(api), container]() -> QCoro::Task<AppSettings> {
        auto sending = send(api);
        AppSettings saved = co_await std::move(sending);
        if (container) {
            container->invalidate(hrSettingsProvider);
            container->invalidate(hrDashboardProvider);
        }
        co_return saved;
    };
    // The settings as the page reads them hold the section as sent. A section
    // saved unchanged changes nothing: nothing more is there to see.
    write.effectShows = [container, sent, section]() -> QCoro::Task<bool> {
        if (!container)
            co_return false;
        container->invalidate(hrSettingsProvider);
        auto reading = container->future(hrSettingsProvider);
        const AppSettings held = co_await std::move(reading);
        co_return jsonText(held.toJson().value(section).toObject()) == sent;
    };
    write.onChecking = [form] {
        if (form)
            form->m_card->setChecking(true);
    };
    // A form another tab replaced (or whose page went) is not there to say it.
    write.untold = toastWhenGone(form, SettingsScreen::holding(form), settingsLocation(),
                                 [title = form ? form->m_title : QString()](
                                     WriteEnd end, const std::exception_ptr &error) -> std::optional<OutcomeToast> {
                                     return settingsOutcomeToast(title, end, error);
                                 });
    auto saving = writeChecked(QPointer<QObject>(form.data()), std::move(write));
    const WriteOutcome<AppSettings> saved = co_await std::move(saving);
    if (!form)
        co_return;
    if (saved.end == WriteEnd::gone || saved.end == WriteEnd::busy) {
        --form->m_runs;
        form->showBusy();
        co_return;
    }
    if (saved.done())
        form->m_saved = sent;
    // After a conflict, or a loss never confirmed, the server may hold
    // another change: the settings are read again. The form's typed values
    // stay, now compared with what the server holds.
    if (!saved.done() && writeLeftStateUnknown(saved.error) && container) {
        container->invalidate(hrSettingsProvider);
        container->invalidate(hrDashboardProvider);
    }
    form->finished(saved.done(),
                   saved.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(saved.error),
                   count == form->m_count);
}

void SectionForm::finished(bool saved, const QString &failure, bool latest)
{
    --m_runs;
    showBusy();
    m_card->setChecking(false);
    if (!latest)
        return;
    if (!saved)
        setMessages({failure});
    else
        toast(this, QStringLiteral("Settings saved"));
}

} // namespace vuv::staff::settings
