/*
 * Turns one payslip into a list of painting closures and replays that list on each paint. build()
 * walks a cursor, y, down the sheet: each block measures its texts, appends closures holding their
 * finished geometry by value, and moves y to where the next block starts. The last y decides the
 * widget's fixed height. paintEvent() does no layout; it runs the closures in the order they were
 * added, so a fill must be appended before the text that lies on it. A font or style change makes
 * the measurements stale and runs build() again.
 */
#include "features/staff/widgets/documents/SalarySlipPage.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/SalarySlipContent.h"
#include "theme/Typography.h"
#include "ui/BrandMark.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vuv::staff {

namespace {

namespace slipColor = slip::palette;

// Pixels on the sheet. The side padding leaves 595 - 2 * 44 = 507 for content, which two info
// cells and their gap fill exactly: 243.5 + 20 + 243.5. Change one of these and the others must
// follow.
constexpr qreal kSalarySlipPagePadX = 44;
constexpr qreal kSalarySlipPagePadY = 40;
constexpr qreal kSalarySlipPageBlockGap = 18;
constexpr qreal kSalarySlipPageInfoCellWidth = 243.5;
constexpr qreal kSalarySlipPageInfoGapAcross = 20;
constexpr qreal kSalarySlipPageInfoGapDown = 6;

// Digits have equal widths, so right-aligned amounts line up under each other.
QFont slipFont(qreal size, int weight, qreal tracking = 0)
{
    return vuvText(size, {.weight = weight, .tracking = tracking, .tabularFigures = true}).font();
}

// Plain text placed in a box: the box's height is the wrapped text's.
struct Placed
{
    QString text;
    QFont font;
    QColor color;
    int flags = Qt::AlignLeft | Qt::AlignTop;
    // Stays null until wrapAt() or lineAt() has run; one of them must come before paint() and
    // before another text is placed below box.bottom().
    QRectF box;

    Placed(QString t, QFont f, QColor c, int fl = Qt::AlignLeft | Qt::AlignTop)
        : text(std::move(t)), font(std::move(f)), color(std::move(c)), flags(fl)
    {}

    // Width of the text on one unwrapped line. Callers that size a box from it add 1 px, so that
    // rounding does not make lineAt() cut a text that fits.
    qreal widthNatural() const { return QFontMetricsF(font).horizontalAdvance(text); }
    qreal lineHeight() const { return QFontMetricsF(font).height(); }
    // Lays the text out `width` wide at `at`, wrapping at words.
    Placed &wrapAt(QPointF at, qreal width)
    {
        // The wrap flag is kept in the member, so paint() breaks the lines just as they were
        // measured here.
        flags |= Qt::TextWordWrap;
        // The 1e6 height is only room to measure in; the width is what limits the text.
        const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), flags, text);
        // An empty text takes no height, so whatever is placed under it moves up. Other text takes
        // at least one full line.
        box = QRectF(at, QSizeF(width, text.isEmpty() ? 0 : qMax(bounds.height(), lineHeight())));
        return *this;
    }
    // One line `width` wide at `at`, cut with "…" when it does not fit.
    Placed &lineAt(QPointF at, qreal width)
    {
        // Replaces the stored text with the cut one, so reading `text` afterwards gives what is
        // drawn.
        text = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
        box = QRectF(at, QSizeF(width, lineHeight()));
        return *this;
    }
    void paint(QPainter &p) const
    {
        p.setFont(font);
        p.setPen(color);
        drawReportedText(p, box, flags, text);
    }
};

} // namespace

SalarySlipPage::SalarySlipPage(const Payslip &slip, QWidget *parent)
    : QWidget(parent), m_slip(slip), m_mark(new BrandMark(40, false, this))
{
    // The mark is a child widget and paints itself, so it is not in m_paint. The header block
    // leaves room for it at this same corner.
    m_mark->move(int(kSalarySlipPagePadX), int(kSalarySlipPagePadY));
    build();
}

QSize SalarySlipPage::sizeHint() const
{
    return {sheetWidth, m_height};
}

void SalarySlipPage::changeEvent(QEvent *event)
{
    // The text scale and fonts come from the theme.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Both calls are needed: build() may end at the same height as before, and then no resize
        // would bring a repaint.
        build();
        update();
    }
    QWidget::changeEvent(event);
}

