#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace vuv {

// How a text of a PDF looks. Sizes are points; the letter spacing is a
// fraction of the size (0.1 at 9 points adds 0.9 points after each letter).
struct PdfTextStyle
{
    QFont face;
    qreal size = 10;
    QColor color = Qt::black;
    qreal letterSpacing = 0;
};

// Plain text laid out once, in points, to a width. It is measured on a
// 72-dpi reference device and drawn with the glyph positions found there, so
// it lands the same on a PDF writer, a printer and an image at any resolution,
// provided the painter maps one unit to one point.
class PdfText
{
public:
    enum class Wrap { lines, elide };

    PdfText() = default;
    // A width of 0 or less lays the text out on one line of its natural width
    // (line breaks in the text still start new lines, left-aligned). Wrapped text breaks at
    // word boundaries, or anywhere inside a word longer than the width; elided
    // text stays on one line and ends in "…" when it does not fit.
    PdfText(const QString &text, const PdfTextStyle &style, qreal width = 0, Qt::Alignment align = Qt::AlignLeft,
            Wrap wrap = Wrap::lines);

    QString text() const { return m_text; }
    bool isEmpty() const { return lineCount() == 0; }
    int lineCount() const;
    // The width given, or the widest line's when none was.
    qreal width() const { return m_width; }
    qreal naturalWidth() const;
    qreal height() const { return linesHeight(0, lineCount()); }
    // The height of lines [from, to).
    qreal linesHeight(int from, int to) const;
    // Draws lines [from, to) (to < 0: all the rest) with the top of line
    // `from` at topLeft. Leaves the painter's pen in the text's colour.
    void draw(QPainter &painter, const QPointF &topLeft, int from = 0, int to = -1) const;

private:
    QString m_text;
    QColor m_color;
    qreal m_width = 0;
    std::shared_ptr<QTextLayout> m_layout;
    QList<qreal> m_lineTops; // one more than the lines: the last is the bottom
};

// The face of a style at its size, for the 72-dpi reference device.
QFont pdfFont(const PdfTextStyle &style);

} // namespace vuv
