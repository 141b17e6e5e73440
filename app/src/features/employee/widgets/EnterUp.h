#pragma once

#include <QEasingCurve>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

class OffsetLayout;

// The entrance of cards and rows: the child fades in while it rises into its
// place, after a delay. It plays once, when first shown; a row that survives a
// refresh keeps its widget and so never enters again. With `animate` off, or
// while the platform asks for reduced motion, the child stands in place at once.
class EnterUp : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        int delayMs = 0;
        int durationMs = 300;
        qreal offset = 24;                                // the rise, in logical pixels
        std::optional<QEasingCurve> curve = std::nullopt; // emphasized decelerate when none
        bool animate = true;
    };

    explicit EnterUp(QWidget *child, const Options &options, QWidget *parent = nullptr);
    explicit EnterUp(QWidget *child, QWidget *parent = nullptr) : EnterUp(child, Options{}, parent) {}

    QWidget *child() const { return m_child; }
    // The wait before the motion; a change counts only before it has started.
    int delayMs() const { return m_options.delayMs; }
    void setDelayMs(int ms);
    // The eased progress of the visible motion; may pass 1 on an overshooting curve.
    qreal progress() const;
    qreal opacity() const;
    // How far below its place the child stands now.
    qreal drop() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void apply();

    QWidget *m_child;
    Options m_options;
    AnimatedValue *m_run; // 0..1 over delay + duration, linear
    OffsetLayout *m_layout;
    QGraphicsOpacityEffect *m_fade = nullptr;
    bool m_started = false;
};

} // namespace vuv::employee
