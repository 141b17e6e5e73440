#pragma once

#include <QProxyStyle>

namespace vuv {

// The application style for the few stock controls the program keeps:
// tooltips, scroll bars and check boxes take the theme's look; everything
// else is painted by our own components. Built on Fusion so the rest stays
// plain and predictable on every desktop.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // A widget property (int, ms) that sets how long the pointer rests on the
    // widget before its tooltip shows; without it the platform's delay holds.
    static constexpr const char *toolTipWakeUpProperty = "vuvToolTipWakeUpMs";

    AppStyle();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
};

} // namespace vuv
