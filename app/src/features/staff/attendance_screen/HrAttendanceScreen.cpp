/*
 * Runs the attendance page: an editable sheet for one day and a grid for one month, with one of
 * the two subscribed at a time. watchView() subscribes to the shown day or month; a day's sheet
 * goes into the model first and then to its pane, and typed edits go into the same model.
 * refresh() then brings the subtitle, toolbars, rows and save bar in line with the current state,
 * so code that changes state calls it afterwards. Leaving a day asks first when there are edits,
 * and saving and exporting run as coroutines that check the screen still exists after waiting.
 */
#include "features/staff/attendance_screen/HrAttendanceScreen.h"
#include "features/staff/widgets/SavesOnTheirWay.h"

#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "documents/Files.h"
#include "features/staff/attendance_screen/DailySheetView.h"
#include "features/staff/attendance_screen/MonthView.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "features/staff/widgets/documents/StaffXlsx.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/services/HostServiceProviders.h"
#include "router/RouteArgs.h"
#include "state/ApiProviders.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"
#include "ui/PendingNote.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ScrollingPage.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace vuv::staff {

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kWarning = 0xE002;
} // namespace

HrAttendanceScreen::HrAttendanceScreen(std::optional<QDate> day, ProviderContainer *container)
    : Screen(container), m_routeDate(day)
{
    setErrorText(&staffErrorText);
    const QDate now = today();
    m_date = day.value_or(now);
    // m_month is the first of its month here and stays so through addMonths(), which lets the
    // stepper compare months as plain dates.
    m_month = QDate(now.year(), now.month(), 1);

    m_stack = new QStackedWidget;
    // The daily pane's update callback is empty because sheetArrived() calls refresh(), which
    // syncs the rows from the model. The month view has no model behind it, so its pane hands over
    // each new grid itself.
    m_dailyPane = new AsyncPane<AttendanceSheet>(
        [this](const AttendanceSheet &) { return buildDaily(); }, [this](QWidget *, const AttendanceSheet &) {},
        [] { return new PageSkeleton(0, 8); }, QStringLiteral("Couldn't load attendance"),
        [this] {
            if (auto *c = this->container())
                c->invalidate(attendanceSheetProvider(dayKey()));
        });
    m_monthPane =
        new AsyncPane<AttendanceGrid>([this](const AttendanceGrid &grid) { return buildMonth(grid); },
                                      [this](QWidget *, const AttendanceGrid &grid) {
                                          if (m_monthView)
                                              m_monthView->setGrid(grid);
                                      },
                                      [] { return new PageSkeleton(0, 8); }, QStringLiteral("Couldn't load the month"),
                                      [this] {
                                          if (auto *c = this->container())
                                              c->invalidate(attendanceGridProvider(monthKey()));
                                      });
    m_stack->addWidget(m_dailyPane);
    m_stack->addWidget(m_monthPane);

    m_page = new HrPage({.title = QStringLiteral("Attendance"), .subtitle = {}, .onBack = {}, .showSearch = true},
                        m_stack, container);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    m_bar = new UnsavedBar(
        QString(), QStringLiteral("Save attendance"),
        [this] {
            // Discarding is ignored while a save is on its way, so the edits that were sent are
            // not dropped before the answer comes.
            if (m_saving || !m_model.hasSheet())
                return;
            m_model.discard();
            refresh();
        },
        [this] { runDetached(this, save()); });
    // The bar keeps its own distance from the page's sides and foot.
    m_page->setOverlay(m_bar, Qt::AlignBottom | Qt::AlignHCenter, 0);
    m_bar->hide();

    m_refresh = new RefreshOnShow(this, [this] {
        // The mark is taken and cleared in one step, and before the view is tested, so it spares
        // one read at most. It is set when a route names a new day while the page is hidden: that
        // day gets its own subscription anyway, and reading it again on show would be a second
        // request.
        const bool fresh = std::exchange(m_freshDay, {}) == dayKey() && m_view == AttendanceView::daily;
        if (auto *c = this->container()) {
            if (!fresh)
                c->invalidate(attendanceSheetProvider(dayKey()));
            c->invalidate(attendanceGridProvider(monthKey()));
        }
    });
    refresh();
    attachWhenReady();
}

QDate HrAttendanceScreen::firstPickable(QDate today)
{
    return QDate(today.year() - 3, 1, 1);
}

