#pragma once

#include "ui/Pressable.h"

#include <QMargins>

namespace vuv {

class AnimatedValue;

// The rounded card on the card colour. Elevation 1..3 is that token shadow in
// the light appearance and none in the dark one (the lighter dark fill stands
// in for it); an outline is 1 px outlineVariant, dropped for a raised card in
// the dark appearance. With a tap action the whole card is a button with
// hover and press highlights inside its corners.
//
//   auto *card = new VuvCard(content, QMargins(16, 16, 16, 16), 20, 0, true);
//   card->setOnPressed([this] { open(); });  // optional
class VuvCard : public Pressable
{
    Q_OBJECT
public:
    explicit VuvCard(QWidget *content = nullptr, QMargins padding = {16, 16, 16, 16}, qreal radius = 20,
                     int elevation = 0, bool outline = false, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    void setPadding(QMargins padding);
    void setRadius(qreal radius);
    void setElevation(int elevation);
    void setOutline(bool outline);

    bool drawsBorder() const;
    int drawnShadowLevel() const; // 0 when none is drawn

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void interactionUpdated() override;

private:
    void updateOutset();
    void place();

    QWidget *m_content = nullptr;
    QMargins m_padding;
    qreal m_radius;
    int m_elevation;
    bool m_outline;
    AnimatedValue *m_ink;
};

} // namespace vuv
