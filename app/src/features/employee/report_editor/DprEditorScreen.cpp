#include "features/employee/report_editor/DprEditorScreen.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ApiError.h"
#include "data/local/LocalStore.h"
#include "dates/Dates.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/report_editor/CelebrationView.h"
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/report_editor/LockedText.h"
#include "features/employee/report_editor/TaskCard.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/Shake.h"
#include "features/employee/widgets/StickyBar.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/haptics/Haptics.h"
#include "state/CoreProviders.h"
#include "state/OutboxController.h"
#include "state/ReportOnServer.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/EmptyState.h"
#include "ui/InlineError.h"
#include "ui/PopupMenu.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"
#include "widgets/Attempt.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"
#include "widgets/WriteLedger.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

// The editor page: its widgets, the day switch and leaving, the celebration
// and the one refresh. Loading and autosave are in DprEditorLoading, the task
// list in DprEditorTasks, submitting in DprEditorSubmit.
namespace vuv::employee {

namespace {
constexpr char32_t kDprEditorScreenWaterDrop = 0xE798;
constexpr char32_t kDescription = 0xE873;
constexpr char32_t kDprEditorScreenDeleteGlyph = 0xE872;
constexpr int kFormWidth = 640;
constexpr int kBarWidth = 760;

VuvLabel *dprEditorScreenMuted(const QString &text, qreal size)
{
    auto *label = new VuvLabel(text, vuvText(size));
    label->setColorRole(&ColorRoles::onSurfaceVariant);
    label->setWordWrap(true);
    return label;
}

// A sheet's content closes it with true (discard) or false (keep).
// The sheet's 52 × 52 tile: the bin on the error container's red. Painted:
// a filled background does not show through the sheet's entrance effect, and
// the tile showed the editor beneath it.
class DiscardTile : public QWidget
{
public:
    DiscardTile()
    {
        setFixedSize(52, 52);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        p.setPen(Qt::NoPen);
        p.setBrush(c.errorContainer);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        VuvIcon::paint(p, QRectF(rect()), kDprEditorScreenDeleteGlyph, 26, c.onErrorContainer);
    }
};

QWidget *discardContent(VuvSheet *sheet, const QString &message)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(12);
    auto *tile = new DiscardTile;
    tile->setObjectName(QStringLiteral("discardTile"));
    column->addWidget(tile, 0, Qt::AlignLeft);
    column->addWidget(dprEditorScreenMuted(message, 14));
    auto *discard = new VuvButton(QStringLiteral("Discard draft"), VuvButtonVariant::destructive, VuvButtonSize::large);
    discard->setExpand(true);
    discard->setOnPressed([sheet] { sheet->close(true); });
    auto *keep = new VuvButton(QStringLiteral("Keep editing"), VuvButtonVariant::ghost, VuvButtonSize::medium);
    keep->setExpand(true);
    keep->setOnPressed([sheet] { sheet->close(false); });
    column->addWidget(discard);
    column->addWidget(keep);
    return content;
}

} // namespace

