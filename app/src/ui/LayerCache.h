#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;

namespace vuv {

// A still layer of a widget (a card's background, a figure's fixed parts)
// painted once into a pixmap at the target's pixel ratio and drawn from there
// on every frame, until its size, pixel ratio or key (theme, data, state:
// whatever the picture depends on) changes.
//
//   m_background.draw(p, size(), isDark ? u"dark"_s : u"light"_s, [&](QPainter &q) { ... });
class LayerCache
{
public:
    // Paints the layer at the painter's origin, from the pixmap while it is current.
    void draw(QPainter &p, QSize size, const QString &key, const std::function<void(QPainter &)> &paint);
    void clear() { m_pixmap = QPixmap(); }
    // How often the layer was painted afresh, for tests and measurements.
    int rebuilds() const { return m_rebuilds; }

    // Off: every layer is painted straight onto its target each time (tests
    // compare the cached pictures with these).
    static void setEnabled(bool enabled);
    static bool isEnabled();

private:
    QPixmap m_pixmap;
    QString m_key;
    int m_rebuilds = 0;
};

} // namespace vuv
