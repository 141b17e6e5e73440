#pragma once

#include "theme/Typography.h"

#include <QWidget>

#include <functional>

namespace vuv {

class AnimatedValue;

// A number that counts up from 0 when it is first shown, and from the number
// on screen to the new one when its value changes. Digits are tabular so the
// text keeps its width while it runs. Reduced motion shows the final text at once.
class CountUp : public QWidget
{
    Q_OBJECT
public:
    using Format = std::function<QString(qint64)>;
    static constexpr int durationMs = 600;

    explicit CountUp(qint64 value, const TextStyle &style, Format format = {}, QWidget *parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    void setTextStyle(const TextStyle &style);
    // The text as it is drawn now.
    QString text() const;
    // The number drawn now: the running value rounded, halves away from zero.
    qint64 shownNumber() const;
    bool isRunning() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The number on screen changed (every frame while it runs).
    void shownNumberChanged();
    // The count reached its value.
    void settled();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString format(qint64 n) const;
    void runTo(qint64 value);

    qint64 m_value;
    TextStyle m_style;
    Format m_format;
    // The number on screen; reduced motion makes it jump.
    AnimatedValue *m_shown;
    qint64 m_lastShown = 0;
    bool m_started = false;
};

} // namespace vuv
