#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/widgets/Themed.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ApiError.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/documents/EmployeeFiles.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reports/CommentRow.h"
#include "features/employee/reports/DetailBody.h"
#include "features/employee/reports/QueuedDetail.h"
#include "features/employee/reports/ReplyBar.h"
#include "features/employee/reports/ReportPdf.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/PushedBar.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "platform/router/Router.h"
#include "platform/services/HostServiceProviders.h"
#include "router/AppRouter.h"
#include "router/RouteArgs.h"
#include "state/ApiProviders.h"
#include "state/OutboxController.h"
#include "state/ReportDay.h"
#include "state/ReportProviders.h"
#include "theme/Theme.h"
#include "ui/EmptyState.h"
#include "ui/PendingNote.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"
#include "widgets/SentText.h"
#include "widgets/ShownPage.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::employee {

namespace {

constexpr char32_t kReportDetailViewShareIcon = 0xE80D;
// The widest column of cards, and the room beside it in the wide layout's pane.
constexpr int kBodyWidth = 760;
constexpr int kPaneMargin = 20;

// The day's reply in the session's ledger of writes.
QString replyKey(const QString &day)
{
    return QStringLiteral("reply ") + day;
}

QString reportDetailViewFormatDayKey(const QString &day, QStringView pattern)
{
    const std::optional<QDate> date = parseDay(day);
    return date ? DatePattern(pattern).format(*date) : day;
}

} // namespace

