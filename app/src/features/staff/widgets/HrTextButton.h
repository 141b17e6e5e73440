#pragma once

#include "theme/Typography.h"
#include "ui/Pressable.h"

#include <QColor>

#include <functional>

namespace vuv {
class SmallSpinner;
}

namespace vuv::staff {

// The painted buttons of the staff dialogs and bars: a label on an optional
// rounded fill. Disabled, it is drawn at 40 % opacity and takes no input;
// busy, it shows a small progress ring instead of its label and ignores taps.
class HrTextButton : public Pressable
{
    Q_OBJECT
public:
    struct Look
    {
        std::function<QColor()> text;
        std::function<QColor()> fill = {}; // none: a text button
        TextStyle style = vuvText(14, {.weight = 700});
        int height = 42;
        int sidePadding = 12;
        int minWidth = 0;
        qreal radius = 12;
        std::function<QColor()> spinner = {};
        // The focus ring's colour where the theme's does not read on what
        // the button stands on (a bar in the inverse colours).
        std::function<QColor()> ring = {};
    };

    HrTextButton(const QString &label, Look look, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return Pressable::isBusy(); }
    SmallSpinner *spinner() const { return m_spinner; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // What the label is painted in, and on (transparent for a text button):
    // for whoever has to read the button as a person sees it.
    QColor labelColor() const { return m_look.text(); }
    QColor fillColor() const { return m_look.fill ? m_look.fill() : QColor(Qt::transparent); }
    const TextStyle &textStyle() const { return m_look.style; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override
    {
        ringOutside(m_look.radius, 2, m_look.ring ? std::optional(m_look.ring()) : std::nullopt);
        update();
    }
    void changeEvent(QEvent *event) override;

private:
    Look m_look;
    SmallSpinner *m_spinner = nullptr;
};

} // namespace vuv::staff
