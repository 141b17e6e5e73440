/*
 * Rates a password and paints the result as four bars over a line of text. setPassword() and
 * setMinimum() store what they are given and both end in showScore(), which derives the level to
 * show, starts the colour change and renews the accessible name. paintEvent() then blends each bar
 * from its colour in m_from to barTarget(), by the progress of m_change. The password itself is
 * not kept, just its strength and length.
 */
#include "ui/StrengthMeter.h"

#include "ui/PaintedText.h"

#include "text/Wording.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/PasswordStrength.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {

constexpr int kBarHeight = 4;
constexpr int kBarGap = 4;
constexpr int kRowGap = 8;

TextStyle verdictStyle()
{
    return vuvText(12.5, {.weight = 700});
}

TextStyle counterStyle()
{
    return vuvText(12.5, {.tabularFigures = true});
}

int textRowHeight()
{
    // The taller of the two fonts sets the row, rounded up to whole pixels; the size hints and the
    // painted row both use it.
    return int(std::ceil(
        std::max(QFontMetricsF(verdictStyle().font()).height(), QFontMetricsF(counterStyle().font()).height())));
}

} // namespace

StrengthMeter::StrengthMeter(int minimum, QWidget *parent)
    : QWidget(parent), m_minimum(minimum), m_change(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // m_change starts at 1 and the score at 0, so the first paint shows four empty bars with no
    // animation.
    for (int i = 0; i < 4; ++i)
        m_from[i] = barTarget(i);
}

void StrengthMeter::setPassword(const QString &password)
{
    m_strength = password.isEmpty() ? 0 : passwordStrength(password);
    m_length = int(password.size());
    showScore();
}

void StrengthMeter::showScore()
{
    // Under the minimum no level counts: the screen will not take the
    // password, so the meter shows no more than one weak bar.
    const int score = m_length < m_minimum ? std::min(m_strength, 1) : m_strength;
    // The colours on screen now become the new start, so a change halfway through an animation
    // goes on without a jump. barTarget() reads m_score, so this has to run before the new score
    // is stored.
    if (score != m_score) {
        const qreal t = m_change->value();
        for (int i = 0; i < 4; ++i)
            m_from[i] = mix(m_from[i], barTarget(i), t);
        m_score = score;
        m_change->jumpTo(0);
        m_change->animateTo(1, motion::stateMs, standardEasing());
    }
    setAccessibleName(verdict().isEmpty() ? counter() : verdict() + u", "_s + counter());
    update();
}

void StrengthMeter::setMinimum(int minimum)
{
    // The strength kept is the uncapped one: with strength 3 and 9 characters, going from a
    // minimum of 12 to 8 lifts the score from 1 to 3.
    m_minimum = minimum;
    showScore();
}

QString StrengthMeter::verdictFor(int score)
{
    switch (score) {
    case 2:
        return u"Fair"_s;
    case 3:
        return u"Strong"_s;
    case 4:
        return u"Very strong"_s;
    default:
        return u"Weak"_s;
    }
}

StateColors StrengthMeter::colorsFor(int score)
{
    const VuvColors &v = theme().vuv();
    if (score <= 1)
        return v.status(TaskStatus::delayed);
    if (score == 2)
        return v.attendance(AttendanceCode::halfDay);
    return v.status(TaskStatus::completed);
}

QString StrengthMeter::verdict() const
{
    if (m_length == 0)
        return {};
    return m_length < m_minimum ? u"Too short"_s : verdictFor(m_score);
}

QString StrengthMeter::counter() const
{
    return plural(m_length, u"character"_s) + u" · minimum "_s + QString::number(m_minimum);
}

QColor StrengthMeter::barTarget(int index) const
{
    return index < m_score ? colorsFor(m_score).strong : theme().colors().surfaceContainerHighest;
}

QSize StrengthMeter::sizeHint() const
{
    return {280, kBarHeight + kRowGap + textRowHeight()};
}

QSize StrengthMeter::minimumSizeHint() const
{
    return {120, kBarHeight + kRowGap + textRowHeight()};
}

//  [====] [====] [====] [====]      4 high, 4 apart
//  Strong ·······  9 characters · minimum 12
void StrengthMeter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_change->value();
    const qreal barWidth = (width() - 3.0 * kBarGap) / 4.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // At rest the target is read afresh from the theme, so colours left in m_from by an
        // earlier theme do not show.
        p.setBrush(t >= 1 ? barTarget(i) : mix(m_from[i], barTarget(i), t));
        p.drawRoundedRect(QRectF(i * (barWidth + kBarGap), 0, barWidth, kBarHeight), 2, 2);
    }

    const QRectF row(0, kBarHeight + kRowGap, width(), textRowHeight());
    qreal left = 0;
    const QString v = verdict();
    if (!v.isEmpty()) {
        const TextStyle style = verdictStyle();
        p.setFont(style.font());
        p.setPen(colorsFor(m_score).fg);
        drawReportedText(p, row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, v);
        // The counter gets what the verdict leaves, less a gap of 8, and is elided to fit; the
        // verdict is not shortened.
        left = QFontMetricsF(style.font()).horizontalAdvance(v) + 8;
    }
    const TextStyle style = counterStyle();
    const QRectF rest = row.adjusted(left, 0, 0, 0);
    p.setFont(style.font());
    p.setPen(theme().colors().onSurfaceVariant);
    drawReportedText(p, rest, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     TextBlock::elided(counter(), style, rest.width()));
}

} // namespace vuv
