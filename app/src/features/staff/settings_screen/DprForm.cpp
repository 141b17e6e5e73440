/*
 * Edits the rules for work reports: when to remind, when editing closes, how far back a report may
 * be filed and how many tasks it holds. The cutoff is one string, "time|days", while it is in the
 * form; cutoffOption() joins it and value() splits it again. The three picked settings live in
 * members that value() reads, while the task limit is read from its field. load() builds the
 * choices from the loaded settings before selecting one, so a stored value outside the usual
 * choices can still be shown.
 */
#include "features/staff/settings_screen/DprForm.h"

#include "dates/Dates.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/settings_screen/SettingsNumbers.h"
#include "features/staff/settings_screen/TimingForm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/StaffFormat.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff::settings {

namespace {
constexpr char32_t kAlarm = 0xE855;

// A time of "23:59" with 1 grace day gives "23:59|1". The fixed choices in cutoffOptions() must be
// written the same way, because they are compared as text: "9:00|1" and "09:00|1" would be two
// choices.
QString cutoffOption(const DprSettings &s)
{
    return s.editCutoffTime + QLatin1Char('|') + QString::number(s.editGraceDays);
}
} // namespace

// "12:00|1" reads "12:00 PM next day" and "23:59|2" reads "11:59 PM 2 days later". In an option
// without a bar both sections are the whole text, which is no number, so the days come out as 0,
// "same day".
QString DprForm::cutoffLabel(const QString &option)
{
    const QString time = option.section(QLatin1Char('|'), 0, 0);
    const int days = option.section(QLatin1Char('|'), -1).toInt();
    QString when;
    if (days == 0)
        when = QStringLiteral("same day");
    else if (days == 1)
        when = QStringLiteral("next day");
    else
        when = QString::number(days) + QStringLiteral(" days later");
    return time12(time) + QLatin1Char(' ') + when;
}

// A loaded cutoff of 18:00 with 3 days adds "18:00|3" as a fifth choice at the end; a loaded 23:59
// with 1 day adds nothing.
QStringList DprForm::cutoffOptions(const DprSettings &loaded)
{
    QStringList options{QStringLiteral("23:59|0"), QStringLiteral("23:59|1"), QStringLiteral("12:00|1"),
                        QStringLiteral("23:59|2")};
    const QString own = cutoffOption(loaded);
    if (!options.contains(own))
        options.append(own);
    return options;
}

// A loaded 10 gives 0, 1, 2, 3, 5, 7, 10, 14, while a loaded 7 leaves the seven fixed choices as
// they are.
QList<int> DprForm::backfillOptions(int loaded)
{
    QList<int> options{0, 1, 2, 3, 5, 7, 14};
    if (!options.contains(loaded))
        options.append(loaded);
    std::sort(options.begin(), options.end());
    return options;
}

QString DprForm::backfillLabel(int days)
{
    if (days == 0)
        return QStringLiteral("Today only");
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

DprForm::DprForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent)
    : SectionForm(container, parent), m_cutoffSelect(new HrSelect<QString>), m_backfillSelect(new HrSelect<int>),
      m_max(new HrField(QStringLiteral("Max tasks per report")))
{
    // The callbacks capture `this` and reach the field through m_reminderField, which is not
    // assigned until this constructor call has returned; they use it only after a tap.
    m_reminderField = new TapField(
        QStringLiteral("Default reminder time"), kAlarm,
        [this] {
            pickTime(this, m_reminder, 1110, [this](const QString &t) {
                // Stored before changed() is called, so value() already gives the new time.
                m_reminder = t;
                m_reminderField->setValueText(time12(m_reminder));
                changed();
            });
        },
        QStringLiteral("Employees can pick their own"));
    m_cutoffSelect->setLabel(QStringLiteral("Edit cutoff"));
    m_cutoffSelect->setPlaceholder(QStringLiteral("Choose"));
    m_cutoffSelect->setHelp(QStringLiteral("Reports lock after this"));
    m_cutoffSelect->setOnChanged([this](const QString &option) {
        m_cutoff = option;
        m_cutoffSelect->setValue(option);
        changed();
    });
    m_backfillSelect->setLabel(QStringLiteral("Backfill window"));
    m_backfillSelect->setPlaceholder(QStringLiteral("Choose"));
    m_backfillSelect->setHelp(QStringLiteral("How far back employees can file"));
    m_backfillSelect->setOnChanged([this](const int &days) {
        m_backfill = days;
        m_backfillSelect->setValue(days);
        changed();
    });
    // Keeps the text to digits but does not clamp the number; problems() hands it to validate().
    m_max->setInputFilter(digitsOnlyFilter());
    m_max->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_max->setHelp(QStringLiteral("Up to 30"));
    m_max->setOnChanged([this](const QString &) { changed(); });

    buildCard(QStringLiteral("DPR rules"), QStringLiteral("When reminders go out and how long reports stay editable."),
              new Grid({m_reminderField, m_cutoffSelect, m_backfillSelect, m_max}));
    load(settings, true);
    changed();
}

DprSettings DprForm::value() const
{
    DprSettings v;
    v.reminderTime = m_reminder;
    v.editCutoffTime = m_cutoff.section(QLatin1Char('|'), 0, 0);
    v.editGraceDays = m_cutoff.section(QLatin1Char('|'), -1).toInt();
    v.backfillDays = m_backfill;
    v.maxTasks = wholeNumber(m_max->text(), 0);
    return v;
}

void DprForm::load(const AppSettings &settings, bool resetControls)
{
    m_s = settings.dpr;
    // The choices come from what was loaded, not from the current choice.
    QList<std::pair<QString, QString>> cutoffs;
    // Rebuilt even when the controls are kept, because m_s has just changed and its cutoff may not
    // have been among the choices before.
    for (const QString &option : cutoffOptions(m_s))
        cutoffs.append({option, cutoffLabel(option)});
    m_cutoffSelect->setItems(cutoffs);
    QList<std::pair<int, QString>> backfills;
    for (int days : backfillOptions(m_s.backfillDays))
        backfills.append({days, backfillLabel(days)});
    m_backfillSelect->setItems(backfills);
    // Everything below overwrites what the user has picked or typed, so it runs only on a reset.
    if (!resetControls)
        return;
    m_reminder = m_s.reminderTime;
    // Made by the same function cutoffOptions() uses, so the value selected below is always one of
    // the items set above.
    m_cutoff = cutoffOption(m_s);
    m_backfill = m_s.backfillDays;
    m_reminderField->setValueText(time12(m_reminder));
    m_cutoffSelect->setValue(m_cutoff);
    m_backfillSelect->setValue(m_backfill);
    m_max->setText(QString::number(m_s.maxTasks));
}

// Takes a copy of the values now, so later changes in the form do not reach a save already handed
// out.
SectionForm::Send DprForm::sender() const
{
    return [value = value()](std::shared_ptr<const ApiClient> api) { return api->saveDprSettings(value); };
}

} // namespace vuv::staff::settings