void SalarySlipPage::build()
{
    // build() runs more than once; without clearing, the old texts would be drawn under the new
    // ones.
    m_paint.clear();
    m_shownInfo.clear();
    const qreal left = kSalarySlipPagePadX;
    const qreal width = sheetWidth - 2 * kSalarySlipPagePadX;
    qreal y = kSalarySlipPagePadY;
    // The closure holds its own copy, because each Placed is a local of its block and is gone by
    // the time of painting.
    const auto add = [this](Placed placed) { m_paint.append([placed](QPainter &p) { placed.paint(p); }); };

    // Header: mark, company block, title and month at the right, a 2 px rule.
    {
        Placed title(slip::title(m_slip), slipFont(10, 800, 0.1), slipColor::ink, Qt::AlignRight | Qt::AlignTop);
        Placed month(slip::month(m_slip), slipFont(14, 800), slipColor::ink, Qt::AlignRight | Qt::AlignTop);
        // Title and month share the width of the wider one, so both end at the right edge.
        const qreal rightWidth = std::max(title.widthNatural(), month.widthNatural()) + 1;
        title.lineAt(QPointF(left + width - rightWidth, y), rightWidth);
        month.lineAt(QPointF(left + width - rightWidth, title.box.bottom()), rightWidth);
        // The company block gets what is left after the mark with its gap (52), another gap (12)
        // and the right column: with 120 px at the right, 507 - 52 - 12 - 120 = 323. The floor of
        // 40 keeps the wrap width positive when the title or month is very long.
        const qreal companyWidth = std::max<qreal>(40, width - 52 - 12 - rightWidth);
        Placed name(m_slip.companyName, slipFont(16, 800), slipColor::ink);
        name.wrapAt(QPointF(left + 52, y), companyWidth);
        Placed address(slip::addressLine(m_slip), slipFont(10.5, 400), slipColor::body);
        address.wrapAt(QPointF(left + 52, name.box.bottom()), companyWidth);
        // At least as high as the 40 px mark, otherwise as the taller of the two text stacks, so
        // the rule below crosses neither.
        const qreal row = std::max({qreal(40), address.box.bottom() - y, month.box.bottom() - y});
        for (const Placed &p : {title, month, name, address})
            add(p);
        const QRectF rule(left, y + row + 14, width, 2);
        m_paint.append([rule](QPainter &p) { p.fillRect(rule, slipColor::ink); });
        y = rule.bottom() + kSalarySlipPageBlockGap;
    }

    // Employee block: two cells to a line, values cut with an ellipsis.
    {
        const QList<slip::Pair> pairs = slip::info(m_slip);
        // An odd number of pairs leaves the right half of the last line empty.
        for (int i = 0; i < pairs.size(); i += 2) {
            qreal lineBottom = y;
            for (int c = 0; c < 2 && i + c < pairs.size(); ++c) {
                const qreal x = left + c * (kSalarySlipPageInfoCellWidth + kSalarySlipPageInfoGapAcross);
                Placed label(pairs[i + c].label, slipFont(11, 400), slipColor::muted);
                // The label keeps its natural width and the value takes the rest. A label of 80 px
                // gives 81, leaving 243.5 - 81 - 8 = 154.5 for the value.
                const qreal labelWidth = label.widthNatural() + 1;
                label.lineAt(QPointF(x, y), labelWidth);
                Placed value(pairs[i + c].value, slipFont(11, 700), slipColor::ink, Qt::AlignRight | Qt::AlignTop);
                value.lineAt(QPointF(x + labelWidth + 8, y), kSalarySlipPageInfoCellWidth - labelWidth - 8);
                // Read after lineAt(), so shownInfoValues() reports the cut text and not the full
                // one.
                m_shownInfo << value.text;
                add(label);
                add(value);
                const QRectF rule(x, label.box.bottom() + 4, kSalarySlipPageInfoCellWidth, 1);
                m_paint.append([rule](QPainter &p) { p.fillRect(rule, slipColor::rule); });
                lineBottom = std::max(lineBottom, rule.bottom());
            }
            y = lineBottom + kSalarySlipPageInfoGapDown;
        }
        // The last line has already added its 6 px gap, so only 12 more are needed to reach the
        // block gap of 18.
        y += kSalarySlipPageBlockGap - kSalarySlipPageInfoGapDown;
    }

    // Attendance strip.
    {
        const QList<slip::Pair> pairs = slip::strip(m_slip);
        // Needs at least one pair, since the width is divided by their number.
        const qreal cell = width / pairs.size();
        qreal bottom = y;
        for (int i = 0; i < pairs.size(); ++i) {
            Placed value(pairs[i].value, slipFont(13, 800), slipColor::ink, Qt::AlignHCenter | Qt::AlignTop);
            value.lineAt(QPointF(left + i * cell, y + 8), cell);
            Placed label(pairs[i].label, slipFont(9.5, 400), slipColor::muted, Qt::AlignHCenter | Qt::AlignTop);
            label.lineAt(QPointF(left + i * cell, value.box.bottom()), cell);
            add(value);
            add(label);
            bottom = label.box.bottom() + 8;
        }
        const QRectF box(left, y, width, bottom - y);
        m_paint.append([box, cell, n = pairs.size()](QPainter &p) {
            p.setPen(QPen(slipColor::rule, 1));
            p.setBrush(Qt::NoBrush);
            // The half-pixel inset keeps the 1 px outline inside the box.
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            for (int i = 1; i < n; ++i)
                p.drawLine(QPointF(box.left() + i * cell + 0.5, box.top()),
                           QPointF(box.left() + i * cell + 0.5, box.bottom()));
        });
        y = box.bottom() + kSalarySlipPageBlockGap;
    }

    // Earnings and deductions.
    {
        const QList<slip::Amount> earned = slip::earnings(m_slip);
        const QList<slip::Amount> deducted = slip::deductions(m_slip);
        const QFont strong = slipFont(11.5, 800);
        const QFont plain = slipFont(11.5, 400);
        QList<QStringList> rows{{QStringLiteral("Earnings"), QStringLiteral("Amount"), QStringLiteral("Deductions"),
                                 QStringLiteral("Amount")}};
        // The shorter list is filled up with empty cells, so each row has four and the columns
        // stay aligned.
        for (int i = 0, n = slip::bodyRows(m_slip); i < n; ++i) {
            QStringList cells;
            for (const auto *list : {&earned, &deducted}) {
                if (i < list->size())
                    cells << list->at(i).label << inr(list->at(i).paise);
                else
                    cells << QString() << QString();
            }
            rows << cells;
        }
        const PayrollLine &l = m_slip.line;
        rows << QStringList{QStringLiteral("Gross earnings"), inr(l.grossPaise()), QStringLiteral("Total deductions"),
                            inr(l.deductionsPaise())};
        // Each label and amount on one line: a column is as wide as its widest
        // text where a quarter of the table would make that wrap.
        QList<qreal> needed(4, 0);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            // Must pick the same font as the row() calls below, strong for the first and last row,
            // or the widths would not match what is painted.
            const QFontMetricsF metrics(r == 0 || r == rows.size() - 1 ? strong : plain);
            for (int c = 0; c < 4; ++c)
                needed[c] = std::max(needed[c], metrics.horizontalAdvance(rows[r].value(c)) + 16 + 1);
        }
        const QList<qreal> widths = slip::columnWidths(needed, {1, 1, 1, 1}, width);
        // Running sums of the widths, starting at 0: widths of 150, 100, 157 and 100 give 0, 150,
        // 250, 407 and 507. Column c starts at edges[c].
        QList<qreal> edges{0};
        for (const qreal w : widths)
            edges << edges.last() + w;
        // Lays out one table row at y and moves y on, so the calls must go from top to bottom.
        const auto row = [&](const QStringList &cells, const QFont &font, const QColor &fill) {
            qreal height = 0;
            QList<Placed> placed;
            for (int c = 0; c < 4; ++c) {
                Placed text(cells.value(c), font, slipColor::ink,
                            (c % 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
                text.wrapAt(QPointF(left + edges[c] + 8, y + 6), widths[c] - 16);
                // Empty cells have a box of no height; the line height keeps a row of blanks as
                // tall as a row of text.
                height = std::max({height, text.box.height(), text.lineHeight()});
                placed << text;
            }
            const QRectF rect(left, y, width, height + 12);
            // Added before the row's texts, so the fill lies under them. An invalid colour means
            // no fill.
            m_paint.append([rect, fill, edges](QPainter &p) {
                if (fill.isValid())
                    p.fillRect(rect, fill);
                p.setPen(QPen(slipColor::ink, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
                for (int c = 1; c < 4; ++c)
                    p.drawLine(QPointF(rect.left() + edges[c] + 0.5, rect.top()),
                               QPointF(rect.left() + edges[c] + 0.5, rect.bottom()));
            });
            for (const Placed &p : placed)
                add(p);
            y = rect.bottom() - 1; // neighbouring rows share their border
        };
        for (qsizetype r = 0; r < rows.size(); ++r)
            row(rows[r], r == 0 || r == rows.size() - 1 ? strong : plain, r == 0 ? slipColor::headerFill : QColor());
        // Gives back the pixel by which the last row overlapped a following one.
        y += 1 + kSalarySlipPageBlockGap;
    }

    // Net salary panel.
    {
        Placed label(QStringLiteral("NET SALARY"), slipFont(10, 800, 0.08), slipColor::netLabel);
        label.lineAt(QPointF(left + 16, y + 14), width - 32);
        QFont wordsFont = slipFont(11.5, 400);
        wordsFont.setItalic(true);
        Placed words(m_slip.amountInWordsText(), wordsFont, slipColor::body);
        words.wrapAt(QPointF(left + 16, label.box.bottom() + 2), width - 32);
        Placed net(inr(m_slip.line.netPaise()), slipFont(24, 800), slipColor::ink);
        net.lineAt(QPointF(left + 16, words.box.bottom() + 12), width - 32);
        // The panel's height is known only once the three texts are placed, yet it has to be
        // painted before them; hence they are added after its closure.
        const QRectF panel(left, y, width, net.box.bottom() + 14 - y);
        m_paint.append([panel](QPainter &p) {
            QPainterPath path;
            path.addRoundedRect(panel, 8, 8);
            p.fillPath(path, slipColor::netPanel);
        });
        for (const Placed &p : {label, words, net})
            add(p);
        // No block gap here: the note and the footer each bring their own distance.
        y = panel.bottom();
    }

    if (!m_slip.line.note.isEmpty()) {
        Placed note(QStringLiteral("Note: ") + m_slip.line.note, slipFont(11, 400), slipColor::body);
        note.wrapAt(QPointF(left, y + 10), width);
        add(note);
        y = note.box.bottom();
    }

    // Footer: follows 28 px below.
    {
        y += 28;
        const QFont small = slipFont(10, 400);
        Placed signatory(QStringLiteral("Authorised signatory"), small, slipColor::muted,
                         Qt::AlignHCenter | Qt::AlignTop);
        // Never narrower than the 120 px signature line drawn in it.
        const qreal rightWidth = std::max<qreal>(120, signatory.widthNatural() + 1);
        const qreal leftWidth = width - rightWidth - 12;
        Placed note(QString::fromUtf8(slip::footerNote), small, slipColor::muted);
        note.wrapAt(QPointF(left, y), leftWidth);
        Placed made(slip::generated(m_slip), small, slipColor::muted);
        made.wrapAt(QPointF(left, note.box.bottom()), leftWidth);
        // Whichever side is taller sets the bottom: the two texts at the left, or the line (1),
        // the gap (4) and the signatory at the right. The signatory is then placed upwards from
        // it, so both sides can share a bottom edge.
        const qreal bottom = std::max(made.box.bottom(), y + 1 + 4 + signatory.lineHeight());
        signatory.lineAt(QPointF(left + width - rightWidth, bottom - signatory.lineHeight()), rightWidth);
        // Centred over the signatory: half the column back from the right edge, then half of the
        // line's 120 px.
        const QRectF line(left + width - rightWidth / 2 - 60, signatory.box.top() - 4 - 1, 120, 1);
        m_paint.append([line](QPainter &p) { p.fillRect(line, slipColor::muted); });
        for (const Placed &p : {note, made, signatory})
            add(p);
        y = bottom;
    }

    // Rounded up so that a fraction of a pixel is not cut off. Content ending at 900.5 gives 941;
    // a short slip stays at 842.
    m_height = std::max(minSheetHeight, int(std::ceil(y + kSalarySlipPagePadY)));
    setFixedSize(sheetWidth, m_height);
}

void SalarySlipPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(sheet, Qt::white);
    for (const auto &paint : std::as_const(m_paint)) {
        // Closures set pens, brushes and fonts freely; restoring after each keeps them from
        // affecting the next.
        p.save();
        paint(p);
        p.restore();
    }
}

} // namespace vuv::staff
