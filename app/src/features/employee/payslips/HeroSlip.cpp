/*
 * Shows one payslip summary as a large pressable card that grows when its texts do not fit the
 * designed size. The geometry comes from arrange(), which works only from the slip, the text
 * styles and a width; heightForWidth(), updateGlow() and paintEvent() each call it, so the height
 * asked for, the glow's box and the drawing agree. A new slip, a resize or a theme change goes
 * through followLines(), because each of them can change how the lines break.
 */
#include "features/employee/payslips/HeroSlip.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/payslips/PayslipSections.h"
#include "features/employee/payslips/SlipPaint.h"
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

constexpr int kHeroSlipPad = 20;
constexpr int kCardHeight = 150;
// Room under the card for its glow before the next row.
constexpr int kGlowRoom = 14;
// 164 px in all: the 150 px card and the 14 px strip under it, which paintEvent leaves unpainted.
constexpr int kHeroSlipHeight = kCardHeight + kGlowRoom;
constexpr char32_t kHeroSlipArrowForward = 0xE5C8;
constexpr qreal kHeroPillHeight = 32;
constexpr qreal kHeroAmountHeight = 48;

TextStyle heroSmallStyle()
{
    return vuvText(12.5, {.weight = 600});
}

TextStyle heroPillStyle()
{
    return vuvText(12.5, {.weight = 700});
}

TextStyle heroAmountStyle()
{
    return vuvText(36, {.weight = 800, .tabularFigures = true});
}

qreal heroPillWidth()
{
    // Left pad, label, gap, 16 px arrow, right pad: the label's width plus 44. paintEvent places
    // the label at 14 and the arrow 4 after it, so a change to either must be made in both places.
    return 14 + TextBlock::measure(QStringLiteral("View slip"), heroPillStyle(), 1e6, false).width() + 4 + 16 + 10;
}

qreal heroLineWidth(const QString &text, const TextStyle &style)
{
    return TextBlock::measure(text, style, 1e6, false).width();
}

} // namespace

HeroSlip::HeroSlip(const PayslipSummary &slip, QWidget *parent) : Pressable(parent), m_slip(slip)
{
    // The painter fills only the rounded card, so what lies behind must show through at the
    // corners and in the strip below.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&theme(), &Theme::changed, this, [this] {
        // The desktop's text size may have changed with it: so may the height.
        followLines();
        updateGlow();
        update();
    });
    // m_slip is already set by now; this call adds the accessible name and the first line layout.
    setSlip(slip);
}

void HeroSlip::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    followLines();
    updateGlow();
}

void HeroSlip::updateGlow()
{
    Outset *glow = outset();
    if (!glow)
        return;
    // The box is the card alone, without the strip under it, so that glow and ring follow the
    // visible edge. It depends on the width and on the wrapped height, hence the call after each
    // resize.
    glow->setBox(QRectF(0, 0, width(), arrange(width()).cardHeight));
    // The dark theme passes an empty list, which also takes away the layers left from the light
    // theme.
    glow->setShadows(theme().isDark() ? QList<Outset::Layer>{} : QList<Outset::Layer>{{ShadowLevel{brandGlow()}, 1}},
                     Corners(radius));
    // Outside the card: over the gradient's edge the ring would be purple on purple.
    glow->setRing(isFocusShown() ? std::optional(FocusRing{radius, 2, std::nullopt}) : std::nullopt);
}

void HeroSlip::setSlip(const PayslipSummary &slip)
{
    m_slip = slip;
    setAccessibleName(monthTitle(slip.yearMonth) + QStringLiteral(", latest payslip, net ") + formatInr(slip.netPaise) +
                      QStringLiteral(". View slip."));
    followLines();
    update();
}

QString HeroSlip::headline() const
{
    return monthTitle(m_slip.yearMonth) + QStringLiteral(" · latest");
}

