#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vuv {

class AmbientLoop;

// A small turning arc in the primary colour, for a wait without a button.
class SmallSpinner : public QWidget
{
    Q_OBJECT
public:
    // The stroke follows the size (an eighth, at least 2) unless given.
    explicit SmallSpinner(int size = 16, QWidget *parent = nullptr);
    SmallSpinner(int size, qreal stroke, QWidget *parent = nullptr);
    // A fixed colour; primary when none.
    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    qreal m_stroke;
    std::optional<QColor> m_color;
    AmbientLoop *m_turn;
};

} // namespace vuv
