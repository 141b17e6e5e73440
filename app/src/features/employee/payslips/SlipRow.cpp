/*
 * Draws one payslip as a pressable card and works out how tall it must be for its texts. arrange()
 * derives the layout from the slip, the text styles and a width; heightForWidth() and paintEvent()
 * both ask it, so the height reported to a layout and the painted positions agree. A new slip, a
 * theme change and a resize each call followLines(), because each can change that result.
 */
#include "features/employee/payslips/SlipRow.h"

#include "features/employee/documents/PayslipText.h"
#include "features/employee/payslips/PayslipSections.h"
#include "money/Money.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::employee {

namespace {
constexpr int kSlipRowHeight = 72;
constexpr qreal kSlipRowRadius = 18;
constexpr char32_t kSlipRowChevronRight = 0xE5CC;
} // namespace

SlipRow::SlipRow(const PayslipSummary &slip, QWidget *parent) : Pressable(parent)
{
    // The card has rounded corners, so the parent has to show through outside them.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // With the row as context object, the connection ends when the row is destroyed.
    connect(&theme(), &Theme::changed, this, [this] {
        // The desktop's text size may have changed with it: so may the height.
        followLines();
        update();
    });
    setSlip(slip);
}

void SlipRow::setSlip(const PayslipSummary &slip)
{
    m_slip = slip;
    // The texts are painted rather than held in child labels, so a screen reader gets them from
    // this name.
    setAccessibleName(monthTitle(slip.yearMonth) + QStringLiteral(", ") + paidText(slip) + QStringLiteral(", ") +
                      formatInr(slip.netPaise));
    followLines();
    update();
}

// The size hint keeps the designed height: a layout asks it before the row
// has its width.
QSize SlipRow::sizeHint() const
{
    return {320, kSlipRowHeight};
}

int SlipRow::heightForWidth(int width) const
{
    return arrange(width).height;
}

void SlipRow::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    // A new width can make the texts wrap or unwrap, which changes the height the row needs.
    followLines();
}

namespace {

TextStyle slipTitleStyle()
{
    return vuvText(14.5, {.weight = 700});
}

TextStyle slipSubStyle()
{
    return vuvText(12);
}

TextStyle slipNetStyle()
{
    return vuvText(15, {.weight = 800, .tabularFigures = true});
}

qreal slipLineWidth(const QString &text, const TextStyle &style)
{
    // The huge width with wrapping off gives the natural length of the line.
    return TextBlock::measure(text, style, 1e6, false).width();
}

// The narrowest room in which the text can wrap without breaking a word; 0 for text without words.
qreal slipWidestWord(const QString &text, const TextStyle &style)
{
    qreal widest = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, slipLineWidth(word, style));
    return widest;
}

} // namespace

