#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace vuv {

class AnimatedValue;
class VuvButton;
class VuvLabel;

// A sign-in screen's heading: the title and an optional muted subtitle,
// with 16 logical pixels below.
class AuthTitle : public QWidget
{
    Q_OBJECT
public:
    explicit AuthTitle(const QString &title, const QString &subtitle = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    QString title() const;
    // Empty when there is none.
    QString subtitle() const;

private:
    VuvLabel *m_title;
    VuvLabel *m_subtitle;
};

// The main action of a sign-in screen: a large primary button across the pane.
VuvButton *makeAuthCta(const QString &label, std::optional<char32_t> icon = std::nullopt, QWidget *parent = nullptr);

// Where the user is in a short sequence of screens: one rounded segment per
// step, the current one long and in the primary colour.
class StepIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 6;
    static constexpr int gap = 6;
    static constexpr int currentWidth = 28;
    static constexpr int otherWidth = 12;

    StepIndicator(int step, int steps, QWidget *parent = nullptr);

    void setStep(int step);
    int step() const { return m_step; }
    int steps() const { return m_steps; }

    // What the current step asks of segment `index` (0-based): its width and colour.
    int segmentWidth(int index) const;
    QColor segmentColor(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleName();

    int m_step;
    int m_steps;
    int m_previousStep;
    AnimatedValue *m_change;
};

} // namespace vuv
