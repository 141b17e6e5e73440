/*
 * Asks for a holiday's date and name in an overlay and returns them, or nothing when it is
 * cancelled. The dialog itself only gathers input and emits `answered`; showHolidayDialog()
 * listens and closes the route. When a save function is given, saveFromDialog() runs it first with
 * the dialog locked, closes on success, and on failure unlocks the dialog with the message under
 * the name. The answer travels through the overlay as a list of two strings, date then name.
 */
#include "features/staff/settings_screen/HolidayDialog.h"

#include "dates/Dates.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vuv::staff::settings {

namespace {
constexpr char32_t kHolidayDialogCalendar = 0xEBCC;
constexpr int kHolidayDialogMaxWidth = 420;
// Used for both the painted card and the corners given to the overlay route, so the two outlines
// match.
constexpr qreal kHolidayDialogRadius = 24;
} // namespace

// Spans three years, the given one and one on either side: 2025 allows from fyStart(2024) to the
// day before fyStart(2027).
std::pair<QDate, QDate> HolidayDialog::pickerBounds(int fyStartYear)
{
    return {fyStart(fyStartYear - 1), fyStart(fyStartYear + 2).addDays(-1)};
}

// Prefers the chosen date, then the later of today and the start of the year. For a year still to
// come that is its first day; for the current one it is today.
QDate HolidayDialog::pickerOpeningDay(const std::optional<QDate> &chosen, QDate today, int fyStartYear)
{
    const auto [first, last] = pickerBounds(fyStartYear);
    QDate day = chosen ? *chosen : (today > fyStart(fyStartYear) ? today : fyStart(fyStartYear));
    // Two or more years back, today lies past the last selectable day.
    return std::clamp(day, first, last);
}

// `holiday` decides the wording and the starting values only. Adding and editing answer in the
// same form, so the caller has to know which of the two it asked for.
HolidayDialog::HolidayDialog(const std::optional<Holiday> &holiday, int fyStartYear, QWidget *parent)
    : QWidget(parent), m_fy(fyStartYear), m_name(new HrField(QStringLiteral("Name")))
{
    followTheme(this);
    const bool adding = !holiday;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(0);
    column->addWidget(new VuvLabel(adding ? QStringLiteral("Add holiday") : QStringLiteral("Edit holiday"),
                                   vuvText(20, {.weight = 800})));
    column->addSpacing(18);
    m_dateField =
        new TapField(QStringLiteral("Date"), kHolidayDialogCalendar, [this] { runDetached(this, pickDate()); });
    column->addWidget(m_dateField);
    column->addSpacing(14);
    m_name->setHint(QStringLiteral("e.g. Bhai Dooj"));
    column->addWidget(m_name);
    column->addSpacing(20);
    // At the end, side by side where they fit; on a phone-wide window at a
    // larger text "Add holiday" goes under Cancel rather than cutting both.
    auto *buttons = new WrapLayout(8, 8);
    buttons->setTrailing(true);
    m_cancel = new VuvButton(QStringLiteral("Cancel"), VuvButtonVariant::ghost, VuvButtonSize::dialog);
    m_cancel->setOnPressed([this] { emit answered(std::nullopt); });
    m_confirm = new VuvButton(adding ? QStringLiteral("Add holiday") : QStringLiteral("Save"),
                              VuvButtonVariant::primary, VuvButtonSize::dialog);
    m_confirm->setOnPressed([this] { confirm(); });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    if (holiday) {
        setDate(holiday->date);
        m_name->setText(holiday->name);
    } else {
        // This is display text only: m_date stays empty, and confirm() goes by that.
        m_dateField->setValueText(QStringLiteral("Choose a date"));
    }
}

// The key is kept as given even if it can't be parsed; it is then shown raw, and an edit that
// leaves the date alone returns it unchanged.
void HolidayDialog::setDate(const QString &dayKey)
{
    m_date = dayKey;
    const std::optional<QDate> day = parseDay(dayKey);
    m_dateField->setValueText(day ? dateLong(*day) : dayKey);
}

// Locks the inputs along with Cancel, so what is on screen stays what is being saved.
void HolidayDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_confirm->setLoading(busy);
    m_cancel->setEnabled(!busy);
    m_dateField->setEnabled(!busy);
    m_name->setEnabled(!busy);
}

void HolidayDialog::showFailure(const QString &text)
{
    m_name->setError(text);
}

// Clears the error as well, so a note and a failure don't stand together. A caller that wants an
// error shown must therefore call showFailure() after this.
void HolidayDialog::showNote(const QString &text)
{
    m_name->setError(std::nullopt);
    m_name->setHelp(text);
}

