#include "ui/Outset.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vuv {

Outset::Outset(QWidget *target) : QWidget(target->parentWidget()), m_target(target)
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
        const qreal by = std::max<qreal>(0, m_ring->offset + m_ring->thickness);
        m = QMarginsF(std::max(m.left(), by), std::max(m.top(), by), std::max(m.right(), by), std::max(m.bottom(), by));
    }
    return m + QMarginsF(1, 1, 1, 1);
}

namespace {

// The widget to paint in: the target's parent, or the nearest ancestor that
// has room for `reach` around the target, so that a ring or shadow is not cut
// by a container as tight as the control itself. A scroll area's viewport and
// a window are as far as it goes.
QWidget *hostFor(QWidget *target, const QMargins &reach, QList<QWidget *> *between)
{
    QWidget *host = target->parentWidget();
    if (!host)
        return nullptr;
    QRect needed = target->geometry().marginsAdded(reach);
    while (!host->rect().contains(needed) && !host->isWindow() && host->parentWidget() &&
           !qobject_cast<QAbstractScrollArea *>(host->parentWidget())) {
        between->append(host);
        needed.translate(host->pos());
        host = host->parentWidget();
    }
    return host;
}

} // namespace

void Outset::sync()
{
    if (!m_target)
        return;
    const QMarginsF m = reach();
    const QMargins room(int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())),
                        int(std::ceil(m.bottom())));
    QList<QWidget *> between;
    QWidget *host = hostFor(m_target, room, &between);
    if (parentWidget() != host)
        setParent(host); // hides us; shown again below when the target is
    // Follow the containers in between too: their moves move the target.
    for (const QPointer<QWidget> &w : std::as_const(m_between))
        if (w && !between.contains(w.data()))
            w->removeEventFilter(this);
    m_between.clear();
    for (QWidget *w : between) {
        w->installEventFilter(this);
        m_between.append(w);
    }
    // A host chosen while the layout was still settling may end up tighter
    // than what we paint (a card laid out large first, then shrunk to its
    // content): its resize chooses again.
    if (m_host != host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        if (host)
            host->installEventFilter(this);
    }
    if (!host) {
        hide();
        return;
    }
    const QRect box(m_target->mapTo(host, QPoint(0, 0)), m_target->size());
    setGeometry(box.marginsAdded(room));
    const bool wanted = m_target->isVisibleTo(host) && (!m_layers.isEmpty() || m_ring);
    if (wanted != isVisibleTo(host))
        setVisible(wanted);
    if (between.isEmpty()) {
        stackUnder(m_target);
        return;
    }
    // Right above the container that holds the target: the container is
    // usually bare, and what it holds paints over nothing of ours but the
    // target's own box, which the ring and shadows stay outside of.
    QWidget *holder = between.last();
    const QObjectList &siblings = host->children();
    const qsizetype at = siblings.indexOf(holder);
    QWidget *next = nullptr;
    for (qsizetype i = at + 1; i < siblings.size() && !next; ++i)
        if (auto *w = qobject_cast<QWidget *>(siblings[i]); w && w != this && !w->isWindow())
            next = w;
    if (next)
        stackUnder(next);
    else
        raise();
}

bool Outset::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target || m_between.contains(static_cast<QWidget *>(watched))) {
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
    } else if (watched == m_host && event->type() == QEvent::Resize) {
        sync();
    }
    return QWidget::eventFilter(watched, event);
}

void Outset::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin = m_target->mapTo(parentWidget(), QPoint(0, 0)) - geometry().topLeft();
    const QRectF box = boxInTarget().translated(origin);
    if (m_scale != 1)
        scaleAbout(p, box.center(), m_scale);
    // Shadows fall outside the box only: hosted above the target's container
    // we would otherwise paint them over the target itself.
    p.save();
    QPainterPath outside;
    outside.addRect(QRectF(rect()).adjusted(-box.width(), -box.height(), box.width(), box.height()));
    outside.addPath(roundedPath(box, m_radii));
    p.setClipPath(outside);
    for (const Layer &l : m_layers) {
        if (l.opacity <= 0)
            continue;
        p.setOpacity(l.opacity);
        paintBoxShadows(p, box, m_radii, l.level);
    }
    p.restore();
    if (m_ring)
        m_ring->paint(p, box);
}

} // namespace vuv
