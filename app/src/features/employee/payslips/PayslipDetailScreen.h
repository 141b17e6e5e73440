#pragma once

#include "payroll/Payslip.h"
#include "platform/providers/AsyncValue.h"
#include "platform/providers/Providers.h"
#include "widgets/Screen.h"

#include <QCoroTask>

class QVBoxLayout;

namespace vuv {
class VuvButton;
class VuvIconButton;
} // namespace vuv

namespace vuv::employee {

class PushedBar;
class SlipBody;
class StickyBar;

// One month's payslip: the slip's body, or why there is none ("That month
// doesn't look right", "Not ready yet", a load error with a retry, a
// placeholder while it loads); "Download PDF" and "Share" once it is loaded.
class PayslipDetailScreen : public Screen
{
    Q_OBJECT
public:
    explicit PayslipDetailScreen(const QString &monthKey, ProviderContainer *container = nullptr);

    void setRouteArgs(const RouteMatch &match) override;
    void setMonth(const QString &monthKey);
    QString month() const { return m_month; }

    // Saves (share off) or shares the slip as PDF. A second call while one
    // runs does nothing.
    QCoro::Task<void> exportSlip(bool share);
    bool isExporting() const { return m_exporting; }

    enum class Shows { invalidMonth, notReady, error, loading, slip };
    Shows shows() const { return m_shows; }
    // The body's current widget (an EmptyState, a StateCard, the placeholders or the slip).
    QWidget *bodyWidget() const { return m_bodyWidget; }
    SlipBody *slipBody() const;
    PushedBar *bar() const { return m_bar; }
    VuvIconButton *shareIcon() const { return m_shareIcon; }
    VuvButton *downloadButton() const { return m_download; }
    VuvButton *shareButton() const { return m_share; }

    void reload();

protected:
    void attached(ProviderContainer &container) override;

private:
    void watchMonth();
    void refresh();
    void setBody(QWidget *widget, Shows shows);
    void setExporting(bool exporting);

    QString m_month;
    AsyncValue<Payslip> m_value;
    Subscription m_sub;
    Shows m_shows = Shows::loading;
    bool m_exporting = false;
    PushedBar *m_bar;
    VuvIconButton *m_shareIcon;
    QVBoxLayout *m_bodyHolder;
    QWidget *m_bodyWidget = nullptr;
    StickyBar *m_sticky;
    VuvButton *m_download;
    VuvButton *m_share;
};

} // namespace vuv::employee