ReportDetailView::ReportDetailView(const QString &date, bool inPane, ProviderContainer *container, QWidget *parent)
    : Screen(container, parent), m_date(date), m_inPane(inPane),
      m_editAction(new VuvIconButton(icons::edit, QStringLiteral("Edit report"), VuvIconButtonStyle::standard, 40, 22)),
      m_exportAction(
          new VuvIconButton(icons::download, QStringLiteral("Export PDF"), VuvIconButtonStyle::standard, 40, 22)),
      m_shareAction(
          new VuvIconButton(kReportDetailViewShareIcon, QStringLiteral("Share"), VuvIconButtonStyle::standard, 40, 22)),
      m_reply(new ReplyBar([this] { runDetached(this, send()); }))
{
    setErrorText(&errorMessage);
    m_editAction->setOnPressed([this] { editDay(m_date); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (m_inPane) {
        m_paneHeader = new QWidget;
        auto *row = new QHBoxLayout(m_paneHeader);
        row->setContentsMargins(kPaneMargin, 18, kPaneMargin, 12);
        row->setSpacing(8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_paneTitle = new VuvLabel(paneTitle(m_date), vuvText(20, {.weight = 800}));
        m_paneSubtitle = new VuvLabel({}, vuvText(12.5));
        m_paneSubtitle->setColorRole(&ColorRoles::onSurfaceVariant);
        // Who reviewed it is never cut: a narrow pane takes a second line.
        m_paneSubtitle->setWordWrap(true);
        texts->addWidget(m_paneTitle);
        texts->addWidget(m_paneSubtitle);
        row->addLayout(texts, 1);
        m_locked = new VuvPill({}, PillSize::list);
        themed(m_locked, [pill = m_locked] {
            const auto &c = theme().colors();
            pill->setLook({.label = QStringLiteral("Locked"),
                           .fill = c.surfaceContainerHigh,
                           .color = c.onSurfaceVariant,
                           .icon = icons::lock});
        });
        row->addWidget(m_locked, 0, Qt::AlignVCenter);
        row->addWidget(m_editAction, 0, Qt::AlignVCenter);
        row->addWidget(m_exportAction, 0, Qt::AlignVCenter);
        row->addWidget(m_shareAction, 0, Qt::AlignVCenter);
        layout->addWidget(m_paneHeader);
    } else {
        m_bar = new PushedBar(pageTitle(m_date), [this] {
            ProviderContainer *c = this->container();
            Router *router = c ? c->read(routerProvider) : nullptr;
            if (router && !router->canPop())
                go(QStringLiteral("/reports"));
            else
                goBack();
        });
        m_bar->addAction(m_editAction);
        m_bar->addAction(m_exportAction);
        m_bar->addAction(m_shareAction);
        layout->addWidget(m_bar);
    }

    auto *column = new QWidget;
    m_bodyColumn = new QVBoxLayout(column);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->addStretch(1);
    m_scroll = scrollingPage(this, column);
    layout->addWidget(m_scroll, 1);
    if (m_inPane)
        m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_reply);

    refresh();
    attachWhenReady();
}

void ReportDetailView::attached(ProviderContainer &c)
{
    watchDay(c);
    // A reply sent from a view built before this one (another day and back,
    // the page opened again) may still be on its way or being checked.
    if (WriteLedger *ledger = WriteLedger::of(this)) {
        connect(ledger, &WriteLedger::changed, this, [this](const QString &key) {
            if (key != replyKey(m_date) || m_awaitedDays.contains(m_date))
                return;
            if (WriteLedger *l = WriteLedger::of(this); l && l->running(key))
                followReply();
            else
                replyEnded();
        });
        QMetaObject::invokeMethod(this, &ReportDetailView::followReply, Qt::QueuedConnection);
    }
    c.watch(this, gardenPrefsProvider, [this](const GardenPrefs &prefs) {
        m_garden = prefs.garden;
        refresh();
    });
    c.watch(this, outboxProvider, [this](const QList<OutboxItem> &items) {
        m_outbox = items;
        refresh();
    });
    c.watch(this, reportFilingsProvider, [this](const QMap<QString, FilingRun> &runs) {
        m_filings = runs;
        refresh();
    });
    c.watch(this, appSettingsProvider, [this](const AsyncValue<std::optional<AppSettings>> &value) {
        const std::optional<AppSettings> *settings = value.valueOrNull();
        m_settings = settings && *settings ? (*settings)->dpr : DprSettings{};
        refresh();
    });
}

void ReportDetailView::watchDay(ProviderContainer &c)
{
    m_daySubscription.close();
    // A copy held since an earlier opening may be out of date (sent back,
    // commented, approved meanwhile): it shows only while the server's loads.
    c.reload(myReportProvider(m_date));
    m_daySubscription =
        c.watch(this, myReportProvider(m_date), [this](const AsyncValue<std::optional<ReportWithEditState>> &value) {
            m_report = value;
            refresh();
        });
}

void ReportDetailView::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    if (event->spontaneous())
        return;
    // Shown again (Back, another tab left): read the day again.
    if (m_shownBefore && isAttached())
        container()->reload(myReportProvider(m_date));
    m_shownBefore = true;
    // A reply of the day still on its way is this view's to tell again.
    if (m_sending && !m_awaitedDays.contains(m_date))
        followReply();
}

void ReportDetailView::hideEvent(QHideEvent *event)
{
    Screen::hideEvent(event);
    // Out of sight, a view that follows a reply sent from another one no
    // longer keeps its outcome from being said where the person is.
    if (m_sending && !m_awaitedDays.contains(m_date) && !event->spontaneous())
        if (WriteLedger *ledger = isAttached() ? WriteLedger::of(this) : nullptr)
            ledger->notHeardBy(replyKey(m_date), this);
}

bool ReportDetailView::seen() const
{
    return isVisible() && onShownPage(this);
}

void ReportDetailView::setDate(const QString &date)
{
    if (date == m_date)
        return;
    // A reply to the day shown before goes on without this view: its outcome
    // is said where the person is.
    if (WriteLedger *ledger = isAttached() ? WriteLedger::of(this) : nullptr)
        ledger->notHeardBy(replyKey(m_date), this);
    m_date = date;
    m_report = AsyncValue<std::optional<ReportWithEditState>>::loading();
    m_fresh.clear();
    m_reveal.reset();
    m_sending = false;
    m_reply->clear();
    followReply();
    if (m_inPane)
        m_paneTitle->setText(paneTitle(m_date));
    else
        m_bar->setTitle(pageTitle(m_date));
    // A new body for the new day: comment rows of the old one must not stay.
    showBody(BodyKind::none, new QWidget);
    if (isAttached())
        watchDay(*container());
    refresh();
}

void MyReportDetailScreen::setRouteArgs(const RouteMatch &match)
{
    setDate(routeargs::dayKey(match));
}

QString ReportDetailView::paneTitle(const QString &day)
{
    return reportDetailViewFormatDayKey(day, u"EEE, d MMM") + QStringLiteral(" report");
}

QString ReportDetailView::paneSubtitle(const std::optional<DprReport> &report)
{
    if (!report)
        return {};
    QString text = QStringLiteral("Filed ") + clockTime(report->createdAt);
    if (report->status != DprStatus::submitted)
        text += QStringLiteral(" · ") + label(report->status).toLower() + QStringLiteral(" by ") +
                report->statusBy.value_or(QStringLiteral("HR"));
    return text;
}

QString ReportDetailView::pageTitle(const QString &day)
{
    return reportDetailViewFormatDayKey(day, u"d MMM yyyy");
}

QString ReportDetailView::pageSubtitle(const QString &day, const std::optional<DprReport> &report)
{
    QString text = parseDay(day) ? reportDetailViewFormatDayKey(day, u"EEEE") : QString();
    if (report)
        text += QStringLiteral(" · filed ") + clockTime(report->createdAt);
    return text;
}

std::optional<DprReport> ReportDetailView::shownReport() const
{
    const auto *value = m_report.valueOrNull();
    if (!value || !*value)
        return std::nullopt;
    return (*value)->report;
}

std::optional<OutboxItem> ReportDetailView::queuedItem() const
{
    for (const OutboxItem &item : m_outbox) {
        if (item.input.reportDate == m_date)
            return item;
    }
    return std::nullopt;
}

bool ReportDetailView::canStillFile() const
{
    const std::optional<QDate> day = parseDay(m_date);
    if (!day)
        return false;
    const QDate today = Clock::instance().today();
    return *day <= today && *day >= today.addDays(-m_settings.backfillDays);
}

DetailBody *ReportDetailView::detailBody() const
{
    return m_kind == BodyKind::report ? static_cast<DetailBody *>(static_cast<PageFrame *>(m_body)->child()) : nullptr;
}

QueuedDetail *ReportDetailView::queuedDetail() const
{
    return m_kind == BodyKind::queued ? static_cast<QueuedDetail *>(m_body) : nullptr;
}

bool ReportDetailView::showsReplyBar() const
{
    return !m_reply->isHidden();
}

bool ReportDetailView::showsLocked() const
{
    return m_locked && !m_locked->isHidden();
}

QString ReportDetailView::headerTitle() const
{
    return m_inPane ? m_paneTitle->text() : pageTitle(m_date);
}

QString ReportDetailView::headerSubtitle() const
{
    return m_inPane ? m_paneSubtitle->text() : pageSubtitle(m_date, shownReport());
}

void ReportDetailView::revealReply()
{
    DetailBody *body = detailBody();
    if (!m_reveal || !body)
        return;
    EnterUp *row = nullptr;
    for (EnterUp *each : body->commentRows())
        if (static_cast<CommentRow *>(each->child())->comment().id == *m_reveal)
            row = each;
    if (!row)
        return; // its report has not come back from the server yet
    m_reveal.reset();
    // Each layout that settles asks its parent's to settle next: let them all
    // run now, so that the row stands where it will be drawn.
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scroll->ensureWidgetVisible(row, 0, 24);
}

void ReportDetailView::followReply()
{
    WriteLedger *ledger = isAttached() ? WriteLedger::of(this) : nullptr;
    if (!ledger)
        return;
    const QString key = replyKey(m_date);
    const QString held = ledger->held(key).toMap().value(QStringLiteral("text")).toString();
    if (ledger->running(key)) {
        // This view says the outcome: the window does not say it again. One
        // out of sight (the narrow list's hidden pane) leaves it to the window.
        if (seen())
            ledger->heardBy(key, this);
        else
            ledger->notHeardBy(key, this);
        const bool following = m_sending;
        m_sending = true;
        // Shown once as it was sent; what is typed on since stays the person's.
        if (!held.isEmpty() && !following) {
            m_replySent = held;
            if (m_reply->text().trimmed().isEmpty())
                m_reply->edit()->setPlainText(held);
        }
        if (ledger->lost(key) && seen())
            showSnack(this, writeCheckingText());
    } else if (ledger->lost(key) && m_reply->text().trimmed().isEmpty() && !held.isEmpty()) {
        // Not seen done: sending it again reads first.
        m_reply->edit()->setPlainText(held);
    }
    refresh();
}

void ReportDetailView::replyEnded()
{
    WriteLedger *ledger = isAttached() ? WriteLedger::of(this) : nullptr;
    if (!ledger || !m_sending)
        return;
    const QString key = replyKey(m_date);
    m_sending = false;
    const std::optional<WriteEnd> end = ledger->lastEnd(key);
    // Out of sight, it was said where the person is.
    if (!seen()) {
        if (end == WriteEnd::answered || end == WriteEnd::confirmed)
            keepTypedBeyond(std::exchange(m_replySent, QString()));
        refresh();
        return;
    }
    if (end == WriteEnd::answered || end == WriteEnd::confirmed) {
        // The day was read again by the write: the thread shows the reply.
        Haptics::instance().light();
        keepTypedBeyond(std::exchange(m_replySent, QString()));
    } else if (end == WriteEnd::unconfirmed) {
        showSnack(this, writeUnconfirmedText(), {.kind = SnackKind::error});
    } else if (end == WriteEnd::refused) {
        const std::exception_ptr error = ledger->lastError(key);
        if (writeConflicted(error))
            container()->invalidate(myReportProvider(m_date));
        showSnack(this, errorMessage(error), {.kind = SnackKind::error});
    }
    refresh();
}

void ReportDetailView::keepTypedBeyond(const QString &sent)
{
    dropSentWords(m_reply->edit(), sent);
}

void ReportDetailView::editDay(const QString &day)
{
    push(QStringLiteral("/dpr/") + day);
}

bool ReportDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        alignPaneHeader();
    return Screen::eventFilter(watched, event);
}

