/*
 * Keeps the banner and the main action for screens built on it. A subclass calls makeBanner() and
 * setMainAction() while it builds its form, then setValid() as the input changes and submit() to
 * send. The other methods rely on the pointers those first two calls store.
 */
#include "features/auth/PasswordFormScreen.h"

#include "features/auth/AuthScaffold.h"
#include "ui/Pressable.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QVBoxLayout>

namespace vuv {

PasswordFormScreen::PasswordFormScreen(ProviderContainer *container, QWidget *parent) : AuthScreen(container, parent) {}

QWidget *PasswordFormScreen::makeBanner(QWidget *parent)
{
    m_bannerRow = new QWidget(parent);
    auto *row = new QVBoxLayout(m_bannerRow);
    row->setContentsMargins(0, 0, 0, 12);
    m_banner = new VuvBanner(BannerKind::error, {}, {}, m_bannerRow);
    row->addWidget(m_banner);
    // The row is hidden rather than the banner alone, so its bottom margin takes no room either.
    m_bannerRow->hide();
    return m_bannerRow;
}

void PasswordFormScreen::setMainAction(VuvButton *action, std::function<void()> submit)
{
    m_action = action;
    // Kept here so that setValid() can take the handler off the button and put it back later.
    m_submit = std::move(submit);
    scaffold()->setMainAction(action);
}

void PasswordFormScreen::setValid(bool valid)
{
    if (valid)
        m_action->setOnPressed(m_submit);
    else
        m_action->setOnPressed({});
}

QString PasswordFormScreen::errorText() const
{
    // Empty as well before makeBanner() has run, thanks to the null test.
    return m_bannerRow && m_bannerRow->isVisibleTo(this) ? m_banner->titleLabel()->text() : QString();
}

QString PasswordFormScreen::noticeMessage() const
{
    return errorText().isEmpty() ? QString() : m_banner->messageLabel()->text();
}

QString PasswordFormScreen::noticeAction() const
{
    return errorText().isEmpty() || !m_banner->actionButton() ? QString() : m_banner->actionButton()->accessibleName();
}

void PasswordFormScreen::setError(const QString &error)
{
    // Going through setNotice() with defaults also removes the second line and action of an
    // earlier notice.
    setNotice(BannerKind::error, error);
}

void PasswordFormScreen::setNotice(BannerKind kind, const QString &title, const QString &message,
                                   const QString &actionLabel, std::function<void()> action)
{
    m_banner->setKind(kind);
    m_banner->setTitle(title);
    m_banner->setMessage(message);
    m_banner->setAction(actionLabel, std::move(action));
    m_bannerRow->setVisible(!title.isEmpty());
}

QCoro::Task<bool> PasswordFormScreen::submit(std::function<QCoro::Task<void>()> work, QString successSnack)
{
    // A press while busy leaves the banner as it is.
    if (isBusy())
        co_return false;
    // An empty title hides the row, so an old failure is not on display during the new attempt.
    setError({});
    co_return co_await act(std::move(work), {.button = m_action, .successSnack = std::move(successSnack)});
}

} // namespace vuv
