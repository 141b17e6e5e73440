#include "ui/Outset.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace vuv {

Outset::Outset(QWidget *target)
    : QWidget(target->parentWidget())
    , m_target(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    sync();
}

void Outset::setShadows(const QList<Layer> &layers, const Corners &radii)
{
    m_layers = layers;
    m_radii = radii;
    sync();
    update();
}

void Outset::setRing(std::optional<FocusRing> ring)
{
    m_ring = std::move(ring);
    sync();
    update();
}

void Outset::setScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

void Outset::setBox(const QRectF &box)
{
    m_box = box;
    sync();
    update();
}

QRectF Outset::boxInTarget() const
{
    return m_box ? *m_box : QRectF(m_target ? QRectF(m_target->rect()) : QRectF());
}

QMarginsF Outset::reach() const
{
    QMarginsF m;
    for (const Layer &l : m_layers) {
        const QMarginsF e = shadowExtent(l.level);
        m = QMarginsF(std::max(m.left(), e.left()), std::max(m.top(), e.top()), std::max(m.right(), e.right()),
                      std::max(m.bottom(), e.bottom()));
    }
    if (m_ring) {
        const qreal by = std::max<qreal>(0, m_ring->offset + FocusRing::width);
        m = QMarginsF(std::max(m.left(), by), std::max(m.top(), by), std::max(m.right(), by),
                      std::max(m.bottom(), by));
    }
    return m + QMarginsF(1, 1, 1, 1);
}

void Outset::sync()
{
    if (!m_target)
        return;
    QWidget *parent = m_target->parentWidget();
    if (parentWidget() != parent) {
        setParent(parent); // hides us; shown again below when the target is
    }
    if (!parent) {
        hide();
        return;
    }
    const QMarginsF m = reach();
    const QRect box = m_target->geometry();
    setGeometry(box.adjusted(-int(std::ceil(m.left())), -int(std::ceil(m.top())), int(std::ceil(m.right())),
                             int(std::ceil(m.bottom()))));
    const bool wanted = m_target->isVisibleTo(parent) && (!m_layers.isEmpty() || m_ring);
    if (wanted != isVisibleTo(parent))
        setVisible(wanted);
    stackUnder(m_target);
}

bool Outset::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            sync();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Outset::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin = m_target->geometry().topLeft() - geometry().topLeft();
    const QRectF box = boxInTarget().translated(origin);
    if (m_scale != 1)
        scaleAbout(p, box.center(), m_scale);
    for (const Layer &l : m_layers) {
        if (l.opacity <= 0)
            continue;
        p.setOpacity(l.opacity);
        paintBoxShadows(p, box, m_radii, l.level);
    }
    p.setOpacity(1);
    if (m_ring)
        m_ring->paint(p, box);
}

} // namespace vuv
