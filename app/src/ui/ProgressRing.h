#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace vuv {

class AnimatedValue;
struct TextStyle;

// A number over a caption, centred as a pair inside a ring's hole (onSurface
// and onSurfaceVariant); an empty text takes no room.
void paintRingCentre(QPainter &p, const QRectF &hole, const QString &number, const TextStyle &numberStyle,
                     const QString &caption, const TextStyle &captionStyle);

// A circular gauge with a number (and an optional caption) in its middle.
// The arc sweeps to its share when first shown and glides from the shown share
// to a new one on every change, over 600 ms (at once under reduced motion).
class ProgressRing : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressRing(QWidget *parent = nullptr);

    // Clamped to 0..1; anything that is not a number counts as 0.
    void setValue(qreal value);
    qreal value() const { return m_target; }
    // The share drawn right now.
    qreal shownValue() const;
    void setCenterText(const QString &text);
    void setCaption(const QString &caption);
    void setDiameter(int size);
    void setStrokeWidth(qreal width);
    // Off: every change lands at once, as for a still capture. On by default.
    void setAnimated(bool animated);

    // The arc's sweep in degrees for the shown share.
    qreal sweepDegrees() const { return shownValue() * 360.0; }

    QSize sizeHint() const override { return {m_size, m_size}; }

signals:
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void moveTo(qreal target);

    qreal m_target = 0;
    QString m_centerText;
    QString m_caption;
    int m_size = 96;
    qreal m_strokeWidth = 10;
    bool m_animated = true;
    bool m_shownOnce = false;
    AnimatedValue *m_shown = nullptr;
};

} // namespace vuv
