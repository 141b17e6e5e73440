#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <utility>

namespace vuv::staff {

// A tinted square with an outlined icon in its centre (usually 52, radius 16,
// icon 28).
class IconTile : public QWidget
{
    Q_OBJECT
public:
    // The fill and the icon's colour, read from the theme in force.
    using Tones = std::function<std::pair<QColor, QColor>()>;

    IconTile(char32_t icon, QColor fill, QColor iconColor, int size = 52, qreal radius = 16, qreal iconSize = 28,
             QWidget *parent = nullptr);
    // A tile whose colours follow a switch of theme.
    IconTile(char32_t icon, Tones tones, int size = 52, qreal radius = 16, qreal iconSize = 28,
             QWidget *parent = nullptr);

    void setColors(QColor fill, QColor iconColor);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    Tones m_tones;
    QColor m_fill;
    QColor m_iconColor;
    int m_size;
    qreal m_radius;
    qreal m_iconSize;
};

} // namespace vuv::staff