QString HeroSlip::finalisedText() const
{
    static const DatePattern pattern(u"d MMM");
    // A missing date and one that cannot be parsed both end as an empty text, and the layout then
    // gives the date no width.
    const std::optional<QDateTime> at = m_slip.finalisedAt ? parseInstant(*m_slip.finalisedAt) : std::nullopt;
    return at ? QStringLiteral("Finalised ") + pattern.format(dayOnly(*at)) : QString();
}

QString HeroSlip::amountText() const
{
    return formatInr(m_slip.netPaise);
}

QString HeroSlip::footline() const
{
    QString text = paidText(m_slip);
    // The division is done in double to keep part hours: 450 minutes give 7.5, where whole numbers
    // would give 7. Zero overtime adds nothing to the line.
    if (m_slip.otMinutes != 0)
        text += QStringLiteral(" · OT ") + dayCount(double(m_slip.otMinutes) / 60) + QStringLiteral(" h");
    return text;
}

// The size hint keeps the designed height: a layout asks it before the card
// has its width.
QSize HeroSlip::sizeHint() const
{
    return {320, kHeroSlipHeight};
}

QSize HeroSlip::minimumSizeHint() const
{
    return {200, kHeroSlipHeight};
}

int HeroSlip::heightForWidth(int width) const
{
    // Rounded up so that a fraction of a pixel never cuts the card; the designed card gives 150 +
    // 14 = 164.
    return int(std::ceil(arrange(width).cardHeight)) + kGlowRoom;
}

