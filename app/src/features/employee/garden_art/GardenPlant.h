#pragma once

#include "features/employee/garden/Flower.h"
#include "features/employee/garden_art/GardenArt.h"

#include <QObject>

#include <array>
#include <functional>

class QVariantAnimation;

namespace vuv::employee {

class Looping;

// What crowns the plant; only compared with each other.
enum class BudState { none, bud, bloom };

// The closed bud: a 15 × 22 egg, amber on top and leaf green below with a
// hard edge at 32 %, in a faint amber halo.
void paintBudShape(QPainter &p, QPointF topLeft, bool dark);

class BudShape : public ArtWidget
{
    Q_OBJECT
public:
    static constexpr QSize kSize{15, 22};
    explicit BudShape(QWidget *parent = nullptr);

protected:
    void paintCanvas(QPainter &p) override;
};

// The bud breathing: scaled about its centre from 1 to 1.12 and back every
// 1800 ms; still at 1 under reduced motion.
class PulsingBud : public ArtWidget
{
    Q_OBJECT
public:
    explicit PulsingBud(QWidget *parent = nullptr);
    static qreal scaleAt(qreal value);
    qreal scale() const;

protected:
    void paintCanvas(QPainter &p) override;

private:
    Looping *m_pulse;
};

// Three drops that fall once onto a watered plant, 1500 ms from when they are
// started; nothing at all under reduced motion. Painted by its owner.
class WaterDrops : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 1500;

    struct Drop
    {
        qreal x = 0;   // from the anchor
        qreal top = 0; // from the anchor
        qreal opacity = 0;
    };
    static std::array<Drop, 3> dropsAt(qreal elapsedMs);

    explicit WaterDrops(QWidget *owner);

    // Runs the fall from its start; does nothing under reduced motion.
    void play();
    bool isPlaying() const;
    qreal elapsedMs() const;
    std::array<Drop, 3> drops() const { return dropsAt(elapsedMs()); }

    // Paints the drops about `anchor` (a 1 × 1 point on the owner's canvas).
    void paint(QPainter &p, QPointF anchor) const;

private:
    QWidget *m_owner;
    QVariantAnimation *m_c;
};

// The potted plant of the month: five flowers, a head (bud, bloom or none),
// the pot label, a gentle sway and, when watered, the falling drops. A 150 ×
// 200 figure; decorative, hidden from assistive technology.
class GardenPlant : public ArtWidget
{
    Q_OBJECT
public:
    static constexpr QSize kCanvas{150, 200};
    static constexpr QMargins kOverhang{30, 48, 30, 8};

    struct Options
    {
        BudState head = BudState::bud;
        QString potLabel = {};
        bool watered = false;
        bool sway = true;
    };
    GardenPlant(const Flower &flower, const Options &options, QWidget *parent = nullptr);

    void setFlower(const Flower &flower);
    void setHead(BudState head);
    void setPotLabel(const QString &label);
    // A plant that turns watered while shown plays the drops; one that stays
    // watered does not replay them.
    void setWatered(bool watered);
    void setSway(bool sway);
    // Replaces the bud or bloom: painted with its origin at (94, 16) of the
    // plant's canvas, under the sway. Empty to go back to the head state.
    void setHeadPainter(std::function<void(QPainter &)> paint);

    // The plant's turn in degrees now, and for a sway value.
    qreal swayAngle() const;
    static qreal swayAngleAt(qreal value);
    qreal budScale() const;
    const WaterDrops &waterDrops() const { return *m_drops; }

    // The still plant (stems, leaves, five flowers, twig, pot), one appearance.
    static void paintStill(QPainter &p, const Flower &flower, const QString &potLabel, bool dark);

protected:
    void paintCanvas(QPainter &p) override;
    void showEvent(QShowEvent *event) override;

private:
    void swayed();
    void budPulsed();
    qreal shownAngle() const;
    // Where the figure turned by `angle` lies in the widget.
    QRect figureRect(qreal angle) const;

    Flower m_flower;
    Options m_options;
    std::function<void(QPainter &)> m_headPainter;
    Looping *m_sway;
    Looping *m_pulse;
    WaterDrops *m_drops;
    bool m_dropsPending = false;
    // The turn of the plant now on screen. A paint asked for the bud's box
    // alone keeps to it, so that no seam shows.
    qreal m_paintedAngle = 0;
    bool m_budOnly = false;
    bool m_wholeAsked = false;
    // Where the still figure (and the bloom) paints on its canvas, unturned.
    QRectF m_figureBounds;
    QString m_stillKey;
    bool m_bloomInBounds = false;
};

} // namespace vuv::employee
