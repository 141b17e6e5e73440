#pragma once

#include "calendar/Holiday.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace vuv {
class VuvButton;
}

namespace vuv::staff {
class HrField;
}

namespace vuv::staff::settings {

class TapField;

// The dialog that adds or edits one holiday: a date and a name. Its answer is
// the day key and the trimmed name.
class HolidayDialog : public QWidget
{
    Q_OBJECT
public:
    using Result = std::pair<QString, QString>;

    HolidayDialog(const std::optional<Holiday> &holiday, int fyStartYear, QWidget *parent = nullptr);

    // The picker's selectable days: 1 April of the year before the shown FY
    // to 31 March two years after its start.
    static std::pair<QDate, QDate> pickerBounds(int fyStartYear);
    // The day the picker opens on: the chosen day, else today when it is after
    // 1 April of the shown FY, else that 1 April; always inside the bounds.
    static QDate pickerOpeningDay(const std::optional<QDate> &chosen, QDate today, int fyStartYear);

    TapField *dateField() const { return m_dateField; }
    HrField *nameField() const { return m_name; }
    VuvButton *cancelButton() const { return m_cancel; }
    VuvButton *confirmButton() const { return m_confirm; }
    void setDate(const QString &dayKey);
    // Presses the primary button.
    void confirm();
    // While the holiday is on its way: the primary button shows its progress,
    // nothing else takes input.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // A failed save, shown under the name.
    void showFailure(const QString &text);
    // Where a save stands, shown under the name while it runs.
    void showNote(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void answered(std::optional<vuv::staff::settings::HolidayDialog::Result> result);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> pickDate();

    int m_fy;
    bool m_busy = false;
    std::optional<QString> m_date;
    TapField *m_dateField;
    HrField *m_name;
    VuvButton *m_cancel;
    VuvButton *m_confirm;
};

// Says under the dialog's name where a save stands.
using HolidayNote = std::function<void(const QString &)>;
// Saves a holiday the dialog answered: none when the server took it, else the
// failure's text.
using HolidaySave = std::function<QCoro::Task<std::optional<QString>>(HolidayDialog::Result, HolidayNote)>;

// Shows the dialog over a scrim in the window of `context`; Escape or a click
// beside it dismisses it (no result). With `save`, the dialog stays up while
// it runs and after it fails, showing the failure with the date and name
// still in place; only a save that succeeds closes it with its result.
QCoro::Task<std::optional<HolidayDialog::Result>> showHolidayDialog(QWidget *context, std::optional<Holiday> holiday,
                                                                    int fyStartYear, HolidaySave save = {});

} // namespace vuv::staff::settings
