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

namespace vuv::employee {

namespace {
constexpr int kSlipRowHeight = 72;
constexpr qreal kSlipRowRadius = 18;
constexpr char32_t kSlipRowChevronRight = 0xE5CC;
} // namespace

SlipRow::SlipRow(const PayslipSummary &slip, QWidget *parent) : Pressable(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    setSlip(slip);
}

void SlipRow::setSlip(const PayslipSummary &slip)
{
    m_slip = slip;
    setAccessibleName(monthTitle(slip.yearMonth) + QStringLiteral(", ") + paidText(slip) + QStringLiteral(", ") +
                      formatInr(slip.netPaise));
    update();
}

QSize SlipRow::sizeHint() const
{
    return {320, kSlipRowHeight};
}

QSize SlipRow::minimumSizeHint() const
{
    return {200, kSlipRowHeight};
}

void SlipRow::interactionUpdated()
{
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
        p.translate(chevron.center());
        p.scale(-1, 1);
        p.translate(-chevron.center());
    }
    VuvIcon::paint(p, chevron, kSlipRowChevronRight, 20, c.outline);
    p.restore();

    const TextStyle netStyle = vuvText(15, {.weight = 800, .tabularFigures = true});
    const QString net = formatInr(m_slip.netPaise);
    const qreal netWidth = TextBlock::measure(net, netStyle, 1e6, false).width();
    const QRectF netBox(chevron.left() - 4 - netWidth, 0, netWidth, height());
    TextBlock::paint(p, netBox, net, netStyle, c.onSurface, false, Qt::AlignRight | Qt::AlignVCenter);

    const qreal left = tile.right() + 12;
    const qreal textWidth = qMax<qreal>(0, netBox.left() - 10 - left);
    const TextStyle title = vuvText(14.5, {.weight = 700});
    const TextStyle sub = vuvText(12);
    const qreal titleHeight = title.lineHeight();
    const qreal subHeight = sub.lineHeight();
    const qreal top = (height() - titleHeight - 2 - subHeight) / 2;
    TextBlock::paint(p, QRectF(left, top, textWidth, titleHeight), monthTitle(m_slip.yearMonth), title, c.onSurface,
                     false, Qt::AlignLeft | Qt::AlignVCenter);
    TextBlock::paint(p, QRectF(left, top + titleHeight + 2, textWidth, subHeight), paidText(m_slip), sub,
                     c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv::employee
