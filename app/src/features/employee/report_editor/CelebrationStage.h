#pragma once

#include <QSize>
#include <QWidget>

#include <optional>

class QPainter;

namespace vuv::employee {

class CelebrationView;
struct Flower;
class GardenPlant;
class Perch;
class SpeechBubble;
class TappableRevov;
struct CelebrationInputs;

// The stage of the garden look: the plant with the opening bloom, the perch,
// the mascot with its hops and hearts, and its speech bubble. It reads the
// time from the view it stands in.
class CelebrationStage : public QWidget
{
public:
    static constexpr QSize kSize{340, 236};
    // One rise of the hearts, also after the timeline.
    static constexpr int kHeartLoopMs = 1600;

    CelebrationStage(CelebrationView *view, const CelebrationInputs &inputs);
    TappableRevov *mascot() const { return m_mascot; }
    // The whole scene at `zoom` times its size (never more than 1), for a
    // window too narrow for it; the speech bubble keeps its size.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    void setCap(const std::optional<QString> &equipped);
    void setSway(bool sway);
    void showLine(const QString &line);
    QWidget *heartLayer() const { return m_hearts; }
    void tick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where a point of the scene lands: scaled, and below the room the
    // bubble takes above the bird.
    QPoint at(QPointF point) const { return (point * m_zoom).toPoint() + QPoint(0, m_top); }
    void place();
    void placeBubble();
    void paintHead(QPainter &p, const Flower &flower) const;
    void paintHearts();

    CelebrationView *m_view;
    GardenPlant *m_plant;
    Perch *m_perch;
    TappableRevov *m_mascot;
    QWidget *m_hearts;
    SpeechBubble *m_bubble;
    qreal m_zoom = 1;
    // The room added above the scene for the bubble.
    int m_top = 0;
};

// The plain look's badge: a disc that pops in on the view's timeline.
QWidget *popBadge(const CelebrationView *view, bool queued);

} // namespace vuv::employee
