#pragma once

#include "ui/Pressable.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

class KpiCount;

struct KpiTileParams
{
    QString label = {}; // also what assistive technology reads
    char32_t icon = 0;
    QColor iconFill = {};
    QColor iconColor = {};
    qreal value = 0;
    std::function<QString(qreal number, bool done)> format = nullptr;
    QString caption = {};
    std::function<void()> onTap = nullptr;
    std::optional<qreal> progress = std::nullopt; // 0..1; none: no bar
    bool hero = false;                            // the brand gradient with white text
};

// A figure tile of the staff dashboard: label and icon square, a counting
// figure, an optional progress bar and a caption. The whole tile is one
// button (click, Enter, Space). Hovered it rises 2 px and, in the light
// theme, casts a shadow; focused from the keyboard it shows a ring over its
// edge. Both change in 150 ms; reduced motion drops the rise and the count
// and bar animations.
//
//   +--------------------------------------+  ← 2 px kept free for the rise
//   | label……………………………………………    [icon] |  padding 18, icon square 32
//   | 12 345                               |  figure, line 36
//   | ▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬───────────────     |  bar 6 (with progress)
//   | caption……………………………………             |
//   +--------------------------------------+
class KpiTile : public Pressable
{
    Q_OBJECT
public:
    static constexpr qreal radius = 20;
    static constexpr qreal riseBy = 2;
    static constexpr int progressMs = 900;

    explicit KpiTile(KpiTileParams params, QWidget *parent = nullptr);

    // New data: the figure runs from the number shown, the bar from where it stands.
    void setParams(KpiTileParams params);
    const KpiTileParams &params() const { return m_params; }

    KpiCount *count() const { return m_count; }
    // What is drawn now: the rise in px, the shadow's and the ring's opacity,
    // the bar's length as a share.
    qreal rise() const;
    qreal shadowOpacity() const;
    qreal ringOpacity() const;
    qreal barShare() const;
    // Figure and bar at their end at once (a tile that survives a refresh).
    void settle();
    // The label (on up to two lines) and the caption as drawn at the current
    // width, cut with an ellipsis where they do not fit.
    QString shownLabel() const;
    QString shownCaption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void interactionUpdated() override;

private:
    QRectF box() const;
    QRectF labelRect() const;
    void updateToolTip();
    QColor textColor() const;
    void place();
    void updateOutset();
    void startBar();

    KpiTileParams m_params;
    KpiCount *m_count;
    AnimatedValue *m_hover;
    AnimatedValue *m_focus;
    AnimatedValue *m_bar;
    bool m_barStarted = false;
};

} // namespace vuv::staff