void ReportDetailView::alignPaneHeader()
{
    if (!m_paneHeader)
        return;
    // Where every body kind puts its cards: a column of at most kBodyWidth,
    // centred in the viewport with kPaneMargin on either side.
    const int viewport = m_scroll->viewport()->width();
    const int content = std::clamp(viewport - 2 * kPaneMargin, 0, kBodyWidth);
    const int left = kPaneMargin + (viewport - 2 * kPaneMargin - content) / 2;
    const int right = std::max(0, width() - left - content);
    const QMargins now = m_paneHeader->layout()->contentsMargins();
    if (now.left() != left || now.right() != right)
        m_paneHeader->layout()->setContentsMargins(left, now.top(), right, now.bottom());
}

void ReportDetailView::showBody(BodyKind kind, QWidget *widget)
{
    delete m_body;
    m_body = widget;
    m_kind = kind;
    m_bodyColumn->insertWidget(0, widget);
    // On its own page the bar stands on the edges of the cards, as the
    // pane's header does beside the list.
    if (m_bar) {
        auto *framed = qobject_cast<PageFrame *>(widget);
        m_bar->alignWith(framed ? framed->child() : nullptr);
    }
}

void ReportDetailView::refresh()
{
    const auto *value = m_report.valueOrNull();
    const std::optional<ReportWithEditState> state = value ? *value : std::nullopt;
    const std::optional<DprReport> report = shownReport();

    // Header.
    if (m_inPane) {
        m_paneSubtitle->setText(paneSubtitle(report));
        m_paneSubtitle->setVisible(report.has_value());
        m_locked->setVisible(state && !state->canEdit);
    } else {
        m_bar->setSubtitle(pageSubtitle(m_date, report));
    }
    m_editAction->setVisible(state && state->canEdit);
    m_exportAction->setVisible(report.has_value());
    m_shareAction->setVisible(report.has_value());
    const auto exportAction = [this](bool share) { return [this, share] { runDetached(this, exportPdf(share)); }; };
    m_exportAction->setOnPressed(m_exporting ? std::function<void()>() : exportAction(false));
    m_shareAction->setOnPressed(m_exporting ? std::function<void()>() : exportAction(true));

    // Body. Data stays on screen while it reloads, and after a failed reload.
    const int margin = m_inPane ? kPaneMargin : PageFrame::margin(this);
    // A copy waiting on this computer opens also when the server's cannot be
    // read (offline, just after filing it).
    const std::optional<OutboxItem> waiting = queuedItem();
    if (!m_report.hasValue() && m_report.hasError() && !waiting) {
        const QString day = m_date;
        auto *card =
            StateCard::error(errorMessage(m_report.error()), QStringLiteral("Couldn't load this report"), [this, day] {
                if (ProviderContainer *c = container())
                    c->invalidate(myReportProvider(day));
            });
        auto *framed = new PageFrame(card, kBodyWidth);
        framed->setContentsMargins(margin, 8, margin, 24);
        showBody(BodyKind::error, framed);
    } else if (!m_report.hasValue() && !m_report.hasError()) {
        if (m_kind != BodyKind::loading) {
            auto *framed = new PageFrame(new ListSkeleton(4), kBodyWidth);
            framed->setContentsMargins(margin, 8, margin, 24);
            showBody(BodyKind::loading, framed);
        }
    } else if (!state) {
        const std::optional<FilingRun> run = reportDayOf(m_date, std::nullopt, {}, m_filings).run;
        if (const std::optional<OutboxItem> queued = waiting) {
            if (m_kind != BodyKind::queued || m_shownQueued != queued || m_shownRun != run) {
                const QString day = m_date;
                showBody(BodyKind::queued, new QueuedDetail(
                                               *queued, [this, day] { editDay(day); }, run));
                m_body->layout()->setContentsMargins(margin, 8, margin, 24);
                m_shownQueued = queued;
                m_shownRun = run;
            }
        } else if (m_kind != BodyKind::empty || m_shownRun != run) {
            m_shownRun = run;
            std::optional<EmptyState::Action> action;
            QString text;
            if (run) {
                // Filed from the editor, which holds its words until the server answers.
                text = QStringLiteral("Your report is on its way to the server.");
            } else if (canStillFile()) {
                text = QStringLiteral("You can still file it.");
                const QString day = m_date;
                action = EmptyState::Action{QStringLiteral("File it now"), icons::edit, [this, day] { editDay(day); }};
            } else {
                text = QStringLiteral("Nothing was filed for ") + dayLong(m_date) + QLatin1Char('.');
            }
            auto *empty = new EmptyState(run ? filingRunText(*run == FilingRun::checking)
                                             : QStringLiteral("No report for this day"),
                                         text, action);
            auto *framed = new PageFrame(empty, kBodyWidth);
            framed->setContentsMargins(margin, 24, margin, 24);
            showBody(BodyKind::empty, framed);
        }
    } else {
        if (m_kind != BodyKind::report) {
            auto *body = new DetailBody([this](const QString &day) { editDay(day); });
            body->setContentsMargins(margin, m_inPane ? 4 : 8, margin, 24);
            auto *framed = new PageFrame(body, kBodyWidth + 2 * margin);
            showBody(BodyKind::report, framed);
        }
        // An edit saved on this computer is the report now: its words, marked
        // as waiting to be sent.
        const ReportDay day = reportDayOf(m_date, state->report, m_outbox, m_filings);
        ReportWithEditState shown = *state;
        if (day.hasQueuedWords())
            shown.report = *day.shown();
        detailBody()->setData({.report = shown,
                               .settings = m_settings,
                               .garden = m_garden,
                               .freshComments = m_fresh,
                               .queuedEdit = day.hasQueuedWords(),
                               .run = day.run});
        if (m_reveal)
            QMetaObject::invokeMethod(this, &ReportDetailView::revealReply, Qt::QueuedConnection);
    }
    if (m_kind != BodyKind::queued)
        m_shownQueued.reset();
    if (m_kind != BodyKind::queued && m_kind != BodyKind::empty)
        m_shownRun.reset();

    // Reply bar: under every filed report, whatever its status.
    m_reply->setVisible(report.has_value());
    if (report) {
        std::optional<QString> staff;
        for (auto it = report->comments.crbegin(); it != report->comments.crend(); ++it) {
            if (!it->byEmployee()) {
                staff = it->authorName;
                break;
            }
        }
        m_reply->setStaffAuthor(staff);
    }
    m_reply->setSending(m_sending);
}