QDate HrAttendanceScreen::today() const
{
    return Clock::instance().today();
}

// The same text keys the provider, the save and m_freshDay, so all of them must go through
// formatDay().
QString HrAttendanceScreen::dayKey() const
{
    return formatDay(m_date);
}

QString HrAttendanceScreen::monthKey() const
{
    return formatMonth(m_month);
}

AttendanceToolbar *HrAttendanceScreen::toolbar() const
{
    return m_view == AttendanceView::daily ? m_dailyToolbar.data() : m_monthToolbar.data();
}

void HrAttendanceScreen::attached(ProviderContainer &)
{
    watchView();
}

// Call it after changing m_view, m_date or m_month: the keys are read here, once, and the
// subscription does not follow the fields by itself. The old one is closed first, even when there
// is no container to watch.
void HrAttendanceScreen::watchView()
{
    ProviderContainer *c = container();
    m_sub.close();
    if (!c)
        return;
    if (m_view == AttendanceView::daily) {
        m_sub = c->watch(this, attendanceSheetProvider(dayKey()),
                         [this](const AsyncValue<AttendanceSheet> &value) { sheetArrived(value); });
    } else {
        m_sub = c->watch(this, attendanceGridProvider(monthKey()), [this](const AsyncValue<AttendanceGrid> &value) {
            // Kept for the export, and empty when the value has no grid, which turns the export
            // button off in refreshToolbar().
            m_grid = value.optionalValue();
            m_monthPane->setValue(value);
            refresh();
        });
    }
}

void HrAttendanceScreen::sheetArrived(const AsyncValue<AttendanceSheet> &value)
{
    // A sheet of another day (one still held by the provider of a day just
    // left) never reaches the maps: the subscription is per day.
    if (const AttendanceSheet *sheet = value.valueOrNull())
        m_model.adopt(*sheet);
    // The model has to adopt the sheet before the pane gets it, because buildDaily() fills its
    // rows from the model. When the value carries no sheet, the model keeps what it holds.
    m_dailyPane->setValue(value);
    refresh();
}

QWidget *HrAttendanceScreen::buildDaily()
{
    auto *toolbar = new AttendanceToolbar;
    m_dailyToolbar = toolbar;
    toolbar->setOnView([this](AttendanceView v) { runDetached(this, setView(v)); });
    toolbar->setOnSettings([this] {
        if (auto *c = container()) {
            c->notifier(settingsTabIntent).set(QStringLiteral("timing"));
            go(QStringLiteral("/hr/settings"));
        }
    });
    auto actionsFor = [this](const QString &id) {
        return DayRow::Actions{[this, id](AttendanceCode code) {
                                   m_model.setCode(id, code);
                                   edited();
                               },
                               [this, id](const QString &typed) {
                                   m_model.setInTime(id, typed);
                                   edited();
                               },
                               [this, id](const QString &typed) {
                                   m_model.setOutTime(id, typed);
                                   edited();
                               }};
    };
    auto *view = new DailySheetView(toolbar, m_model, actionsFor);
    m_dailyView = view;
    view->sync(m_date);
    return scrollingPage(m_dailyPane, view);
}

QWidget *HrAttendanceScreen::buildMonth(const AttendanceGrid &grid)
{
    auto *toolbar = new AttendanceToolbar;
    m_monthToolbar = toolbar;
    toolbar->setOnView([this](AttendanceView v) { runDetached(this, setView(v)); });
    auto *view = new MonthView(toolbar, grid);
    m_monthView = view;
    return scrollingPage(m_monthPane, view);
}

// refresh() notes the width class it used in m_phoneText, so dragging a window costs a refresh
// just when it crosses the limit, not at each step.
void HrAttendanceScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Across the phone's width the bar takes the other text.
    if (isPhone(this) != m_phoneText)
        refresh();
}

void HrAttendanceScreen::edited()
{
    refresh();
}

