#include "features/staff/widgets/HrTones.h"

#include "theme/Paint.h"
#include "theme/Theme.h"

namespace vuv::staff {

HrTones HrTones::of(const ColorRoles &c, const VuvTokenSet &tokens, bool dark)
{
    const StateColors &inProgress = tokens.statusByKey(u"inProgress");
    HrTones t;
    t.line = c.surfaceContainerHigh;
    // The same rule as SurfaceX::cardColor, taken from the scheme given here.
    t.card = dark ? c.surfaceContainer : c.surfaceContainerLowest;
    t.inputFill = dark ? c.surfaceContainerHigh : c.surfaceContainerLow;
    t.body = dark ? c.onSurfaceVariant : QColor::fromRgba(0xFF45435A);
    t.warm = dark ? mix(c.surfaceContainer, c.tertiaryContainer, 0.2) : QColor::fromRgba(0xFFFFF6EC);
    t.dangerOutline = dark ? c.error : QColor::fromRgba(0xFFFFB3B5);
    t.dangerFill = dark ? mix(c.surfaceContainerHigh, c.errorContainer, 0.5) : QColor::fromRgba(0xFFFFF0F0);
    t.selected = dark ? inProgress.fill : QColor::fromRgba(0xFFF3F0FF);
    t.selectedOutline = dark ? inProgress.strong : c.inversePrimary;
    // Light keeps a fixed cream whatever the accent; dark takes a trace of it.
    t.dirty = dark ? mix(c.surfaceContainer, tokens.colors.accent, 0.08) : QColor::fromRgba(0xFFFFFBF4);
    t.muted = QColor::fromRgba(dark ? 0xFF5D5A70 : 0xFFB3B0C5);
    t.lockedText = QColor::fromRgba(dark ? 0xFFD5F2E1 : 0xFF0E3B23);
    return t;
}

namespace HrTonesX {

HrTones hr()
{
    return HrTones::of(theme().colors(), theme().vuv().tokens, theme().isDark());
}

} // namespace HrTonesX

} // namespace vuv::staff
