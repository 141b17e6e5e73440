#pragma once

#include "theme/Tokens.h"

#include <QWidget>

#include <array>

namespace vuv {

class AnimatedValue;

// Four bars, a verdict and a character count under a new password.
class StrengthMeter : public QWidget
{
    Q_OBJECT
public:
    explicit StrengthMeter(int minimum, QWidget *parent = nullptr);

    void setPassword(const QString &password);
    void setMinimum(int minimum);

    // The level shown: 0 for an empty password, at most 1 under the
    // minimum length, else passwordStrength().
    int score() const { return m_score; }
    // "Too short" under the minimum, else "Weak", "Fair", "Strong", "Very
    // strong"; empty for an empty password.
    QString verdict() const;
    // "<length> characters · minimum <minimum>", "1 character · …".
    QString counter() const;

    static QString verdictFor(int score);
    // The colour triple of a score, in the theme in effect.
    static StateColors colorsFor(int score);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor barTarget(int index) const;
    void showScore();

    int m_minimum;
    int m_length = 0;
    int m_strength = 0; // passwordStrength(), whatever the length
    int m_score = 0;
    std::array<QColor, 4> m_from;
    AnimatedValue *m_change;
};

} // namespace vuv
