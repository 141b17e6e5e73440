#pragma once

#include "data/api/DashboardSummary.h"
#include "models/Account.h"
#include "platform/providers/AsyncValue.h"
#include "widgets/Screen.h"

#include <QPointer>

#include <optional>

namespace vuv::staff {
class HrPage;
class RefreshOnShow;
template<typename T>
class AsyncPane;
} // namespace vuv::staff

namespace vuv::staff::dashboard {

class DesktopDashboard;
class PhoneDashboard;
class DashboardContent;

// The staff home at "/hr": today's summary as the server computes it, in a
// desktop layout from a 600 window and a phone layout below. Every tile,
// card and alert leads to the page where the matter is handled.
class DashboardScreen : public Screen
{
    Q_OBJECT
public:
    explicit DashboardScreen(ProviderContainer *container = nullptr);

    bool isPhoneLayout() const { return m_phone; }
    int refreshCount() const { return m_refreshes; }
    const std::optional<DashboardSummary> &summary() const { return m_summary; }
    HrPage *page() const { return m_page; }
    AsyncPane<DashboardSummary> *desktopPane() const { return m_desktopPane; }
    AsyncPane<DashboardSummary> *phonePane() const { return m_phonePane; }
    // The content on screen now (null while none is built).
    DesktopDashboard *desktop() const;
    PhoneDashboard *phone() const;

    // Reloads the summary and builds the content afresh, so its entrances
    // and count-ups play again.
    void refresh();
    void openAlert(const AttentionItem &item);
    void shownAgain() override;

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void received(const AsyncValue<DashboardSummary> &value);
    void updateMode();
    void present();
    void go(const QString &location) { Screen::go(location); }

    std::optional<DashboardSummary> m_summary;
    AsyncValue<DashboardSummary> m_value;
    std::optional<Account> m_account;
    int m_refreshes = 0;
    // A refresh asked for whose answer has not come yet.
    bool m_refreshPending = false;
    bool m_phone = false;

    HrPage *m_page;
    AsyncPane<DashboardSummary> *m_desktopPane;
    AsyncPane<DashboardSummary> *m_phonePane;
    QPointer<DashboardContent> m_desktopContent;
    QPointer<DashboardContent> m_phoneContent;
    RefreshOnShow *m_refreshOnShow;
};

} // namespace vuv::staff::dashboard
