/*
 * Turns a text into a grid of dark and light modules and paints it. encode() refuses unusable
 * texts by throwing, then copies the library's result into a row-by-row list, so the QrCode owns
 * its data; paint() reads that list through isDark().
 */
#include "ui/QrCode.h"

#include "Errors.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

#include <memory>

namespace vuv {

QrCode QrCode::encode(const QString &text)
{
    if (text.isEmpty())
        throw FormatError(QStringLiteral("There is nothing to put in the QR code."));
    if (text.contains(QChar(0)))
        throw FormatError(QStringLiteral("The QR code text holds a null character."));
    const QByteArray utf8 = text.toUtf8();
    // The smart pointer frees the library's symbol on the throw below as well as on return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code || code->width <= 0 || !code->data)
        throw FormatError(QStringLiteral("The text is too long for a QR code (%1 bytes).").arg(utf8.size()));
    QrCode qr;
    qr.m_size = code->width;
    const int count = code->width * code->width;
    qr.m_dark.resize(count);
    // Bit 0 of each byte is the module's colour; the other bits describe its role.
    for (int i = 0; i < count; ++i)
        qr.m_dark[i] = (code->data[i] & 1) != 0;
    return qr;
}

void QrCode::paint(QPainter &painter, const QRectF &box, const QColor &color) const
{
    if (m_size == 0)
        return;
    // The shorter side sets the module size, and drawing starts at the box's top left corner. The
    // empty check above keeps this from dividing by zero.
    const qreal module = qMin(box.width(), box.height()) / m_size;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size;) {
            if (!isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x + 1;
            // Extends the run to the first light module or the row's end: dark, dark, light, dark
            // at module size 4 gives rectangles 8 and 4 wide.
            while (end < m_size && isDark(end, y))
                ++end;
            path.addRect(QRectF(box.left() + x * module, box.top() + y * module, (end - x) * module, module));
            x = end;
        }
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

} // namespace vuv
