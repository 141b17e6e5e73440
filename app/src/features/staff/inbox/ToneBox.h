#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace vuv::staff {

// A rounded box filled with a colour read at paint time (so it follows the
// theme), holding whatever layout is set on it.
class ToneBox : public QWidget
{
    Q_OBJECT
public:
    explicit ToneBox(std::function<QColor()> fill, qreal radius = 14, QWidget *parent = nullptr);
    void setFill(std::function<QColor()> fill);
    QColor fillColor() const { return m_fill ? m_fill() : QColor(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_fill;
    qreal m_radius;
};

} // namespace vuv::staff
