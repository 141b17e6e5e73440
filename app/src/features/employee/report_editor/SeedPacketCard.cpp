/*
 * Draws a card that starts as a closed packet and, once tapped, turns into a badge with the
 * cosmetic's name and a button to put it on. A tap runs tapPacket, which plays m_wiggle and then
 * sets m_open, or sets it at once under reduced motion. refresh derives the texts, the visible
 * parts and the press action from m_open and m_wearing, so it has to follow a change to either.
 * While the wiggle runs, the packet's painting reads its tilt back from the card through
 * currentAngle.
 */
#include "features/employee/report_editor/SeedPacketCard.h"

#include "features/employee/garden_art/GardenArt.h"
#include "features/employee/widgets/EnterUp.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/haptics/Haptics.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vuv::employee {

namespace {
constexpr char32_t kSeedGlyph = 0xE123;
constexpr char32_t kOpenGlyph = 0xE913;
constexpr char32_t kCapGlyph = 0xF19E;
constexpr char32_t kSeedPacketCardCheckGlyph = 0xE668;
} // namespace

// The closed packet (54 × 66) turning by the wiggle, or the open badge.
class PacketGraphic : public QWidget
{
public:
    PacketGraphic(SeedPacketCard *card, bool badge) : m_card(card), m_badge(badge)
    {
        setFixedSize(54, 66);
        // Presses over the graphic fall through to the card, which handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = theme().isDark();
        const auto &c = theme().colors();
        if (m_badge) {
            // A 54 px square starting at y 6 leaves 6 px above and below it in the 66 px height.
            const QRectF badge(0, 6, 54, 54);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFFE36AA8));
            p.drawRoundedRect(badge, 18, 18);
            VuvIcon::paint(p, badge, kCapGlyph, 30, Qt::white, true);
            return;
        }
        // The pivot is (27, 59.4), centred and near the bottom, so the packet rocks on its base.
        // It is set before any drawing so that flap, body and glyph tilt together.
        turnAbout(p, QPointF(27, 66 * 0.9), m_card->currentAngle());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFFC76600));
        // The 14 px flap and the 52 px body add up to the full 66 px. Each rounds only its outer
        // corners, so the seam between them stays straight.
        p.drawPath(roundedPath(QRectF(0, 0, 54, 14), Corners(8, 8, 0, 0)));
        p.setBrush(dark ? QColor(0xFF4A2600) : c.tertiaryContainer);
        p.drawPath(roundedPath(QRectF(0, 14, 54, 52), Corners(0, 0, 10, 10)));
        VuvIcon::paint(p, QRectF(0, 14, 54, 52), kSeedGlyph, 26, dark ? QColor(0xFFFFC58A) : c.tertiary);
    }

private:
    SeedPacketCard *m_card;
    bool m_badge;
};

