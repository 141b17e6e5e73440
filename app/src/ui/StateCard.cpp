/*
 * Builds the card that reports a failure: a painted icon tile, then the title above the message,
 * then a button if the caller gave something to retry. error() is the way in, since the
 * constructor is private. The button's pointer doubles as the record of whether a retry exists,
 * and actionLabel() relies on that.
 */
#include "ui/StateCard.h"

#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {
namespace {

// The 44 × 44 error tile.
class ErrorTile : public QWidget
{
public:
    ErrorTile()
    {
        setFixedSize(44, 44);
        setAttribute(Qt::WA_TranslucentBackground);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Colours are read at each paint, so a repaint after a theme change shows the new ones.
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.errorContainer);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        VuvIcon::paint(p, QRectF(rect()), icons::stateError, 22, c.onErrorContainer);
    }
};

} // namespace

StateCard *StateCard::error(const QString &message, const QString &title, std::function<void()> onRetry,
                            QWidget *parent)
{
    return new StateCard(message, title, std::move(onRetry), parent);
}

StateCard::StateCard(const QString &message, const QString &title, std::function<void()> onRetry, QWidget *parent)
    : VuvCard(nullptr, QMargins(16, 16, 16, 16), 20, 0, true, parent)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new ErrorTile, 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *heading = new VuvLabel(title, vuvText(14, {.weight = 700}));
    heading->setWordWrap(true);
    auto *detail = new VuvLabel(message, vuvText(12.5));
    detail->setColorRole(&ColorRoles::onSurfaceVariant);
    detail->setWordWrap(true);
    text->addWidget(heading);
    text->addWidget(detail);
    // The labels get their parent here: their layout had no widget when they were added, and
    // joining the row hands them to body. The stretch of 1 gives the text the spare width, where
    // it can wrap.
    row->addLayout(text, 1);
    // An empty function tests false; no button is made then and m_retry stays null.
    if (onRetry) {
        m_retry = new VuvButton(QStringLiteral("Retry"), VuvButtonVariant::secondary, VuvButtonSize::small);
        m_retry->setOnPressed(std::move(onRetry));
        row->addWidget(m_retry, 0, Qt::AlignVCenter);
    }
    setContent(body);
}

QString StateCard::actionLabel() const
{
    return m_retry ? m_retry->label() : QString();
}

} // namespace vuv
