#pragma once

#include "features/auth/AuthScreen.h"
#include "ui/VuvBanner.h"

#include <QCoroTask>

#include <functional>

namespace vuv {

class VuvButton;

// What the two screens that end in a new password share: an error banner
// under the title, and one submission at a time through the main action.
class PasswordFormScreen : public AuthScreen
{
    Q_OBJECT
public:
    // The banner's text; empty when none is shown.
    QString errorText() const;
    // The banner's second line and its action's label; empty when none.
    QString noticeMessage() const;
    QString noticeAction() const;
    VuvBanner *banner() const { return m_banner; }

protected:
    PasswordFormScreen(ProviderContainer *container, QWidget *parent);

    // The banner with the room below it; both belong to the subclass's layout.
    QWidget *makeBanner(QWidget *parent);
    void setMainAction(VuvButton *action, std::function<void()> submit);
    // Enables the main action while the form is valid.
    void setValid(bool valid);

    // Runs `work` as the screen's action with the main action busy and the
    // banner cleared; a failure puts its text in the banner. True when the work
    // succeeded and the screen is still there.
    QCoro::Task<bool> submit(std::function<QCoro::Task<void>()> work, QString successSnack = {});
    // An empty text hides the banner.
    void setError(const QString &error);
    // The banner with a second line and an optional action, of any kind.
    void setNotice(BannerKind kind, const QString &title, const QString &message = {}, const QString &actionLabel = {},
                   std::function<void()> action = {});
    void showError(const QString &text) override { setError(text); }

private:
    QWidget *m_bannerRow = nullptr;
    VuvBanner *m_banner = nullptr;
    VuvButton *m_action = nullptr;
    std::function<void()> m_submit;
};

} // namespace vuv
