#pragma once

#include "theme/Typography.h"

#include <QWidget>

#include <functional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

// A figure that counts from 0 to its value when first shown (900 ms, ease-out
// cubic), and from the number on screen to a new value. `format` gets the
// running number, fractions included, and whether it has reached the value;
// callers round it themselves. Reduced motion shows format(value, true) at
// once. Digits are tabular; a text too wide for the widget is scaled down
// (never up) and stays at the left.
class KpiCount : public QWidget
{
    Q_OBJECT
public:
    using Format = std::function<QString(qreal number, bool done)>;
    static constexpr int durationMs = 900;

    KpiCount(qreal value, Format format, const TextStyle &style, QWidget *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);
    void setFormat(Format format);
    void setTextStyle(const TextStyle &style);

    // The number on screen now, and whether it is the value.
    qreal shownNumber() const;
    bool isDone() const;
    QString text() const;
    // The figure the count lands on: what a screen reader is told, not the
    // numbers it runs through.
    QString finalText() const { return format(m_value, true); }
    // Shows the value at once, without a count (a tile that survives a refresh).
    void settle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The count reached its value.
    void counted();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString format(qreal number, bool done) const;

    qreal m_value;
    Format m_format;
    TextStyle m_style;
    AnimatedValue *m_shown;
    bool m_started = false;
};

} // namespace vuv::staff
