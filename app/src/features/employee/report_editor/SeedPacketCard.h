#pragma once

#include "features/employee/garden/SeedPacket.h"
#include "ui/Pressable.h"

#include <functional>

class QVariantAnimation;

namespace vuv {
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class EnterUp;
class PacketGraphic;

// The day's seed packet in the celebration: tapped, it wiggles for 650 ms and
// opens on the cap it holds, which "Put it on" gives to the mascot.
class SeedPacketCard : public Pressable
{
    Q_OBJECT
public:
    static constexpr int kWiggleMs = 650;
    static constexpr int kBadgeMs = 500;

    SeedPacketCard(const SeedPacket &packet, const QString &pet, bool opened, bool wearing,
                   std::function<void()> onOpened, std::function<void()> onPutOn, QWidget *parent = nullptr);

    bool isOpen() const { return m_open; }
    bool isWiggling() const;
    void setWearing(bool wearing);
    void setPet(const QString &pet);
    bool isWearing() const { return m_wearing; }
    VuvButton *putOnButton() const { return m_putOn; }
    QString titleText() const;
    QString subtitleText() const;
    // The packet's tilt `elapsedMs` into its wiggle, in degrees.
    static qreal wiggleAngle(qreal elapsedMs);
    qreal currentAngle() const;
    // How far the open badge has faded in: 0 while closed, 1 once it stands.
    qreal badgeOpacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tapPacket();
    void refresh();

    SeedPacket m_packet;
    QString m_pet;
    bool m_open;
    bool m_wearing;
    std::function<void()> m_onOpened;
    std::function<void()> m_onPutOn;
    QVariantAnimation *m_wiggle;
    PacketGraphic *m_graphic;
    EnterUp *m_badge;
    VuvLabel *m_title;
    VuvLabel *m_subtitle;
    QWidget *m_chevron;
    VuvButton *m_putOn;
    QWidget *m_wearingMark;
};

} // namespace vuv::employee
