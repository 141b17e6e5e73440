#pragma once

#include "features/employee/garden/SeedPacket.h"
#include "features/employee/widgets/TintButton.h"

#include <QEasingCurve>
#include <QPointer>
#include <QRadialGradient>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVariantAnimation;

namespace vuv {
class AmbientLoop;
class Pressable;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class CelebrationStage;
class SeedPacketCard;
class SlideUp;

struct CelebrationInputs
{
    CelebrationData data;
    bool garden = true;
    bool gentle = false;
    QString pet = QStringLiteral("Revov");
    bool packets = true;
    SeedPacket packet;
    bool opened = false;
    std::optional<QString> equipped;
    std::function<void()> onOpened;
    std::function<void(const Cosmetic &)> onEquip;
    std::function<void()> onReports;
    std::function<void()> onToday;
};

// The page after a report is filed for a day that had none: the bud opens,
// petals burst, the mascot hops and the streak rolls over (the garden look),
// or a badge pops (the plain look), on one 3300 ms timeline driven by Qt's
// animation timer. "Gentle" and reduced motion show the finished page with a
// 150 ms fade instead.
class CelebrationView : public QWidget
{
    Q_OBJECT
public:
    // The dark theme's background of the garden look over a page of `size`.
    static QRadialGradient darkBackground(const QSizeF &size);
    static constexpr int kTimelineMs = 3300;
    static constexpr int kHapticMs = 900;
    static constexpr int kFadeMs = 150;

    explicit CelebrationView(const CelebrationInputs &inputs, QWidget *parent = nullptr);

    // Later inputs (a packet opened, a cap worn, a preference changed) update
    // the page in place; the timeline goes on.
    void setInputs(const CelebrationInputs &inputs);
    const CelebrationInputs &inputs() const { return m_inputs; }

    // Milliseconds into the timeline (3300 once finished or reduced).
    qreal ms() const;
    bool isReduced() const { return m_reduced; }
    bool isGardenLook() const { return m_inputs.garden; }
    // The fade of a reduced page, 0 to 1.
    qreal fade() const;
    QString announcement() const;
    // The live status element the announcement is sent through.
    QWidget *statusElement() const { return m_status; }
    QString mascotLine() const;
    int lineIndex() const { return m_lineIndex; }
    void tapMascot();
    QWidget *mascot() const;
    SeedPacketCard *packetCard() const { return m_packet; }
    QWidget *reportsButton() const { return m_reportsButton; }
    QWidget *todayButton() const { return m_todayButton; }
    QString titleText() const;
    QWidget *title() const;
    QString lineText() const;
    // The garden stage's scale: below 1 when the window is too narrow for it.
    qreal stageZoom() const;
    static qreal stageZoomFor(int windowWidth);

    // Curve helpers of the timeline.
    static qreal window(qreal ms, qreal start, qreal length, const QEasingCurve &curve = QEasingCurve::Linear);
    static qreal growCurve(qreal x);
    static qreal popCurve(qreal x);
    struct Hop
    {
        qreal sx = 1;
        qreal sy = 1;
        qreal lift = 0;
    };
    static Hop hopAt(qreal ms);
    static QString mascotLineAt(int index, const QString &firstName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void buildGarden(QWidget *column);
    void buildPlain(QWidget *column);
    void wireButtons(Pressable *reports, Pressable *today);
    static TintButtonLook reportsLook();
    static TintButtonLook backLook();
    void updateReduced();
    void fitStage();
    void tick();
    void announce();

    CelebrationInputs m_inputs;
    bool m_started = false;
    bool m_reduced = false;
    bool m_hapticFired = false;
    int m_lineIndex = -1;
    QVariantAnimation *m_clock;
    // The hearts' loop once the timeline is over.
    AmbientLoop *m_afterglow = nullptr;
    QVariantAnimation *m_fade;
    QGraphicsOpacityEffect *m_fadeEffect = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_status;
    QWidget *m_fireflies = nullptr;
    CelebrationStage *m_stage = nullptr;
    QWidget *m_pill = nullptr;
    SeedPacketCard *m_packet = nullptr;
    QWidget *m_badge = nullptr;
    VuvLabel *m_title = nullptr;
    VuvLabel *m_line = nullptr;
    QWidget *m_reportsButton = nullptr;
    QWidget *m_todayButton = nullptr;
    QList<std::pair<SlideUp *, int>> m_slides;
};

} // namespace vuv::employee
