/*
 * Paints a label on an optional rounded fill, or a spinner in the label's place while busy. The
 * look supplies its colours as functions, called again at each paint, so nothing here caches a
 * theme colour. The label lives in the base class's text, which sizeHint() measures and
 * paintEvent() draws.
 */
#include "features/staff/widgets/HrTextButton.h"

#include "ui/PaintedText.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/SmallSpinner.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

HrTextButton::HrTextButton(const QString &label, Look look, QWidget *parent)
    : Pressable(parent), m_look(std::move(look))
{
    followTheme(this);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a spinner colour no spinner is made, and a busy button goes on showing its label.
    if (m_look.spinner) {
        m_spinner = new SmallSpinner(16, 2.5, this);
        m_spinner->hide();
    }
}

void HrTextButton::setBusy(bool busy)
{
    Pressable::setBusy(busy);
    if (m_spinner) {
        m_spinner->setColor(m_look.spinner());
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
        m_spinner->setVisible(busy);
    }
    update();
}

// A 60.2 px label with the default padding asks for 61 + 24 = 85, unless minWidth is larger.
QSize HrTextButton::sizeHint() const
{
    const qreal label = QFontMetricsF(m_look.style.font()).horizontalAdvance(text());
    return {std::max(m_look.minWidth, int(std::ceil(label)) + 2 * m_look.sidePadding), m_look.height};
}

void HrTextButton::changeEvent(QEvent *event)
{
    Pressable::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void HrTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Busy is left out so that the spinner's fill keeps its full strength.
    if (!isEnabled() && !isBusy())
        p.setOpacity(0.4);
    const QRectF box(rect());
    const QColor text = m_look.text();
    p.setPen(Qt::NoPen);
    if (m_look.fill) {
        p.setBrush(m_look.fill());
        p.drawRoundedRect(box, m_look.radius, m_look.radius);
    }
    // Tinted from the label's colour, so the overlay suits filled and plain buttons alike;
    // keyboard focus tints like hover.
    const QColor overlay = isEnabled() && !isBusy() ? stateOverlay(text, isPressedDown(), isHovered() || isFocusShown())
                                                    : QColor(Qt::transparent);
    if (overlay.alpha() > 0) {
        p.setBrush(overlay);
        p.drawRoundedRect(box, m_look.radius, m_look.radius);
    }
    if (isBusy() && m_spinner) {
        // Centred again because the button may have been resized since setBusy().
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
        return;
    }
    p.setFont(m_look.style.font());
    p.setPen(text);
    // Qualified because the local colour named text hides the method.
    drawReportedText(p, rect(), Qt::AlignCenter | Qt::TextSingleLine, Pressable::text());
}

} // namespace vuv::staff