// The name is trimmed before the test, so one made only of spaces counts as missing. A good answer
// is only emitted; closing or saving is up to the listener.
void HolidayDialog::confirm()
{
    if (m_busy)
        return;
    const QString name = m_name->text().trimmed();
    if (!m_date || name.isEmpty()) {
        // The error stays until the dialog closes.
        m_name->setError(QStringLiteral("Choose a date and enter a name."));
        return;
    }
    emit answered(Result{*m_date, name});
}

QCoro::Task<void> HolidayDialog::pickDate()
{
    // The dialog may be closed while the picker is open, so it is tested again before the day is
    // stored. Closing the picker without a day leaves the date as it was.
    QPointer<HolidayDialog> self(this);
    const auto [first, last] = pickerBounds(m_fy);
    const QDate opening = pickerOpeningDay(parseDay(m_date), Clock::instance().today(), m_fy);
    auto picking = showDatePicker(this, opening, first, last);
    const std::optional<QDate> day = co_await std::move(picking);
    if (day && self)
        setDate(formatDay(*day));
}

int HolidayDialog::heightForWidth(int width) const
{
    // Only a shown wrapping text (the name's error) makes the column's height
    // depend on its width; without one the layout answers -1, and a panel
    // that high never shows.
    const QLayout *column = layout();
    return column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalSizeHint().height();
}

// The height is worked out at the full width, so the hint grows when an error under the name
// wraps.
QSize HolidayDialog::sizeHint() const
{
    return {kHolidayDialogMaxWidth, heightForWidth(kHolidayDialogMaxWidth)};
}

void HolidayDialog::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().isDark() ? c.surfaceContainerHighest : c.surfaceContainerLowest);
    p.drawRoundedRect(QRectF(rect()), kHolidayDialogRadius, kHolidayDialogRadius);
}

namespace {

// The order, date then name, is what showHolidayDialog() reads back by position.
QVariant resultVariant(const HolidayDialog::Result &result)
{
    return QVariant(QStringList{result.first, result.second});
}

// Dialog and route are held weakly because both can go while the save runs. An empty result from
// `save` means success and closes the route with the answer; a text is the reason for failure and
// leaves the dialog open for another try.
QCoro::Task<void> saveFromDialog(QPointer<HolidayDialog> dialog, QPointer<OverlayRoute> route, HolidaySave save,
                                 HolidayDialog::Result result)
{
    if (!dialog || dialog->isBusy())
        co_return;
    dialog->setBusy(true);
    // Kept open during the save, so a failure still has a dialog to be shown in.
    if (route)
        route->setDismissible(false);
    auto saving = save(result, [dialog](const QString &text) {
        if (dialog)
            dialog->showNote(text);
    });
    const std::optional<QString> failure = co_await std::move(saving);
    if (!failure) {
        if (route)
            route->close(resultVariant(result));
        co_return;
    }
    if (route)
        route->setDismissible(true);
    if (dialog) {
        dialog->setBusy(false);
        // Takes away a note left from the save, and has to come before showFailure(), since
        // showNote() clears the error.
        dialog->showNote(QString());
        dialog->showFailure(*failure);
    }
}

} // namespace

// Returns nothing when there is no overlay host or the dialog is left without an answer. With
// `save`, a result comes back only after the save has succeeded; without it, as soon as the input
// is complete.
QCoro::Task<std::optional<HolidayDialog::Result>> showHolidayDialog(QWidget *context, std::optional<Holiday> holiday,
                                                                    int fyStartYear, HolidaySave save)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto *dialog = new HolidayDialog(holiday, fyStartYear);
    OverlayRoute *route = host->push(dialog, OverlayRoute::Placement::centered, Corners(kHolidayDialogRadius), 3);
    // The route is the receiver, so the connection ends with it and the raw pointers in the
    // handler are not used after either object is destroyed.
    QObject::connect(dialog, &HolidayDialog::answered, route,
                     [dialog, route, save](const std::optional<HolidayDialog::Result> &result) {
                         if (!result) {
                             // While a save runs only its answer closes the dialog.
                             if (!dialog->isBusy())
                                 route->close();
                         } else if (save) {
                             runDetached(dialog, saveFromDialog(dialog, route, save, *result));
                         } else {
                             route->close(resultVariant(*result));
                         }
                     });
    const QVariant answer = co_await route->result();
    // Cancel closes the route without a value, so anything other than a string list means no
    // answer.
    if (answer.typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    const QStringList parts = answer.toStringList();
    co_return HolidayDialog::Result{parts.value(0), parts.value(1)};
}

} // namespace vuv::staff::settings