namespace {

// Says how a reply on `day` ended where the person is, away from its view;
// "Open" runs `open`.
void tellReplyAway(QWidget *place, const QString &day, std::function<void()> open, WriteEnd end,
                   const std::exception_ptr &error)
{
    if (end == WriteEnd::answered || end == WriteEnd::confirmed)
        tellWhereThePersonIs(place, QStringLiteral("Reply sent · ") + dayShort(day) + QStringLiteral(" report"),
                             std::move(open), SnackKind::success);
    else if (end == WriteEnd::unconfirmed)
        tellWhereThePersonIs(
            place, QStringLiteral("Reply on ") + dayShort(day) + QStringLiteral(" report · ") + writeUnconfirmedText(),
            std::move(open), SnackKind::error);
    else if (end == WriteEnd::refused)
        tellWhereThePersonIs(place, QStringLiteral("Reply not sent · ") + errorMessage(error), std::move(open),
                             SnackKind::error);
}

// Whether the report carries a reply of the employee's with this text that
// was not there before the reply was sent.
bool replyShows(const DprReport &report, const QSet<qint64> &before, const QString &text)
{
    return std::any_of(report.comments.begin(), report.comments.end(), [&](const DprComment &comment) {
        return !before.contains(comment.id) && comment.byEmployee() && comment.body.trimmed() == text;
    });
}

} // namespace

