#pragma once

#include "data/api/AttendanceRecords.h"
#include "features/staff/attendance_screen/DailySheetModel.h"
#include "features/staff/widgets/HrTable.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {
class AnimatedValue;
class VuvAvatar;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class CodeSelect;
class TimeField;

// One employee on the daily sheet, as a table row or as a card: who, the
// earned-leave balance, the code, both times, hours and overtime. It is
// updated in place (setData), so typing in a field is never interrupted by a
// redraw of the sheet.
class DayRow : public QWidget
{
    Q_OBJECT
public:
    struct Data
    {
        AttendanceSheetRow row;
        DailySheetModel::Edit edit;
        bool pending = false;
        bool unsaved = false; // no saved entry
        bool locked = false;
        AttendanceSettings defaults;
    };
    struct Actions
    {
        std::function<void(AttendanceCode)> code;
        std::function<void(const QString &)> inTime;
        std::function<void(const QString &)> outTime;
    };

    // The table's columns: Employee, EL bal., Code, In, Out, Hours, OT.
    static QList<HrCol> columns();
    // "9h 00m", "Missing" or "—".
    static QString hoursText(const DailySheetModel::Edit &edit);
    // "0.5 h" or "—".
    static QString overtimeText(const DailySheetModel::Edit &edit, const AttendanceSettings &defaults);

    DayRow(bool card, Actions actions, QWidget *parent = nullptr);

    void setData(const Data &data);
    bool isCard() const { return m_card; }

    CodeSelect *codeSelect() const { return m_code; }
    TimeField *inField() const { return m_in; }
    TimeField *outField() const { return m_out; }
    VuvLabel *hoursLabel() const { return m_hours; }
    VuvLabel *overtimeLabel() const { return m_ot; }
    QWidget *pendingDot() const { return m_dot; }
    // The tint the row shows, none without one.
    std::optional<QColor> tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *employeeBlock();
    // The colours setData() chose from the theme, chosen again on a switch.
    void recolour();

    enum class HoursTone { value, quiet, missing };
    HoursTone m_hoursTone = HoursTone::value;
    bool m_otQuiet = true;
    bool m_tinted = false;

    bool m_card;
    HrTableRow *m_tableRow = nullptr;
    VuvAvatar *m_avatar;
    VuvLabel *m_name;
    VuvLabel *m_dept;
    QWidget *m_dot;
    VuvLabel *m_el;
    CodeSelect *m_code;
    TimeField *m_in;
    TimeField *m_out;
    VuvLabel *m_hours;
    VuvLabel *m_ot;
    AnimatedValue *m_tintFade;
    std::function<void(AttendanceCode)> m_codeAction;
    bool m_locked = false;
    std::optional<QColor> m_tint;
};

} // namespace vuv::staff
