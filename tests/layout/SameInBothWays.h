#pragma once

// A page switched to a theme while it is open must look as the same page
// opened in that theme: every colour a widget takes from the theme follows the
// switch. Compares the two pictures and names where they differ.

#include "Png.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace vuv::test {

// Where `switched` differs from `built` by more than a rendering's noise,
// leaving out the pixels `ignored` says move by themselves: empty when alike;
// else the count and the box of the differing pixels. Both pictures and a map
// of the differences are left in the png folder as <name>-switched.png,
// <name>-built.png and <name>-diff.png.
inline QString themeLeftovers(const QImage &switched, const QImage &built, const QString &name,
                              const std::function<bool(int x, int y)> &ignored = {})
{
    if (switched.size() != built.size())
        return QStringLiteral("sizes differ");
    const QImage a = switched.convertToFormat(QImage::Format_RGB32);
    const QImage b = built.convertToFormat(QImage::Format_RGB32);
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    QRect box;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            if (d > 48 && !(ignored && ignored(x, y))) {
                ++count;
                box |= QRect(x, y, 1, 1);
                diff.setPixel(x, y, qRgb(220, 0, 0));
            }
        }
    if (count <= 24)
        return {};
    const QString base = pngDir() + QLatin1Char('/') + name;
    a.save(base + QStringLiteral("-switched.png"));
    b.save(base + QStringLiteral("-built.png"));
    diff.save(base + QStringLiteral("-diff.png"));
    return QStringLiteral("%1 pixels differ within %2,%3 %4×%5 (see %6-diff.png)")
        .arg(count)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .arg(base);
}

} // namespace vuv::test
