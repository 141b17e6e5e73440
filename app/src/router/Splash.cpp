/*
 * Lays out the brand mark and wordmark with a failure block below them that starts hidden. The
 * block is built once in the constructor and reused: setFailure fills it, shows or hides it, and
 * stores the callback that the retry button calls.
 */
#include "router/Splash.h"

#include "ui/BrandMark.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "ui/Wordmark.h"

#include <QVBoxLayout>

namespace vuv {

Splash::Splash(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new BrandMark(56, false, this), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(new Wordmark(QStringLiteral("Brellcourt"), 22, this), 0, Qt::AlignHCenter);

    m_failure = new QWidget(this);
    auto *failure = new QVBoxLayout(m_failure);
    failure->setContentsMargins(0, 24, 0, 0);
    failure->setSpacing(12);
    auto *title = new VuvLabel(QStringLiteral("Couldn't open your session"), vuvText(16, {.weight = 700}), m_failure);
    title->setAlignment(Qt::AlignHCenter);
    m_message = new VuvLabel({}, vuvText(14), m_failure);
    m_message->setColorRole(&ColorRoles::onSurfaceVariant);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setMaximumTextWidth(360);
    m_retry = new VuvButton(QStringLiteral("Try again"), VuvButtonVariant::primary, VuvButtonSize::medium, m_failure);
    // Looks up m_onRetry at press time, so the button uses the callback from the latest
    // setFailure. An empty one is skipped, since calling an empty std::function throws.
    m_retry->setOnPressed([this] {
        if (m_onRetry)
            m_onRetry();
    });
    failure->addWidget(title, 0, Qt::AlignHCenter);
    failure->addWidget(m_message, 0, Qt::AlignHCenter);
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_failure->hide();
    column->addWidget(m_failure, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void Splash::setFailure(const QString &message, std::function<void()> retry)
{
    m_onRetry = std::move(retry);
    m_message->setText(message);
    m_failure->setVisible(!message.isEmpty());
}

bool Splash::showsFailure() const
{
    // isHidden tells whether the block itself was hidden; isVisible would also be false while the
    // splash is not on screen.
    return !m_failure->isHidden();
}

QString Splash::failureText() const
{
    return m_message->text();
}

} // namespace vuv
