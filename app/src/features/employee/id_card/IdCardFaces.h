#pragma once

// The two faces of the employee's digital ID card, painted in card
// coordinates (256 × 408 logical pixels) in the colours of the theme in effect.

#include "data/api/AccountRecords.h"
#include "models/Employee.h"
#include "ui/QrCode.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace vuv::employee {

inline constexpr QSizeF kIdCardSize(256, 408);
inline constexpr qreal kIdCardRadius = 24;

// The text of the back's QR code: "VUV-ID:<code>:<validUntil>", both exactly
// as the server gave them.
QString idCardPayload(const Employee &employee, const QString &validUntil);

struct IdCardRow
{
    QString label;
    QString value;
    bool operator==(const IdCardRow &) const = default;
};

// The back's rows: "Joined" (with a joining date), "Blood group" and
// "Emergency" (when not empty) and "Valid until", always last. A day that does
// not read is shown as it came.
QList<IdCardRow> idCardRows(const MyProfile &profile);

// "If found, please return to <company>[, <branch>, <city>]".
QString idCardReturnText(const MyProfile &profile);

// What a screen reader hears for each face, and for the QR code on the back.
QString idCardFrontLabel(const MyProfile &profile);
QString idCardBackLabel();
QString idCardQrLabel();

// The white box of the back's QR code, in the face's coordinates.
QRectF idCardQrBox();

// The card's surface: white in the light theme, surfaceContainerHigh in the dark.
void paintIdCardSurface(QPainter &p);
void paintIdCardFront(QPainter &p, const MyProfile &profile);
// `qr` is none when the payload could not be encoded: the box stays empty.
void paintIdCardBack(QPainter &p, const MyProfile &profile, const std::optional<QrCode> &qr);

// The QR code of the profile's payload, or none.
std::optional<QrCode> idCardQr(const MyProfile &profile);

} // namespace vuv::employee
