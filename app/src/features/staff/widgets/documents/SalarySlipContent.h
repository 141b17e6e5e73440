#pragma once

// What a salary slip says: its rows, labels and values. The PDF page and the
// on-screen slip lay these out each with its own typography, so the two can
// never disagree on content.

#include "payroll/Payslip.h"

#include <QColor>
#include <QList>
#include <QString>

namespace vuv::staff::slip {

struct Pair
{
    QString label;
    QString value;
    bool operator==(const Pair &) const = default;
};

struct Amount
{
    QString label;
    qint64 paise = 0;
    bool operator==(const Amount &) const = default;
};

// "SALARY SLIP · DRAFT" for a draft month, else "SALARY SLIP".
QString title(const Payslip &slip);
// The month as "March 2025" (the key itself when it does not read).
QString month(const Payslip &slip);
// The address and "GSTIN " + number, the non-empty ones joined by " · ".
QString addressLine(const Payslip &slip);

// The employee block: seven pairs, and "UAN" as an eighth when the line is
// statutory or a UAN is on file.
QList<Pair> info(const Payslip &slip);
// The attendance strip: six (value, label) pairs, held as label and value.
QList<Pair> strip(const Payslip &slip);
// Minutes as hours with one decimal, a trailing ".0" dropped.
QString hours(qint64 minutes);
// Always three rows, zeros included.
QList<Amount> earnings(const Payslip &slip);
// Provident fund and ESI, then the other and one-time deductions. PF and ESI
// show whenever they apply or carry an amount, so the rows always add up to
// the total deductions.
QList<Amount> deductions(const Payslip &slip);
// "Generated 5 Mar 2025, 2:05 PM · Vozivida": the finalising instant in local
// time, or now (on the clock service) when there is none that reads.
QString generated(const Payslip &slip);

// The table's body rows: the longer of the two lists.
int bodyRows(const Payslip &slip);

// The widths of the amounts table's columns across `width`: shared out by
// `weights`, except that a column whose widest text (`needed`, its padding
// included) would not fit its share on one line is that wide, taken from the
// others' shares. When not every text can have its line, the shares stand
// and the longest texts take a second line.
QList<qreal> columnWidths(const QList<qreal> &needed, const QList<qreal> &weights, qreal width);

// The slip's colours: fixed, the same on paper and on screen in either theme.
namespace palette {
inline const QColor ink{0x1B, 0x1A, 0x23};
inline const QColor body{0x45, 0x43, 0x5A};
inline const QColor muted{0x58, 0x56, 0x69};
inline const QColor rule{0xD6, 0xD3, 0xE3};
inline const QColor headerFill{0xF4, 0xF2, 0xFA};
inline const QColor netPanel{0xF3, 0xF0, 0xFF};
inline const QColor netLabel{0x3D, 0x2D, 0xB8};
} // namespace palette

inline constexpr auto footerNote = "This is a computer-generated slip and does not need a signature.";

} // namespace vuv::staff::slip
