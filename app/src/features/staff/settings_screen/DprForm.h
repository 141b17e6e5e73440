#pragma once

#include "features/staff/settings_screen/SectionForm.h"

namespace vuv::staff {
class HrField;
template<typename T>
class HrSelect;
} // namespace vuv::staff

namespace vuv::staff::settings {

class TapField;

// "DPR rules": the reminder time, the edit cutoff, the backfill window and the
// most tasks a report may hold.
class DprForm : public SectionForm
{
    Q_OBJECT
public:
    DprForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent = nullptr);

    // "23:59|1" reads "11:59 PM next day".
    static QString cutoffLabel(const QString &option);
    // The cutoff choices: the four fixed ones and the loaded one when it is none of them.
    static QStringList cutoffOptions(const DprSettings &loaded);
    // The backfill choices, ascending, with the loaded one.
    static QList<int> backfillOptions(int loaded);
    static QString backfillLabel(int days);

    DprSettings value() const;
    TapField *reminderField() const { return m_reminderField; }
    HrSelect<QString> *cutoffSelect() const { return m_cutoffSelect; }
    HrSelect<int> *backfillSelect() const { return m_backfillSelect; }
    HrField *maxField() const { return m_max; }

protected:
    QJsonObject valueObject() const override { return value().toJson(); }
    QJsonObject loadedObject() const override { return m_s.toJson(); }
    void load(const AppSettings &settings, bool resetControls) override;
    QStringList problems() const override { return value().validate(); }
    Send sender() const override;
    QString section() const override { return QStringLiteral("dpr"); }

private:
    DprSettings m_s;
    QString m_reminder;
    QString m_cutoff;
    int m_backfill = 0;
    TapField *m_reminderField;
    HrSelect<QString> *m_cutoffSelect;
    HrSelect<int> *m_backfillSelect;
    HrField *m_max;
};

} // namespace vuv::staff::settings
