#pragma once

#include "enums/AttendanceCode.h"
#include "payroll/PayrollRegister.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv::staff {
class FrozenTable;
class HrCard;
} // namespace vuv::staff

namespace vuv::staff::payroll {

// One column of the register: its header, width and the colour its header takes.
struct RegisterColumn
{
    QString header;
    int width = 0;
    enum class Tone { secondary, attendance, primary } tone = Tone::secondary;
    AttendanceCode code = AttendanceCode::present;
};

// The nineteen scrolling columns, in order.
const QList<RegisterColumn> &registerColumns();
// Their widths (grown with the desktop's text size) summed, plus the 12 px
// that follow the last column.
int registerScrollWidth();

// The month's lines in a frozen table: the employee column stays while 19
// columns of days and money scroll, over a footer of sums and totals. A row
// opens the adjustment drawer; its "Slip" pill opens the slip preview only.
class Register : public QWidget
{
    Q_OBJECT
public:
    // The bands' heights at text size 1.0; a larger text makes them taller.
    static constexpr int headerHeight = 46;
    static constexpr int rowHeight = 48;
    static constexpr int footerHeight = 44;
    static constexpr int maxHeight = 520;
    // The heights at the text size in effect, from the fonts' metrics.
    static int headerBandHeight();
    static int rowBandHeight();
    static int footerBandHeight();

    struct Actions
    {
        std::function<void(const PayrollLine &)> openRow;
        std::function<void(const PayrollLine &)> openSlip;
    };

    Register(Actions actions, QWidget *parent = nullptr);

    // `pending`: employees whose adjustment is on its way or being checked;
    // their rows show it in the pending style.
    void setData(const PayrollRegister &reg, const QString &selectedId, bool narrow, const QSet<QString> &pending = {});

    FrozenTable *table() const { return m_table; }
    // What a cell shows: column 0 is the frozen employee cell's name, 1…19
    // the scrolling columns ("" for the slip column). Row -1 is the footer.
    QString cellText(int row, int column) const;
    // Where the slip pill of a row stands, in the coordinates of the row's scrolling half.
    QRectF slipRect() const;

private:
    void rebuild();
    void paintFrozen(QPainter &p, int row, const QRectF &rect) const;
    void paintCells(QPainter &p, int row, const QRectF &rect) const;

    Actions m_actions;
    PayrollRegister m_register;
    QString m_selected;
    QSet<QString> m_pending;
    bool m_narrow = false;
    qreal m_builtScale = 0;
    HrCard *m_card;
    FrozenTable *m_table;
};

} // namespace vuv::staff::payroll
