#pragma once

#include "features/employee/garden_art/GardenArt.h"
#include "ui/LayerCache.h"

#include <QPointer>
#include <QWidget>

namespace vuv {
class AnimatedValue;
class Outset;
} // namespace vuv

namespace vuv::employee {

// The mascot's speech bubble: no wider than its maximum width, the text as
// plain text in 19 px lines, every corner round but the bottom right one (the
// tail towards the mascot). A new text cross-fades with the old over 150 ms.
class SpeechBubble : public QWidget
{
    Q_OBJECT
public:
    SpeechBubble(const QString &text, int maxWidth, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int maxWidth() const { return m_maxWidth; }
    // A scene places the bubble where it has room: its lines wrap at the new width.
    void setMaxWidth(int maxWidth);
    // 0 while a new text fades in over the old one, 1 when it has.
    qreal crossFade() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr Corners kCorners{18, 18, 6, 18};

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QSizeF textSize(const QString &text) const;
    void paintText(QPainter &p, const QString &text, qreal opacity) const;
    void ensureShadow();

    QString m_text;
    QString m_previous;
    int m_maxWidth;
    AnimatedValue *m_fade;
    QPointer<Outset> m_shadow;
    LayerCache m_still;
};

// The branch the mascot sits on: a bar of the given width, 8 px high, turned −4°.
class Perch : public ArtWidget
{
    Q_OBJECT
public:
    explicit Perch(int width = 150, QWidget *parent = nullptr);

protected:
    void paintCanvas(QPainter &p) override;
};

} // namespace vuv::employee
