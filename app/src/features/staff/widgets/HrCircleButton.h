#pragma once

#include "ui/Pressable.h"

namespace vuv::staff {

// The round 40 × 40 button of the staff page header (back, bell): a
// surfaceContainer circle with a 22 px icon and a tooltip.
class HrCircleButton : public Pressable
{
    Q_OBJECT
public:
    HrCircleButton(char32_t icon, const QString &tooltip, QWidget *parent = nullptr);
    void setTooltipText(const QString &tooltip);
    // Drawn mirrored in right-to-left text (the back arrow).
    void setMirroredInRtl(bool mirrored) { m_mirrored = mirrored; }
    QSize sizeHint() const override { return {40, 40}; }
    // Drawn at this opacity, as when it sits in a faded row.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override
    {
        ringOutside(height() / 2.0);
        update();
    }

private:
    char32_t m_icon;
    bool m_mirrored = false;
    qreal m_opacity = 1;
};

} // namespace vuv::staff
