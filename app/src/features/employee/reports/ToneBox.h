#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace vuv::employee {

// A rounded box on a colour read from the theme at paint time, holding a row.
class ToneBox : public QWidget
{
    Q_OBJECT
public:
    ToneBox(std::function<QColor()> fill, QMargins padding, qreal radius = 16, QWidget *parent = nullptr);
    QHBoxLayout *row() const { return m_row; }
    QColor fillColor() const { return m_fill(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_fill;
    qreal m_radius;
    QHBoxLayout *m_row;
};

} // namespace vuv::employee
