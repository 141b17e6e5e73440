/*
 * Draws a countdown card: a ring on the left, painted by hand, and two labels beside it, placed by
 * a layout. The card has no timer of its own; its owner calls setState() for each new value, which
 * updates the text, the accessible name and the share of the ring still filled. The next paint
 * reads that share.
 */
#include "features/auth/LockoutCard.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

namespace {
constexpr int kRing = 46;
constexpr qreal kStroke = 4;
constexpr char32_t kLockClockIcon = 0xEF57;
constexpr int kLockoutCardPad = 14;
} // namespace

LockoutCard::LockoutCard(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    // The left margin keeps the labels clear of the painted ring: 14 + 46 + 14 = 74 pixels.
    row->setContentsMargins(kLockoutCardPad + kRing + 14, kLockoutCardPad, kLockoutCardPad + 2, kLockoutCardPad);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new VuvLabel(QStringLiteral("Too many attempts"), vuvText(14.5, {.weight = 800}), this);
    m_title->setColorRole(&ColorRoles::onErrorContainer);
    m_message = new VuvLabel({}, vuvText(13.5, {.line = 19, .tabularFigures = true}), this);
    m_message->setColorRole(&ColorRoles::onErrorContainer);
    m_message->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_message);
    row->addLayout(column, 1);
    setMinimumHeight(kRing + 2 * kLockoutCardPad);
    followTheme(this);
}

void LockoutCard::setState(int secondsLeft, int lockLength, const QString &clock, bool staff)
{
    // A length of zero would divide by zero, so it counts as an empty ring. With 150 of 300
    // seconds left the share is 0.5.
    m_progress = lockLength > 0 ? qBound(0.0, qreal(secondsLeft) / lockLength, 1.0) : 0;
    m_message->setText(QStringLiteral("Try again in ") + clock + QStringLiteral(", or ask ") +
                       (staff ? QStringLiteral("an Admin") : QStringLiteral("HR")) +
                       QStringLiteral(" to reset your password."));
    const QString spoken = m_title->text() + QStringLiteral(". ") + m_message->text();
    // Only a changed text is announced, so repeated calls with the same state stay silent.
    if (accessibleName() != spoken) {
        setAccessibleName(spoken);
        // A live region: the countdown is read out as it changes.
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

QString LockoutCard::message() const
{
    return m_message->text();
}

void LockoutCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    p.setPen(Qt::NoPen);
    p.setBrush(c.errorContainer);
    p.drawRoundedRect(QRectF(rect()), 16, 16);

    const QRectF ring(kLockoutCardPad, (height() - kRing) / 2.0, kRing, kRing);
    // A pen is centred on its path, so the path moves in by half the stroke to keep the 4 pixel
    // line inside the ring's box.
    const QRectF arc = ring.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    QPen track(withAlpha(c.error, 0.2), kStroke);
    track.setCapStyle(Qt::FlatCap);
    p.setPen(track);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(arc);
    QPen progress(c.error, kStroke);
    progress.setCapStyle(Qt::FlatCap);
    p.setPen(progress);
    // Qt counts angles in sixteenths of a degree, with 0 at three o'clock and negative spans
    // clockwise. The arc starts at the top; a share of 0.5 spans -2880, the right half.
    p.drawArc(arc, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
    VuvIcon::paint(p, ring, kLockClockIcon, 22, c.error);
}

} // namespace vuv