// Pushes state to the widgets and changes no attendance data, so it may run before either view has
// been built: the toolbars and the daily view are tested for null. It does not subscribe; a change
// of day, month or view needs watchView() as well.
void HrAttendanceScreen::refresh()
{
    const bool daily = m_view == AttendanceView::daily;
    m_stack->setCurrentWidget(daily ? static_cast<QWidget *>(m_dailyPane) : m_monthPane);
    m_page->setSubtitle(daily ? QStringLiteral("Daily marking · ") + monthYear(m_date)
                              : QStringLiteral("Monthly grid · ") + monthYear(m_month));
    if (m_dailyToolbar)
        refreshToolbar(m_dailyToolbar);
    if (m_monthToolbar)
        refreshToolbar(m_monthToolbar);
    if (m_dailyView && daily)
        m_dailyView->sync(m_date);

    const int pending = int(m_model.dirtyIds().size());
    const bool bar = daily && m_model.hasSheet() && !m_model.isLocked() && pending > 0;
    m_phoneText = isPhone(this);
    if (bar)
        m_bar->setMessage(DailySheetModel::barText(pending, m_date, m_phoneText));
    m_bar->setSaving(m_saving);
    // isHidden() equal to bar means the bar is in the wrong state: hidden though wanted, or shown
    // though not. isVisible() would not do, as it is also false while the whole page is not shown.
    if (m_bar->isHidden() == bar) {
        m_bar->setVisible(bar);
        if (bar)
            m_bar->raise();
    }
    if (bar) {
        // The page places its overlay at the bar's size hint, which follows the text.
        QEvent relayout(QEvent::LayoutRequest);
        // Sent, not posted: it is handled before this returns, which is also why the event can
        // live on the stack.
        QCoreApplication::sendEvent(m_bar, &relayout);
    }
}

// Both toolbars come through here whichever view is shown, so the branch goes by which toolbar it
// is, not by m_view. The callbacks read m_date and m_month when tapped, not as they were at this
// refresh.
void HrAttendanceScreen::refreshToolbar(AttendanceToolbar *toolbar)
{
    toolbar->setView(m_view);
    PeriodStepper *stepper = toolbar->stepper();
    if (toolbar == m_dailyToolbar) {
        stepper->setLabel(dateMed(m_date));
        stepper->setOnPrevious([this] { runDetached(this, goDay(m_date.addDays(-1))); });
        if (m_date < today())
            stepper->setOnNext([this] { runDetached(this, goDay(m_date.addDays(1))); });
        else
            stepper->setOnNext({});
        stepper->setOnLabelTap([this] { runDetached(this, pickDay()); });
        if (const auto &sheet = m_model.sheet()) {
            toolbar->setDefaults(sheet->defaults.defaultIn, sheet->defaults.defaultOut);
            if (!sheet->locked)
                toolbar->setOnMarkAll([this] {
                    m_model.markAllPresent();
                    edited();
                });
            else
                toolbar->setOnMarkAll({});
        } else {
            toolbar->hideDefaults();
            toolbar->setOnMarkAll({});
        }
    } else {
        stepper->setLabel(monthYear(m_month));
        // No question about unsaved edits here: setView() cleared them on the way into the month.
        stepper->setOnPrevious([this] { stepMonth(-1); });
        const QDate now = today();
        if (m_month < QDate(now.year(), now.month(), 1))
            stepper->setOnNext([this] { stepMonth(1); });
        else
            stepper->setOnNext({});
        stepper->setOnLabelTap({});
        if (m_grid)
            toolbar->setOnExport([this] { runDetached(this, exportMonth()); });
        else
            toolbar->setOnExport({});
        toolbar->setExportBusy(m_exporting);
    }
}

QCoro::Task<bool> HrAttendanceScreen::confirmLeave()
{
    const int touched = int(m_model.touchedIds().size());
    if (touched == 0)
        co_return true;
    ConfirmDialogOptions options{.icon = kWarning,
                                 .title = QStringLiteral("Discard unsaved attendance?"),
                                 .message = DailySheetModel::guardMessage(touched, m_date),
                                 .confirmLabel = QStringLiteral("Discard"),
                                 .destructive = true};
    auto asked = showConfirmDialog(this, std::move(options));
    co_return co_await std::move(asked);
}

// Nothing moves until the user has agreed. The model is then cleared before the new day is
// watched, so the old day's edits are gone when its sheet arrives.
QCoro::Task<void> HrAttendanceScreen::goDay(QDate day)
{
    QPointer<HrAttendanceScreen> self(this);
    auto asked = confirmLeave();
    const bool allowed = co_await std::move(asked);
    // The screen can be destroyed while the dialog is open, so self is tested before any member is
    // used.
    if (!self || !allowed)
        co_return;
    m_date = day;
    m_model.clear();
    watchView();
    refresh();
}

