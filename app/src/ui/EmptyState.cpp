/*
 * Paints a small two-card illustration and builds the message column shown when there is nothing
 * to list. The EmptyState constructor stacks illustration, heading, body and an optional button in
 * one column, then places that column either in a card or centred in the widget. The illustration
 * draws from the theme's colours at fixed coordinates, which fit its fixed size.
 */
#include "ui/EmptyState.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvCard.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vuv {

PaperCardsIllustration::PaperCardsIllustration(QWidget *parent) : QWidget(parent)
{
    setFixedSize(150, 110);
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
}

void PaperCardsIllustration::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const QRectF back(24, 22, 82, 88);
    p.save();
    // A painter rotates about its origin, so the origin moves to the card's centre (65, 66) for
    // the turn and back again afterwards.
    p.translate(back.center());
    p.rotate(-8);
    p.translate(-back.center());
    p.setBrush(c.primaryContainer);
    p.drawRoundedRect(back, 14, 14);
    // Drops the tilt; the front card and the dot are drawn upright.
    p.restore();

    const QRectF front(38, 14, 82, 92);
    paintBoxShadows(p, front, 14, theme().vuv().tokens.shadow(2));
    p.setBrush(c.surfaceContainerLowest);
    p.drawRoundedRect(front, 14, 14);
    const qreal x = front.left() + 12;
    // The bars run down from y = 28: the next tops are 28 + 6 + 7 = 41 and 41 + 5 + 7 = 53.
    qreal y = front.top() + 14;
    p.setBrush(c.primary);
    p.drawRoundedRect(QRectF(x, y, 38, 6), 3, 3);
    y += 6 + 7;
    p.setBrush(c.surfaceContainerHighest);
    p.drawRoundedRect(QRectF(x, y, 56, 5), 3, 3);
    y += 5 + 7;
    p.drawRoundedRect(QRectF(x, y, 46, 5), 3, 3);

    p.setBrush(theme().vuv().accent());
    // At the fixed width of 150 the dot spans x = 112 to 138.
    p.drawEllipse(QRectF(width() - 12 - 26, 2, 26, 26));
}

EmptyState::EmptyState(const QString &title, const QString &body, std::optional<Action> action, bool card,
                       QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new PaperCardsIllustration, 0, Qt::AlignHCenter);
    v->addSpacing(12);
    auto *heading = new VuvLabel(title, vuvText(17, {.weight = 800}));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    v->addWidget(heading);
    v->addSpacing(6);
    auto *text = new VuvLabel(body, vuvText(13.5, {.line = 20}));
    text->setColorRole(&ColorRoles::onSurfaceVariant);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    text->setMaximumTextWidth(260);
    text->setMaximumWidth(260);
    v->addWidget(text, 0, Qt::AlignHCenter);
    // Without a labelled action m_button stays null, and so does actionButton().
    if (action && !action->label.isEmpty()) {
        v->addSpacing(14);
        m_button = new VuvButton(action->label, VuvButtonVariant::primary, VuvButtonSize::dialog);
        m_button->setIcon(action->icon);
        m_button->setOnPressed(action->onAction);
        v->addWidget(m_button, 0, Qt::AlignHCenter);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    // The card brings its own padding, so the outer margins are zero there.
    if (card) {
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new VuvCard(column, QMargins(18, 24, 18, 24), 20, 0, true));
    } else {
        outer->setContentsMargins(24, 24, 24, 24);
        outer->addWidget(column, 0, Qt::AlignCenter);
    }
}

} // namespace vuv
