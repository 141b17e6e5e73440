#pragma once

#include "models/DprReport.h"

#include <QWidget>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

// The stamp that stands in place of the review button once a report is
// reviewed or approved. It lands over 500 ms: it fades in while it shrinks
// from 1.6 and turns from 12° to 6° anticlockwise, then settles to full size
// at 6°. Under reduced motion it is shown settled at once.
class ReviewStamp : public QWidget
{
    Q_OBJECT
public:
    static constexpr int landMs = 500;
    static constexpr qreal settledDegrees = -6; // anticlockwise

    struct Frame
    {
        qreal opacity;
        qreal scale;
        qreal degrees; // negative: anticlockwise
    };
    // The stamp at progress t (0..1).
    static Frame frameAt(qreal t);

    explicit ReviewStamp(DprStatus status, QWidget *parent = nullptr);

    DprStatus status() const { return m_status; }
    QString text() const;
    // A new status lands again.
    void setStatus(DprStatus status);
    qreal progress() const;
    Frame frame() const { return frameAt(progress()); }
    int landings() const { return m_landings; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void land();

    DprStatus m_status;
    AnimatedValue *m_progress;
    int m_landings = 0;
};

} // namespace vuv::staff