QCoro::Task<void> HrAttendanceScreen::setView(AttendanceView view)
{
    if (view == m_view)
        co_return;
    if (view == AttendanceView::monthly) {
        QPointer<HrAttendanceScreen> self(this);
        auto asked = confirmLeave();
        const bool allowed = co_await std::move(asked);
        if (!self || !allowed)
            co_return;
        m_model.clear();
    }
    m_view = view;
    watchView();
    refresh();
}

QCoro::Task<void> HrAttendanceScreen::pickDay()
{
    QPointer<HrAttendanceScreen> self(this);
    const QDate last = today();
    const QDate first = firstPickable(last);
    // A route can name a day outside the range, and the picker then starts at the nearest end:
    // tomorrow becomes today.
    const QDate initial = qBound(first, m_date, last);
    auto asked = showDatePicker(this, initial, first, last);
    const std::optional<QDate> picked = co_await std::move(asked);
    if (!self || !picked)
        co_return;
    co_await goDay(*picked);
}

void HrAttendanceScreen::stepMonth(int months)
{
    m_month = m_month.addMonths(months);
    // Dropped at once so that the export is off until the new month's grid has arrived, and the
    // old month cannot be written under the new heading.
    m_grid.reset();
    watchView();
    refresh();
}

void HrAttendanceScreen::setRouteArgs(const RouteMatch &match)
{
    // Compared with the last day a route asked for, not the day shown: the same route coming again
    // leaves a user who has since stepped to another day where they are.
    const std::optional<QDate> day = routeargs::attendanceDay(match);
    if (!day || day == m_routeDate)
        return;
    m_routeDate = day;
    const bool readsNewDay = m_view != AttendanceView::daily || *day != m_date;
    if (readsNewDay && !isVisible())
        m_freshDay = formatDay(*day);
    if (m_view != AttendanceView::daily) {
        // The month view holds no edits: straight to the asked day, without
        // reading the day shown before.
        m_date = *day;
        m_model.clear();
        runDetached(this, setView(AttendanceView::daily));
        return;
    }
    if (*day != m_date)
        runDetached(this, goDay(*day));
}

void HrAttendanceScreen::shownAgain()
{
    m_refresh->shownAgain();
}

