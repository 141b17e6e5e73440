#pragma once

#include "data/api/AccountRecords.h"
#include "data/local/OutboxItem.h"
#include "platform/providers/AsyncValue.h"
#include "platform/providers/Providers.h"
#include "settings/AppSettings.h"
#include "state/ReportDay.h"
#include "widgets/Screen.h"

#include <QHash>
#include <QSet>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace vuv {
class VuvIconButton;
class VuvLabel;
class VuvPill;
} // namespace vuv

namespace vuv::employee {

class DetailBody;
class PushedBar;
class QueuedDetail;
class ReplyBar;

// One day's report of the signed-in employee: beside the report list
// (`inPane`) or as its own page. It shows the filed report with its thread and
// reply bar, the queued copy while one waits in the outbox, or that nothing
// was filed; and exports the report as a PDF.
class ReportDetailView : public Screen
{
    Q_OBJECT
public:
    enum class BodyKind { none, error, loading, queued, empty, report };

    ReportDetailView(const QString &date, bool inPane, ProviderContainer *container = nullptr,
                     QWidget *parent = nullptr);

    QString date() const { return m_date; }
    bool inPane() const { return m_inPane; }
    // Shows another day: an empty reply field, no fresh comments. A reply
    // still on its way for the old day touches nothing here when it lands.
    void setDate(const QString &date);

    // The header's texts for a day key and the report (none when not filed).
    static QString paneTitle(const QString &day);
    static QString paneSubtitle(const std::optional<DprReport> &report);
    static QString pageTitle(const QString &day);
    static QString pageSubtitle(const QString &day, const std::optional<DprReport> &report);

    // What is shown, for tests and pictures.
    BodyKind bodyKind() const { return m_kind; }
    QWidget *body() const { return m_body; }
    DetailBody *detailBody() const;
    QueuedDetail *queuedDetail() const;
    ReplyBar *replyBar() const { return m_reply; }
    bool showsReplyBar() const;
    bool showsLocked() const;
    VuvIconButton *editAction() const { return m_editAction; }
    VuvIconButton *exportAction() const { return m_exportAction; }
    VuvIconButton *shareAction() const { return m_shareAction; }
    // The pane's header (null as a page of its own, which has the pushed bar).
    QWidget *paneHeader() const { return m_paneHeader; }
    // The bar over the page of its own (null beside the list).
    PushedBar *pushedBar() const { return m_bar; }
    QString headerTitle() const;
    QString headerSubtitle() const;
    const QSet<qint64> &freshComments() const { return m_fresh; }
    bool isSending() const { return m_sending; }
    bool isExporting() const { return m_exporting; }
    // The report on show (none while nothing was filed or nothing loaded) and
    // whether a newer copy is on its way.
    std::optional<DprReport> shownReport() const;
    bool isLoading() const { return m_report.isLoading(); }

    // The actions behind the buttons; each returns at once while it runs already.
    QCoro::Task<void> send();
    QCoro::Task<void> exportPdf(bool share);

protected:
    void attached(ProviderContainer &container) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pane's header keeps the cards' insets, whatever the pane's width
    // and whether its body scrolls.
    void alignPaneHeader();
    void watchDay(ProviderContainer &container);
    void refresh();
    void showBody(BodyKind kind, QWidget *widget);
    void editDay(const QString &day);
    std::optional<OutboxItem> queuedItem() const;
    bool canStillFile() const;
    // Scrolls the reply just sent into view once its row is laid out.
    void revealReply();
    // Shows the day's reply as the session holds it: still being checked
    // (its text in the field, the send held) or lost and not seen done.
    void followReply();
    // Whether the person sees this view: not a side pane the narrow list
    // hides, nor a page out of sight.
    bool seen() const;
    // The day's reply ended in a view that is gone.
    void replyEnded();
    // A confirmed reply leaves in the field only what was typed beyond `sent`.
    void keepTypedBeyond(const QString &sent);

    QString m_date;
    bool m_inPane;

    AsyncValue<std::optional<ReportWithEditState>> m_report = AsyncValue<std::optional<ReportWithEditState>>::loading();
    QList<OutboxItem> m_outbox;
    QMap<QString, FilingRun> m_filings;
    bool m_garden = true;
    DprSettings m_settings;
    bool m_sending = false;
    // The reply followed from a view built before this one, as it was sent:
    // its confirmation clears only that from the field.
    QString m_replySent;
    bool m_exporting = false;
    bool m_shownBefore = false;
    QSet<qint64> m_fresh;
    std::optional<qint64> m_reveal;
    // The days whose reply this view sends and awaits itself; the others'
    // (sent from a view built before this one) it follows through the ledger.
    QSet<QString> m_awaitedDays;
    Subscription m_daySubscription;

    QWidget *m_paneHeader = nullptr;
    VuvLabel *m_paneTitle = nullptr;
    VuvLabel *m_paneSubtitle = nullptr;
    VuvPill *m_locked = nullptr;
    PushedBar *m_bar = nullptr;
    VuvIconButton *m_editAction;
    VuvIconButton *m_exportAction;
    VuvIconButton *m_shareAction;
    QScrollArea *m_scroll;
    QVBoxLayout *m_bodyColumn;
    QWidget *m_body = nullptr;
    BodyKind m_kind = BodyKind::none;
    std::optional<OutboxItem> m_shownQueued;
    // The filing on its way that the queued or empty body tells.
    std::optional<FilingRun> m_shownRun;
    ReplyBar *m_reply;
};

// The page of "/reports/:date": the day's report view on its own.
class MyReportDetailScreen : public ReportDetailView
{
    Q_OBJECT
public:
    explicit MyReportDetailScreen(const QString &date, ProviderContainer *container = nullptr,
                                  QWidget *parent = nullptr)
        : ReportDetailView(date, false, container, parent)
    {}
    void setRouteArgs(const RouteMatch &match) override;
};

} // namespace vuv::employee