//  20 ┌──────────────────────────────────────────┐
//     │ March 2025 · latest        Finalised 1 Apr│  12.5 semi-bold, white 90 %
//     │ ₹42,000.00                                │  36 extra bold, shrinks to fit
//     │ 30 of 31 paid days · OT 7.5 h  (View slip →)│ 12.5 white 85 %, pill 32 high
//  20 └──────────────────────────────────────────┘
// Where a larger desktop text leaves a line no room, the card grows instead:
//     │ November 2024 ·          │  the month wraps,
//     │ latest                   │
//     │ Finalised 2 Dec          │  the date goes under it,
//     │ ₹1,23,456.78             │
//     │ 28.5 of 30 paid days     │  the foot goes under the amount,
//     │ OT 205.8 h               │
//     │             (View slip →)│  and the pill on a line of its own.
HeroSlip::Arrangement HeroSlip::arrange(qreal width) const
{
    const qreal left = kHeroSlipPad;
    const qreal inner = std::max<qreal>(1, width - 2 * kHeroSlipPad);
    const qreal top = kHeroSlipPad - 2;
    const TextStyle small = heroSmallStyle();
    const qreal lineHeight = small.lineHeight();
    const QString head = headline();
    const QString finalised = finalisedText();
    const qreal finalisedWidth = finalised.isEmpty() ? 0 : heroLineWidth(finalised, small);
    const qreal pill = heroPillWidth();
    const TextStyle foot = footStyle();
    const QStringList lines = footLinesAt(width);
    // The same sum as in footLinesAt(), which uses it to choose the split; the two must stay
    // equal. On a 360 px card with a 110 px pill it is 360 - 40 - 110 - 8 = 202.
    const qreal footRoomHere = width - 2 * kHeroSlipPad - pill - 8;
    // The foot may stay beside the pill only if its lines are together at most 36 px high, such as
    // two of 18, and each of them fits the room by its width.
    bool footBeside = lines.size() * foot.lineHeight() <= kHeroPillHeight + 4;
    for (const QString &line : lines)
        footBeside = footBeside && heroLineWidth(line, foot) <= footRoomHere;
    // With 320 px inside the pads, a 200 px month and a 112 px date just fit around the gap of 8;
    // one more pixel sends the date to the next line.
    const bool headBeside = heroLineWidth(head, small) + 8 + finalisedWidth <= inner;
    const TextStyle amount = shrunkToFit(amountText(), heroAmountStyle(), inner);
    const qreal amountHeight = std::max(kHeroAmountHeight, amount.lineHeight());

    Arrangement a{};
    // One part that does not fit is enough to leave the fixed layout, but the parts that do fit
    // stay side by side in the flowing one below.
    a.wraps = !headBeside || !footBeside || amountHeight > kHeroAmountHeight;
    if (!a.wraps) {
        a.cardHeight = kCardHeight;
        a.headline = QRectF(left, top, inner - finalisedWidth - 8, lineHeight);
        a.finalised = QRectF(left + inner - finalisedWidth, top, finalisedWidth, lineHeight);
        a.amount = QRectF(left, top + lineHeight + 4, inner, kHeroAmountHeight);
        // Placed from the bottom edge: 150 - 18 - 32 puts its top at 100. The foot then copies
        // this top exactly, which paintEvent relies on.
        a.pill = QRectF(left + inner - pill, kCardHeight - top - kHeroPillHeight, pill, kHeroPillHeight);
        a.foot = QRectF(left, a.pill.top(), a.pill.left() - 8 - left, kHeroPillHeight);
        return a;
    }
    // From here y is the lower edge of what has been placed so far, and each part starts from it.
    qreal y = top;
    const qreal headRoom = headBeside ? inner - finalisedWidth - 8 : inner;
    const qreal headHeight = TextBlock::measure(head, small, headRoom, true).height();
    a.headline = QRectF(left, y, headRoom, headHeight);
    if (headBeside) {
        a.finalised = QRectF(left + inner - finalisedWidth, y, finalisedWidth, lineHeight);
        y += std::max(headHeight, lineHeight);
    } else {
        y += headHeight;
        if (!finalised.isEmpty()) {
            const qreal h = TextBlock::measure(finalised, small, inner, true).height();
            a.finalised = QRectF(left, y, inner, h);
            y += h;
        }
    }
    y += 4;
    a.amount = QRectF(left, y, inner, amountHeight);
    y += amountHeight;
    if (footBeside) {
        a.pill = QRectF(left + inner - pill, y + 6, pill, kHeroPillHeight);
        a.foot = QRectF(left, a.pill.top(), a.pill.left() - 8 - left, kHeroPillHeight);
        y = a.pill.bottom();
    } else {
        // The foot takes the full inner width, and each line may wrap again, so the heights are
        // measured one by one. paintEvent measures with the same width and must get the same sum.
        qreal footHeight = 0;
        for (const QString &line : lines)
            footHeight += TextBlock::measure(line, foot, inner, true).height();
        a.foot = QRectF(left, y + 2, inner, footHeight);
        a.pill = QRectF(left + inner - pill, a.foot.bottom() + 8, pill, kHeroPillHeight);
        y = a.pill.bottom();
    }
    // Adds the top margin again at the bottom and never goes under the designed height. With 18 px
    // lines, the date beside the month and two foot lines under a 48 px amount, the amount ends at
    // 88, the foot at 126 and the pill at 166, so the card is 184 high.
    a.cardHeight = std::max<qreal>(kCardHeight, std::ceil(y + top));
    return a;
}

void HeroSlip::interactionUpdated()
{
    updateGlow();
    update();
}

