#pragma once

#include "theme/ColorRoles.h"

#include <QWidget>

#include <optional>

namespace vuv {

// Code points of the icon font used by the design system itself.
namespace icons {
inline constexpr char32_t cloudOff = 0xE2C1;
inline constexpr char32_t lock = 0xE899;
inline constexpr char32_t bannerError = 0xE629;
inline constexpr char32_t info = 0xE88E;
inline constexpr char32_t inlineError = 0xF8B6;
inline constexpr char32_t stateError = 0xEAD9;
inline constexpr char32_t home = 0xE88A;
inline constexpr char32_t add = 0xE145;
inline constexpr char32_t check = 0xE5CA;
inline constexpr char32_t close = 0xE5CD;
inline constexpr char32_t refresh = 0xE5D5;
inline constexpr char32_t send = 0xE163;
inline constexpr char32_t deleteIcon = 0xE872;
inline constexpr char32_t edit = 0xE3C9;
inline constexpr char32_t download = 0xF090;
inline constexpr char32_t moreVert = 0xE5D4;
inline constexpr char32_t arrowBack = 0xE5C4;
inline constexpr char32_t notifications = 0xE7F4;
} // namespace icons

// One glyph of the icon font, drawn by code point. Fill and stroke weight are
// separate static families (the font's axes cannot be set through Qt), so the
// family is chosen from `fill` and `weight`; the optical size is that of the
// bundled instances (24).
class VuvIcon : public QWidget
{
    Q_OBJECT
public:
    explicit VuvIcon(char32_t icon, qreal size = 24, QWidget *parent = nullptr);

    void setIcon(char32_t icon);
    char32_t icon() const { return m_icon; }
    // A fixed colour; without one the icon takes the colour role (onSurface unless set).
    void setColor(std::optional<QColor> color);
    void setColorRole(QColor ColorRoles::*role);
    void setFill(bool fill);
    void setWeight(int weight);

    QSize sizeHint() const override;

    static QFont font(qreal size, bool fill = false, int weight = 400);
    // The glyph centred in `box`, `size` logical pixels square.
    static void paint(QPainter &p, const QRectF &box, char32_t icon, qreal size, const QColor &color, bool fill = false,
                      int weight = 400);
    // Whether every bundled instance (fill 0/1, weight 400/700) has the glyph:
    // the fonts are cut down to the code points the sources use.
    static bool drawable(char32_t icon);
    // The optical size the font's axis would take for `size` (20 to 48).
    static qreal opticalSize(qreal size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    qreal m_size;
    std::optional<QColor> m_color;
    QColor ColorRoles::*m_role = &ColorRoles::onSurface;
    bool m_fill = false;
    int m_weight = 400;
};

} // namespace vuv
