/*
 * Builds the payroll and earned leave cards and turns their typed text into settings to save. In
 * both, load() fills the controls from stored settings, value() reads them back, sender() packs
 * that value into a request and refresh() brings the switch, its subtitle and the dependent fields
 * into line. The switches are mirrored in m_statutory and m_carry, which value() reads instead of
 * the widgets. The constructors create the fields, rows and grids before the first load(), since
 * that ends in refresh(), which uses them.
 */
#include "features/staff/settings_screen/PayForms.h"

#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/settings_screen/SettingsNumbers.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace vuv::staff::settings {

namespace {

// The input hints only suggest a keyboard; the filter is what limits the typing. The field has no
// parent until a layout takes it in.
HrField *numberField(const QString &label, const QString &help, QValidator *filter, bool decimal = true)
{
    auto *field = new HrField(label);
    field->setHelp(help);
    field->setInputFilter(filter);
    field->lineEdit()->setInputMethodHints(decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    return field;
}

HrField *moneyField(const QString &label, const QString &help)
{
    HrField *field = numberField(label, help, moneyFormatters());
    field->setPrefix(QStringLiteral("₹"));
    return field;
}

// Text that gives no amount becomes -1, so an empty field is not mistaken for a limit of ₹0.
qint64 paiseOf(const HrField *field)
{
    return readTypedAmount(field->text()).paise.value_or(-1);
}

// As with amounts, -1 marks text that is no number and keeps it apart from a typed 0.
double decimalOf(const HrField *field)
{
    return decimalNumber(field->text()).value_or(-1);
}

// Adding a child to the layout also makes the box its parent, so the box owns it from then on.
QWidget *payFormsColumn(QList<QWidget *> children, int gap)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

} // namespace

PayrollForm::PayrollForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent)
    : SectionForm(container, parent),
      m_pfRate(numberField(QStringLiteral("PF rate (%)"), QStringLiteral("Of salary up to the ceiling"),
                           digitsAndDotFilter())),
      m_pfCeiling(moneyField(QStringLiteral("PF wage ceiling"), QStringLiteral("12% of ₹15,000 = ₹1,800"))),
      m_esiRate(
          numberField(QStringLiteral("ESI rate (%)"), QStringLiteral("Of the monthly salary"), digitsAndDotFilter())),
      m_esiLimit(moneyField(QStringLiteral("ESI wage limit"), QStringLiteral("No ESI above this salary"))),
      m_otRate(numberField(QStringLiteral("Default OT rate (%)"),
                           QStringLiteral("Per hour, as a share of monthly salary"), digitsAndDotFilter()))
{
    // The callback stores the new state before refresh(), which sets the row, its subtitle and the
    // fields from m_statutory.
    m_statutoryRow = new SwitchRow(QStringLiteral("Deduct PF and ESI"), [this](bool on) {
        m_statutory = on;
        refresh();
    });
    m_grid = new Grid({m_pfRate, m_pfCeiling, m_esiRate, m_esiLimit, m_otRate});
    for (HrField *field : {m_pfRate, m_pfCeiling, m_esiRate, m_esiLimit, m_otRate})
        field->setOnChanged([this](const QString &) { changed(); });
    buildCard(QStringLiteral("Payroll"), QStringLiteral("Statutory deductions and the default overtime rate."),
              payFormsColumn({m_statutoryRow, m_grid}, 14));
    load(settings, true);
    refresh();
}

// Fields hidden by the switch are read too, so the PF and ESI figures are still sent while
// deductions are off.
PayrollSettings PayrollForm::value() const
{
    PayrollSettings v;
    v.statutoryDeductions = m_statutory;
    v.pfRateBp = basisPoints(m_pfRate->text());
    v.pfWageCeilingPaise = paiseOf(m_pfCeiling);
    v.esiRateBp = basisPoints(m_esiRate->text());
    v.esiWageLimitPaise = paiseOf(m_esiLimit);
    v.otAutoRateBp = basisPoints(m_otRate->text());
    return v;
}

// With resetControls false only the stored copy m_s is replaced, and what the user has typed or
// switched stays.
void PayrollForm::load(const AppSettings &settings, bool resetControls)
{
    // Without a payroll section the defaults stand in, and saving sends them.
    m_s = settings.payroll.value_or(PayrollSettings{});
    if (!resetControls)
        return;
    m_statutory = m_s.statutoryDeductions;
    m_pfRate->setText(percentText(m_s.pfRateBp));
    // Paise are kept, so an unchanged card never rounds a stored limit.
    m_pfCeiling->setText(rupeesPlain(m_s.pfWageCeilingPaise, true));
    m_esiRate->setText(percentText(m_s.esiRateBp));
    m_esiLimit->setText(rupeesPlain(m_s.esiWageLimitPaise, true));
    m_otRate->setText(percentText(m_s.otAutoRateBp));
    refresh();
}

