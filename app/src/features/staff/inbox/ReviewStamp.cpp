/*
 * Paints a status badge whose look depends only on its status and one progress value. Each landing
 * sets that value back to 0 and runs it to 1, each change of the value asks for a repaint, and
 * painting turns the current value into opacity, scale and angle through frameAt(). The size hint
 * and the painting build on the same padding, icon and gap constants, so a change to the layout
 * has to reach both.
 */
#include "features/staff/inbox/ReviewStamp.h"

#include "ui/PaintedText.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr char32_t kVerified = 0xEF76;
constexpr char32_t kApprove = 0xE8DC; // thumb_up, as the menu's "Approve"
constexpr qreal kReviewStampPadX = 12;
constexpr qreal kReviewStampHeight = 34;
constexpr qreal kReviewStampIcon = 18;
constexpr qreal kReviewStampGap = 6;
// Room around the box for its turn.
constexpr int kReviewStampInset = 6;

TextStyle stampText()
{
    return vuvText(13, {.weight = 800, .tracking = 0.02});
}

} // namespace

ReviewStamp::Frame ReviewStamp::frameAt(qreal t)
{
    t = std::clamp<qreal>(t, 0, 1);
    Frame f{};
    // Fully opaque from t = 0.4 on: t = 0.2 gives 0.5, and later values are capped at 1.
    f.opacity = std::min<qreal>(t / 0.4, 1);
    if (t < 0.6) {
        static const QEasingCurve landing = cubicEasing(0.3, 1.4, 0.5, 1.0);
        const qreal c = landing.valueForProgress(t);
        // The eased value reaches 0.6 early and may overshoot; the clamp then holds the scale at
        // 0.95, where the second phase picks it up.
        f.scale = 1.6 - 0.65 * std::clamp<qreal>(c / 0.6, 0, 1);
        // The turn is linear: t = 0.3 gives -9. It reaches -6 at t = 0.6, which equals
        // settledDegrees, so the angle does not jump between the phases.
        f.degrees = t / 0.6 * 6 - 12;
    } else {
        // Grows back over the last 40 percent: t = 0.8 gives 0.975.
        f.scale = 0.95 + 0.05 * (t - 0.6) / 0.4;
        f.degrees = settledDegrees;
    }
    return f;
}

ReviewStamp::ReviewStamp(DprStatus status, QWidget *parent)
    : QWidget(parent), m_status(status), m_progress(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    followTheme(this);
    connect(m_progress, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(text());
    land();
}

QString ReviewStamp::text() const
{
    return m_status == DprStatus::approved ? QStringLiteral("Approved") : QStringLiteral("Reviewed");
}

void ReviewStamp::setStatus(DprStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    setAccessibleName(text());
    // The two words differ in width, so the parent layout has to ask for sizeHint() again.
    updateGeometry();
    land();
}

void ReviewStamp::land()
{
    ++m_landings;
    // Going back to 0 first makes a landing that interrupts another one start from the beginning.
    m_progress->jumpTo(0);
    m_progress->animateTo(1, landMs, linearEasing());
    update();
}

qreal ReviewStamp::progress() const
{
    return m_progress->value();
}

QSize ReviewStamp::sizeHint() const
{
    const QFontMetricsF fm(stampText().font());
    const qreal w =
        kReviewStampPadX + kReviewStampIcon + kReviewStampGap + fm.horizontalAdvance(text()) + kReviewStampPadX;
    // Rounded up so that a fraction of a pixel in the text's width is not cut off.
    return {int(std::ceil(w)) + 2 * kReviewStampInset, int(kReviewStampHeight) + 2 * kReviewStampInset};
}

void ReviewStamp::paintEvent(QPaintEvent *)
{
    const Frame f = frame();
    if (f.opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(f.opacity);
    const QRectF box =
        QRectF(rect()).adjusted(kReviewStampInset, kReviewStampInset, -kReviewStampInset, -kReviewStampInset);
    // Moves the origin to the box's centre and back, so that the turn and the scale happen about
    // the centre and not the widget's corner.
    p.translate(box.center());
    p.rotate(f.degrees);
    p.scale(f.scale, f.scale);
    p.translate(-box.center());
    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    p.setPen(QPen(done.strong, 1.5));
    p.setBrush(done.fill);
    p.drawRoundedRect(box, 10, 10);
    const QRectF icon(box.left() + kReviewStampPadX, box.center().y() - kReviewStampIcon / 2, kReviewStampIcon,
                      kReviewStampIcon);
    VuvIcon::paint(p, icon, m_status == DprStatus::approved ? kApprove : kVerified, kReviewStampIcon, done.fg, true);
    p.setPen(done.fg);
    p.setFont(stampText().font());
    drawReportedText(
        p,
        QRectF(icon.right() + kReviewStampGap, box.top(), box.right() - icon.right() - kReviewStampGap, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace vuv::staff
