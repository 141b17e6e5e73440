#include "documents/PdfText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace vuv {

namespace {

// Fonts resolve their pixel size from a device's resolution; at 72 dpi one
// pixel is one point, so sizes given in points are used as they are.
QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        constexpr int dotsPerMeterAt72Dpi = 2835; // 72 / 0.0254
        image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
        return image;
    }();
    return &device;
}

QString layoutText(QString text)
{
    // QTextLayout only breaks at the Unicode line separator.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

QFont pdfFont(const PdfTextStyle &style)
{
    QFont font = style.face;
    font.setPointSizeF(style.size);
    // No ligatures: the PDF writer gives a glyph one character of text, so an
    // "ffl" glyph left "offline" reading (and searching) as "o ine". Latin
    // text needs no shaping to read right.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * style.size);
    return font;
}

PdfText::PdfText(const QString &text, const PdfTextStyle &style, qreal width, Qt::Alignment align, Wrap wrap)
    : m_text(text), m_color(style.color), m_width(width)
{
    const QFont font = pdfFont(style);
    QString shown = layoutText(text);
    const bool natural = width <= 0;
    if (wrap == Wrap::elide && !natural) {
        shown.replace(QChar::LineSeparator, QLatin1Char(' '));
        shown = QFontMetricsF(font, referenceDevice()).elidedText(shown, Qt::ElideRight, width);
    }
    m_layout = std::make_shared<QTextLayout>(shown, font, referenceDevice());
    // Text of its natural width fills its box: any alignment is the left one.
    QTextOption option(natural ? Qt::Alignment(Qt::AlignLeft) : align);
    option.setUseDesignMetrics(true);
    option.setWrapMode(natural || wrap == Wrap::elide ? QTextOption::NoWrap
                                                      : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);

    // An empty text has no line: it takes no room.
    if (shown.isEmpty()) {
        m_lineTops = {0};
        return;
    }
    const qreal lineWidth = natural ? 1e6 : width;
    qreal y = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        m_lineTops.append(y);
        y += line.height();
    }
    m_layout->endLayout();
    m_lineTops.append(y);
    if (natural)
        m_width = naturalWidth();
}

int PdfText::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

qreal PdfText::naturalWidth() const
{
    qreal widest = 0;
    for (int i = 0; i < lineCount(); ++i)
        widest = qMax(widest, m_layout->lineAt(i).naturalTextWidth());
    return widest;
}

qreal PdfText::linesHeight(int from, int to) const
{
    if (lineCount() == 0)
        return 0;
    from = qBound(0, from, lineCount());
    to = qBound(from, to, lineCount());
    return m_lineTops.at(to) - m_lineTops.at(from);
}

void PdfText::draw(QPainter &painter, const QPointF &topLeft, int from, int to) const
{
    if (lineCount() == 0)
        return;
    if (to < 0 || to > lineCount())
        to = lineCount();
    // Only the pen changes, and every painter of a document sets its own
    // before drawing lines: a save and restore per text would double the
    // graphics-state operators of a page.
    if (painter.pen().color() != m_color || painter.pen().style() != Qt::SolidLine)
        painter.setPen(m_color);
    const QPointF origin = topLeft - QPointF(0, m_lineTops.at(qBound(0, from, lineCount())));
    for (int i = qMax(0, from); i < to; ++i)
        m_layout->lineAt(i).draw(&painter, origin);
}

} // namespace vuv