void HeroSlip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Arrangement a = arrange(width());
    // Uses the card's height, not the widget's, to keep the room for the glow free.
    const QRectF box(0, 0, width(), a.cardHeight);
    paintBrandBox(p, box, radius);
    // A white veil over the gradient marks the state; pressed is tested first for the strength, so
    // it wins over hover.
    if (isPressedDown() || isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, isPressedDown() ? 0.12 : 0.06));
        p.drawRoundedRect(box, radius, radius);
    }
    const TextStyle small = heroSmallStyle();
    const QColor soft = withAlpha(Qt::white, 0.9);
    const Qt::Alignment top = a.wraps ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter;
    TextBlock::paint(p, a.headline, headline(), small, soft, a.wraps, top);
    // The date is right-aligned only where it stands beside the month. On a line of its own it has
    // the same left edge as the month and takes the same alignment.
    if (const QString finalised = finalisedText(); !finalised.isEmpty())
        TextBlock::paint(p, a.finalised, finalised, small, soft, a.wraps,
                         a.finalised.left() > a.headline.left() ? Qt::AlignRight | Qt::AlignVCenter : top);

    const qreal inner = width() - 2 * kHeroSlipPad;
    const TextStyle amount = shrunkToFit(amountText(), heroAmountStyle(), inner);
    TextBlock::paint(p, a.amount, amountText(), amount, Qt::white, false, Qt::AlignLeft | Qt::AlignVCenter);

    // The pill at the bottom right.
    const TextStyle pillText = heroPillStyle();
    const QString view = QStringLiteral("View slip");
    const qreal viewWidth = TextBlock::measure(view, pillText, 1e6, false).width();
    const QRectF &pill = a.pill;
    // A white veil under white text lightened the gradient to 3.7:1; a dark
    // one keeps the pill apart from the card and the label legible.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(0x0E, 0x0C, 0x1A), 0.16));
    p.drawRoundedRect(pill, 16, 16);
    TextBlock::paint(p, QRectF(pill.left() + 14, pill.top(), viewWidth, pill.height()), view, pillText, Qt::white,
                     false, Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    const QRectF arrow(pill.left() + 14 + viewWidth + 4, pill.center().y() - 8, 16, 16);
    // Mirrors the arrow about its own centre for right-to-left layouts. The restore afterwards
    // keeps the foot from being drawn mirrored.
    if (layoutDirection() == Qt::RightToLeft) {
        p.translate(arrow.center());
        p.scale(-1, 1);
        p.translate(-arrow.center());
    }
    VuvIcon::paint(p, arrow, kHeroSlipArrowForward, 16, Qt::white);
    p.restore();

    const TextStyle foot = footStyle();
    const QStringList lines = footLinesAt(width());
    const QColor footInk = withAlpha(Qt::white, 0.85);
    // Equal tops mean the foot stands beside the pill, since arrange() copies the value there; a
    // foot on its own lines always lies above the pill. The pill's 32 px are then shared out, so
    // two lines get 16 each.
    if (a.foot.height() <= kHeroPillHeight && a.foot.top() == pill.top()) {
        const qreal lineBox = pill.height() / lines.size();
        for (int i = 0; i < lines.size(); ++i)
            TextBlock::paint(p, QRectF(a.foot.left(), pill.top() + i * lineBox, a.foot.width(), lineBox), lines.at(i),
                             foot, footInk, false, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    qreal y = a.foot.top();
    for (const QString &line : lines) {
        const qreal h = TextBlock::measure(line, foot, a.foot.width(), true).height();
        TextBlock::paint(p, QRectF(a.foot.left(), y, a.foot.width(), h), line, foot, footInk, true,
                         Qt::AlignLeft | Qt::AlignTop);
        y += h;
    }
}

TextStyle HeroSlip::footStyle()
{
    return vuvText(12.5);
}

// One line beside the pill while it fits; on a narrow card the overtime
// takes a line of its own under the paid days rather than being cut
// inside its number.
QStringList HeroSlip::footLines() const
{
    return footLinesAt(width());
}

QStringList HeroSlip::footLinesAt(qreal width) const
{
    const TextStyle foot = footStyle();
    const qreal pill = heroPillWidth();
    const qreal room = width - 2 * kHeroSlipPad - pill - 8;
    const QString whole = footline();
    // Without overtime there is nothing to split off, so the line stays whole even when too wide;
    // arrange() then moves it under the amount, where it can wrap. The list is therefore never
    // empty, and paintEvent can divide by its size.
    if (m_slip.otMinutes == 0 || TextBlock::measure(whole, foot, 1e6, false).width() <= room)
        return {whole};
    return {paidText(m_slip), QStringLiteral("OT ") + dayCount(double(m_slip.otMinutes) / 60) + QStringLiteral(" h")};
}

} // namespace vuv::employee
