#include "features/employee/payslips/MoneyRow.h"

#include "money/Money.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vuv::employee {

namespace {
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
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(line.label + (line.detail.isEmpty() ? QString() : QStringLiteral(", ") + line.detail) +
                      QStringLiteral(", ") + amount());
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString MoneyRow::amountText(qint64 paise, bool minus)
{
    const QString plain = formatInr(paise);
    return minus && paise != 0 ? QStringLiteral("\u2212 ") + plain : plain;
}

MoneyRow::Tone MoneyRow::toneOf(qint64 paise, bool minus)
{
    if (!minus)
        return Tone::normal;
    return paise != 0 ? Tone::error : Tone::muted;
}

QSize MoneyRow::sizeHint() const
{
    return {300, int(std::ceil(kAbove + moneyRowLabelStyle().lineHeight()))};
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
    const QFontMetricsF amountMetrics(amountFont, this);
    const qreal lineTop = kAbove;
    const qreal baseline =
        lineTop + (moneyRowLabelStyle().lineHeight() - labelMetrics.height()) / 2 + labelMetrics.ascent();

    const QString amountShown = amount();
    const qreal amountWidth = amountMetrics.horizontalAdvance(amountShown);
    p.setFont(amountFont);
    p.setPen(amountColor);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.drawText(QPointF(rtl ? 0 : width() - amountWidth, baseline), amountShown);

    const qreal free = width() - amountWidth - 12;
    const QString label = labelMetrics.elidedText(m_line.label, Qt::ElideRight, free);
    const qreal labelWidth = labelMetrics.horizontalAdvance(label);
    const qreal left = rtl ? amountWidth + 12 : 0;
    p.setFont(labelFont);
    p.setPen(c.onSurface);
    p.drawText(QPointF(left, baseline), label);
    if (!m_line.detail.isEmpty() && label == m_line.label) {
        const QFontMetricsF detailMetrics(detailFont, this);
        const qreal gap = labelMetrics.horizontalAdvance(QStringLiteral("  "));
        const QString detail = detailMetrics.elidedText(m_line.detail, Qt::ElideRight, free - labelWidth - gap);
        p.setFont(detailFont);
        p.setPen(c.onSurfaceVariant);
        p.drawText(QPointF(left + labelWidth + gap, baseline), detail);
    }
}

} // namespace vuv::employee
