#pragma once

#include "data/api/AccountRecords.h"
#include "ui/Pressable.h"
#include "ui/QrCode.h"

#include <QImage>
#include <QTransform>

#include <optional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

// The ID card that turns over: a click, Enter or Space flips it about its
// vertical axis in 600 ms (the standard easing), a click mid-turn goes back
// from where it is, and under reduced motion it switches sides at once. The
// front shows while the turn is at most a quarter, the back beyond.
class IdCard : public Pressable
{
    Q_OBJECT
public:
    static constexpr int flipMs = 600;

    explicit IdCard(const MyProfile &profile, QWidget *parent = nullptr);
    void setProfile(const MyProfile &profile);

    void toggle();
    // The back is shown or on its way.
    bool showsBack() const { return m_back; }
    // 0 front to 1 back, linear in time.
    qreal flipProgress() const;
    // The turn in radians, 0 to π, after the easing.
    qreal angle() const;
    // The face drawn now.
    bool backVisible() const;
    // The back's QR code for assistive technologies, shown with the back.
    QWidget *qrMark() const { return m_qrMark; }

    // The card as drawn now, at one image pixel per logical pixel whatever
    // the screen (256 × 408), turned as it stands; transparent around it.
    QImage image() const;
    // The card's shadow, turned with the card, for the page to paint behind
    // it: a widget cannot paint past its own edges. The painter's origin is
    // the card's top left.
    void paintShadow(QPainter &p) const;
    // The turn of the card about its centre for `angle`, with a perspective
    // of 1/1200: Qt's own rotate(…, Qt::YAxis) fixes its projection distance.
    static QTransform turn(qreal angle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void sideChanged();
    // Every frame of the turn.
    void turned();

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    QTransform cardTransform() const;
    void updateLabel();

    MyProfile m_profile;
    std::optional<QrCode> m_qr;
    QWidget *m_qrMark;
    AnimatedValue *m_flip;
    bool m_back = false;
    bool m_lastBackVisible = false;
};

} // namespace vuv::employee
