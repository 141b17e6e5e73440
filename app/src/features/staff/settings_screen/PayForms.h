/*
 * Declares the two forms of the pay settings, payroll and earned leave. Each turns its controls
 * into a typed settings value and hands the base class that value and the loaded section as JSON.
 * SectionForm compares the two texts for the dirty mark, asks problems() before a save and runs
 * what sender() returns.
 */
#pragma once

#include "features/staff/settings_screen/SectionForm.h"

namespace vuv::staff {
class HrField;
}

namespace vuv::staff::settings {

class Grid;
class SwitchRow;

// "Payroll": whether PF and ESI are deducted, their rates and wage limits,
// and the default overtime rate. Rates show as percentages, limits as rupees.
class PayrollForm : public SectionForm
{
    Q_OBJECT
public:
    PayrollForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent = nullptr);

    PayrollSettings value() const;
    SwitchRow *statutoryRow() const { return m_statutoryRow; }
    HrField *pfRateField() const { return m_pfRate; }
    HrField *pfCeilingField() const { return m_pfCeiling; }
    HrField *esiRateField() const { return m_esiRate; }
    HrField *esiLimitField() const { return m_esiLimit; }
    HrField *otRateField() const { return m_otRate; }

protected:
    // Both objects must come from the same toJson(): the base compares their text, so a key
    // written by only one side would leave the form dirty for good.
    QJsonObject valueObject() const override { return value().toJson(); }
    QJsonObject loadedObject() const override { return m_s.toJson(); }
    void load(const AppSettings &settings, bool resetControls) override;
    QStringList problems() const override;
    Send sender() const override;
    // Names the write in the ledger ("settings payroll") and also picks the section out of the
    // reloaded settings when a save's answer was lost, so it must equal the key in the JSON of
    // AppSettings.
    QString section() const override { return QStringLiteral("payroll"); }

private:
    void refresh();

    // The baseline for the dirty check, not the value being edited.
    PayrollSettings m_s;
    bool m_statutory = false;
    SwitchRow *m_statutoryRow;
    Grid *m_grid;
    HrField *m_pfRate;
    HrField *m_pfCeiling;
    HrField *m_esiRate;
    HrField *m_esiLimit;
    HrField *m_otRate;
};

// "Earned leave": EL per month, the minimum attendance, and carrying unused
// EL over up to a cap.
class LeaveForm : public SectionForm
{
    Q_OBJECT
public:
    LeaveForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent = nullptr);

    LeaveSettings value() const;
    SwitchRow *carryRow() const { return m_carryRow; }
    HrField *perMonthField() const { return m_perMonth; }
    HrField *minPctField() const { return m_minPct; }
    HrField *capField() const { return m_cap; }

protected:
    QJsonObject valueObject() const override { return value().toJson(); }
    QJsonObject loadedObject() const override { return m_s.toJson(); }
    void load(const AppSettings &settings, bool resetControls) override;
    // Checks what the controls hold at this moment; one message is enough for save() to send
    // nothing.
    QStringList problems() const override { return value().validate(); }
    Send sender() const override;
    QString section() const override { return QStringLiteral("leave"); }

private:
    void refresh();

    LeaveSettings m_s;
    bool m_carry = false;
    SwitchRow *m_carryRow;
    QWidget *m_capBox;
    HrField *m_perMonth;
    HrField *m_minPct;
    HrField *m_cap;
};

} // namespace vuv::staff::settings
