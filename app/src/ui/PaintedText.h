#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QTextLayout;
class QWidget;

namespace vuv {

// A text a widget painted itself, as it painted it. Texts on pixels cannot be
// read back, so the layout check in the tests listens for these while it
// grabs a window, and holds them to the rules a label is held to: whole where
// not meant to be cut, inside the widget, legible on what lies behind them.
struct PaintedText
{
    const QWidget *widget = nullptr; // who painted it
    QString text;                    // the whole text
    QString shown;                   // what was painted of it (cut with "…", or clamped)
    QRectF box;                      // the room it was given, in the widget's coordinates
    QRectF inked;                    // where its lines went, in the widget's coordinates
    QFont font;
    QColor ink; // the pen, with the painter's opacity in its alpha
    bool wrapped = false;
    // Drawn faint on purpose, as a disabled control's text is: a day that
    // cannot be chosen, a day still to come. Not held to legible contrast.
    bool inactive = false;
};

// Who hears of painted texts: none in the program, so a report costs a
// pointer test. A test installs one around a grab.
class PaintedTextListener
{
public:
    virtual ~PaintedTextListener() = default;
    virtual void painted(const PaintedText &text) = 0;
};

namespace detail {
inline PaintedTextListener *paintedTextListener = nullptr;
}

// Sets the listener (null: none) and gives back the one before.
PaintedTextListener *listenToPaintedTexts(PaintedTextListener *listener);
// Inline: a painter asks it for every text it draws.
inline PaintedTextListener *paintedTextListener()
{
    return detail::paintedTextListener;
}

// Tells the listener, if any, that `p` (painting a widget) drew `shown` of
// `text` in `ink` and `font` into `box`, its lines taking `inked`.
void reportPaintedText(const QPainter &p, const QRectF &box, const QRectF &inked, const QString &text,
                       const QString &shown, const QFont &font, const QColor &ink, bool wrapped = false,
                       bool inactive = false);

// QPainter::drawText with the text told to the listener: `text` in the
// painter's pen and font in `box` with `flags`; `whole` is the text before it
// was cut to fit (empty: `text` itself); `inactive` as in PaintedText.
void drawReportedText(QPainter &p, const QRectF &box, int flags, const QString &text, const QString &whole = {},
                      bool inactive = false);
// QPainter::drawText at a point: one line of `text` on the baseline `at`,
// told to the listener as given `room` (where it must fit; empty: the line
// itself).
void drawReportedText(QPainter &p, const QPointF &at, const QString &text, const QRectF &room = {});
// QTextLayout::draw with its text told to the listener: `layout` (laid out
// already, its lines wrapped) drawn at `at` in the painter's pen, given `room`.
void drawReportedLayout(QPainter &p, const QTextLayout &layout, const QPointF &at, const QRectF &room);

} // namespace vuv
