#pragma once

#include "ui/Pressable.h"

#include <optional>

namespace vuv {

class AnimatedValue;

enum class VuvIconButtonStyle { filled, standard, tonal, outlined };

// The round icon button with a tooltip (also its accessible name).
//
//   auto *refresh = new VuvIconButton(icons::refresh, u"Refresh"_s, VuvIconButtonStyle::standard, 40, 22);
//   refresh->setOnPressed([this] { reload(); });
class VuvIconButton : public Pressable
{
    Q_OBJECT
public:
    VuvIconButton(char32_t icon, const QString &tooltip, VuvIconButtonStyle style, int boxSize, qreal iconSize,
                  QWidget *parent = nullptr);

    void setIcon(char32_t icon);
    // Content colour; only the standard style honours it.
    void setColor(std::optional<QColor> color);

    QColor contentColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    char32_t m_icon;
    VuvIconButtonStyle m_style;
    int m_box;
    qreal m_iconSize;
    std::optional<QColor> m_color;
    AnimatedValue *m_overlay;
};

} // namespace vuv
