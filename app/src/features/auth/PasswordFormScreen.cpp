#include "features/auth/PasswordFormScreen.h"

#include "features/auth/AuthScaffold.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vuv {

PasswordFormScreen::PasswordFormScreen(ProviderContainer *container, QWidget *parent) : AuthScreen(container, parent)
{
}

QWidget *PasswordFormScreen::makeBanner(QWidget *parent)
{
    m_bannerRow = new QWidget(parent);
    auto *row = new QVBoxLayout(m_bannerRow);
    row->setContentsMargins(0, 0, 0, 12);
    m_banner = new VuvBanner(BannerKind::error, {}, {}, m_bannerRow);
    row->addWidget(m_banner);
    m_bannerRow->hide();
    return m_bannerRow;
}

void PasswordFormScreen::setMainAction(VuvButton *action, std::function<void()> submit)
{
    m_action = action;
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
    return m_bannerRow && m_bannerRow->isVisibleTo(this) ? m_banner->titleLabel()->text() : QString();
}

void PasswordFormScreen::setError(const QString &error)
{
    m_banner->setTitle(error);
    m_bannerRow->setVisible(!error.isEmpty());
}

QCoro::Task<bool> PasswordFormScreen::submit(std::function<QCoro::Task<void>()> work)
{
    if (m_busy)
        co_return false;
    QPointer<PasswordFormScreen> self(this);
    m_busy = true;
    m_action->setLoading(true);
    setError({});
    bool done = false;
    try {
        co_await work();
        done = true;
    } catch (...) {
        if (self)
            setError(vuv::errorText(std::current_exception()));
    }
    if (!self)
        co_return false;
    m_busy = false;
    m_action->setLoading(false);
    co_return done;
}

} // namespace vuv