QCoro::Task<void> ReportDetailView::send()
{
    const QString text = m_reply->text().trimmed();
    const std::optional<DprReport> shown = shownReport();
    if (text.isEmpty() || m_sending || !shown)
        co_return;
    QPointer<ProviderContainer> c = container();
    if (!c)
        co_return;
    QPointer<ReportDetailView> self(this);
    const QString day = m_date;
    QSet<qint64> before;
    for (const DprComment &comment : shown->comments)
        before.insert(comment.id);
    // After a reply whose answer never came, the thread may show it by now:
    // what counts as new is what was not there before that first try.
    const QString key = replyKey(day);
    if (WriteLedger *ledger = WriteLedger::of(this); ledger && ledger->lost(key)) {
        const QVariantList earlier = ledger->held(key).toMap().value(QStringLiteral("before")).toList();
        before.clear();
        for (const QVariant &id : earlier)
            before.insert(id.toLongLong());
    }
    QVariantList beforeIds;
    for (const qint64 id : std::as_const(before))
        beforeIds << id;
    m_sending = true;
    m_awaitedDays.insert(day);
    refresh();

    // A reply whose answer never came may have been posted all the same: the
    // page reads the day on the shared schedule until a reply of mine with
    // this text shows (it is then in sight, as after an answer) or the bound
    // passes; a second send reads first, so the reply is never posted twice.
    CheckedWrite<DprReport> write;
    write.key = key;
    write.held = QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("before"), beforeIds}};
    write.send = [api = c->read(apiProvider), c, day, text]() -> QCoro::Task<DprReport> {
        auto reply = requireClient(api)->replyOnMyReport(day, text);
        DprReport answer = co_await std::move(reply);
        // The day's report and the list change on the server whether or not
        // this view is still there to see it.
        if (c) {
            c->invalidate(myReportProvider(day));
            c->invalidate(myReportsProvider);
        }
        co_return answer;
    };
    write.effectShows = [c, day, text, before]() -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        c->invalidate(myReportProvider(day));
        auto reading = c->future(myReportProvider(day));
        const std::optional<ReportWithEditState> fresh = co_await std::move(reading);
        co_return fresh &&replyShows(fresh->report, before, text);
    };
    // Stays while the check runs; the outcome (the reply in the thread, or
    // the error) takes its place.
    auto pending = std::make_shared<PendingNote>();
    // Closed, or moved to another day, before the outcome came, and no view
    // of the day follows it: the window it was in says it.
    QPointer<QWidget> place(window() != this ? window() : nullptr);
    write.onChecking = [self, pending, place] {
        if (self && self->seen())
            pending->hold(showSnack(self, writeCheckingText(), {.kind = SnackKind::pending}), self);
        else if (place)
            // Left by Back meanwhile: said over the page the person went to,
            // until the outcome takes its place.
            pending->hold(showSnack(place, writeCheckingText(), {.kind = SnackKind::pending}));
    };
    write.checkingAway = true;
    // It also keeps the pending note said away until the outcome comes.
    write.untold = [place, day, pending](WriteEnd end, std::exception_ptr error) {
        if (place)
            tellReplyAway(place, day, opening(place, QStringLiteral("/reports/") + day), end, error);
    };
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<DprReport> outcome = co_await std::move(writing);
    if (!self)
        co_return;
    m_awaitedDays.remove(day);
    if (outcome.end == WriteEnd::gone)
        co_return;
    if (outcome.end == WriteEnd::busy) {
        // Sent from a view built before this one and still on its way.
        if (m_date == day) {
            m_sending = false;
            followReply();
        }
        co_return;
    }

    std::optional<DprReport> answer = outcome.value;
    if (outcome.end == WriteEnd::confirmed && c) {
        c->invalidate(myReportsProvider);
        if (const auto held = c->read(myReportProvider(day)).optionalValue(); held && *held)
            answer = (**held).report;
    }
    // Someone else's change (a 409): the page shows what the server holds now.
    if (outcome.end == WriteEnd::refused && writeConflicted(outcome.error) && c)
        c->invalidate(myReportProvider(day));
    // Moved to another day meanwhile: said where the person is already.
    if (self->m_date != day)
        co_return;
    // Out of sight (the person went on to another section), the outcome is
    // said where they are, with the way back to the thread.
    // Said as it is when the view has gone, so that the same outcome reads
    // the same whether or not the view was deleted by then.
    const std::optional<QString> hiddenAt = locationWhileHidden(this);
    if (hiddenAt && (answer || outcome.end == WriteEnd::unconfirmed || outcome.end == WriteEnd::refused))
        tellReplyAway(this, day, opening(this, *hiddenAt), answer ? WriteEnd::answered : outcome.end, outcome.error);
    m_sending = false;
    if (answer) {
        Haptics::instance().light();
        keepTypedBeyond(text);
        for (const DprComment &comment : answer->comments) {
            if (!before.contains(comment.id)) {
                m_fresh.insert(comment.id);
                // The reply just sent stays in sight: the thread ends the page.
                m_reveal = comment.id;
            }
        }
    } else if (hiddenAt) {
        // Told above.
    } else if (outcome.end == WriteEnd::unconfirmed) {
        showSnack(this, writeUnconfirmedText(), {.kind = SnackKind::error});
    } else {
        showSnack(this, errorMessage(outcome.error), {.kind = SnackKind::error});
    }
    refresh();
}

