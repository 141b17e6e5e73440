/*
 * Restyles tooltips, scroll bars and check boxes and hands all other work to the Fusion base
 * style. The metrics and hints set here fix sizes and behaviour, and the draw methods then paint
 * inside the rectangles that result, with colours read from the theme on each call. For scroll
 * bars, subControlRect() is the single source of geometry, and drawComplexControl() asks it where
 * the slider lies. Tooltips depend on polish(), the frame metric, the mask hint and the panel
 * painting together, so a change to one has to be checked against the others.
 */
#include "theme/AppStyle.h"

#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace vuv {
namespace {

constexpr int kScrollBarExtent = 10;
// A lower bound only while the bar is longer than this; subControlRect() lets a shorter bar's
// slider shrink to the bar's length.
constexpr int kScrollBarMinSlider = 28;
constexpr int kCheckBoxSize = 18;

bool isToolTip(const QWidget *w)
{
    // Matched by class name because Qt keeps its tooltip label class out of the public headers.
    return w && w->inherits("QTipLabel");
}

} // namespace

// QProxyStyle takes ownership of the Fusion style created here.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::polish(QWidget *widget)
{
    // The base style goes first, so that its own settings cannot overwrite the ones made below.
    QProxyStyle::polish(widget);
    if (isToolTip(widget)) {
        // Rounded corners need a see-through window; the label's own margin
        // is 1 px, so these make 10 px left and right and 6 px top and bottom.
        widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->setContentsMargins(9, 5, 9, 5);
    }
    // With hover tracking on, Qt repaints the bar as the pointer enters and leaves, which the
    // hover shade in drawComplexControl() relies on.
    if (widget->inherits("QScrollBar"))
        widget->setAttribute(Qt::WA_Hover);
}

void AppStyle::unpolish(QWidget *widget)
{
    if (isToolTip(widget))
        widget->setContentsMargins(0, 0, 0, 0);
    QProxyStyle::unpolish(widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // Qt adds this to the tooltip label's 1 px margin, so any other value would widen the padding
    // set up in polish().
    case PM_ToolTipLabelFrameWidth:
        return 0;
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kScrollBarMinSlider;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckBoxSize;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    switch (hint) {
    // No mask: it would cut the window along whole pixels and spoil the antialiased corners of the
    // painted panel.
    case SH_ToolTip_Mask:
        return 0;
    case SH_ToolTip_WakeUpDelay:
        if (widget) {
            bool ok = false;
            // An unset property, or one that is not a number, leaves ok false and falls through to
            // the base style's delay; a value of 0 counts as set.
            const int ms = widget->property(toolTipWakeUpProperty).toInt(&ok);
            if (ok)
                return ms;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    // Keeps the bars permanently visible instead of letting them fade out as overlays.
    case SH_ScrollBar_Transient:
        return 0;
    // A left click in the groove moves the slider to that spot rather than paging towards it.
    case SH_ScrollBar_LeftClickAbsolutePosition:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const ColorRoles &c = theme().colors();
    switch (element) {
    case PE_PanelTipLabel: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.inverseSurface);
        painter->drawRoundedRect(QRectF(option->rect), 8, 8);
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Inset by half the 2 px border, since a pen is centred on its path: an 18 px indicator
        // gives a 16 px box whose border reaches the full 18 again.
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        const bool enabled = option->state & State_Enabled;
        // The partly checked state is filled like the checked one; only the mark drawn on it
        // differs.
        const bool on = option->state & (State_On | State_NoChange);
        const QColor accent = enabled ? c.primary : withAlpha(c.onSurface, 0.38);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(accent);
            // Without a pen nothing reaches past the path, so the inset is undone to match the
            // outer size and radius of the unchecked box.
            painter->drawRoundedRect(box.adjusted(-1, -1, 1, 1), 7, 7);
            QPen mark(enabled ? c.onPrimary : c.surface, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter->setPen(mark);
            painter->setBrush(Qt::NoBrush);
            const QPointF o = box.topLeft();
            // The mark is laid out on a 16-unit grid. At 18 px the scale is 1 and the dash runs
            // from 4 to 12; a 34 px indicator has a 32 px box, scale 2, and a dash from 8 to 24.
            const qreal s = box.width() / 16.0;
            if (option->state & State_NoChange) {
                painter->drawLine(o + QPointF(4 * s, 8 * s), o + QPointF(12 * s, 8 * s));
            } else {
                const QPointF pts[] = {o + QPointF(3.5 * s, 8.2 * s), o + QPointF(6.6 * s, 11.2 * s),
                                       o + QPointF(12.5 * s, 5 * s)};
                painter->drawPolyline(pts, 3);
            }
        } else {
            painter->setPen(QPen(enabled ? c.outline : withAlpha(c.onSurface, 0.38), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(box, 6, 6); // 7 at the outer edge of the 2 px border
        }
        // The hover tint is laid over either state, so it comes after the box and its mark.
        if (option->state & State_MouseOver && enabled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withAlpha(c.onSurface, 0.06));
            painter->drawRoundedRect(box.adjusted(-1, -1, 1, 1), 7, 7);
        }
        painter->restore();
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ColorRoles &c = theme().colors();
    const QRect slider = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    // The slider is empty when there is nothing to scroll, and then the bar paints nothing at all.
    if (slider.isEmpty())
        return;
    const bool hot = option->state & State_MouseOver;
    // Only a press on the slider itself counts; holding the groove keeps the hover or resting
    // shade.
    const bool down = option->activeSubControls & SC_ScrollBarSlider && option->state & State_Sunken;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(c.onSurfaceVariant, down ? 0.6 : (hot ? 0.45 : 0.3)));
    // A 10 px wide bar leaves a 6 px pill. Half the shorter side, here 3, rounds the ends fully in
    // either orientation.
    const QRectF pill = QRectF(slider).adjusted(2, 2, -2, -2);
    const qreal r = std::min(pill.width(), pill.height()) / 2;
    painter->drawRoundedRect(pill, r, r);
    painter->restore();
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                               const QWidget *widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // No arrow buttons: the groove is the whole bar.
    const QRect groove = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? groove.width() : groove.height();
    // Widened before subtracting, because the distance between two int limits can exceed an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int sliderLength = length;
    // The slider takes the share of the bar that one page takes of the whole content: 200 px,
    // range 300 and page 100 give 200 * 100 / 400 = 50 px.
    if (range > 0)
        sliderLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    // The lower bound is capped at the length because std::clamp needs its bounds in order: a 20
    // px bar gets 20, not 28.
    sliderLength = std::clamp(sliderLength, std::min(kScrollBarMinSlider, length), length);
    // The slider can travel only the length it does not cover. In the 200 px example that is 150
    // px, so position 150 of 0 to 300 starts it at 75.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - sliderLength,
                                              bar->upsideDown);
    const auto span = [&](int from, int len) {
        return horizontal ? QRect(groove.x() + from, groove.y(), len, groove.height())
                          : QRect(groove.x(), groove.y() + from, groove.width(), len);
    };
    switch (sub) {
    case SC_ScrollBarGroove:
        return groove;
    case SC_ScrollBarSlider:
        // With no range there is no slider, although its computed length fills the bar.
        return range > 0 ? span(start, sliderLength) : QRect();
    case SC_ScrollBarSubPage:
        return span(0, start);
    case SC_ScrollBarAddPage:
        // The three parts tile the groove without gap or overlap: 75 before, 50 of slider and 200
        // - 75 - 50 = 75 after.
        return span(start + sliderLength, length - start - sliderLength);
    default:
        return {};
    }
}

} // namespace vuv
