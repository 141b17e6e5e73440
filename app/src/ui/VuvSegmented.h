#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {

class AnimatedValue;
class SpringAnimation;

// What the two segmented pickers share: a row of equal segments inside a
// padded track, the pointer's hover, taps (press and release on the same
// segment) and the keyboard. Arrow keys move a focus mark between the
// segments, Space or Enter picks the marked one, Tab leaves the control.
class SegmentTrack : public QWidget
{
    Q_OBJECT
public:
    int count() const { return m_count; }
    int hovered() const { return m_hovered; }
    int focusIndex() const { return m_focusIndex; }
    QRectF segmentRect(int index) const;
    int segmentAt(const QPointF &pos) const; // -1 outside every segment
    // What screen readers hear for a segment; each segment is a button of
    // its own there, marked selected when chosen, and pressable.
    virtual QString segmentLabel(int index) const = 0;
    virtual int chosenIndex() const = 0;
    virtual bool isInteractive() const = 0;
    // A tap (or Space, Enter, or a screen reader's press) on segment `index`.
    virtual void activate(int index) = 0;

protected:
    explicit SegmentTrack(QWidget *parent = nullptr);

    void setTrackGeometry(int count, qreal padding, qreal spacing);
    qreal padding() const { return m_padding; }
    qreal spacing() const { return m_spacing; }
    qreal segmentWidth() const;
    // Cursor and focus follow whether taps do anything.
    void updateInteractivity();
    bool showsFocusMark() const;

    virtual void hoverChanged(int previous, int current);

    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setHovered(int index);
    void tellFocusedSegment();

    int m_count = 0;
    qreal m_padding = 4;
    qreal m_spacing = 4;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_focusIndex = 0;
    bool m_keyboardFocus = false;
};

// One choice of a VuvSegmented.
struct SegmentOption
{
    QVariant value;
    QString label;
    std::optional<char32_t> icon;
};

// The one-of-several choice: a rounded track of two or three segments with a
// raised thumb that springs to the chosen one. The control never moves the
// thumb on a tap: the owner changes the value in the change handler, and the
// new value moves it. Without a change handler the control is disabled.
class VuvSegmented : public SegmentTrack
{
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const QVariant &)>;

    explicit VuvSegmented(QWidget *parent = nullptr);

    void setOptions(const QList<SegmentOption> &options);
    QList<SegmentOption> options() const { return m_options; }
    void setValue(const QVariant &value);
    QVariant value() const { return m_value; }
    // Null disables the control.
    void setOnChanged(ChangeHandler handler);
    bool isInteractive() const override { return bool(m_onChanged); }
    QString segmentLabel(int index) const override;

    void setTrackHeight(int height);
    void setRadius(qreal radius);
    void setGap(qreal gap);
    void setFontSize(qreal size);
    qreal fontSize() const { return m_fontSize; }
    void setShowAllIcons(bool show);

    // The first option whose value equals the value; 0 when none does.
    int chosenIndex() const override;
    // The thumb's position as a segment index (fractional while it moves).
    double thumbPosition() const;
    // Whether segment `index` paints its icon: where the option has one, the
    // control shows it, and every label stays whole beside its icon.
    bool showsIcon(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The least width at which every label is painted whole beside its
    // icon, at the text size in effect now.
    int wholeLabelsWidth() const;

    void activate(int index) override;

protected:
    void hoverChanged(int previous, int current) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncThumb();
    // Whether the option's icon is meant to show (it has one, all icons or
    // this one chosen show), whatever the room.
    bool wantsIcon(int index) const;
    bool iconsFit() const;

    QList<SegmentOption> m_options;
    QVariant m_value;
    ChangeHandler m_onChanged;
    int m_height = 42;
    qreal m_radius = 12;
    qreal m_gap = 4;
    qreal m_fontSize = 13.5;
    bool m_showAllIcons = true;
    bool m_shownOnce = false;
    SpringAnimation *m_thumb = nullptr;
    QList<AnimatedValue *> m_hoverFill;
};

} // namespace vuv
