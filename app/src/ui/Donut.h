#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace vuv {

class AnimatedValue;

struct DonutSegment
{
    qreal value = 0; // the segment's share; not negative
    QColor color;
};

// One drawn arc, in degrees clockwise from three o'clock (−90 is the top).
struct DonutArc
{
    qreal startDegrees = 0;
    qreal sweepDegrees = 0;
    QColor color;
};

// The gap left after each arc when the ring holds two or more segments: 0.6 % of the circle.
inline constexpr qreal kDonutGapDegrees = 360.0 * 0.006;

// The arcs of a ring, starting at the top and going clockwise. Empty when the
// total is not positive (the ring is then only its track). Zero segments take
// no room but still count towards "two or more", so a lone non-zero arc among
// zeros keeps its gap. A negative or non-finite value counts as 0.
QList<DonutArc> donutArcs(const QList<DonutSegment> &segments);

// The entrance at progress t (0..1, already eased): the opacity and the scale about the centre.
struct DonutEntrance
{
    qreal opacity = 1;
    qreal scale = 1;
};
DonutEntrance donutEntrance(qreal t);

// A ring of coloured segments around a number and a caption. Fades and grows
// in once when first shown, unless reduced motion is asked for.
class Donut : public QWidget
{
    Q_OBJECT
public:
    explicit Donut(QWidget *parent = nullptr);

    void setSegments(const QList<DonutSegment> &segments);
    QList<DonutSegment> segments() const { return m_segments; }
    void setCenterText(const QString &text);
    QString centerText() const { return m_centerText; }
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setChartSize(int size);
    void setRingWidth(qreal width);
    // Off: shown complete at once, as for a still capture. On by default.
    void setEntranceAnimated(bool animated);

    // The entrance's eased progress (1 once it is over or under reduced motion).
    qreal entranceProgress() const;

    QSize sizeHint() const override { return {m_size, m_size}; }

signals:
    void entranceFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<DonutSegment> m_segments;
    QString m_centerText;
    QString m_caption;
    int m_size = 132;
    qreal m_ringWidth = 18;
    bool m_entered = false;
    bool m_animated = true;
    AnimatedValue *m_entrance = nullptr;
};

} // namespace vuv