DprEditorScreen::DprEditorScreen(const QString &dayKey, ProviderContainer *container, QWidget *parent)
    : Screen(container, parent), m_routeDay(dayKey), m_date(dayKey), m_dayValid(parseDay(dayKey).has_value())
{
    setErrorText(&errorMessage);
    m_debounce = Clock::instance().createTimer(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce, &ClockTimer::timeout, this, &DprEditorScreen::debounceFired);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    root->addWidget(m_pages);

    auto *editor = new QWidget;
    auto *page = new QVBoxLayout(editor);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_pages->addWidget(editor);

    // Top bar
    connect(&theme(), &Theme::changed, this, &DprEditorScreen::styleSubmit);
    m_bar = new PushedBar(QStringLiteral("New report"), [this] { runDetached(this, leaveAsked()); });
    m_bar->setClose(true);
    m_listening = new ListeningChip;
    m_more = new VuvIconButton(icons::moreVert, QStringLiteral("More"), VuvIconButtonStyle::standard, 48, 24);
    m_more->setOnPressed([this] { openMoreMenu(); });
    m_bar->addAction(m_listening);
    m_bar->addAction(m_more);
    page->addWidget(m_bar);

    // Body: invalid day, loading, or the form
    m_body = new QStackedWidget;
    page->addWidget(m_body, 1);
    m_invalid = new EmptyState(QStringLiteral("That date doesn't look right"),
                               QStringLiteral("Go back and pick a day from Today or My reports."));
    m_body->addWidget(m_invalid);

    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 8, 0, 40);
    column->setSpacing(14);

    m_offlineBanner = new VuvBanner(BannerKind::offline, QStringLiteral("You're offline"),
                                    QStringLiteral("Saved as draft. Will send automatically."));
    m_sentBack = new SentBackBanner;
    m_lockedBanner = new VuvBanner(BannerKind::locked, QStringLiteral("This report is locked"));
    m_offlineSlide = new SlideIn(m_offlineBanner);
    m_checking = new VuvBanner(BannerKind::info, {});
    m_checking->hide();
    column->addWidget(m_checking);
    column->addWidget(m_offlineSlide);
    column->addWidget(m_sentBack);
    column->addWidget(m_lockedBanner);

    auto *dateSection = new QWidget;
    auto *dateColumn = new QVBoxLayout(dateSection);
    dateColumn->setContentsMargins(0, 0, 0, 0);
    dateColumn->setSpacing(8);
    auto *dateLabel = new VuvLabel(QStringLiteral("Report date"), vuvText(13, {.weight = 600}));
    dateLabel->setColorRole(&ColorRoles::onSurfaceVariant);
    m_chips = new DateChips;
    m_dateHint = dprEditorScreenMuted({}, 12.5);
    dateColumn->addWidget(dateLabel);
    dateColumn->addWidget(m_chips);
    dateColumn->addWidget(m_dateHint);
    column->addWidget(dateSection);

    m_problems = new ProblemsBox;
    m_shake = new Shake(m_problems);
    column->addWidget(m_shake);

    auto *heading = new QHBoxLayout;
    // Beside the count on a phone at a larger desktop text the question goes
    // on to a second line rather than lose its end.
    auto *question = new VuvLabel(QStringLiteral("What did you work on?"), vuvText(17, {.weight = 800}));
    question->setWordWrap(true);
    heading->addWidget(question, 1);
    m_taskCount = new VuvLabel({}, vuvText(13, {.weight = 700, .tabularFigures = true}));
    m_taskCount->setColorRole(&ColorRoles::onSurfaceVariant);
    heading->addWidget(m_taskCount);
    column->addLayout(heading);

    m_taskList = new QWidget;
    m_taskLayout = new QVBoxLayout(m_taskList);
    m_taskLayout->setContentsMargins(0, 0, 0, 0);
    m_taskLayout->setSpacing(14);
    column->addWidget(m_taskList);

    m_addTile = new AddTaskTile;
    column->addWidget(m_addTile);

    m_roadblocks = editorLine(QStringLiteral("None"), editor::kRoadblocksLimit, vuvText(15));
    column->addWidget(new Labelled(QStringLiteral("Roadblocks or support needed"), new FieldBox(m_roadblocks)));

    m_plan = new LimitedTextEdit(editor::kPlanLimit, 3, 8, vuvText(15, {.line = 21}));
    m_plan->setPlaceholderText(QStringLiteral("e.g. Ship the banners, start the blog SEO audit"));
    auto *planBox = new QWidget;
    auto *planColumn = new QVBoxLayout(planBox);
    planColumn->setContentsMargins(0, 0, 0, 0);
    planColumn->setSpacing(6);
    planColumn->addWidget(new FieldBox(m_plan));
    m_planError = new InlineError(QStringLiteral("Tell us what's next, even one line is fine"));
    planColumn->addWidget(m_planError);
    m_planLabelled = new Labelled(QStringLiteral("Plan for tomorrow · required"), planBox);
    column->addWidget(m_planLabelled);

    m_scroll = scrollingPage(this, new PageFrame(m_column, kFormWidth));
    m_body->addWidget(m_scroll);

    // Bottom bar
    auto *actions = new QWidget;
    auto *actionRow = new QVBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    m_submit =
        new TintButton(QStringLiteral("Submit report"), TintButtonLook{.fill = {}, .foreground = {}, .height = 56});
    m_submit->setOnPressed([this] { runDetached(this, submit()); });
    m_viewReport = new VuvButton(QStringLiteral("View report"), VuvButtonVariant::secondary, VuvButtonSize::large);
    m_viewReport->setIcon(kDescription);
    m_viewReport->setExpand(true);
    m_viewReport->setOnPressed([this] { go(QStringLiteral("/reports/") + m_date); });
    actionRow->addWidget(m_submit);
    actionRow->addWidget(m_viewReport);
    m_bottom = new StickyBar(actions, kBarWidth);
    page->addWidget(m_bottom);

    connect(m_roadblocks, &QLineEdit::textChanged, this, &DprEditorScreen::edited);
    connect(m_plan, &QPlainTextEdit::textChanged, this, [this] {
        edited();
        // The plan's own error mark follows the text while errors are shown.
        if (m_showErrors)
            refresh();
    });
    m_addTile->setOnPressed([this] { addTask(); });

    if (!m_dayValid)
        m_loading = false;
    followTheme(this);
    refresh();
    attachWhenReady();
}

