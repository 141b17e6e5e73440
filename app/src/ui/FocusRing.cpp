/*
 * Decides when keyboard focus is shown and paints the ring around a control. An application-wide
 * event filter records the latest kind of input, which shownFor() weighs against the focus reason.
 * Painting takes its geometry from outerRect() and its colour from effectiveColor().
 */
#include "ui/FocusRing.h"

#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace vuv {

namespace {

// What the person last used: the keyboard or a pointer. Seen for every
// object of the application, before the object itself handles the event.
class InputModality : public QObject
{
public:
    bool pointerLast = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            pointerLast = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            pointerLast = true;
            break;
        default:
            break;
        }
        // Never consumes the event, so input reaches its target as usual.
        return false;
    }
};

// The tracker belongs to the application; the guarded pointer turns null when it is deleted, so
// followInput() can make another for a later application.
QPointer<InputModality> &modality()
{
    static QPointer<InputModality> instance;
    return instance;
}

} // namespace

void FocusRing::followInput()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (modality() || !app)
        return;
    auto *tracker = new InputModality;
    tracker->setParent(app);
    app->installEventFilter(tracker);
    modality() = tracker;
}

bool FocusRing::shownFor(Qt::FocusReason reason)
{
    const bool byKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    // Without a tracker the focus reason alone decides.
    return byKeyboard && !(modality() && modality()->pointerLast);
}

QRectF FocusRing::outerRect(const QRectF &child) const
{
    // With offset 2 and thickness 2 the rectangle grows by 4 on each side; with offset −4 it
    // shrinks by 2.
    const qreal by = offset + thickness;
    return child.adjusted(-by, -by, by, by);
}

QColor FocusRing::effectiveColor() const
{
    return color ? *color : theme().vuv().focusRing();
}

void FocusRing::paint(QPainter &p, const QRectF &child) const
{
    const QRectF outer = outerRect(child);
    // No room would be left for the hole inside the border.
    if (outer.width() <= 2 * thickness || outer.height() <= 2 * thickness)
        return;
    // Radius 8, offset 2 and thickness 2 give an outer radius of 12 and an inner one of 10, which
    // keeps the border even round the corners.
    const qreal r = std::max<qreal>(0, radius + offset + thickness);
    QPainterPath ring = roundedPath(outer, r);
    ring.addPath(
        roundedPath(outer.adjusted(thickness, thickness, -thickness, -thickness), std::max<qreal>(0, r - thickness)));
    // Odd-even filling leaves the inner path as a hole.
    ring.setFillRule(Qt::OddEvenFill);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ring, effectiveColor());
    p.restore();
}

} // namespace vuv
