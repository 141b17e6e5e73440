/*
 * Covers a host widget with an overlay that fades a snapshot of the old content into the window
 * colour, then thins that colour out over the live content. Each animation tick stores the
 * progress and repaints; finish(), reached at the end or called early, hides and deletes the
 * overlay.
 */
#include "platform/router/FadeThrough.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vuv {

FadeThrough *FadeThrough::start(QWidget *host, const QPixmap &before)
{
    auto *overlay = new FadeThrough(host, before);
    overlay->show();
    overlay->raise();
    overlay->m_animation->start();
    return overlay;
}

FadeThrough::FadeThrough(QWidget *host, const QPixmap &before)
    : QWidget(host), m_before(before), m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host->rect());
    host->installEventFilter(this);

    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &FadeThrough::finish);
}

void FadeThrough::finish()
{
    if (m_done)
        return;
    // Set before finished() goes out, so a handler that calls finish() again does not emit it
    // twice.
    m_done = true;
    m_animation->stop();
    hide();
    emit finished();
    deleteLater();
}

bool FadeThrough::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The filter only watches; returning false lets the host handle its own resize.
    return false;
}

void FadeThrough::paintEvent(QPaintEvent *)
{
    if (m_done)
        return;
    QPainter p(this);
    const QColor background = palette().color(QPalette::Window);
    // With 300 ms and a share of 0.35, the old content fades for 105 ms and the new one appears
    // over the remaining 195 ms.
    if (m_progress < outShare) {
        // Out: the snapshot fades over the background.
        const double t = QEasingCurve(QEasingCurve::InCubic).valueForProgress(m_progress / outShare);
        p.fillRect(rect(), background);
        p.setOpacity(1.0 - t);
        p.drawPixmap(rect(), m_before);
        return;
    }
    // In: the live new content shows through a background that clears away.
    const double t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress((m_progress - outShare) / (1.0 - outShare));
    p.setOpacity(1.0 - t);
    p.fillRect(rect(), background);
}

} // namespace vuv