// The design system's menu, kept inside the window: it opens leftwards from
// the ⋮ at the top bar's right end.
PopupMenu *DprEditorScreen::openMoreMenu()
{
    auto *menu = new PopupMenu({{QStringLiteral("Discard draft"), false, 0xE872}}, this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    menu->setMinimumMenuWidth(200);
    QPointer<DprEditorScreen> self(this);
    menu->setOnChosen([self](int index) {
        if (self && index == 0)
            runDetached(self, self->confirmDiscard());
    });
    menu->popup(m_more);
    return menu;
}

DprEditorScreen::~DprEditorScreen()
{
    // Leaving never loses an edit: a pending or failed write happens now.
    runGuarded([this] { flushPendingDraft(); }, [](std::exception_ptr e) { logError(e, "report draft on leaving"); });
}

std::optional<QString> DprEditorScreen::accountId() const
{
    return m_account ? std::optional<QString>(m_account->id) : std::nullopt;
}

void DprEditorScreen::attached(ProviderContainer &c)
{
    runGuarded([&] { m_local = c.read(localStoreProvider); },
               [](std::exception_ptr e) { logError(e, "report editor: local store"); });
    if (const auto session = c.read(sessionProvider).optionalValue(); session && session->signedIn() && session->server)
        m_account = LocalAccount{session->server->toString(), session->account->id};

    c.watch(this, appSettingsProvider, [this](const AsyncValue<std::optional<AppSettings>> &v) {
        if (v.hasValue())
            m_settings = *v.optionalValue();
        refresh();
    });
    c.watch(this, outboxProvider, [this](const QList<OutboxItem> &items) { outboxChanged(items); });
    connect(&c.notifier(outboxProvider), &OutboxController::delivered, this, [this](const QStringList &days) {
        if (m_celebration && days.contains(m_celebration->date))
            celebrationSent();
    });
    c.watch(this, reportFilingsProvider, [this](const QMap<QString, FilingRun> &runs) {
        m_filings = runs;
        followOutboxSend();
    });
    c.watch(this, gardenPrefsProvider, [this](const GardenPrefs &prefs) {
        m_prefs = prefs;
        refresh();
        refreshCelebration();
    });
    c.watch(this, gardenProvider, [this](const AsyncValue<GardenModel> &v) {
        if (!v.hasValue())
            return;
        const std::optional<QDate> joined = m_garden ? m_garden->joined : std::nullopt;
        m_garden = v.optionalValue();
        // The days offered start on the day the employee joined.
        if (m_garden->joined != joined)
            refresh();
    });
    c.watch(this, holidaysProvider(fyStartYear(Clock::instance().today())),
            [this](const AsyncValue<QList<Holiday>> &v) {
                if (v.hasValue())
                    m_holidays = *v.optionalValue();
            });
    if (WriteLedger *ledger = WriteLedger::of(this))
        connect(ledger, &WriteLedger::changed, this, [this](const QString &key) {
            if (key == reportFilingKey(m_date))
                followFiling();
        });
    if (m_dayValid)
        runDetached(this, load());
}

void DprEditorScreen::setRouteArgs(const RouteMatch &match)
{
    const QString day = match.param(QStringLiteral("date"));
    if (day != m_routeDay && parseDay(day) && m_dayValid) {
        m_routeDay = day;
        if (day != m_date)
            letGoOfFiling();
        switchDate(day);
    }
}

void DprEditorScreen::letGoOfFiling()
{
    if (std::exchange(m_outboxSending, false)) {
        m_busy = false;
        m_submit->setLoading(false);
        m_checking->hide();
    }
    if (!m_filing && !m_following)
        return;
    if (WriteLedger *ledger = WriteLedger::of(this))
        ledger->notHeardBy(reportFilingKey(m_date), this);
    ++m_filingTurn;
    m_filing = false;
    m_following = false;
    m_followedFiling = {};
    m_busy = false;
    m_submit->setLoading(false);
    m_checking->hide();
}

// --- Day switch, leaving, discarding

void DprEditorScreen::switchDate(const QString &day)
{
    if (day == m_date || m_busy || !parseDay(day))
        return;
    flushPendingDraft();
    m_date = day;
    runDetached(this, load());
}

void DprEditorScreen::close(bool toReport)
{
    if (canGoBack())
        goBack();
    else
        go(toReport ? QStringLiteral("/reports/") + m_date : QStringLiteral("/today"));
}

QCoro::Task<void> DprEditorScreen::leaveAsked()
{
    QPointer self(this);
    // One more try: the store may take it now.
    if (m_debounce->isActive() || m_unsaved)
        flushPendingDraft();
    if (!m_unsaved) {
        close();
        co_return;
    }
    auto asking = showConfirmDialog(this, {.icon = editor::kCloudOff,
                                           .title = QStringLiteral("Close without saving?"),
                                           .message = QStringLiteral("What you typed isn't saved on this computer. ") +
                                                      m_storeProblem + QStringLiteral(" Closing now throws it away."),
                                           .confirmLabel = QStringLiteral("Close and discard"),
                                           .destructive = true});
    const bool discard = co_await std::move(asking);
    if (!self || !discard)
        co_return;
    m_debounce->stop();
    m_dirty = false;
    m_unsaved = false;
    close();
}

bool DprEditorScreen::queuedHere() const
{
    return std::any_of(m_outboxNow.begin(), m_outboxNow.end(),
                       [this](const OutboxItem &item) { return item.input.reportDate == m_date && !item.lastError; });
}

void DprEditorScreen::outboxChanged(const QList<OutboxItem> &items)
{
    m_outboxNow = items;
    if (m_keptInOutbox && !m_busy && !m_loading) {
        const auto it = std::find_if(items.begin(), items.end(),
                                     [this](const OutboxItem &item) { return item.input.reportDate == m_date; });
        if (it == items.end()) {
            // Sent (or kept as a draft over a copy HR changed): the page
            // shows what the server and the store hold now.
            m_keptInOutbox = false;
            m_checking->hide();
            runDetached(this, load());
            return;
        }
        if (it->lastError) {
            m_keptInOutbox = false;
            m_checking->setKind(BannerKind::error);
            m_checking->setTitle(QStringLiteral("The server didn't take it: ") + *it->lastError);
        }
    }
    refresh();
}

QString DprEditorScreen::offlineMessage() const
{
    if (queuedHere())
        return QStringLiteral("Kept on this computer. Will send automatically.");
    if (m_unsaved)
        return QStringLiteral("Not saved on this computer. ") + m_storeProblem;
    if (m_hasDraft)
        return QStringLiteral("Saved as draft on this computer.");
    return QStringLiteral("What you type is kept as a draft on this computer.");
}

QCoro::Task<void> DprEditorScreen::confirmDiscard()
{
    QPointer self(this);
    const int named = int(std::count_if(m_tasks.begin(), m_tasks.end(), [](TaskCard *t) { return !t->unnamed(); }));
    const QString message = editor::discardMessage(named);
    SheetContent content = [message](VuvSheet *sheet) { return discardContent(sheet, message); };
    const QVariant answer = co_await showVuvSheet(this, QStringLiteral("Discard this draft?"), std::move(content));
    if (!self || !answer.isValid() || !answer.toBool())
        co_return;
    m_debounce->stop();
    m_dirty = false;
    m_unsaved = false;
    if (m_account && m_local) {
        const auto deleted = attemptNow([&] { m_local->deleteDraft(*m_account, m_date); });
        if (deleted.error) {
            showSnack(this, errorMessage(deleted.error), {.kind = SnackKind::error});
            co_return;
        }
    }
    m_hasDraft = false;
    close();
}

// --- Celebration

void DprEditorScreen::showCelebration()
{
    if (!m_celebration)
        return;
    m_celebrationView = new CelebrationView(celebrationInputs());
    m_pages->addWidget(m_celebrationView);
    m_pages->setCurrentWidget(m_celebrationView);
}

void DprEditorScreen::refreshCelebration()
{
    if (m_celebrationView && m_celebration)
        m_celebrationView->setInputs(celebrationInputs());
}

CelebrationInputs DprEditorScreen::celebrationInputs()
{
    CelebrationInputs inputs;
    inputs.data = *m_celebration;
    inputs.garden = m_prefs.garden;
    inputs.gentle = m_prefs.gentle;
    inputs.pet = m_prefs.pet();
    inputs.packets = m_prefs.packets;
    inputs.packet = SeedPacket::forDate(m_celebration->date, m_holidays);
    inputs.opened = m_prefs.opened.contains(m_celebration->date);
    inputs.equipped = m_prefs.equipped;
    QPointer self(this);
    const QString day = m_celebration->date;
    const auto update = [self](const std::function<GardenPrefs(const GardenPrefs &)> &change) {
        if (!self || !self->container())
            return false;
        const auto saved = attemptNow([&] { self->container()->notifier(gardenPrefsProvider).update(change); });
        if (saved.error)
            showSnack(self, errorMessage(saved.error), {.kind = SnackKind::error});
        return !saved.error;
    };
    inputs.onOpened = [update, day] {
        update([day](const GardenPrefs &p) {
            QSet<QString> opened = p.opened;
            opened.insert(day);
            return p.copyWith({.opened = opened});
        });
    };
    inputs.onEquip = [self, update](const Cosmetic &cap) {
        const QString id = cap.id;
        const QString name = cap.name;
        const QPointer<DprEditorScreen> page = self;
        const bool saved = update([id](const GardenPrefs &p) {
            return p.copyWith({.equipped = [id] { return std::optional<QString>(id); }});
        });
        if (saved && page)
            showSnack(page, page->m_prefs.pet() + QStringLiteral(" is wearing the ") + name);
    };
    inputs.onReports = [self] {
        if (self)
            self->go(QStringLiteral("/reports"));
    };
    inputs.onToday = [self] {
        if (self)
            self->go(QStringLiteral("/today"));
    };
    return inputs;
}

// --- Derived values and the one refresh

std::optional<ReportWithEditState> DprEditorScreen::copyEdited() const
{
    if (m_serverCopy || !m_offline || !m_filedReport)
        return m_serverCopy;
    return ReportWithEditState{*m_filedReport, true, std::nullopt};
}

bool DprEditorScreen::isEditable() const
{
    return !m_serverCopy || m_serverCopy->canEdit;
}

int DprEditorScreen::maxTasksNow() const
{
    return editor::maxTasks(m_settings);
}

QString DprEditorScreen::taskCountText() const
{
    return QStringLiteral("%1 of %2").arg(m_tasks.size()).arg(maxTasksNow());
}

QString DprEditorScreen::dateHintText() const
{
    return editor::dateHint(editor::reportSettings(m_settings));
}

SaveLine DprEditorScreen::currentSaveLine() const
{
    return editor::saveLine(m_saveState, m_offline, m_filedReport ? clockTime(m_filedReport->createdAt) : QString());
}

QString DprEditorScreen::titleText() const
{
    return editor::title(copyEdited());
}

QStringList DprEditorScreen::problemLines() const
{
    QStringList lines;
    if (m_showErrors) {
        QList<editor::TaskText> texts;
        for (TaskCard *t : m_tasks)
            texts << editor::TaskText{t->name(), t->description()};
        const QString local = editor::problemsLine(editor::localProblems(texts, m_plan->toPlainText()));
        if (!local.isEmpty())
            lines << local;
    }
    return lines + m_extraProblems;
}

DprInput DprEditorScreen::currentInput() const
{
    DprInput input;
    input.reportDate = m_date;
    for (TaskCard *t : m_tasks)
        input.tasks << t->toTask();
    input.roadblocks = m_roadblocks->text().trimmed();
    input.planTomorrow = m_plan->toPlainText().trimmed();
    return input;
}

void DprEditorScreen::refresh()
{
    const bool loaded = m_dayValid && !m_loading;
    const bool editable = isEditable();
    const bool enabled = isEnabledForm();
    const DprSettings settings = editor::reportSettings(m_settings);

    m_bar->setTitle(titleText());
    if (loaded) {
        const SaveLine line = currentSaveLine();
        m_bar->setSubtitle(line.text, line.icon);
    } else {
        m_bar->setSubtitle(std::nullopt);
    }
    m_more->setVisible(editable && loaded && (m_hasDraft || m_dirty) && !m_busy);
    refreshListening();

    if (!m_dayValid)
        m_body->setCurrentWidget(m_invalid);
    else if (m_loading && m_loadingPage)
        m_body->setCurrentWidget(m_loadingPage);
    else
        m_body->setCurrentWidget(m_scroll);
    m_bottom->setVisible(loaded);

    // While the banner above speaks of the report being sent, it is the one message.
    m_offlineSlide->setShown(m_offline && m_checking->isHidden());
    // Said only as the store holds it.
    m_offlineBanner->setMessage(offlineMessage());
    const bool sentBack = m_serverCopy && m_serverCopy->canEdit && m_serverCopy->report.status == DprStatus::sentBack;
    m_sentBack->setVisible(sentBack);
    if (sentBack)
        m_sentBack->setReport(m_serverCopy->report);
    m_lockedBanner->setVisible(!editable);
    if (!editable)
        m_lockedBanner->setMessage(lockedText(*m_serverCopy, settings));

    const QString today = formatDay(Clock::instance().today());
    const QStringList days = editor::offeredDays(Clock::instance().today(), settings.backfillDays, m_date,
                                                 m_garden ? m_garden->joined : std::nullopt);
    const bool pickable = (!m_serverCopy || m_hasDraft || days.size() > 1) && !m_busy;
    m_chips->setDays(days, m_date, today,
                     pickable ? std::function<void(const QString &)>([this](const QString &d) { switchDate(d); })
                              : std::function<void(const QString &)>());
    m_dateHint->setText(editor::dateHint(settings));

    const QStringList problems = problemLines();
    m_problems->setLines(problems);
    m_shake->setVisible(!problems.isEmpty());
    m_shake->setTrigger(m_shakeCount);

    // A drag in progress ends when the form stops taking edits.
    if (!enabled)
        endDrag();
    m_taskCount->setText(taskCountText());
    for (TaskCard *t : m_tasks) {
        t->setEditable(enabled);
        t->setShowErrors(m_showErrors);
    }
    const bool atLimit = m_tasks.size() >= maxTasksNow();
    m_addTile->setVisible(editable);
    m_addTile->setLimit(maxTasksNow(), atLimit);
    m_addTile->setOnPressed(enabled && !atLimit ? std::function<void()>([this] { addTask(); })
                                                : std::function<void()>());
    m_roadblocks->setReadOnly(!enabled);
    m_plan->setReadOnly(!enabled);
    m_roadblocks->parentWidget()->setEnabled(enabled);
    m_plan->parentWidget()->setEnabled(enabled);
    const bool planError = m_showErrors && m_plan->toPlainText().trimmed().isEmpty();
    m_planLabelled->setError(planError);
    static_cast<FieldBox *>(m_plan->parentWidget())->setError(planError);
    m_planError->setVisible(planError);

    m_submit->setVisible(editable);
    m_viewReport->setVisible(!editable);
    m_submit->setLabel(editor::submitLabel(copyEdited(), m_prefs.garden));
    styleSubmit();
}

// The garden's green or the primary colour of the theme shown.
void DprEditorScreen::styleSubmit()
{
    TintButtonLook look{.fill = {}, .foreground = {}, .height = 56};
    if (m_prefs.garden) {
        const auto cta = EmpColors::gardenCta();
        look.fill = cta.fill;
        look.foreground = cta.text;
        look.leading = copyEdited() ? icons::send : kDprEditorScreenWaterDrop;
    } else {
        look.fill = theme().colors().primary;
        look.foreground = theme().colors().onPrimary;
        look.leading = icons::send;
    }
    m_submit->setLook(look);
}

void DprEditorScreen::refreshListening()
{
    m_listening->setPet(m_prefs.pet());
    // The chip is decoration: it gives way to the page's title, which would
    // otherwise be cut ("Fix and res…") once "More" joins it on a phone.
    const QMargins bar = m_bar->layout()->contentsMargins();
    const int actions = m_listening->sizeHint().width() + (m_more->isHidden() ? 0 : m_more->sizeHint().width());
    const int titleRoom = width() - bar.left() - bar.right() - m_bar->backButton()->sizeHint().width() - 4 - actions;
    const bool titleWhole = m_bar->titleLabel()->sizeHint().width() <= titleRoom;
    m_listening->setVisible(m_prefs.garden && isEditable() && m_dayValid && !m_loading &&
                            width() >= editor::kListeningChipMinWidth && titleWhole);
}

void DprEditorScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

void DprEditorScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    const int margin = PageFrame::margin(width());
    m_column->layout()->setContentsMargins(margin, 8, margin, 40);
    refreshListening();
}

void DprEditorScreen::hideEvent(QHideEvent *event)
{
    // A closing window or a page pushed above: the edits reach the store now,
    // not only when the page is destroyed (which may come too late at exit).
    runGuarded([this] { flushPendingDraft(); }, [](std::exception_ptr e) { logError(e, "report draft on hiding"); });
    endDrag();
    Screen::hideEvent(event);
}

void DprEditorScreen::keyPressEvent(QKeyEvent *event)
{
    const QWidget *focus = QApplication::focusWidget();
    const bool inField = qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus);
    if ((event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier) ||
        (event->key() == Qt::Key_Escape && !inField)) {
        runDetached(this, leaveAsked());
        return;
    }
    Screen::keyPressEvent(event);
}

} // namespace vuv::employee
