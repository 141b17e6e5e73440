#pragma once

#include "features/employee/garden/SeedPacket.h"
#include "features/employee/garden_art/GardenArt.h"
#include "ui/Pressable.h"

#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QTransform>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

class Looping;

// The mascot's moods; only compared with each other.
enum class RevovMood { happy, open, shades, sleepy };

// A floating "z" of the sleeping mascot: it drifts up and right, grows and
// fades over a 2 s cycle that starts `delay` late; at rest (reduced motion)
// it stands where its cycle is half done.
class Zzz : public QObject
{
    Q_OBJECT
public:
    Zzz(QWidget *owner, qreal fontSize, std::chrono::milliseconds delay);

    struct Frame
    {
        QPointF offset; // from the mark's place
        qreal scale = 1;
        qreal opacity = 1;
    };
    static Frame frameAt(qreal value);
    qreal value() const;
    // Only a mark on show runs its loop; an awake mascot takes no frames for it.
    void setShown(bool shown);

    // Paints the mark with its box's top left at `at`.
    void paint(QPainter &p, QPointF at) const;

signals:
    // A frame of the mark's loop: it moved.
    void moved();

private:
    qreal m_size;
    Looping *m_loop;
    mutable QPainterPath m_path;
    mutable QSizeF m_box;
    mutable qreal m_ascent = 0;
};

// The parakeet itself, for the widgets that show it: mood, cap, the pose
// (sleepy drops 4 px and turns −7°, animated over 400 ms) and the "z" marks.
// The still figure is painted once per appearance, mood, cap and pixel ratio;
// frames only transform it.
class RevovArt : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize kCanvas{112, 132};

    explicit RevovArt(QWidget *owner, RevovMood mood = RevovMood::happy, std::optional<Cosmetic> cap = std::nullopt);

    RevovMood mood() const { return m_mood; }
    void setMood(RevovMood mood);
    const std::optional<Cosmetic> &cap() const { return m_cap; }
    void setCap(std::optional<Cosmetic> cap);
    // 0 standing, 1 the sleepy pose.
    qreal pose() const;
    const Zzz *mark(int index) const;

    // Paints the figure on its canvas (origin at the canvas's top left).
    // `steady`: the caller's own transform stays as it is for a while (no
    // wiggle, no squash), so the turned figure may come from a cache.
    void paint(QPainter &p, bool dark, bool steady = true) const;
    // Where the figure paints on its canvas in its pose now (the marks apart);
    // the whole canvas with room around it before it was first painted.
    QRectF figureBounds() const;
    // The still figure without pose or marks, for one appearance.
    static void paintStill(QPainter &p, RevovMood mood, const std::optional<Cosmetic> &cap, bool dark);

    // Both "z" marks over their whole drift, in either pose, on the canvas:
    // a frame of the marks repaints only this.
    static constexpr QRectF kMarksBox{68, -52, 66, 96};
    // Where a box of the canvas lands on the owner; all of the owner by default.
    void setCanvasToOwner(std::function<QRect(const QRectF &)> map) { m_toOwner = std::move(map); }

private:
    QTransform poseTransform() const;

    QWidget *m_owner;
    RevovMood m_mood;
    std::optional<Cosmetic> m_cap;
    AnimatedValue *m_pose;
    Zzz *m_marks[2];
    std::function<QRect(const QRectF &)> m_toOwner;
    // Where the still figure paints on its canvas, unturned.
    mutable QRectF m_stillBounds;
    mutable QString m_stillKey;
};

// The mascot, still: a 112 × 132 canvas.
class Revov : public ArtWidget
{
    Q_OBJECT
public:
    // Room for the pose, the "z" marks and, in TappableRevov, the bob and wiggle.
    static constexpr QMargins kOverhang{28, 56, 36, 12};

    explicit Revov(RevovMood mood = RevovMood::happy, std::optional<Cosmetic> cap = std::nullopt,
                   QWidget *parent = nullptr);

    RevovArt &art() { return *m_art; }

protected:
    void paintCanvas(QPainter &p) override;

private:
    RevovArt *m_art;
};

// The mascot that bobs, wiggles when tapped and reports the tap. One button
// for assistive technology, with its label; Enter and Space tap it too.
class TappableRevov : public Pressable
{
    Q_OBJECT
public:
    TappableRevov(RevovMood mood, std::optional<Cosmetic> cap, std::function<void()> onTap, bool bob,
                  const QString &label, QWidget *parent = nullptr);

    RevovArt &art() { return *m_art; }
    void setBob(bool bob);
    void setLabel(const QString &label);

    QPoint canvasOrigin() const;
    void placeCanvasAt(QPoint pos) { move(pos - canvasOrigin()); }
    // Where the figure answers a tap and its focus ring goes round it: its
    // canvas, in the widget. What stands beside the mascot keeps clear of it.
    QRect tapArea() const;
    // As ArtWidget::setZoom: the figure and its box at `zoom` times their size.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    // Squash and stretch: the figure scaled about its feet (1, 1 at rest).
    void setStretch(qreal sx, qreal sy);
    QPointF stretch() const { return {m_sx, m_sy}; }

    // The wiggle's turn in degrees after `ms` of its 420 ms.
    static qreal wiggleAngleAt(qreal ms);
    qreal wiggleAngle() const;
    // How far the bob lifts the figure now, in pixels.
    qreal bobLift() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void bobbed();
    qreal shownLift() const;
    // Where the figure lifted by `lift` (and its marks) lies in the widget.
    QRect figureRect(qreal lift) const;

    RevovArt *m_art;
    Looping *m_bob;
    // The lift now on screen; a paint asked for the marks alone keeps to it.
    qreal m_paintedLift = 0;
    bool m_marksOnly = false;
    bool m_wholeAsked = false;
    QVariantAnimation *m_wiggle;
    qreal m_zoom = 1;
    qreal m_sx = 1;
    qreal m_sy = 1;
};

} // namespace vuv::employee
