#include "features/staff/employee_profile_screen/ProfileParts.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {
constexpr int kHeight = 40;
constexpr int kSide = 14;
constexpr int kIcon = 18;
constexpr int kGap = 6;
constexpr qreal kRadius = 12;
const TextStyle &labelStyle()
{
    static const TextStyle style = vuvText(13.5, {.weight = 700});
    return style;
}
} // namespace

ProfileActionBar::ProfileActionBar(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedHeight(barHeight);
}

QSize ProfileActionBar::sizeHint() const
{
    return QSize(parentWidget() ? parentWidget()->width() : 600, barHeight);
}

void ProfileActionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const HrTones tones = HrTonesX::hr();
    p.fillRect(rect(), tones.card);
    p.fillRect(QRect(0, 0, width(), 1), tones.line);
}

DangerOutlineButton::DangerOutlineButton(const QString &label, char32_t icon, QWidget *parent)
    : Pressable(parent), m_icon(icon)
{
    followTheme(this);
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QColor DangerOutlineButton::contentColor() const
{
    const ColorRoles &c = theme().colors();
    return isEnabled() ? c.error : withAlpha(c.onSurface, 0.38);
}

QSize DangerOutlineButton::sizeHint() const
{
    const qreal label = TextBlock::measure(text(), labelStyle(), 1e6, false).width();
    return QSize(int(std::ceil(kSide + kIcon + kGap + label + kSide)), kHeight);
}

void DangerOutlineButton::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = isFocusShown() ? 2 : 1.5;
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (isEnabled() && (isHovered() || isPressedDown())) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(c.error, isPressedDown(), true));
        p.drawRoundedRect(box, kRadius, kRadius);
    }
    const QColor outline =
        !isEnabled() ? withAlpha(c.onSurface, 0.12) : (isFocusShown() ? theme().vuv().focusRing() : c.error);
    p.setPen(QPen(outline, w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, kRadius, kRadius);
    const QColor content = contentColor();
    VuvIcon::paint(p, QRectF(kSide, (height() - kIcon) / 2.0, kIcon, kIcon), m_icon, kIcon, content);
    const qreal x = kSide + kIcon + kGap;
    TextBlock::paint(p, QRectF(x, 0, width() - x - kSide + 2, height()), text(), labelStyle(), content, false,
                     Qt::AlignLeft | Qt::AlignVCenter);
}

void DangerOutlineButton::changeEvent(QEvent *event)
{
    Pressable::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace vuv::staff
