#pragma once

#include "data/api/ApiClient.h"
#include "platform/providers/Providers.h"
#include "settings/AppSettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace vuv::staff::settings {

class FormCard;

// The compact JSON text by which a form tells its edits from what it loaded.
QByteArray jsonText(const QJsonObject &object);

// What every section form of the settings page shares: the card, the dirty
// mark, the messages and the one save routine.
//
// A form is built once per showing of its tab and then takes each newly
// loaded AppSettings through reload(). A form without unsaved edits, or
// holding exactly what it has just saved, starts again from the new values;
// a form with other edits (typed while its save ran, or while a sibling card
// saved) keeps them, now compared with the new section.
class SectionForm : public QWidget
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<AppSettings>(std::shared_ptr<const ApiClient>)>;

    void reload(const AppSettings &settings);
    // Presses "Save".
    void save();

    bool isDirty() const { return valueJson() != loadedJson(); }
    // A save of the form is on its way (sent, checked, or waiting for an earlier one).
    bool isBusy() const { return m_runs > 0; }
    QStringList messages() const;
    FormCard *card() const { return m_card; }

protected:
    SectionForm(ProviderContainer *container, QWidget *parent);

    // The card around `controls`; call once from the constructor.
    void buildCard(const QString &title, const QString &subtitle, QWidget *controls);
    // Call after the controls were set from the loaded section and on every edit.
    void changed();
    ProviderContainer *container() const { return m_container; }

    // The section from the controls, and as loaded, as JSON.
    virtual QJsonObject valueObject() const = 0;
    virtual QJsonObject loadedObject() const = 0;
    // Takes the new loaded section; with `resetControls` the controls show it.
    virtual void load(const AppSettings &settings, bool resetControls) = 0;
    // The validation's messages for the current value, in order.
    virtual QStringList problems() const = 0;
    // Sends the current value.
    virtual Send sender() const = 0;
    // The key of the form's section in the settings ("company", "attendance", ...).
    virtual QString section() const = 0;

private:
    static QCoro::Task<void> run(QPointer<ProviderContainer> container, QPointer<SectionForm> form,
                                 std::shared_ptr<const ApiClient> api, Send send, QByteArray sent, QString section,
                                 int count);
    // `latest`: no later save of the form was pressed meanwhile (that one says how the form was saved).
    void finished(bool saved, const QString &failure, bool latest);
    // Save is busy while a save is on its way, unless the form holds more than it sent.
    void showBusy();
    // The card says a later save waits while one does.
    void followWaiting();
    QString writeKey() const;
    void setMessages(const QStringList &messages);
    QByteArray valueJson() const { return jsonText(valueObject()); }
    QByteArray loadedJson() const { return jsonText(loadedObject()); }

    QPointer<ProviderContainer> m_container;
    FormCard *m_card = nullptr;
    // The card's title, naming the section where an outcome is said away from it.
    QString m_title;
    // This form's saves on their way, how many were pressed, and what the last one sent.
    int m_runs = 0;
    int m_count = 0;
    QByteArray m_sending;
    bool m_followsLedger = false;
    // What the last successful save sent, until a reload has taken it in.
    std::optional<QByteArray> m_saved;
};

} // namespace vuv::staff::settings
