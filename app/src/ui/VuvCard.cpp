/*
 * Draws a rounded card surface around one content widget and adds hover, press and focus feedback
 * when the card has a tap action. The card keeps its content in no layout, so it computes its own
 * size hints from the content plus the padding and sets the content's geometry by hand in place().
 * Fill, highlight and border are painted inside the widget, while the shadow and focus ring go to
 * an Outset that updateOutset() refreshes after a change of theme, interaction, radius or
 * elevation.
 */
#include "ui/VuvCard.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"

#include <QEvent>
#include <QPainter>

namespace vuv {

VuvCard::VuvCard(QWidget *content, QMargins padding, qreal radius, int elevation, bool outline, QWidget *parent)
    : Pressable(parent), m_padding(padding), m_radius(radius), m_elevation(elevation), m_outline(outline),
      m_ink(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    setInertWithoutAction(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A switch between light and dark adds or removes the shadow, so a repaint alone would not be
    // enough.
    connect(&theme(), &Theme::changed, this, [this] {
        updateOutset();
        update();
    });
    connect(this, &Pressable::interactionChanged, this, [this] { updateOutset(); });
    setContent(content);
    updateOutset();
}

void VuvCard::setContent(QWidget *content)
{
    // Passing the current content again must not delete it. Replaced content goes through
    // deleteLater(), so it may still be handling an event at this moment.
    if (m_content && m_content != content)
        m_content->deleteLater();
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        // setParent() hides a widget, so the content has to be shown again.
        m_content->show();
    }
    place();
    updateGeometry();
}

void VuvCard::setPadding(QMargins padding)
{
    m_padding = padding;
    place();
    updateGeometry();
}

void VuvCard::setRadius(qreal radius)
{
    m_radius = radius;
    updateOutset();
    update();
}

void VuvCard::setElevation(int elevation)
{
    m_elevation = elevation;
    updateOutset();
    update();
}

void VuvCard::setOutline(bool outline)
{
    m_outline = outline;
    update();
}

bool VuvCard::drawsBorder() const
{
    // A raised card gives up its outline in the dark appearance only; a flat one keeps it in both.
    return m_outline && !(m_elevation > 0 && theme().isDark());
}

int VuvCard::drawnShadowLevel() const
{
    return (theme().isDark() || m_elevation < 1 || m_elevation > 3) ? 0 : m_elevation;
}

void VuvCard::updateOutset()
{
    const int level = drawnShadowLevel();
    QList<Outset::Layer> layers;
    if (level > 0)
        layers.append({theme().vuv().tokens.shadow(level), 1.0});
    // Once an Outset exists the method must go on even with nothing to draw: when a raised card
    // turns dark, the empty list is what clears the old shadow.
    if (layers.isEmpty() && !isFocusShown() && !hasOutset())
        return; // no underlay needed (yet)
    Outset *o = outset();
    if (!o)
        return;
    o->setShadows(layers, m_radius);
    o->setRing(isFocusShown() ? std::optional(FocusRing{m_radius, 2, std::nullopt}) : std::nullopt);
}

QSize VuvCard::sizeHint() const
{
    const QSize inner = m_content ? m_content->sizeHint() : QSize(0, 0);
    return inner.grownBy(m_padding);
}

QSize VuvCard::minimumSizeHint() const
{
    const QSize inner = m_content ? m_content->minimumSizeHint() : QSize(0, 0);
    return inner.grownBy(m_padding);
}

bool VuvCard::hasHeightForWidth() const
{
    return m_content && m_content->hasHeightForWidth();
}

int VuvCard::heightForWidth(int width) const
{
    if (!m_content)
        return m_padding.top() + m_padding.bottom();
    // With a width of 300 and 16 of padding on each side the content is asked for its height at
    // 268; an answer of 40 makes the card 72 high.
    const int inner = width - m_padding.left() - m_padding.right();
    const int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    return h + m_padding.top() + m_padding.bottom();
}

bool VuvCard::event(QEvent *event)
{
    // The content sits in no layout of ours: when its size hints change, Qt
    // only asks us to lay out again. Our own hints follow it, so the layout
    // that holds the card must hear of it too, or the card keeps its old
    // height and cuts what grew.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // The hints can change while the card keeps its size, and then no resize event would place
        // the content.
        place();
    }
    return Pressable::event(event);
}

void VuvCard::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    place();
}

void VuvCard::place()
{
    if (m_content)
        m_content->setGeometry(rect().marginsRemoved(m_padding));
}

void VuvCard::interactionUpdated()
{
    m_ink->animateTo(overlayAmount(isPressedDown(), isHovered()), motion::surfaceMs, standardEasing());
}

void VuvCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const QRectF box = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(theme().cardColor());
    p.drawRoundedRect(box, m_radius, m_radius);
    if (m_ink->value() > 0) {
        p.setBrush(withAlpha(c.onSurface, m_ink->value()));
        p.drawRoundedRect(box, m_radius, m_radius);
    }
    if (drawsBorder()) {
        // The 1 px pen is centred on its path, so the path moves in by half a pixel to keep the
        // line inside the widget; a radius of 20 becomes 19.5 so that the curves stay parallel.
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5, m_radius - 0.5);
    }
}

} // namespace vuv
