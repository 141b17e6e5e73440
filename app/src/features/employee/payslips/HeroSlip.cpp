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

namespace vuv::employee {

namespace {

constexpr int kHeroSlipPad = 20;
constexpr int kCardHeight = 150;
// Room under the card for its glow before the next row.
constexpr int kGlowRoom = 14;
constexpr int kHeroSlipHeight = kCardHeight + kGlowRoom;
constexpr char32_t kHeroSlipArrowForward = 0xE5C8;

} // namespace

HeroSlip::HeroSlip(const PayslipSummary &slip, QWidget *parent) : Pressable(parent), m_slip(slip)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&theme(), &Theme::changed, this, [this] {
        updateGlow();
        update();
    });
    setSlip(slip);
}

void HeroSlip::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    updateGlow();
}

void HeroSlip::updateGlow()
{
    Outset *glow = outset();
    if (!glow)
        return;
    glow->setBox(QRectF(0, 0, width(), kCardHeight));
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
    update();
}

QString HeroSlip::headline() const
{
    return monthTitle(m_slip.yearMonth) + QStringLiteral(" · latest");
}

QString HeroSlip::finalisedText() const
{
    static const DatePattern pattern(u"d MMM");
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
    if (m_slip.otMinutes != 0)
        text += QStringLiteral(" · OT ") + dayCount(double(m_slip.otMinutes) / 60) + QStringLiteral(" h");
    return text;
}

QSize HeroSlip::sizeHint() const
{
    return {320, kHeroSlipHeight};
}

QSize HeroSlip::minimumSizeHint() const
{
    return {200, kHeroSlipHeight};
}

void HeroSlip::interactionUpdated()
{
    updateGlow();
    update();
}

//  20 ┌──────────────────────────────────────────┐
//     │ March 2025 · latest        Finalised 1 Apr│  12.5 semi-bold, white 90 %
//     │ ₹42,000.00                                │  36 extra bold, shrinks to fit
//     │ 30 of 31 paid days · OT 7.5 h  (View slip →)│ 12.5 white 85 %, pill 32 high
//  20 └──────────────────────────────────────────┘
void HeroSlip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), kCardHeight);
    paintBrandBox(p, box, radius);
    if (isPressedDown() || isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, isPressedDown() ? 0.12 : 0.06));
        p.drawRoundedRect(box, radius, radius);
    }
    const QRectF inner = box.adjusted(kHeroSlipPad, kHeroSlipPad - 2, -kHeroSlipPad, -kHeroSlipPad + 2);

    const TextStyle small = vuvText(12.5, {.weight = 600});
    const QString finalised = finalisedText();
    const qreal finalisedWidth = finalised.isEmpty() ? 0 : TextBlock::measure(finalised, small, 1e6, false).width();
    const qreal lineHeight = small.lineHeight();
    TextBlock::paint(p, QRectF(inner.left(), inner.top(), inner.width() - finalisedWidth - 8, lineHeight), headline(),
                     small, withAlpha(Qt::white, 0.9), false, Qt::AlignLeft | Qt::AlignVCenter);
    if (!finalised.isEmpty())
        TextBlock::paint(p, QRectF(inner.right() - finalisedWidth, inner.top(), finalisedWidth, lineHeight), finalised,
                         small, withAlpha(Qt::white, 0.9), false, Qt::AlignRight | Qt::AlignVCenter);

    const TextStyle amount =
        shrunkToFit(amountText(), vuvText(36, {.weight = 800, .tabularFigures = true}), inner.width());
    TextBlock::paint(p, QRectF(inner.left(), inner.top() + lineHeight + 4, inner.width(), 48), amountText(), amount,
                     Qt::white, false, Qt::AlignLeft | Qt::AlignVCenter);

    // The pill at the bottom right.
    const TextStyle pillText = vuvText(12.5, {.weight = 700});
    const QString view = QStringLiteral("View slip");
    const qreal viewWidth = TextBlock::measure(view, pillText, 1e6, false).width();
    const QRectF pill(inner.right() - (14 + viewWidth + 4 + 16 + 10), inner.bottom() - 32, 14 + viewWidth + 4 + 16 + 10,
                      32);
    // A white veil under white text lightened the gradient to 3.7:1; a dark
    // one keeps the pill apart from the card and the label legible.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(0x0E, 0x0C, 0x1A), 0.16));
    p.drawRoundedRect(pill, 16, 16);
    TextBlock::paint(p, QRectF(pill.left() + 14, pill.top(), viewWidth, pill.height()), view, pillText, Qt::white,
                     false, Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    const QRectF arrow(pill.left() + 14 + viewWidth + 4, pill.center().y() - 8, 16, 16);
    if (layoutDirection() == Qt::RightToLeft) {
        p.translate(arrow.center());
        p.scale(-1, 1);
        p.translate(-arrow.center());
    }
    VuvIcon::paint(p, arrow, kHeroSlipArrowForward, 16, Qt::white);
    p.restore();

    const TextStyle foot = footStyle();
    const QStringList lines = footLines();
    const qreal lineBox = pill.height() / lines.size();
    for (int i = 0; i < lines.size(); ++i)
        TextBlock::paint(p, QRectF(inner.left(), pill.top() + i * lineBox, footRoom(), lineBox), lines.at(i), foot,
                         withAlpha(Qt::white, 0.85), false, Qt::AlignLeft | Qt::AlignVCenter);
}

TextStyle HeroSlip::footStyle()
{
    return vuvText(12.5);
}

qreal HeroSlip::footRoom() const
{
    const qreal viewWidth =
        TextBlock::measure(QStringLiteral("View slip"), vuvText(12.5, {.weight = 700}), 1e6, false).width();
    const qreal pillWidth = 14 + viewWidth + 4 + 16 + 10;
    return width() - 2 * kHeroSlipPad - pillWidth - 8;
}

// One line beside the pill while it fits; on a narrow card the overtime
// takes a line of its own under the paid days rather than being cut
// inside its number. Only a line too long alone is cut, with "…".
QStringList HeroSlip::footLines() const
{
    const TextStyle foot = footStyle();
    const qreal room = footRoom();
    const QString whole = footline();
    QStringList lines;
    if (m_slip.otMinutes == 0 || TextBlock::measure(whole, foot, 1e6, false).width() <= room)
        lines << whole;
    else
        lines << paidText(m_slip)
              << QStringLiteral("OT ") + dayCount(double(m_slip.otMinutes) / 60) + QStringLiteral(" h");
    for (QString &line : lines)
        line = TextBlock::elided(line, foot, room);
    return lines;
}

} // namespace vuv::employee
