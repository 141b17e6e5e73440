/*
 * Draws one payslip line: the label at the start, its optional detail, and the amount at the end.
 * The amount is measured first and drawn whole; label and detail share what is left of the width.
 * labelLines() and detailOnItsLine() decide the line breaks for both heightForWidth() and
 * paintEvent(), so a change to either moves the reserved height and the drawing together.
 */
#include "features/employee/payslips/MoneyRow.h"

#include "money/Money.h"
#include "theme/Theme.h"
#include "ui/PaintedText.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vuv::employee {

namespace {
// Space above the text only; rows stacked without spacing are kept apart by it.
constexpr int kAbove = 9;
const TextStyle &moneyRowLabelStyle()
{
    static const TextStyle style = vuvText(13.5);
    return style;
}
const TextStyle &moneyRowDetailStyle()
{
    static const TextStyle style = vuvText(11.5);
    return style;
}
const TextStyle &moneyRowAmountStyle()
{
    static const TextStyle style = vuvText(13.5, {.weight = 600, .tabularFigures = true});
    return style;
}
} // namespace

MoneyRow::MoneyRow(const MoneyLine &line, bool minus, QWidget *parent) : QWidget(parent), m_line(line), m_minus(minus)
{
    // Not Fixed: a fixed height is the size hint's, whatever the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Marks the height as depending on the width, so a layout can give a narrow row its extra
    // lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The detail and its comma are left out together when there is none, so the name never holds
    // two commas in a row.
    setAccessibleName(line.label + (line.detail.isEmpty() ? QString() : QStringLiteral(", ") + line.detail) +
                      QStringLiteral(", ") + amount());
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString MoneyRow::amountText(qint64 paise, bool minus)
{
    const QString plain = formatInr(paise);
    // A deduction of 20000 paise gets the minus sign and a space before ₹200.00; a zero deduction
    // stays plain.
    return minus && paise != 0 ? QStringLiteral("\u2212 ") + plain : plain;
}

MoneyRow::Tone MoneyRow::toneOf(qint64 paise, bool minus)
{
    if (!minus)
        return Tone::normal;
    // Only a deduction that takes something off is shown in the error colour; a zero one is muted.
    // Lines that are not deductions stay normal even at zero.
    return paise != 0 ? Tone::error : Tone::muted;
}

// The detail follows the label on its line where both fit beside the
// amount; else it takes a line of its own under the label ("₹30,000 × 28.5 /
// 31 days" cut to "× 2…" at 360 px otherwise).
bool MoneyRow::detailOnItsLine(int width) const
{
    if (m_line.detail.isEmpty())
        return false;
    const QFontMetricsF label(moneyRowLabelStyle().font());
    const QFontMetricsF detail(moneyRowDetailStyle().font());
    const qreal figure = QFontMetricsF(moneyRowAmountStyle().font()).horizontalAdvance(amount());
    // Label, a gap of two spaces in the label's font, and detail must fit beside the amount and
    // its 12 px gap. At 300 px with an 80 px amount 208 are free: 90 + 8 + 100 fits, 90 + 8 + 120
    // goes to a second line.
    const qreal needed = label.horizontalAdvance(m_line.label) + label.horizontalAdvance(QStringLiteral("  ")) +
                         detail.horizontalAdvance(m_line.detail);
    return needed > width - figure - 12;
}

// A label longer than the room beside the amount (a larger desktop text at a
// phone's width) goes on to further lines rather than lose its end.
QStringList MoneyRow::labelLines(int width) const
{
    const qreal figure = QFontMetricsF(moneyRowAmountStyle().font()).horizontalAdvance(amount());
    const qreal free = width - figure - 12;
    // With no room left there is no width to wrap to, so the label is returned as one line and
    // paintEvent shortens it.
    if (free <= 0 || QFontMetricsF(moneyRowLabelStyle().font()).horizontalAdvance(m_line.label) <= free)
        return {m_line.label};
    return TextBlock::lines(m_line.label, moneyRowLabelStyle(), free, true);
}

int MoneyRow::heightForWidth(int width) const
{
    const qreal line = moneyRowLabelStyle().lineHeight() * std::max<qsizetype>(1, labelLines(width).size());
    // A label that wraps is already wider than the free room, so detailOnItsLine() is true for any
    // detail it has. The line counted here is thus the one paintEvent draws under a wrapped label
    // without asking again. With line heights of 20 and 17, two label lines and a detail give 9 +
    // 40 + 17 = 66.
    const qreal second = detailOnItsLine(width) ? moneyRowDetailStyle().lineHeight() : 0;
    return int(std::ceil(kAbove + line + second));
}

QSize MoneyRow::sizeHint() const
{
    return {300, heightForWidth(300)};
}

void MoneyRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const QColor amountColor = tone() == Tone::error   ? c.error
                               : tone() == Tone::muted ? c.onSurfaceVariant
                                                       : c.onSurface;

    const QFont labelFont = moneyRowLabelStyle().font();
    const QFont detailFont = moneyRowDetailStyle().font();
    const QFont amountFont = moneyRowAmountStyle().font();
    const QFontMetricsF labelMetrics(labelFont, this);
    const QFontMetricsF detailMetrics(detailFont, this);
    const QFontMetricsF amountMetrics(amountFont, this);
    const qreal lineHeight = moneyRowLabelStyle().lineHeight();
    const QRectF line(0, kAbove, width(), lineHeight);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The painter places everything itself, so a right-to-left layout swaps the sides here: the
    // amount goes to the left and the text starts from the right.
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment end = rtl ? Qt::AlignLeft : Qt::AlignRight;

    const QString amountShown = amount();
    const qreal amountWidth = amountMetrics.horizontalAdvance(amountShown);
    p.setFont(amountFont);
    p.setPen(amountColor);
    drawReportedText(p, line, int(end | Qt::AlignVCenter | Qt::TextSingleLine), amountShown);

    // The same free width as in labelLines(): the row less the amount and 12 px.
    const qreal free = width() - amountWidth - 12;
    // The amount stays on the first line; the further label lines keep to the same narrow box and
    // do not run under it.
    if (const QStringList lines = labelLines(width()); lines.size() > 1) {
        p.setFont(labelFont);
        p.setPen(c.onSurface);
        QRectF box =
            rtl ? QRectF(amountWidth + 12, line.top(), free, lineHeight) : QRectF(0, line.top(), free, lineHeight);
        for (const QString &piece : lines) {
            drawReportedText(p, box, int(start | Qt::AlignVCenter | Qt::TextSingleLine), piece);
            box.translate(0, lineHeight);
        }
        if (m_line.detail.isEmpty())
            return;
        p.setFont(detailFont);
        p.setPen(c.onSurfaceVariant);
        // After the loop the box stands one line below the last piece, which is where the detail
        // goes, now over the full width.
        const QRectF below(0, box.top(), width(), moneyRowDetailStyle().lineHeight());
        drawReportedText(p, below, int(start | Qt::AlignVCenter | Qt::TextSingleLine),
                         detailMetrics.elidedText(m_line.detail, Qt::ElideRight, width()), m_line.detail);
        return;
    }
    // The label is one line here, and shortening it matters when the amount leaves too little
    // room.
    const QString label = labelMetrics.elidedText(m_line.label, Qt::ElideRight, free);
    const qreal labelWidth = labelMetrics.horizontalAdvance(label);
    const QRectF labelBox =
        rtl ? QRectF(amountWidth + 12, line.top(), free, lineHeight) : QRectF(0, line.top(), free, lineHeight);
    p.setFont(labelFont);
    p.setPen(c.onSurface);
    drawReportedText(p, labelBox, int(start | Qt::AlignVCenter | Qt::TextSingleLine), label, m_line.label);
    if (m_line.detail.isEmpty())
        return;
    p.setFont(detailFont);
    p.setPen(c.onSurfaceVariant);
    // Under a single label line the detail has the whole width and is shortened only if even that
    // is too little.
    if (detailOnItsLine(width())) {
        const QRectF below(0, line.bottom(), width(), moneyRowDetailStyle().lineHeight());
        const QString detail = detailMetrics.elidedText(m_line.detail, Qt::ElideRight, width());
        drawReportedText(p, below, int(start | Qt::AlignVCenter | Qt::TextSingleLine), detail, m_line.detail);
        return;
    }
    const qreal gap = labelMetrics.horizontalAdvance(QStringLiteral("  "));
    const qreal room = free - labelWidth - gap;
    // Right to left, the box starts after the amount and ends one gap before the label. At 300 px
    // with an 80 px amount, a 90 px label and a gap of 8, the room is 110: the box runs from 92 to
    // 202 and the label from 210, while left to right it runs from 98 to 208.
    const QRectF after = rtl ? QRectF(amountWidth + 12, line.top(), room, lineHeight)
                             : QRectF(labelWidth + gap, line.top(), room, lineHeight);
    drawReportedText(p, after, int(start | Qt::AlignVCenter | Qt::TextSingleLine),
                     detailMetrics.elidedText(m_line.detail, Qt::ElideRight, room), m_line.detail);
}

} // namespace vuv::employee
