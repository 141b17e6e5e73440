#pragma once

#include "ui/Pressable.h"

#include <QWidget>

namespace vuv::staff {

// The profile's action bar: the card tone with a hairline on top, as wide as
// the body it is laid over.
class ProfileActionBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 68;
    explicit ProfileActionBar(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An outlined button in the error colour, 40 high, with a leading icon.
// Disabled, its text and outline fade to the on-surface colour at 38 % and
// 12 %; it still shows its tooltip then.
class DangerOutlineButton : public Pressable
{
    Q_OBJECT
public:
    DangerOutlineButton(const QString &label, char32_t icon, QWidget *parent = nullptr);

    QColor contentColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }
    void changeEvent(QEvent *event) override;

private:
    char32_t m_icon;
};

} // namespace vuv::staff
