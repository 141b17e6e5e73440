#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace vuv {

// A QR code as its square of modules, without a quiet zone of its own: the
// surface it is drawn on supplies the light margin.
class QrCode
{
public:
    // The text as UTF-8 in 8-bit mode at error-correction level L, in the
    // smallest version that holds it. Throws FormatError for an empty text,
    // a text holding U+0000 (the encoder would silently cut it there) and one
    // too long for any version.
    static QrCode encode(const QString &text);

    // Modules per side.
    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_dark.at(y * m_size + x); }

    // Fills the dark modules, scaled to `box` (a square), as one path of
    // rectangles: runs of a row are merged so that no seam shows between
    // neighbouring modules at any resolution. Leaves the light ones unpainted.
    void paint(QPainter &painter, const QRectF &box, const QColor &color) const;

private:
    QrCode() = default;
    int m_size = 0;
    QList<bool> m_dark;
};

} // namespace vuv
