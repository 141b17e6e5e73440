/*
 * Paints placeholder boxes with a moving highlight and stacks them into card rows that mimic a
 * list while it loads. Each box owns a loop whose value is read at paint time to place the
 * gradient, so painting keeps no animation state of its own. The list wraps its rows in a delayed
 * reveal.
 */
#include "ui/Skeleton.h"

#include "platform/accessibility/Accessibility.h"
#include "theme/Theme.h"
#include "ui/AmbientLoop.h"
#include "ui/DelayedReveal.h"
#include "ui/Motion.h"
#include "ui/VuvCard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

Skeleton::Skeleton(std::optional<int> width, int height, qreal radius, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height), m_radius(radius),
      m_sweep(new AmbientLoop(this, {.period = std::chrono::milliseconds(motion::shimmerMs)}))
{
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
    if (width)
        setFixedSize(*width, height);
    else {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void Skeleton::setWidthFraction(qreal fraction)
{
    // Only the painted part shrinks; the widget keeps its size, so the layout around it does not
    // move.
    m_fraction = fraction;
    update();
}

qreal Skeleton::phase() const
{
    return m_sweep->value();
}

bool Skeleton::isAnimating() const
{
    return m_sweep->isTicking();
}

QSize Skeleton::sizeHint() const
{
    return {m_width.value_or(120), m_height};
}

void Skeleton::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF box(0, 0, width() * m_fraction, height());
    if (Accessibility::instance().reducedMotion()) {
        p.setBrush(c.surfaceContainerHighest);
    } else {
        // Alignment x from 4v − 3 to 4v − 1: the band crosses the box during
        // the middle half of each period; the edge colour continues beyond.
        const qreal v = phase();
        // Maps -1 to the box's left edge, 0 to its centre and 1 to its right edge. At v = 0.5 the
        // gradient runs from -1 to 1, with the highlight in the middle. At v = 0 it ends at the
        // left edge and at v = 1 it starts at the right one, so both fill the box with the edge
        // colour and the loop restarts without a visible jump.
        const auto at = [&box](qreal a) { return box.center().x() + a * box.width() / 2; };
        QLinearGradient g(at(4 * v - 3), 0, at(4 * v - 1), 0);
        g.setColorAt(0, c.surfaceContainerHighest);
        g.setColorAt(0.5, c.surfaceContainerHigh);
        g.setColorAt(1, c.surfaceContainerHighest);
        g.setSpread(QGradient::PadSpread);
        p.setBrush(g);
    }
    p.drawRoundedRect(box, m_radius, m_radius);
}

qreal ListSkeleton::firstLineFraction(int index)
{
    // Uneven widths that repeat after six rows: index 7 gives 0.5. The index must not be negative.
    static constexpr qreal fractions[] = {0.7, 0.5, 0.64, 0.44, 0.58, 0.48};
    return fractions[index % 6];
}

ListSkeleton::ListSkeleton(int count, QWidget *parent) : QWidget(parent)
{
    auto *list = new QWidget;
    auto *v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto *rowBox = new QWidget;
        auto *row = new QHBoxLayout(rowBox);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new Skeleton(48, 52, 12));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(8);
        // This stretch and the one below centre the two lines, 13 + 8 + 10 = 31 high, beside the
        // 52 high box.
        lines->addStretch(1);
        auto *first = new Skeleton(std::nullopt, 13, 7);
        first->setWidthFraction(firstLineFraction(i));
        auto *second = new Skeleton(std::nullopt, 10, 5);
        second->setWidthFraction(0.6);
        lines->addWidget(first);
        lines->addWidget(second);
        lines->addStretch(1);
        row->addLayout(lines, 1);
        v->addWidget(new VuvCard(rowBox, QMargins(12, 12, 12, 12), 18, 0, true));
        v->addSpacing(10);
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new DelayedReveal(list));
    setAccessibleName(QStringLiteral("Loading"));
}

} // namespace vuv
