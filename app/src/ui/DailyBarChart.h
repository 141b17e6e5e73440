#pragma once

#include "theme/ColorRoles.h"
#include "theme/VuvColors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace vuv {

class AnimatedValue;

struct BarDatum
{
    QString label;              // the day, shown in the tooltip
    std::optional<qreal> value; // percentage 0..100; none for a day off
    bool highlight = false;     // today's bar, in the accent colour
};

// Geometry and timing of the chart, in logical pixels and milliseconds.
namespace barchart {
inline constexpr qreal kIndent = 34; // room for the axis labels at the designed text size
inline constexpr qreal kBarSpacing = 5;
inline constexpr qreal kMinBar = 2; // a bar of 0 % still shows
inline constexpr qreal kOffBar = 6;
inline constexpr int kRiseMs = 600;
inline constexpr int kStaggerMs = 18;
inline constexpr qreal kHighThreshold = 90; // from here a bar is drawn in primary

// Height of a bar at growth t (0..1).
qreal barHeight(const BarDatum &bar, qreal plotHeight, qreal t);
QColor barColor(const BarDatum &bar, const ColorRoles &scheme, const VuvColors &vuv);
// "<label> · 88%", or "<label> · off".
QString barTooltip(const BarDatum &bar);
// Growth of bar `index` at `elapsedMs` since the chart was first shown.
qreal barGrowth(int index, qreal elapsedMs);
// The whole rise of `count` bars: the last bar's delay plus its 600 ms.
int riseDuration(int count);
} // namespace barchart

// A row of daily percentage bars with dashed guides at 100 % and 50 %. The
// bars rise one after the other when the chart is first shown (600 ms each,
// 18 ms apart), at once under reduced motion.
class DailyBarChart : public QWidget
{
    Q_OBJECT
public:
    explicit DailyBarChart(QWidget *parent = nullptr);

    void setBars(const QList<BarDatum> &bars);
    QList<BarDatum> bars() const { return m_bars; }
    void setPlotHeight(int height);
    int plotHeight() const { return m_plotHeight; }
    void setAxisLabels(const QStringList &labels);
    // Off: drawn complete at once, as for a still capture. On by default.
    void setEntranceAnimated(bool animated);

    // Where bar `index` stands at the current width and growth.
    QRectF barRect(int index) const;
    qreal growth(int index) const;
    int barAt(const QPointF &pos) const; // -1 when between bars or outside

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void riseFinished();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // kIndent, or more where a larger desktop text makes "100%" wider.
    qreal indent() const;
    qreal barWidth() const;

    QList<BarDatum> m_bars;
    QStringList m_axisLabels;
    int m_plotHeight = 190;
    bool m_entered = false;
    bool m_risen = false;
    bool m_animated = true;
    AnimatedValue *m_rise = nullptr; // milliseconds since the rise began
};

} // namespace vuv
