#pragma once

#include "features/staff/widgets/HrTabs.h"
#include "ui/Pressable.h"

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

// One tab of an HrTabs bar; announced as a button with its label and whether
// it is selected.
class HrTabButton : public Pressable
{
    Q_OBJECT
public:
    HrTabButton(HrTabsBase::TabLook look, bool compact, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    const HrTabsBase::TabLook &look() const { return m_look; }
    // The badge's text, empty when the tab has no count.
    QString badgeText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    HrTabsBase::TabLook m_look;
    bool m_compact;
    AnimatedValue *m_fill;
};

} // namespace vuv::staff
