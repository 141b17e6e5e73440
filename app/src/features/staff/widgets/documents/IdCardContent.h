#pragma once

#include "models/Employee.h"
#include "settings/AppSettings.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

namespace vuv::staff {

// The last day of the financial year the clock's today falls in, "31 Mar 2026".
// Read from the clock service at each call.
QString idValidTill();

// The text of the printed card's QR code: "VUV-ID|<code>|<name>|<company>|valid:<date>",
// the parts joined as they are. A "|" inside a part is kept: the verifier reads
// the fields it knows from both ends.
QString idCardPayload(const Employee &employee, const CompanySettings &company, const QString &validTill);

namespace idcard {

// The card as drawn on screen, in logical pixels; the PDF scales these lengths.
inline constexpr qreal kWidth = 240;
inline constexpr qreal kHeight = 372;
inline constexpr qreal kQrSide = 130;

// "—" stands in for a fact without a value.
QString factValue(const QString &value);
// The name's type on the card, in card units: its own size, and the smallest
// it is set at before it takes a second line (still easily read on a card
// 54 mm wide).
inline constexpr qreal kNameSize = 18;
inline constexpr qreal kNameMinSize = 14;
// A name of three lines is set from this size (three lines take the card's
// free band above the facts, no more) down to kNameFloor, still read at
// arm's length.
inline constexpr qreal kNameThreeLineSize = 13;
inline constexpr qreal kNameFloor = 12;
inline constexpr int kNameMaxLines = 3;

// How the name is set: the size and one to three lines. The width of a text at
// a size is measured by the caller, in its own fonts (the screen's, the PDF's).
struct NameFit
{
    qreal size = kNameSize;
    QStringList lines;
    // The last line still did not fit and is to be cut with an ellipsis.
    bool cut = false;
};
using TextWidth = std::function<qreal(const QString &text, qreal size)>;
// The name is never cut while it can be read whole: on one line at the
// largest size from kNameSize down to kNameMinSize (half a unit at a time)
// at which it fits `width`; else on two lines, broken at the space that
// balances them best, at the largest size at which both fit; else on three
// lines so, from kNameThreeLineSize down to kNameFloor; only past that, at kNameFloor with the last
// line cut.
NameFit fitName(const QString &name, qreal width, const TextWidth &widthAt);

// How the designation is set, on screen and in print alike: on one line from
// 11.5 down to 10, else on two lines, broken between words, from 11.5 down to
// 9.5; past that on one line at 10, cut.
struct DesignationFit
{
    qreal size = 11.5;
    int lines = 1;
};
DesignationFit fitDesignation(const QString &text, qreal width, const TextWidth &widthAt);

// The right half of the second facts row: the employee's branch, else the
// company's branch, else the company's city.
QString branchOf(const Employee &employee, const CompanySettings &company);
// "If found, please return to <company>[, <address or city>]".
QString returnText(const CompanySettings &company);
// "<code> · valid till <date>".
QString codeLine(const Employee &employee, const QString &validTill);

namespace palette {
inline const QColor ink(0x1B1A23);
inline const QColor muted(0x585669);
inline const QColor pillFill(0xE6E1FF);
inline const QColor pillText(0x170C6B);
inline const QColor stripe(0xFFB13B);
inline const QColor scanLabel(0xC2B8FF);
inline const QColor codeLine(0xE6E4F0);
inline const QColor backRule(0x302F3A);
inline const QColor returnText(0xB3B0C5);
inline const QColor printBand(0x4A3AD0);
inline const QColor printInitials(0x3D2DB8);
} // namespace palette

} // namespace idcard

} // namespace vuv::staff
