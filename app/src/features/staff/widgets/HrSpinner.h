#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace vuv::staff {

// A turning arc for a wait: the bell sheet's first load, a saving bar.
class HrSpinner : public QWidget {
    Q_OBJECT
public:
    explicit HrSpinner(int size = 16, qreal stroke = 2.5, QWidget *parent = nullptr);
    // A fixed colour; primary when none.
    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    qreal m_stroke;
    std::optional<QColor> m_color;
    QVariantAnimation *m_turn;
};

} // namespace vuv::staff