QCoro::Task<void> ReportDetailView::exportPdf(bool share)
{
    std::optional<DprReport> report = shownReport();
    QPointer<ProviderContainer> c = container();
    if (m_exporting || !report || !c)
        co_return;
    QPointer<ReportDetailView> self(this);
    const QString day = m_date;
    m_exporting = true;
    refresh();

    // The copy on show may be older than a change made since the page opened
    // (HR approved it a minute ago, say): read it again so that the document
    // states what the server holds; without an answer the shown copy is used.
    auto loading = attempt([c, day]() -> QCoro::Task<std::optional<ReportWithEditState>> {
        c->invalidate(myReportProvider(day));
        auto next = c->future(myReportProvider(day));
        co_return co_await std::move(next);
    });
    const Attempt<std::optional<ReportWithEditState>> fresh = co_await std::move(loading);
    if (!self)
        co_return;
    if (fresh.value && *fresh.value)
        report = (*fresh.value)->report;

    const Attempt<QByteArray> pdf = attemptNow([&report] { return reportPdf(*report); });
    if (pdf.error) {
        showSnack(this, errorMessage(pdf.error), {.kind = SnackKind::error});
        m_exporting = false;
        refresh();
        co_return;
    }
    const QByteArray bytes = *pdf.value;
    const QString fileName = reportPdfFileName(*report);
    auto exporting = shareOrSave(this, container(), share,
                                 {.bytes = bytes,
                                  .fileName = fileName,
                                  .typeLabel = QStringLiteral("PDF"),
                                  .mimeType = QStringLiteral("application/pdf")});
    co_await std::move(exporting);
    if (!self)
        co_return;
    m_exporting = false;
    refresh();
}

} // namespace vuv::employee