SeedPacketCard::SeedPacketCard(const SeedPacket &packet, const QString &pet, bool opened, bool wearing,
                               std::function<void()> onOpened, std::function<void()> onPutOn, QWidget *parent)
    : Pressable(parent), m_packet(packet), m_pet(pet), m_open(opened), m_wearing(wearing),
      m_onOpened(std::move(onOpened)), m_onPutOn(std::move(onPutOn)), m_wiggle(new QVariantAnimation(this))
{
    setInertWithoutAction(true);
    // The texts wrap, so the card may be narrower than its one-line width.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    // The value runs from 0 to 650 in 650 ms on the default linear curve, so it is the elapsed
    // time in milliseconds that wiggleAngle takes.
    m_wiggle->setStartValue(0.0);
    m_wiggle->setEndValue(qreal(kWiggleMs));
    m_wiggle->setDuration(kWiggleMs);
    connect(m_wiggle, &QVariantAnimation::valueChanged, this, [this] { m_graphic->update(); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    // The packet and, once open, its badge share one place; the badge fades
    // in on a spring when it first shows (at once under reduced motion).
    auto *place = new QWidget;
    place->setFixedSize(54, 66);
    // The place has no layout: both graphics lie at its top left corner, one over the other, and
    // refresh shows one at a time.
    m_graphic = new PacketGraphic(this, false);
    m_graphic->setParent(place);
    m_badge = new EnterUp(new PacketGraphic(this, true),
                          {.durationMs = kBadgeMs, .offset = 0, .curve = cubicEasing(0.3, 1.6, 0.5, 1.0)}, place);
    m_badge->setGeometry(0, 0, 54, 66);
    row->addWidget(place);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new VuvLabel;
    m_subtitle = new VuvLabel;
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addSpacing(-4);
    auto *chevron = new VuvIcon(kOpenGlyph, 22);
    chevron->setColorRole(&ColorRoles::primary);
    m_chevron = chevron;
    m_putOn = new VuvButton(QStringLiteral("Put it on"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_putOn->setOnPressed([this] {
        if (m_onPutOn)
            m_onPutOn();
    });
    m_wearingMark = new QWidget;
    auto *wearingRow = new QHBoxLayout(m_wearingMark);
    wearingRow->setContentsMargins(0, 0, 0, 0);
    wearingRow->setSpacing(4);
    auto *check = new VuvIcon(kSeedPacketCardCheckGlyph, 18);
    auto *wearingText = new VuvLabel(QStringLiteral("Wearing"), vuvText(13, {.weight = 700}));
    themed(m_wearingMark, [check, wearingText] {
        const QColor done = theme().vuv().status(TaskStatus::completed).fg;
        check->setColor(done);
        wearingText->setTextStyle(vuvText(13, {.weight = 700, .color = done}));
    });
    wearingRow->addWidget(check);
    wearingRow->addWidget(wearingText);
    row->addWidget(m_chevron);
    row->addWidget(m_putOn);
    row->addWidget(m_wearingMark);
    followTheme(this);
    // Comes last because it touches the labels, chevron, button and mark made above.
    refresh();
}

bool SeedPacketCard::isWiggling() const
{
    return m_wiggle->state() == QAbstractAnimation::Running;
}

// Passes through six key angles in five steps of 100 ms, interpolating within each. At 50 ms b is
// 0.5 and the angle is -4; at 150 ms it is halfway from -8 to 8, so 0. From 500 ms on the result
// stays 0, which leaves the packet upright for the last 150 ms of the run.
qreal SeedPacketCard::wiggleAngle(qreal elapsedMs)
{
    static constexpr std::array<qreal, 6> keys{0, -8, 8, -5, 5, 0};
    const qreal t = std::clamp(elapsedMs / 500.0, 0.0, 1.0);
    const qreal b = 5 * t;
    // At the end b is 5. Capping c at 4 keeps c + 1 inside the six keys, and the fraction of 1
    // then gives the last key.
    const int c = std::clamp(int(b), 0, 4);
    return lerp(keys[c], keys[c + 1], std::clamp(b - c, 0.0, 1.0));
}

// Zero outside a running wiggle, whatever value the animation last held.
qreal SeedPacketCard::currentAngle() const
{
    return isWiggling() ? wiggleAngle(m_wiggle->currentValue().toReal()) : 0;
}

void SeedPacketCard::setWearing(bool wearing)
{
    if (m_wearing == wearing)
        return;
    m_wearing = wearing;
    refresh();
}

// The name appears only in the open card's subtitle; a closed card keeps it until it opens.
void SeedPacketCard::setPet(const QString &pet)
{
    m_pet = pet;
    refresh();
}

QString SeedPacketCard::titleText() const
{
    return m_title->text();
}

QString SeedPacketCard::subtitleText() const
{
    return m_subtitle->text();
}

// Taps during a wiggle are dropped; otherwise each would add another connection to finished and
// m_onOpened could run more than once.
void SeedPacketCard::tapPacket()
{
    if (m_open || isWiggling())
        return;
    Haptics::instance().light();
    const auto openNow = [this] {
        // Set and shown before the callback, so m_onOpened already finds isOpen() true.
        m_open = true;
        refresh();
        if (m_onOpened)
            m_onOpened();
    };
    if (Accessibility::instance().reducedMotion()) {
        openNow();
        return;
    }
    // The animation dies with the card: a card removed mid-wiggle never opens.
    connect(m_wiggle, &QVariantAnimation::finished, this, openNow, Qt::SingleShotConnection);
    m_wiggle->start();
}

qreal SeedPacketCard::badgeOpacity() const
{
    // isVisible is also false while a parent is hidden, so this gives 0 until the card itself is
    // on screen.
    return m_badge->isVisible() ? m_badge->opacity() : 0;
}

void SeedPacketCard::refresh()
{
    m_graphic->setVisible(!m_open);
    m_badge->setVisible(m_open);
    m_graphic->update();
    if (m_open) {
        const QColor label = theme().vuv().attendance(AttendanceCode::unpaidLeave).fg;
        m_title->setTextStyle(vuvText(10.5, {.weight = 800, .color = label, .tracking = 0.06}));
        m_title->setText(m_packet.label);
        m_subtitle->setTextStyle(vuvText(15, {.weight = 800}));
        m_subtitle->setColorRole(&ColorRoles::onSurface);
        m_subtitle->setText(m_packet.cosmetic.name + QStringLiteral(" for ") + m_pet);
        // An open packet has no press action of its own; what is left to press is the "Put it on"
        // button.
        setOnPressed({});
        setAccessibleName(m_subtitle->text());
    } else {
        m_title->setTextStyle(vuvText(15, {.weight = 800}));
        m_title->setText(QStringLiteral("Today's seed packet"));
        m_subtitle->setTextStyle(vuvText(12.5));
        m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
        m_subtitle->setText(QStringLiteral("Tap to open · something new every day"));
        setOnPressed([this] { tapPacket(); });
        setAccessibleName(QStringLiteral("Today's seed packet. Tap to open."));
    }
    // Exactly one of these three shows: the chevron while closed, the button once open, and the
    // mark once open and worn.
    m_chevron->setVisible(!m_open);
    m_putOn->setVisible(m_open && !m_wearing);
    m_wearingMark->setVisible(m_open && m_wearing);
    update();
}

void SeedPacketCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    p.setPen(Qt::NoPen);
    p.setBrush(theme().isDark() ? c.surfaceContainer : QColor(Qt::white));
    p.drawRoundedRect(rect(), 22, 22);
    // The hover and press tint is kept to the closed card, the only state in which a tap does
    // something.
    if (!m_open && isEnabled() && (isHovered() || isPressedDown())) {
        p.setBrush(withAlpha(c.primary, isPressedDown() ? 0.1 : 0.05));
        p.drawRoundedRect(rect(), 22, 22);
    }
    if (isFocusShown()) {
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        // Moving in by 1 px, half the 2 px pen, keeps the ring inside the card; the radius drops
        // from 22 to 21 to match.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 21, 21);
    }
}

} // namespace vuv::employee
