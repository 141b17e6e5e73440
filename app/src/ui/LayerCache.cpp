#include "ui/LayerCache.h"

#include <QPaintEngine>
#include <QPainter>

namespace vuv {

namespace {

bool g_enabled = true;

// The pixel ratio of what `p` finally paints on (a widget rendered into a
// larger image paints through a redirection to that image).
qreal pixelRatioOf(const QPainter &p)
{
    if (QPaintEngine *engine = p.paintEngine(); engine && engine->paintDevice())
        return engine->paintDevice()->devicePixelRatioF();
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

} // namespace

void LayerCache::setEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool LayerCache::isEnabled()
{
    return g_enabled;
}

void LayerCache::draw(QPainter &p, QSize size, const QString &key, const std::function<void(QPainter &)> &paint)
{
    if (!g_enabled) {
        p.save();
        paint(p);
        p.restore();
        return;
    }
    const qreal dpr = pixelRatioOf(p);
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (m_pixmap.isNull() || m_pixmap.size() != pixels || m_pixmap.devicePixelRatio() != dpr || m_key != key) {
        m_pixmap = QPixmap(pixels);
        m_pixmap.setDevicePixelRatio(dpr);
        m_pixmap.fill(Qt::transparent);
        QPainter q(&m_pixmap);
        q.setRenderHints(p.renderHints());
        paint(q);
        m_key = key;
        ++m_rebuilds;
    }
    p.drawPixmap(QPointF(0, 0), m_pixmap);
}

} // namespace vuv
