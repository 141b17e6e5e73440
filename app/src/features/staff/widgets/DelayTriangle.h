#pragma once

#include <QWidget>

namespace vuv::staff {

// The small filled triangle that marks delayed work, `size` wide and 0.9 of
// it high, in the delayed status's strong colour.
class DelayTriangle : public QWidget
{
    Q_OBJECT
public:
    explicit DelayTriangle(qreal size = 10, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size;
};

} // namespace vuv::staff
