/*
 * Turns the result of a server probe into a small card: a title, an optional place line, and a
 * line with version and response time. The constructor builds the labels once from the probe and
 * keeps no copy of it, so a new result needs a new card. Colours are read again on each theme
 * change, and the first show event starts a spring that drives the scale of the graphics effect.
 */
#include "features/auth/ConnectedCard.h"

#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/Spring.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr qreal kConnectedCardRadius = 16;
constexpr double kEnterFrom = 0.85;

QColor cardText()
{
    return theme().vuv().status(TaskStatus::completed).fg;
}
} // namespace

QString ConnectedCard::placeLine(const ServerHealth &health)
{
    QStringList parts;
    if (!health.companyName.isEmpty())
        parts << health.companyName;
    if (!health.city.isEmpty())
        parts << health.city;
    return parts.join(QStringLiteral(" · "));
}

QString ConnectedCard::serverLine(const ServerProbe &probe)
{
    // Empty parts are left out, so no separator is left dangling. The time is always added: a
    // latency count of 42000 without a version gives "42 ms".
    QStringList parts;
    if (!probe.health.version.isEmpty())
        parts << QStringLiteral("Server ") + probe.health.version;
    parts << QString::number(probe.latency.count() / 1000) + QStringLiteral(" ms");
    return parts.join(QStringLiteral(" · "));
}

ConnectedCard::ConnectedCard(const ServerProbe &probe, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new BrandMark(44, false, this), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *title = new VuvLabel(QStringLiteral("Connected"), vuvText(15, {.weight = 800}), this);
    column->addWidget(title);
    QStringList texts;
    if (const QString place = placeLine(probe.health); !place.isEmpty())
        texts << place;
    texts << serverLine(probe);
    for (const QString &text : texts) {
        auto *line = new VuvLabel(text, vuvText(13, {.weight = 500, .line = 18, .tabularFigures = true}), this);
        line->setWordWrap(true);
        m_lines << line;
        column->addWidget(line);
    }
    column->addStretch();
    row->addLayout(column, 1);

    // The labels hold their colour in their text style, so a theme change must write it again;
    // update() repaints the fill behind them.
    const auto recolour = [this, title] {
        title->setTextStyle(title->textStyle().withColor(cardText()));
        for (VuvLabel *line : std::as_const(m_lines))
            line->setTextStyle(line->textStyle().withColor(cardText()));
        update();
    };
    recolour();
    connect(&theme(), &Theme::changed, this, recolour);

    m_effect = new ScaleFadeEffect(this);
    setGraphicsEffect(m_effect);
    m_entrance = new SpringAnimation(kThumbSpring, this);
    m_entrance->setValue(kEnterFrom);
    // The spring was set before valueChanged was connected, so the effect gets the starting scale
    // by hand.
    m_effect->setState(1, kEnterFrom);
    connect(m_entrance, &SpringAnimation::valueChanged, this, [this](double v) { m_effect->setState(1, v); });
    // Needs m_lines filled, because lines() reads the texts back from the labels.
    setAccessibleName((QStringList{QStringLiteral("Connected")} + lines()).join(QStringLiteral(", ")));
}

QStringList ConnectedCard::lines() const
{
    QStringList texts;
    for (const VuvLabel *line : m_lines)
        texts << line->text();
    return texts;
}

double ConnectedCard::entranceScale() const
{
    return m_entrance->value();
}

void ConnectedCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later showings, such as a return from another page, keep the card at rest.
    if (m_entered)
        return;
    m_entered = true;
    if (AnimatedValue::jumps(this, AnimatedValue::ReducedMotion::jump))
        m_entrance->setValue(1);
    else
        m_entrance->animateTo(1);
    // Brings the effect in line with the spring at once, whichever branch ran.
    m_effect->setState(1, m_entrance->value());
}

void ConnectedCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().vuv().status(TaskStatus::completed).fill);
    p.drawRoundedRect(QRectF(rect()), kConnectedCardRadius, kConnectedCardRadius);
}

} // namespace vuv
