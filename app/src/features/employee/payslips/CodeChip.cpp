/*
 * Draws a small rounded chip with a coloured swatch holding an attendance code and the day count
 * beside it. The size hint and the painter take the swatch's width from the same helper and share
 * the text styles, so the fixed-size chip has room for just what is drawn. A theme change only
 * repaints it.
 */
#include "features/employee/payslips/CodeChip.h"

#include "features/employee/documents/PayslipText.h"
#include "theme/Theme.h"
#include "ui/AttendanceUi.h"
#include "ui/VuvLabel.h"

#include <QPainter>

namespace vuv::employee {

namespace {
constexpr int kCodeChipHeight = 28;
constexpr int kCodeChipPad = 4;
const TextStyle &codeStyle()
{
    static const TextStyle style = vuvText(10.5, {.weight = 800});
    return style;
}
const TextStyle &countStyle()
{
    static const TextStyle style = vuvText(12, {.weight = 700, .tabularFigures = true});
    return style;
}
} // namespace

CodeChip::CodeChip(AttendanceCode code, double count, QWidget *parent) : QWidget(parent), m_code(code), m_count(count)
{
    setAccessibleName(label(code) + QStringLiteral(": ") + countText());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString CodeChip::countText() const
{
    return dayCount(m_count);
}

qreal CodeChip::swatchWidth() const
{
    // At least 26 px, so short codes get equal swatches: a 12 px text would need 22 and gets 26, a
    // 20 px text gets 30.
    return qMax<qreal>(26, TextBlock::measure(AttendanceUi::display(m_code), codeStyle(), 1e6, false).width() + 10);
}

QSize CodeChip::sizeHint() const
{
    const qreal count = TextBlock::measure(countText(), countStyle(), 1e6, false).width();
    // Left pad, swatch, gap, count, right pad: with a 26 px swatch and a 14 px count, 4 + 26 + 7 +
    // 14 + 10 = 61. The gap of 7 must match the one in paintEvent.
    return {int(std::ceil(kCodeChipPad + swatchWidth() + 7 + count + 10)), kCodeChipHeight};
}

void CodeChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    p.setPen(Qt::NoPen);
    p.setBrush(c.surfaceContainerLow);
    p.drawRoundedRect(QRectF(rect()), 9, 9);
    const QRectF swatch(kCodeChipPad, (kCodeChipHeight - 20) / 2.0, swatchWidth(), 20);
    attendanceFill(m_code, 6).paint(p, swatch);
    TextBlock::paint(p, swatch, AttendanceUi::display(m_code), codeStyle(), theme().vuv().attendance(m_code).fg, false,
                     Qt::AlignCenter);
    TextBlock::paint(p, QRectF(swatch.right() + 7, 0, width() - swatch.right() - 7, kCodeChipHeight), countText(),
                     countStyle(), c.onSurface, false, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv::employee
