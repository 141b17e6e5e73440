/*
 * Draws text for widgets and, while a listener is installed, tells it what was drawn and where.
 * Each drawing function paints first, then works out the inked rectangle and passes it to
 * reportPaintedText, which maps it to the widget's coordinates. The listener is one pointer shared
 * by the whole program; while it is null, painting goes on as usual and nothing is measured or
 * reported.
 */
#include "ui/PaintedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <utility>

namespace vuv {

PaintedTextListener *listenToPaintedTexts(PaintedTextListener *listener)
{
    // Handing back the old listener lets a caller put it back afterwards, so installations can
    // nest.
    return std::exchange(detail::paintedTextListener, listener);
}

void reportPaintedText(const QPainter &p, const QRectF &box, const QRectF &inked, const QString &text,
                       const QString &shown, const QFont &font, const QColor &ink, bool wrapped, bool inactive)
{
    if (!detail::paintedTextListener)
        return;
    // Painted into a picture of its own (a cache) the text is not where the
    // widget shows it: only a widget's own painting counts.
    const auto *widget = dynamic_cast<const QWidget *>(p.device());
    if (!widget)
        return;
    const QTransform t = p.combinedTransform();
    QColor seen = ink;
    // The painter's opacity multiplies the pen's own alpha: alpha 0.5 under opacity 0.4 is
    // reported as 0.2.
    seen.setAlphaF(float(ink.alphaF() * p.opacity()));
    detail::paintedTextListener->painted(
        PaintedText{widget, text, shown, t.mapRect(box), t.mapRect(inked), font, seen, wrapped, inactive});
}

void drawReportedText(QPainter &p, const QRectF &box, int flags, const QString &text, const QString &whole,
                      bool inactive)
{
    QRectF inked;
    p.drawText(box, flags, text, &inked);
    if (detail::paintedTextListener)
        reportPaintedText(p, box, inked, whole.isEmpty() ? text : whole, text, p.font(), p.pen().color(),
                          flags & Qt::TextWordWrap, inactive);
}

void drawReportedText(QPainter &p, const QPointF &at, const QString &text, const QRectF &room)
{
    p.drawText(at, text);
    if (!detail::paintedTextListener)
        return;
    const QFontMetricsF m(p.font());
    // `at` lies on the baseline, so the box starts one ascent higher: baseline 20, ascent 12 and
    // descent 4 give 8 to 24.
    const QRectF inked(at.x(), at.y() - m.ascent(), m.horizontalAdvance(text), m.ascent() + m.descent());
    reportPaintedText(p, room.isEmpty() ? inked : room, inked, text, text, p.font(), p.pen().color());
}

void drawReportedLayout(QPainter &p, const QTextLayout &layout, const QPointF &at, const QRectF &room)
{
    layout.draw(&p, at);
    if (!detail::paintedTextListener)
        return;
    QRectF inked;
    // Line rectangles are relative to the layout, hence the shift by `at`. A layout without lines
    // reports a null rectangle.
    for (int i = 0; i < layout.lineCount(); ++i)
        inked |= layout.lineAt(i).naturalTextRect().translated(at);
    reportPaintedText(p, room, inked, layout.text(), layout.text(), layout.font(), p.pen().color(), true);
}

} // namespace vuv
