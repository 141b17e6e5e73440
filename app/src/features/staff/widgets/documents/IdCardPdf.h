#pragma once

#include "models/Employee.h"
#include "settings/AppSettings.h"

#include <QByteArray>
#include <QSizeF>

class QPagedPaintDevice;

namespace vuv::staff {

// 54 × 86 mm in points. Qt 6.4 writes a PDF page box in whole points, so the
// written page is 153 × 244.
inline constexpr QSizeF kIdCardPagePoints(153.0708661417323, 243.77952755905514);

// Paints the printed card onto any paged device: the front on one page, the
// back on the next, each a whole card page without margins. The one routine
// behind the PDF and the printer. The valid-till date is read once.
//
// Throws the font loader's errors, FormatError when the card's details are too
// long for a QR code, and StateError for a device that cannot be painted on.
void paintIdCard(QPagedPaintDevice &device, const Employee &employee, const CompanySettings &company,
                 bool showBloodGroup);

// The card as the bytes of a two-page PDF, without title or author.
QByteArray buildIdCardPdf(const Employee &employee, const CompanySettings &company, bool showBloodGroup);

} // namespace vuv::staff