QCoro::Task<void> HrAttendanceScreen::save()
{
    ProviderContainer *c = container();
    if (m_saving || !m_model.hasSheet() || m_model.isLocked() || !c)
        co_return;
    const std::shared_ptr<const ApiClient> api = c->read(apiProvider);
    if (!api)
        co_return;
    const DailySheetModel::SavePlan plan = m_model.savePlan();
    // One row with refused times stops the whole save before anything is sent; the other rows are
    // not sent without it.
    if (plan.refusedName) {
        toast(this, QStringLiteral("Check the times for ") + *plan.refusedName + QStringLiteral(" (use HH:mm)"), true);
        co_return;
    }
    // The answer belongs to the day that was sent, whatever is shown when it arrives.
    const QDate day = m_date;
    // Taken now like the day: edits can go on while the save is under way, and applySaved() is
    // given the plan and the generation that belong to it.
    const quint64 generation = m_model.generation();
    m_saving = true;
    refresh();
    QPointer<HrAttendanceScreen> self(this);
    const QString key = formatDay(day);
    auto pending = std::make_shared<PendingNote>();
    CheckedWrite<AttendanceSheet> write{
        .key = u"save "_s + key,
        .send = [api, key, entries = plan.entries]() -> QCoro::Task<AttendanceSheet> {
            co_return co_await api->saveAttendanceDay(key, entries);
        },
        // The day as the page reads it (the page follows it), with each sent row
        // saved as sent. Rows have no status: rows that held this before are
        // rows the write changes nothing on.
        .effectShows = [c = QPointer<ProviderContainer>(c), key, plan]() -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            // Invalidated first, so the check compares with a new read and not with a value held
            // from before the write.
            c->invalidate(attendanceSheetProvider(key));
            auto reading = c->future(attendanceSheetProvider(key));
            const AttendanceSheet sheet = co_await std::move(reading);
            co_return sheet.date == key &&DailySheetModel::holds(sheet, plan);
        },
        .onChecking =
            [self, key, pending] {
                if (!self)
                    return;
                // The day read from now on shows what the server saved; rows it
                // did not take keep what was typed.
                self->m_model.resyncOnNextRead(key);
                pending->hold(toastPending(self, writeCheckingText()), self);
            },
        // Exports of the month name it while it is on its way.
        .record = recordOfAttendanceDay(key),
        .label = dayMonth(day),
    };
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<AttendanceSheet> sent = co_await std::move(writing);
    if (sent.end == WriteEnd::gone || !self)
        co_return;
    if (sent.end == WriteEnd::busy)
        co_return;
    m_saving = false;
    // Uses the day that was sent and its month, since the page may show others by now, and asks
    // for the container afresh after the wait.
    const auto readAgain = [this, day] {
        if (ProviderContainer *now = container()) {
            const QString month = formatMonth(day);
            now->invalidate(attendanceSheetProvider(formatDay(day)));
            now->invalidate(attendanceGridProvider(month));
            now->invalidate(payrollProvider(month));
            now->invalidate(hrDashboardProvider);
        }
    };
    if (!sent.done()) {
        toast(this, sent.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(sent.error), true);
        // The resync is asked for before the re-read, so that it is in place when the new sheet
        // arrives. A clear failure skips both, and the typed values stay in the model for another
        // try.
        if (sent.end == WriteEnd::unconfirmed || writeLeftStateUnknown(sent.error)) {
            // Read the day again; rows the server did not take keep what was typed.
            m_model.resyncOnNextRead(key);
            readAgain();
        }
        refresh();
        co_return;
    }
    // The model takes the sent rows as saved before the day is read again, and refresh() then
    // counts just what is still dirty for the bar.
    m_model.applySaved(plan, generation);
    readAgain();
    toast(this, QStringLiteral("Attendance saved for ") + dayMonth(day));
    refresh();
}

QCoro::Task<void> HrAttendanceScreen::exportMonth()
{
    ProviderContainer *c = container();
    if (m_exporting || !m_grid || !c)
        co_return;
    FileDialogs *dialogs = c->read(fileDialogsProvider);
    if (!dialogs) {
        toast(this, QStringLiteral("Couldn't export: saving files is not available"), true);
        co_return;
    }
    // A day still being saved or checked is in no grid read yet, and the
    // server may hold it any moment: a file written now would leave it out.
    if (const std::optional<QString> notYet =
            attendanceNotExportedYet(c->read(writeLedgerProvider)->inFlight(), m_grid->month)) {
        toast(this, *notYet, true);
        co_return;
    }
    QPointer<HrAttendanceScreen> self(this);
    // A copy, because stepping to another month resets m_grid while the file is being built;
    // contents and file name then stay of one month.
    const AttendanceGrid grid = *m_grid;
    m_exporting = true;
    refresh();
    // Filled in by the lambda through a reference. That works because this coroutine waits for
    // attempt() to finish, so name outlives the work and can be used in the toast.
    QString name;
    auto work = [dialogs, grid, &name]() -> QCoro::Task<bool> {
        // Built here so that a bad month key or a failed build is reported like a failed write.
        name = QStringLiteral("VUV_") + monthFileTag(grid.month) + QStringLiteral(".xlsx");
        // Off the window's thread: the workbook passes through a temporary file.
        auto building = offThread([grid] { return attendanceXlsx(grid); });
        const QByteArray bytes = co_await std::move(building);
        const QStringList extensions{QStringLiteral("xlsx")};
        const QString mime = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        auto written = saveBytes(*dialogs, bytes, extensions, QStringLiteral("Excel"), mime, name);
        co_return co_await std::move(written);
    };
    auto saving = attempt(std::move(work));
    // Ends in three ways: an error is shown, true names the file, and false without an error says
    // nothing.
    const Attempt<bool> saved = co_await std::move(saving);
    if (!self)
        co_return;
    m_exporting = false;
    refresh();
    // A failed export names what went wrong: the server's or the writer's own words.
    if (saved.error)
        toast(this, QStringLiteral("Couldn't export: ") + describeError(saved.error), true);
    else if (saved.value.value_or(false))
        toast(this, QStringLiteral("Exported ") + name);
}

} // namespace vuv::staff
