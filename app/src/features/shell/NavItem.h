#pragma once

#include "features/shell/NavDestination.h"
#include "theme/Typography.h"
#include "ui/Pressable.h"

namespace vuv {

class AnimatedValue;

// One destination of the bottom bar or the rail: the icon in a pill over its
// label, and the count badge at the pill's top right.
class NavItem : public Pressable
{
    Q_OBJECT
public:
    enum class Kind { bar, rail };

    NavItem(Kind kind, const NavDestination &destination, QWidget *parent = nullptr);

    const NavDestination &destination() const { return m_destination; }
    void setDestination(const NavDestination &destination);
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // The text under the icon: the full label on the bar, the short one on the rail.
    QString shownLabel() const;

    // The size the bar gives its labels, one for all of them: the kind's own
    // size, or the type scale's next smaller label size on a bar too narrow
    // for the labels at a larger desktop text. Logical pixels, before the
    // desktop's text scale.
    qreal labelSize() const { return m_labelSize; }
    void setLabelSize(qreal size);
    // The width the label takes at `size`, bold or not, with the room kept
    // clear on either side of it, so that neighbouring labels stand apart.
    qreal labelRoom(qreal size, bool bold) const;
    // The room kept clear on either side of a bar item's label.
    static constexpr qreal labelInset = 4;

    // The label's style as painted: its size, or a little smaller when the
    // label would still not fit whole in the item's width, down to a
    // readable least.
    TextStyle labelStyle() const;
    // Whether the label is painted whole, clear of its neighbours, at the current width.
    bool labelFits() const;
    // The width the label needs to be painted whole at its own size, selected.
    int labelNeed() const;

    // Where the pill (and the focus ring around it) is painted.
    QRectF pillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    Kind m_kind;
    NavDestination m_destination;
    AnimatedValue *m_fill;
    qreal m_labelSize;
};

} // namespace vuv