// 14 [44×44 tile] 12 [title / paid days] ... [net] 4 [chevron] 10
// Where the title or the paid days do not fit on their line beside the net
// pay (a larger desktop text in a narrow row) they wrap; where a word of
// theirs would not fit there either, the net pay goes under them.
SlipRow::Arrangement SlipRow::arrange(int width) const
{
    const QString title = monthTitle(m_slip.yearMonth);
    const QString sub = paidText(m_slip);
    const qreal left = 14 + 44 + 12;
    const qreal chevronLeft = width - 10 - 20;
    const qreal netWidth = slipLineWidth(formatInr(m_slip.netPaise), slipNetStyle());
    // Room for the title between the tile and the net pay, with a gap of 10 before the amount. At
    // width 320 the chevron starts at 290, so a net pay 80 wide leaves 290 - 4 - 80 - 10 - 70 =
    // 126.
    const qreal beside = std::max<qreal>(0, chevronLeft - 4 - netWidth - 10 - left);
    const TextStyle t = slipTitleStyle();
    const TextStyle u = slipSubStyle();
    Arrangement a{};
    if (slipLineWidth(title, t) <= beside && slipLineWidth(sub, u) <= beside) {
        // Centres both lines and their gap of 2: line heights of 20 and 16 give a top of 17.
        const qreal top = (kSlipRowHeight - t.lineHeight() - 2 - u.lineHeight()) / 2;
        a.height = kSlipRowHeight;
        a.title = QRectF(left, top, beside, t.lineHeight());
        a.sub = QRectF(left, top + t.lineHeight() + 2, beside, u.lineHeight());
        a.net = QRectF(chevronLeft - 4 - netWidth, 0, netWidth, kSlipRowHeight);
        return a;
    }
    a.wraps = true;
    const bool under = std::max(slipWidestWord(title, t), slipWidestWord(sub, u)) > beside;
    // Under the texts the net pay takes no width from them: at width 320 the room grows to 290 -
    // 10 - 70 = 210. The lower bound of 1 keeps the wrapping width positive in a very narrow row.
    const qreal room = under ? std::max<qreal>(1, chevronLeft - 10 - left) : std::max<qreal>(1, beside);
    const qreal titleHeight = TextBlock::measure(title, t, room, true).height();
    const qreal subHeight = TextBlock::measure(sub, u, room, true).height();
    // The 2 is the gap above the net pay; it is taken off again where the rectangle is made.
    const qreal netHeight = under ? slipNetStyle().lineHeight() + 2 : 0;
    const qreal textHeight = titleHeight + 2 + subHeight + netHeight;
    // Leaves 12 above and below the texts and rounds up so that no fraction of a line is cut:
    // texts 60.4 high give 85.
    a.height = std::max(kSlipRowHeight, int(std::ceil(textHeight + 2 * 12)));
    const qreal top = (a.height - textHeight) / 2;
    a.title = QRectF(left, top, room, titleHeight);
    a.sub = QRectF(left, top + titleHeight + 2, room, subHeight);
    a.net = under ? QRectF(left, a.sub.bottom() + 2, netWidth, netHeight - 2)
                  : QRectF(chevronLeft - 4 - netWidth, 0, netWidth, a.height);
    return a;
}

QSize SlipRow::minimumSizeHint() const
{
    return {200, kSlipRowHeight};
}

void SlipRow::interactionUpdated()
{
    // outset() is called when the ring is to be shown, or when an outset already exists and its
    // old ring must be cleared.
    if (Outset *o = isFocusShown() || hasOutset() ? outset() : nullptr)
        o->setRing(isFocusShown() ? std::optional(FocusRing{kSlipRowRadius, 2, std::nullopt}) : std::nullopt);
    update();
}

// 14 [44×44 tile] 12 [title / paid days] ... [net] 4 [chevron] 10
void SlipRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    // Half a pixel in, the 1 px outline falls on whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme().isDark() ? c.surfaceContainerHigh : c.outlineVariant, 1));
    p.setBrush(theme().cardColor());
    p.drawRoundedRect(box, kSlipRowRadius, kSlipRowRadius);
    if (const qreal ink = overlayAmount(isPressedDown(), isHovered()); ink > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c.onSurface, ink));
        p.drawRoundedRect(box, kSlipRowRadius, kSlipRowRadius);
    }

    const QRectF tile(14, (height() - 44) / 2.0, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primaryContainer);
    p.drawRoundedRect(tile, 12, 12);
    TextBlock::paint(p, tile, shortMonth(m_slip.yearMonth), vuvText(12.5, {.weight = 800}),
                     theme().vuv().status(TaskStatus::inProgress).fg, false, Qt::AlignCenter);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF chevron(width() - 10 - 20, (height() - 20) / 2.0, 20, 20);
    p.save();
    if (rtl) {
        // Scaling by -1 mirrors about the origin, so the origin moves to the chevron's centre and
        // back: the glyph flips in place.
        p.translate(chevron.center());
        p.scale(-1, 1);
        p.translate(-chevron.center());
    }
    VuvIcon::paint(p, chevron, kSlipRowChevronRight, 20, c.outline);
    p.restore();

    const Arrangement a = arrange(width());
    const QString net = formatInr(m_slip.netPaise);
    // Beside the texts, the net pay starts 10 after the title's right edge; starting before that
    // edge means it was put under them, where it lines up on the left.
    TextBlock::paint(p, a.net, net, slipNetStyle(), c.onSurface, false,
                     (a.net.left() < a.title.right() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    const Qt::Alignment lines = a.wraps ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter;
    TextBlock::paint(p, a.title, monthTitle(m_slip.yearMonth), slipTitleStyle(), c.onSurface, a.wraps, lines);
    TextBlock::paint(p, a.sub, paidText(m_slip), slipSubStyle(), c.onSurfaceVariant, a.wraps, lines);
}

} // namespace vuv::employee
