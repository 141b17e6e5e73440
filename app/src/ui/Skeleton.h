#pragma once

#include <QWidget>

#include <optional>

namespace vuv {

class AmbientLoop;

// A loading placeholder box. A highlight band sweeps across it every 1400 ms
// (on the ambient ticker, only while it can be seen); under reduced motion it
// is a still surfaceContainerHighest fill.
class Skeleton : public QWidget
{
    Q_OBJECT
public:
    // Without a width the box is as wide as its parent allows.
    Skeleton(std::optional<int> width, int height, qreal radius, QWidget *parent = nullptr);

    // Paints the box over this fraction of the widget's width (left-aligned).
    void setWidthFraction(qreal fraction);
    qreal widthFraction() const { return m_fraction; }
    // The sweep's phase, 0 to 1.
    qreal phase() const;
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<int> m_width;
    int m_height;
    qreal m_radius;
    qreal m_fraction = 1;
    AmbientLoop *m_sweep;
};

// `count` placeholder rows of cards, revealed only after the usual delay.
class ListSkeleton : public QWidget
{
    Q_OBJECT
public:
    explicit ListSkeleton(int count, QWidget *parent = nullptr);

    // The width fraction of the first line of row `index` (0-based).
    static qreal firstLineFraction(int index);
};

} // namespace vuv