QStringList PayrollForm::problems() const
{
    // A limit above the typed-amount bound has its own reason instead of
    // reading as a negative one.
    PayrollSettings v = value();
    bool tooLarge = false;
    // Each field is paired with a pointer into v, so the loop can correct the copy that is
    // validated. value() itself is left as it is and still gives -1 for such a field.
    for (const auto &[field, paise] :
         {std::pair{m_pfCeiling, &v.pfWageCeilingPaise}, std::pair{m_esiLimit, &v.esiWageLimitPaise}}) {
        if (readTypedAmount(field->text()).problem == TypedAmountProblem::tooLarge) {
            *paise = 0;
            tooLarge = true;
        }
    }
    QStringList found = v.validate();
    // Added once even when both limits are too large, as the sentence speaks of wage limits in
    // general.
    if (tooLarge)
        found << QStringLiteral("Wage limits can be at most ") + formatInr(kMaxTypedPaise, 0) + u'.';
    return found;
}

// The value is read when the sender is made, not when it runs, so typing done in between does not
// alter what is sent. The lambda holds a copy and does not touch the form.
SectionForm::Send PayrollForm::sender() const
{
    return [value = value()](std::shared_ptr<const ApiClient> api) { return api->savePayrollSettings(value); };
}

void PayrollForm::refresh()
{
    m_statutoryRow->setValue(m_statutory);
    m_statutoryRow->setSubtitle(m_statutory
                                    ? QStringLiteral("PF and ESI are deducted on draft and new payslips.")
                                    : QStringLiteral("Off: PF and ESI are 0 and hidden on the register and slips."));
    // The overtime rate is not in this list: it applies with or without the statutory deductions,
    // so it stays in view.
    for (HrField *field : {m_pfRate, m_pfCeiling, m_esiRate, m_esiLimit})
        m_grid->setChildShown(field, m_statutory);
    // A flipped switch changes the value without any field being edited, so the change has to be
    // announced here.
    changed();
}

// Attendance is a whole percentage, so its field takes digits only; the other two also take a
// decimal point, as in 1.25 days.
LeaveForm::LeaveForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent)
    : SectionForm(container, parent),
      m_perMonth(numberField(QStringLiteral("EL per month"), QStringLiteral("Days credited per qualifying month"),
                             digitsAndDotFilter())),
      m_minPct(numberField(QStringLiteral("Minimum attendance (%)"), QStringLiteral("Of working days in the month"),
                           digitsOnlyFilter(), false)),
      m_cap(numberField(QStringLiteral("Carry-over cap"),
                        QStringLiteral("Days; anything above lapses. An opening balance HR enters on a profile "
                                       "replaces it for that year."),
                        digitsAndDotFilter()))
{
    m_carryRow = new SwitchRow(QStringLiteral("Carry over unused EL"), [this](bool on) {
        m_carry = on;
        refresh();
    });
    // The cap has a grid to itself, so refresh() can hide it without touching the two fields above
    // the switch.
    m_capBox = new Grid({m_cap});
    for (HrField *field : {m_perMonth, m_minPct, m_cap})
        field->setOnChanged([this](const QString &) { changed(); });
    buildCard(QStringLiteral("Earned leave"),
              QStringLiteral("EL is credited for each completed month of the financial year."),
              payFormsColumn({new Grid({m_perMonth, m_minPct}), m_carryRow, m_capBox}, 14));
    load(settings, true);
    refresh();
}

// The cap is read even while it is hidden, so turning carry-over off does not lose the number. If
// its text is unreadable it is -1, whether shown or not.
LeaveSettings LeaveForm::value() const
{
    LeaveSettings v;
    v.perMonth = decimalOf(m_perMonth);
    v.minAttendancePct = wholeNumber(m_minPct->text());
    v.carryOver = m_carry;
    v.carryOverCap = decimalOf(m_cap);
    return v;
}

// The leave section is always present in the settings, so unlike payroll no defaults are needed.
// The stored copy is replaced even when the controls are left alone.
void LeaveForm::load(const AppSettings &settings, bool resetControls)
{
    m_s = settings.leave;
    if (!resetControls)
        return;
    m_carry = m_s.carryOver;
    // The shortest text that reads back as the stored number: 1.25 stays 1.25.
    m_perMonth->setText(shortestNumber(m_s.perMonth));
    m_minPct->setText(QString::number(m_s.minAttendancePct));
    m_cap->setText(shortestNumber(m_s.carryOverCap));
    refresh();
}

SectionForm::Send LeaveForm::sender() const
{
    // The settings are captured by value, so the request keeps the figures from the moment it was
    // made.
    return [value = value()](std::shared_ptr<const ApiClient> api) { return api->saveLeaveSettings(value); };
}

void LeaveForm::refresh()
{
    m_carryRow->setValue(m_carry);
    m_carryRow->setSubtitle(m_carry ? QStringLiteral("Each FY opens with last year's closing balance, up to the cap.")
                                    : QStringLiteral("Off: EL lapses at the end of each financial year."));
    // Only the view changes: the text in the cap field survives and is back when the switch is
    // turned on again.
    m_capBox->setVisible(m_carry);
    changed();
}

} // namespace vuv::staff::settings
