#include "ui/VuvLabel.h"

#include "ui/PaintedText.h"

#include "text/ShownText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QAccessibleWidget>
#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace vuv {
namespace {

// Text from the server has no length of its own, and laying it out is the
// cost: no more than this is ever laid out. A wrapped text (a body: the
// longest typed ones hold 3,000 characters) is cut past it with "…"; a line,
// elided to its width anyway, is cut far beyond any window's width first.
constexpr qsizetype kMaxWrappedChars = 10'000;
constexpr qsizetype kMaxLineChars = 1'000;
// Wrapping at word boundaries searches a run without a break for one on
// every line it gives, which grows with the square of a long run: a text
// holding a run longer than any word wraps anywhere instead.
constexpr qsizetype kLongestWord = 100;

QString bounded(const QString &text, bool wrap)
{
    return cutWithEllipsis(text, wrap ? kMaxWrappedChars : kMaxLineChars);
}

constexpr QChar kBreakHere(0x200B); // zero width space

// A run longer than any word may break between any two of its characters,
// and gets a break opportunity between each: a long name then wraps without
// a search over all of it, while the words around it still break only
// between words. A text that holds such a mark of its own is left as it is
// and wraps anywhere instead.
bool holdsUnbrokenRun(const QString &text)
{
    qsizetype run = 0;
    for (const QChar ch : text) {
        run = ch.isSpace() || ch == kBreakHere ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

QString withBreaksInLongRuns(const QString &text)
{
    if (text.contains(kBreakHere) || !holdsUnbrokenRun(text))
        return text;
    // Where each run of non-blanks starts and ends.
    QString out;
    out.reserve(text.size() * 2);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const bool longRun = end - start > kLongestWord;
        for (qsizetype i = start; i < end; ++i) {
            out += text.at(i);
            // Never inside a surrogate pair or before a combining mark.
            const bool joined = i + 1 < end && (text.at(i + 1).isLowSurrogate() || text.at(i + 1).isMark());
            if (longRun && i + 1 < end && !joined)
                out += kBreakHere;
        }
        while (end < text.size() && text.at(end).isSpace())
            out += text.at(end++);
        start = end;
    }
    return out;
}

// The text as laid out, without the break marks withBreaksInLongRuns() put in.
QString withoutAddedBreaks(QString laid, const QString &text)
{
    if (!text.contains(kBreakHere))
        laid.remove(kBreakHere);
    return laid;
}

// At display sizes the font's full stop, comma, exclamation and question
// marks keep their text-size side bearings, and a heavy headline reads
// "minutes ." or "opened !" with the mark standing apart: the letter before
// one is drawn closer, to leave a gap of at most this much of the size
// between the mark's ink and the letter's beside it. 20 px is the smallest
// headline the screens use.
constexpr qreal kDisplaySize = 20;
constexpr qreal kPunctuationGap = 0.05;
// Only so much of a word is shaped to find its kerning: a kerned pair lies
// beside the mark, and a run without a blank may be a thousand characters.
constexpr qsizetype kLongestKernedWord = 32;

bool tucksUnderItsWord(QChar ch)
{
    return ch == u'.' || ch == u',' || ch == u'!' || ch == u'?';
}

QTextLayout::FormatRange spaced(qsizetype at, qreal spacing)
{
    QTextLayout::FormatRange range;
    range.start = int(at);
    range.length = 1;
    range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    range.format.setFontLetterSpacing(spacing);
    return range;
}

// A word and the mark after it, shaped as it is drawn: where each character's
// glyph starts, and where the ink of the last two lies.
struct Shaped
{
    QList<qreal> starts;
    QList<quint32> glyphs;
    qreal letterRight = 0;
    qreal markLeft = 0;
    bool valid = false;
};

Shaped shaped(const QString &word, const QFont &font, const QList<QTextLayout::FormatRange> &ranges)
{
    QTextLayout layout(word, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(ranges);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped out;
    for (int i = 0; i < word.size(); ++i) {
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        if (runs.size() != 1 || runs[0].glyphIndexes().isEmpty())
            return out;
        out.starts.append(runs[0].positions().constFirst().x());
        out.glyphs.append(runs[0].glyphIndexes().constFirst());
    }
    // The outlines, not the font's rounded boxes: the gap is a pixel or two.
    const auto ink = [&](int i) {
        const QGlyphRun run = layout.glyphRuns(i, 1).constFirst();
        QPainterPath path;
        for (qsizetype g = 0; g < run.glyphIndexes().size(); ++g)
            path.addPath(run.rawFont().pathForGlyph(run.glyphIndexes()[g]).translated(run.positions()[g]));
        return path;
    };
    const QPainterPath letter = ink(int(word.size()) - 2);
    const QRectF mark = ink(int(word.size()) - 1).boundingRect();
    // The gap the eye sees is the one beside the mark: a comma after a "y"
    // sits under its arm, not beside the arm's tip.
    QPainterPath rows;
    rows.addRect(
        QRectF(letter.boundingRect().left() - 1, mark.top(), letter.boundingRect().width() + 2, mark.height()));
    const QRectF beside = letter.intersected(rows).boundingRect();
    out.letterRight = beside.isEmpty() ? letter.boundingRect().right() : beside.right();
    out.markLeft = mark.left();
    out.valid = !letter.isEmpty() && !mark.isEmpty();
    return out;
}

// Only a letter drawn on its own can be given its own spacing, and a letter
// on its own is shaped apart from its neighbours: the font's kerning between
// the letter and the mark (a comma tucked under a "y") and between the
// letter and the one before it is then lost. So the gap is measured as the
// word is really drawn, kerned, and only a mark still standing apart moves;
// where splitting a letter off loses a kerning before it, the letter before
// gets the kerned advance back as its own spacing, and so on back.
QList<QTextLayout::FormatRange> tuckedMark(const QString &word, const QFont &font, qreal limit)
{
    const Shaped kerned = shaped(word, font, {});
    if (!kerned.valid || kerned.markLeft - kerned.letterRight <= limit)
        return {};
    const qsizetype letter = word.size() - 2;
    const qreal spacing = font.letterSpacing();
    // A spacing of its own, to see where the mark lands once split off.
    const qreal probe = spacing - 1;
    QList<QTextLayout::FormatRange> ranges{spaced(letter, probe)};
    const Shaped apart = shaped(word, font, ranges);
    if (!apart.valid || apart.glyphs != kerned.glyphs)
        return {}; // a ligature would break
    ranges[0].format.setFontLetterSpacing(probe - (apart.markLeft - apart.letterRight - limit));
    for (qsizetype i = letter - 1; i >= 0; --i) {
        const Shaped now = shaped(word, font, ranges);
        if (!now.valid || now.glyphs != kerned.glyphs)
            return {};
        const qreal lost = (kerned.starts[i + 1] - kerned.starts[i]) - (now.starts[i + 1] - now.starts[i]);
        if (std::abs(lost) < 0.01)
            break;
        ranges.prepend(spaced(i, spacing + lost));
    }
    return ranges;
}

// A headline is measured on every layout pass and shaped again for each:
// the few words it ends with are worked out once.
QList<QTextLayout::FormatRange> tuckedMarkOnce(const QString &word, const QFont &font, qreal limit)
{
    static QHash<QString, QList<QTextLayout::FormatRange>> known;
    const QString key = font.toString() + u'\n' + QString::number(limit) + u'\n' + word;
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    if (known.size() > 256)
        known.clear();
    return known.insert(key, tuckedMark(word, font, limit)).value();
}

QList<QTextLayout::FormatRange> punctuationKerning(const QString &text, const TextStyle &style)
{
    QList<QTextLayout::FormatRange> ranges;
    if (style.size < kDisplaySize)
        return ranges;
    const QFont font = style.font();
    const qreal limit = kPunctuationGap * style.size * textScale();
    for (qsizetype i = 1; i < text.size(); ++i) {
        // After a word, ending it: not inside a figure ("₹68,350.00").
        const bool ends = i + 1 == text.size() || text.at(i + 1).isSpace();
        if (!tucksUnderItsWord(text.at(i)) || !text.at(i - 1).isLetter() || !ends)
            continue;
        qsizetype start = i - 1;
        while (start > 0 && i - start < kLongestKernedWord && !text.at(start - 1).isSpace())
            --start;
        for (QTextLayout::FormatRange range : tuckedMarkOnce(text.mid(start, i - start + 1), font, limit)) {
            range.start += int(start);
            ranges.append(range);
        }
    }
    return ranges;
}

struct Laid
{
    QList<QTextLine> lines;
    qreal height = 0;
    qreal width = 0;
};

// The line pitch is the style's line height; each line's glyphs are centred
// in it, as a fixed line height does elsewhere.
Laid layOut(QTextLayout &layout, const TextStyle &style, qreal width, bool wrap)
{
    QTextOption option;
    const QTextOption::WrapMode wrapMode =
        holdsUnbrokenRun(layout.text()) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    option.setWrapMode(wrap ? wrapMode : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFont(style.font());
    layout.setFormats(punctuationKerning(layout.text(), style));
    const qreal pitch = style.lineHeight();
    Laid laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap ? std::max<qreal>(1, width) : 1e6);
        const qreal natural = line.height();
        line.setPosition(QPointF(0, laid.height + (pitch - natural) / 2));
        laid.height += pitch;
        laid.width = std::max(laid.width, line.naturalTextWidth());
        laid.lines.append(line);
    }
    layout.endLayout();
    return laid;
}

// A text layout takes only the Unicode line separator as a forced break: a
// message's own line breaks ("\n") would otherwise run its lines together.
QString withLineBreaks(QString text)
{
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

} // namespace

QString TextBlock::elided(const QString &text, const TextStyle &style, qreal width)
{
    return QFontMetricsF(style.font()).elidedText(bounded(text, false), Qt::ElideRight, width);
}

QString TextBlock::clamped(const QString &text, const TextStyle &style, qreal width, int maxLines)
{
    const QString bound = withBreaksInLongRuns(withLineBreaks(bounded(text, true)));
    QTextLayout layout(bound);
    const Laid laid = layOut(layout, style, width, true);
    if (maxLines <= 0 || laid.lines.size() <= maxLines)
        return withoutAddedBreaks(bound, text);
    const QTextLine last = laid.lines[maxLines - 1];
    QString rest = withoutAddedBreaks(bound.mid(last.textStart()), text);
    rest.replace(QChar::LineSeparator, u' ');
    return withoutAddedBreaks(bound.left(last.textStart()), text).trimmed() + QChar::LineSeparator +
           elided(rest.trimmed(), style, width);
}

QStringList TextBlock::lines(const QString &text, const TextStyle &style, qreal width, bool wrap)
{
    const QString bound = bounded(text, wrap);
    QTextLayout layout(wrap ? withBreaksInLongRuns(withLineBreaks(bound)) : bound);
    const Laid laid = layOut(layout, style, width, wrap);
    QStringList out;
    for (const QTextLine &line : laid.lines) {
        QString piece = withoutAddedBreaks(layout.text().mid(line.textStart(), line.textLength()), text);
        piece.remove(QChar::LineSeparator);
        out << piece.trimmed();
    }
    return out;
}

QSizeF TextBlock::measure(const QString &text, const TextStyle &style, qreal width, bool wrap)
{
    if (text.isEmpty())
        return {0, style.lineHeight()};
    const QString bound = bounded(text, wrap);
    QTextLayout layout(wrap ? withBreaksInLongRuns(withLineBreaks(bound)) : bound);
    const Laid laid = layOut(layout, style, width, wrap);
    // A line with its punctuation drawn in is narrower than the font's
    // metrics say, and is cut by them (an ellipsis) when given no more room
    // than it takes: it keeps the room they ask for.
    qreal lineWidth = laid.width;
    if (!wrap && style.size >= kDisplaySize)
        lineWidth = std::max(lineWidth, QFontMetricsF(style.font()).horizontalAdvance(bound));
    return {std::ceil(lineWidth), std::ceil(laid.height)};
}

namespace {

// A text laid out for painting. The layout must stay where it is made: its
// lines point into it.
struct LaidText
{
    QTextLayout layout;
    Laid laid;
};

// What a text's layout is made from: the text, and what its font and line
// height are made from.
struct LaidKey
{
    QString text;
    QString family;
    qreal size;
    int weight;
    qreal letterSpacing;
    qreal heightFactor;
    qreal scale;
    qreal width;
    bool wrap;
    bool operator==(const LaidKey &) const = default;
};

size_t qHash(const LaidKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.family, k.size, k.weight, k.letterSpacing, k.heightFactor, k.scale, k.width,
                      k.wrap);
}

// The texts painted lately, laid out. A widget repainted again and again
// with the same text (under a moving figure, on every frame of it) lays it
// out once; its layout does not depend on where it is painted.
QCache<LaidKey, LaidText> &laidTexts()
{
    static QCache<LaidKey, LaidText> cache(256);
    return cache;
}

const LaidText &laidText(const QString &text, const TextStyle &style, qreal width, bool wrap)
{
    // Keyed by what the font and the line height are made from: making the
    // font and measuring its lines for the key took longer than the lookup
    // saved, for a label painted again under a moving figure on every frame;
    // so did spelling the key out as a string.
    const LaidKey key{
        text,        style.family, style.size, style.weight, style.letterSpacing, style.heightFactor.value_or(0),
        textScale(), width,        wrap};
    if (const LaidText *cached = laidTexts().object(key))
        return *cached;
    auto *made = new LaidText;
    const QString shown = wrap ? bounded(text, true) : TextBlock::elided(text, style, width);
    made->layout.setText(wrap ? withBreaksInLongRuns(withLineBreaks(shown)) : shown);
    made->laid = layOut(made->layout, style, width, wrap);
    // A text too long to keep is still painted, once: the cache takes the
    // entry (and frees it when full) only after the caller is done with it.
    static std::unique_ptr<LaidText> uncached;
    if (made->layout.text().size() > 2'000) {
        uncached.reset(made);
        return *made;
    }
    laidTexts().insert(key, made);
    return *made;
}

// Painted text is nothing to a screen reader unless said: its own text (or
// the name it was given) as static text, so that a review of the page reads
// it, and a hidden one stays out of the tree with its widget.
class LabelAccessible final : public QAccessibleWidget
{
public:
    explicit LabelAccessible(VuvLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<VuvLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *labelFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(VuvLabel::staticMetaObject.className()))
        return new LabelAccessible(static_cast<VuvLabel *>(object));
    return nullptr;
}

} // namespace

void TextBlock::paint(QPainter &p, const QRectF &rect, const QString &text, const TextStyle &style, const QColor &color,
                      bool wrap, Qt::Alignment alignment)
{
    const LaidText &made = laidText(text, style, rect.width(), wrap);
    const Laid &laid = made.laid;
    qreal y = rect.top();
    if (alignment & Qt::AlignVCenter)
        y += (rect.height() - laid.height) / 2;
    else if (alignment & Qt::AlignBottom)
        y += rect.height() - laid.height;
    p.save();
    p.setPen(color);
    QRectF inked;
    for (const QTextLine &line : laid.lines) {
        qreal x = rect.left();
        if (alignment & Qt::AlignHCenter)
            x += (rect.width() - line.naturalTextWidth()) / 2;
        else if (alignment & Qt::AlignRight)
            x += rect.width() - line.naturalTextWidth();
        line.draw(&p, QPointF(x, y));
        if (paintedTextListener())
            inked |= QRectF(x + line.x(), y + line.y(), line.naturalTextWidth(), line.height());
    }
    if (paintedTextListener()) {
        QString shown = withoutAddedBreaks(made.layout.text(), text);
        shown.replace(QChar::LineSeparator, u'\n');
        reportPaintedText(p, rect, inked, text, shown, style.font(), color, wrap);
    }
    p.restore();
}

VuvLabel::VuvLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(style)
{
    static const bool installed = [] {
        QAccessible::installFactory(&labelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followTheme(this);
}

void VuvLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    forgetMeasures();
    updateGeometry();
    update();
    if (accessibleName().isEmpty() && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void VuvLabel::setTextStyle(const TextStyle &style)
{
    m_style = style;
    forgetMeasures();
    updateGeometry();
    update();
}

void VuvLabel::setColorRole(QColor ColorRoles::*role)
{
    m_role = role;
    update();
}

void VuvLabel::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void VuvLabel::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    forgetMeasures();
    updateGeometry();
}

void VuvLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void VuvLabel::setMaximumTextWidth(int width)
{
    m_maxTextWidth = width;
    forgetMeasures();
    updateGeometry();
}

QColor VuvLabel::effectiveColor() const
{
    const QColor base = m_style.color ? *m_style.color : theme().colors().*m_role;
    return withAlpha(base, base.alphaF() * m_opacity);
}

QString VuvLabel::shownText() const
{
    return m_wrap ? textAt(width()) : TextBlock::elided(m_text, shownStyle(width()), width());
}

void VuvLabel::setShrinkToFit(qreal smallest)
{
    m_smallest = smallest;
    update();
}

TextStyle VuvLabel::shownStyle(qreal width) const
{
    if (m_wrap || m_smallest >= 1 || TextBlock::measure(m_text, m_style, 1e6, false).width() <= width)
        return m_style;
    // A face's width does not follow its size exactly: a step at a time.
    TextStyle style = m_style;
    for (qreal scale = 0.99; scale >= m_smallest - 1e-9; scale -= 0.01) {
        style.size = m_style.size * scale;
        if (TextBlock::measure(m_text, style, 1e6, false).width() <= width)
            break;
    }
    return style;
}

QStringList VuvLabel::shownLines() const
{
    const qreal width = std::min<qreal>(rect().width(), m_maxTextWidth);
    if (!m_wrap)
        return {TextBlock::elided(m_text, shownStyle(width), width)};
    return TextBlock::lines(textAt(width), m_style, width, true);
}

QString VuvLabel::textAt(qreal width) const
{
    return m_wrap && m_maxLines > 0 ? TextBlock::clamped(m_text, m_style, width, m_maxLines) : m_text;
}

void VuvLabel::setMaximumLines(int lines)
{
    m_maxLines = lines;
    forgetMeasures();
    updateGeometry();
    update();
}

QSize VuvLabel::sizeHint() const
{
    const int limit = std::min(m_maxTextWidth, QWIDGETSIZE_MAX);
    const QSizeF natural = measured(limit);
    return QSize(int(std::ceil(std::min<qreal>(natural.width(), limit))), int(std::ceil(natural.height())));
}

QSize VuvLabel::minimumSizeHint() const
{
    if (m_wrap)
        return QSize(0, heightForWidth(std::min(m_maxTextWidth, 80)));
    return QSize(0, int(std::ceil(m_style.lineHeight())));
}

int VuvLabel::heightForWidth(int width) const
{
    return int(std::ceil(measured(std::min(width, m_maxTextWidth)).height()));
}

QSizeF VuvLabel::measured(int width) const
{
    // The text scale is part of every style's font, and changes under the label.
    const qreal scale = textScale();
    for (const Measured &m : m_measured) {
        if (m.textScale == scale && m.width == width)
            return m.size;
    }
    const QSizeF size = TextBlock::measure(textAt(width), m_style, width, m_wrap);
    m_measured[m_nextMeasured] = {scale, width, size};
    m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
    return size;
}

void VuvLabel::forgetMeasures()
{
    m_measured = {};
}

void VuvLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRectF area = rect();
    if (area.width() > m_maxTextWidth) {
        const qreal spare = area.width() - m_maxTextWidth;
        const qreal left = (m_alignment & Qt::AlignHCenter) ? spare / 2 : ((m_alignment & Qt::AlignRight) ? spare : 0);
        area = QRectF(area.left() + left, area.top(), m_maxTextWidth, area.height());
    }
    TextBlock::paint(p, area, textAt(area.width()), shownStyle(area.width()), effectiveColor(), m_wrap, m_alignment);
}

void VuvLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        forgetMeasures();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace vuv
