#include "features/staff/payroll_screen/PayrollScreen.h"
#include "features/staff/widgets/SavesOnTheirWay.h"

#include "dates/Dates.h"
#include "documents/Files.h"
#include "features/shell/StaffNavBadges.h"
#include "features/staff/payroll_screen/AdjustmentDrawer.h"
#include "features/staff/payroll_screen/PayrollBody.h"
#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "features/staff/widgets/documents/SalarySlipsPdf.h"
#include "features/staff/widgets/documents/StaffXlsx.h"
#include "money/Money.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/SessionController.h"
#include "ui/ConfirmDialog.h"
#include "ui/PendingNote.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ShownPage.h"
#include "widgets/WriteLedger.h"

#include "Errors.h"

#include <QVBoxLayout>

#include <utility>

namespace vuv::staff::payroll {

using namespace Qt::StringLiterals;

namespace {

QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate today()
{
    return Clock::instance().now().date();
}

// The session's client at the moment of an action; none without a server.
std::shared_ptr<const ApiClient> clientOf(ProviderContainer *c)
{
    return c ? c->read(apiProvider) : nullptr;
}

// Reads the month as the page shows it (the page follows the read) and keeps
// the register read in `read`: whether the month now has `status`.
// Finalising is offered on a draft month and reopening on a finalised one; a
// month already in the asked state (someone else's doing) is one the write
// would not change, so the state alone settles it.
std::function<QCoro::Task<bool>()> monthIs(QPointer<ProviderContainer> c, QString key, PayrollStatus status,
                                           std::shared_ptr<std::optional<PayrollRegister>> read)
{
    return [c, key, status, read]() -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        c->invalidate(payrollProvider(key));
        auto reading = c->future(payrollProvider(key));
        PayrollRegister reg = co_await std::move(reading);
        if (reg.yearMonth != key)
            co_return false;
        const bool done = reg.status == status;
        *read = std::move(reg);
        co_return done;
    };
}

const QString kPayrollScreenXlsxMime = u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s;

const QString kPayrollLocation = u"/hr/payroll"_s;

// After finalising or reopening `key` (or a call that may have done it): the
// month, the dashboard, the month's attendance and the shell's tag.
void invalidateMonthStateIn(ProviderContainer *c, const QString &key)
{
    if (!c)
        return;
    c->invalidate(payrollProvider(key));
    c->invalidate(hrDashboardProvider);
    c->invalidate(attendanceGridProvider(key));
    c->invalidate(staffNavBadgesProvider);
}

// The days the server's refusal for unmarked attendance names; none for any
// other refusal.
std::optional<std::pair<qint64, QList<UnmarkedEmployee>>> unmarkedRefusal(const std::exception_ptr &failure)
{
    const auto refusal = errorAs<ApiError>(failure);
    if (!refusal || refusal->code() != std::optional<QString>(u"unmarked_days"_s))
        return std::nullopt;
    qint64 days = 0;
    for (const UnmarkedEmployee &e : refusal->unmarked())
        days += e.days.size();
    return std::pair{days, refusal->unmarked()};
}

// How a month's finalise or reopen ended, said by a page that did not press
// it (built again while it was checked) or, with its page gone, where the
// person is. `slips`: the month's slips, when known.
struct MonthWriteTold
{
    QString text;
    bool error = false;
};

std::optional<MonthWriteTold> monthWriteTold(bool finalising, const QString &key, std::optional<qint64> slips,
                                             WriteEnd end, const std::exception_ptr &error, bool elsewhere)
{
    const QString month = monthLabel(key);
    switch (end) {
    case WriteEnd::answered:
    case WriteEnd::confirmed:
        if (!finalising)
            return MonthWriteTold{reopenedToast(key)};
        return MonthWriteTold{slips ? finalisedToast(key, *slips) : month + u" finalised"_s};
    case WriteEnd::unconfirmed:
        // Away from the page, the person is told which write it was.
        return MonthWriteTold{elsewhere ? (finalising ? u"Finalise "_s : u"Reopen "_s) + month + u" · "_s +
                                              writeUnconfirmedText()
                                        : writeUnconfirmedText(),
                              true};
    case WriteEnd::refused:
        if (const auto unmarked = unmarkedRefusal(error))
            return MonthWriteTold{u"Not finalised · "_s + unmarkedTitle(unmarked->first), true};
        return MonthWriteTold{elsewhere
                                  ? (finalising ? u"Not finalised · "_s : u"Not reopened · "_s) + staffErrorText(error)
                                  : staffErrorText(error),
                              true};
    case WriteEnd::busy:
    case WriteEnd::gone:
        break;
    }
    return std::nullopt;
}

// The outcome of a month's finalise or reopen that came after its page went
// and no page built again followed it: said in `place` (the window the page
// was in) over whatever the person went to, with a way back to Payroll.
void tellMonthWriteElsewhere(QWidget *place, ProviderContainer *c, bool finalising, const QString &key,
                             std::optional<qint64> slips, WriteEnd end, const std::exception_ptr &error)
{
    if (end == WriteEnd::unconfirmed || end == WriteEnd::answered || end == WriteEnd::confirmed ||
        (end == WriteEnd::refused && mayHaveBeenDone(error)))
        invalidateMonthStateIn(c, key);
    else if (end == WriteEnd::refused && c)
        c->invalidate(payrollProvider(key));
    const std::optional<MonthWriteTold> told = monthWriteTold(finalising, key, slips, end, error, true);
    if (place && told)
        tellWhereThePersonIs(place, told->text, opening(place, kPayrollLocation),
                             told->error ? SnackKind::error : SnackKind::success);
}

// The month write's `untold`: the page that sends it may be gone when its
// outcome comes. `answered`: the register the server answered with, once it did.
std::function<void(WriteEnd, std::exception_ptr)>
monthWriteUntold(QWidget *page, bool finalising, const QString &key, qint64 slips,
                 std::shared_ptr<std::optional<PayrollRegister>> answered)
{
    QPointer<QWidget> place(page && page->window() != page ? page->window() : nullptr);
    QPointer<ProviderContainer> c(Screen::containerOf(page));
    return [place, c, finalising, key, slips, answered](WriteEnd end, std::exception_ptr error) {
        // An answer naming another month did not do this one.
        if (end == WriteEnd::answered && *answered)
            if (std::exception_ptr wrong = otherMonthRefusal(**answered, key)) {
                end = WriteEnd::refused;
                error = wrong;
            }
        tellMonthWriteElsewhere(place, c, finalising, key, slips, end, error);
    };
}

// Sends the month's write and keeps the server's answer in `answered`.
std::function<QCoro::Task<PayrollRegister>()> keepingAnswer(std::function<QCoro::Task<PayrollRegister>()> send,
                                                            std::shared_ptr<std::optional<PayrollRegister>> answered)
{
    return [send = std::move(send), answered]() -> QCoro::Task<PayrollRegister> {
        auto sending = send();
        PayrollRegister reg = co_await std::move(sending);
        *answered = reg;
        co_return reg;
    };
}

} // namespace

PayrollScreen::PayrollScreen(ProviderContainer *container) : Screen(container), m_month(firstOfMonth(today()))
{
    setErrorText(&staffErrorText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pane = new AsyncPane<PayrollRegister>(
        [this](const PayrollRegister &) -> QWidget * {
            m_body = new PayrollBody({
                .previous = [this] { stepMonth(-1); },
                .next = [this] { stepMonth(1); },
                .exportRegister = [this] { runDetached(this, exportRegister()); },
                .generate = [this] { runDetached(this, generate()); },
                .finalise = [this] { runDetached(this, finalise()); },
                .reopen = [this] { runDetached(this, reopen()); },
                .openAttendance =
                    [this] {
                        if (m_shown)
                            openAttendance(m_shown->unmarked);
                    },
                .openRow = [this](const PayrollLine &l) { runDetached(this, openDrawer(l)); },
                .openSlip =
                    [this](const PayrollLine &l) {
                        if (ProviderContainer *c = this->container(); c && m_shown)
                            runDetached(this, showSalarySlip(this, *c, l.employeeId, m_shown->yearMonth));
                    },
            });
            return m_body;
        },
        [this](QWidget *, const PayrollRegister &) { refresh(); }, [] { return new PageSkeleton(4, 8); },
        u"Couldn't load payroll"_s,
        [this] {
            if (ProviderContainer *c = this->container())
                c->invalidate(payrollProvider(monthKey()));
        });
    m_page = new HrPage({.title = u"Payroll"_s, .subtitle = subtitle(m_month, nullptr), .showSearch = true}, m_pane,
                        container);
    layout->addWidget(m_page);
    // The navigation tap that shows the page may have started a read of the
    // same register already (the shell's draft tag): no second one then.
    m_refreshOnShow = new RefreshOnShow(this, [this] {
        if (ProviderContainer *c = this->container())
            c->reload(payrollProvider(monthKey()));
    });
    attachWhenReady();
}

QString PayrollScreen::monthKey() const
{
    return formatMonth(m_month);
}

void PayrollScreen::shownAgain()
{
    m_refreshOnShow->shownAgain();
}

void PayrollScreen::attached(ProviderContainer &)
{
    watchMonth();
    if (WriteLedger *ledger = WriteLedger::of(this))
        connect(ledger, &WriteLedger::changed, this, [this] {
            refresh();
            followHeldCheck();
            followAdjustments();
        });
    // Once the page stands in its window, where the note is shown.
    QMetaObject::invokeMethod(
        this, [this] { followHeldCheck(); }, Qt::QueuedConnection);
}

void PayrollScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    if (m_reopenOnShow.isEmpty())
        return;
    // On a later turn: the lock going away hands the focus back first.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this)] {
            if (!self || !self->isVisible())
                return;
            const QString key = std::exchange(self->m_reopenOnShow, QString());
            if (!self->m_shown)
                return;
            for (const PayrollLine &line : self->m_shown->lines) {
                if (adjustmentWriteKey(self->m_shown->yearMonth, line.employeeId) == key) {
                    runDetached(self.data(), self->openDrawer(line));
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void PayrollScreen::followHeldCheck()
{
    // A page built again while its month's write is being checked says so, as
    // the page that started it did; that page holds its own note while busy.
    const bool held = !m_busy && monthWriteRunning();
    if (held && !m_heldNote) {
        m_heldNote = std::make_unique<PendingNote>();
        m_heldNote->hold(toastPending(this, writeCheckingText()), this);
    } else if (!held) {
        m_heldNote.reset();
    }
    followMonthWrite();
}

void PayrollScreen::followMonthWrite()
{
    WriteLedger *ledger = WriteLedger::of(this);
    if (!ledger)
        return;
    // This page says how the write it holds for ends: the window does not.
    if (!m_busy && m_followedMonthWrite.isEmpty()) {
        for (const QString &key : {u"finalise "_s + monthKey(), u"reopen "_s + monthKey()})
            if (ledger->running(key)) {
                m_followedMonthWrite = key;
                ledger->heardBy(key, this);
            }
    }
    if (m_followedMonthWrite.isEmpty() || ledger->running(m_followedMonthWrite))
        return;
    const QString key = std::exchange(m_followedMonthWrite, {});
    const std::optional<WriteEnd> end = ledger->lastEnd(key);
    // Ended with the session (signed out): nothing more is said.
    if (!end)
        return;
    const QString month = key.section(u' ', 1, 1);
    const bool finalising = key.startsWith(u"finalise "_s);
    const std::exception_ptr error = ledger->lastError(key);
    if (*end != WriteEnd::refused || mayHaveBeenDone(error))
        invalidateMonthState(month);
    else
        invalidateMonth(month);
    std::optional<qint64> slips;
    if (m_shown && m_shown->yearMonth == month)
        slips = m_shown->totals.employees;
    if (const auto told = monthWriteTold(finalising, month, slips, *end, error, false))
        toast(this, told->text, told->error);
}

void PayrollScreen::followAdjustments()
{
    WriteLedger *ledger = WriteLedger::of(this);
    if (!ledger)
        return;
    const QStringList keys = m_followedAdjustments.keys();
    for (const QString &key : keys) {
        if (ledger->running(key)) {
            // A save that waited for an earlier one, from a drawer that went.
            ledger->heardBy(key, this);
            continue;
        }
        const std::optional<WriteEnd> end = ledger->lastEnd(key);
        // Still waiting to be sent: nothing ended yet.
        if (!end && ledger->waiting(key))
            continue;
        // A save waits behind the one that ended, its drawer gone: this page
        // says its outcome too.
        const QString name =
            ledger->waitingUnheard(key) ? m_followedAdjustments.value(key) : m_followedAdjustments.take(key);
        const QString month = key.section(u' ', 1, 1);
        // Ended with the session (signed out): nothing more is said.
        if (!end || *end == WriteEnd::gone || *end == WriteEnd::busy)
            continue;
        invalidateMonth(month);
        if (*end == WriteEnd::answered || *end == WriteEnd::confirmed)
            toast(this, AdjustmentDrawer::savedLateText() + u" · "_s + name);
        else if (*end == WriteEnd::unconfirmed)
            toast(this, writeUnconfirmedText() + u" (adjustment for "_s + name + u')', true);
        else
            toast(this, staffErrorText(ledger->lastError(key)), true);
    }
    refresh();
}

PayrollRegister PayrollScreen::withPendingAdjustments(PayrollRegister reg, QSet<QString> &pending)
{
    WriteLedger *ledger = WriteLedger::of(this);
    if (!ledger)
        return reg;
    for (PayrollLine &line : reg.lines) {
        const QString key = adjustmentWriteKey(reg.yearMonth, line.employeeId);
        if (!ledger->running(key))
            continue;
        const QVariant held = ledger->held(key);
        if (!held.canConvert<PendingAdjustment>())
            continue;
        const PendingAdjustment sent = held.value<PendingAdjustment>();
        line.bonusPaise = sent.bonusPaise;
        line.oneTimeDeductionPaise = sent.oneTimeDeductionPaise;
        line.note = sent.note;
        line.adjusted = true;
        pending.insert(line.employeeId);
    }
    return reg;
}

bool PayrollScreen::monthWriteRunning()
{
    const QString key = monthKey();
    return writeRunning(this, u"finalise "_s + key) || writeRunning(this, u"reopen "_s + key);
}

void PayrollScreen::watchMonth()
{
    ProviderContainer *c = container();
    if (!c)
        return;
    m_sub.close();
    m_sub = c->watch(this, payrollProvider(monthKey()),
                     [this](const AsyncValue<PayrollRegister> &value) { received(value); });
}

void PayrollScreen::received(const AsyncValue<PayrollRegister> &value)
{
    if (const PayrollRegister *reg = value.valueOrNull()) {
        // An answer for another month is refused, never shown under this one.
        if (const std::exception_ptr wrong = otherMonthRefusal(*reg, monthKey())) {
            m_shown.reset();
            m_pane->setValue(AsyncValue<PayrollRegister>::error(wrong));
        } else {
            m_shown = *reg;
            m_pane->setValue(AsyncValue<PayrollRegister>::data(*reg));
        }
    } else if (value.hasError()) {
        m_shown.reset();
        m_pane->setValue(AsyncValue<PayrollRegister>::error(value.error()));
    } else if (m_shown) {
        // Another month loads: the register on screen stays until it arrives.
        m_pane->setValue(AsyncValue<PayrollRegister>::data(*m_shown));
    } else {
        m_pane->setValue(AsyncValue<PayrollRegister>::loading());
    }
    refresh();
}

void PayrollScreen::refresh()
{
    m_page->setSubtitle(subtitle(m_month, m_shown ? &*m_shown : nullptr));
    if (m_body && m_shown) {
        QSet<QString> pending;
        const PayrollRegister shown = withPendingAdjustments(*m_shown, pending);
        m_body->setData(shown, {.month = m_month,
                                .current = firstOfMonth(today()),
                                .today = today(),
                                .busy = m_busy || monthWriteRunning(),
                                .generating = m_generating,
                                .selected = m_selected,
                                .pending = pending});
    }
}

void PayrollScreen::stepMonth(int by)
{
    const QDate next = m_month.addMonths(by);
    if (next < firstMonth() || next > firstOfMonth(today()))
        return;
    m_month = next;
    watchMonth();
    // A month change reads the month again: a copy still held (the shell's
    // tag keeps this month's) may predate a write that ended in a time-out.
    if (ProviderContainer *c = container())
        c->reload(payrollProvider(monthKey()));
    refresh();
}

void PayrollScreen::invalidateMonth(const QString &key)
{
    if (ProviderContainer *c = container()) {
        c->invalidate(payrollProvider(key));
        c->invalidate(hrDashboardProvider);
    }
}

void PayrollScreen::invalidateMonthState(const QString &key)
{
    invalidateMonthStateIn(container(), key);
}

QString PayrollScreen::stillSavingText(const QStringList &names)
{
    return adjustmentsStillSavingText(names);
}

QCoro::Task<void> PayrollScreen::exportRegister()
{
    if (!m_shown)
        co_return;
    QPointer self(this);
    // An adjustment still being saved or checked is in no register read yet,
    // and the server may hold it any moment: a file written now would leave
    // it out without a word.
    const QStringList saving = adjustmentsOnTheirWay(WritesInFlight::of(this), m_shown->yearMonth);
    if (!saving.isEmpty()) {
        toast(this, stillSavingText(saving), true);
        co_return;
    }
    const PayrollRegister shown = *m_shown;
    ProviderContainer *c = container();
    FileDialogs *dialogs = c ? c->read(fileDialogsProvider) : nullptr;
    // A month read again after a save shows the register from before it
    // until the answer comes: the file is written from that answer.
    const bool reading = c && c->read(payrollProvider(shown.yearMonth)).isLoading();
    // The name of the saved file; none when the person cancelled.
    auto work = [dialogs, shown, reading, c = QPointer(c)]() -> QCoro::Task<std::optional<QString>> {
        const QString name = u"VUV_"_s + monthFileTag(shown.yearMonth) + u".xlsx"_s;
        if (!dialogs)
            throw StateError(u"Saving files is not available."_s);
        PayrollRegister reg = shown;
        if (reading && c) {
            auto fresh = c->future(payrollProvider(shown.yearMonth));
            reg = co_await std::move(fresh);
        }
        // Built, read back and its temporary file removed off the window's
        // thread: beside a busy disk the removal alone takes a tenth of a second.
        auto building = offThread([reg] { return payrollXlsx(reg); });
        const QByteArray bytes = co_await std::move(building);
        auto save = saveBytes(*dialogs, bytes, {u"xlsx"_s}, u"Excel"_s, kPayrollScreenXlsxMime, name);
        const bool saved = co_await std::move(save);
        co_return saved ? std::optional<QString>(name) : std::nullopt;
    };
    auto exporting = attempt(std::move(work));
    const Attempt<std::optional<QString>> saved = co_await std::move(exporting);
    if (!self)
        co_return;
    if (saved.error)
        toast(this, u"Couldn't export: "_s + describeError(saved.error), true);
    else if (*saved.value)
        toast(this, u"Exported "_s + **saved.value);
}

QCoro::Task<void> PayrollScreen::finalise()
{
    if (m_busy || monthWriteRunning() || !m_shown)
        co_return;
    QPointer self(this);
    // The month of the register pressed on, whatever the stepper shows later.
    const PayrollRegister reg = *m_shown;
    const QString key = reg.yearMonth;
    if (reg.unmarkedDays > 0) {
        auto dialog = showUnmarked(reg.unmarkedDays, reg.unmarked);
        co_await std::move(dialog);
        co_return;
    }
    HrConfirmOptions ask{
        .acknowledgement = u"I have checked attendance and adjustments"_s,
        .message = u"This locks attendance and payroll for "_s + monthLabel(key).section(u' ', 0, 0) +
                   u". Slips become available to employees, and only an Admin can reopen the month."_s,
        .confirmLabel = u"Finalise and lock"_s,
        .icon = 0xE897,
        .rows = {{u"Employees"_s, QString::number(reg.totals.employees)},
                 {u"Net payable"_s, inr(reg.totals.netPaise)},
                 {u"Adjusted rows"_s, QString::number(reg.totals.adjustedRows)}},
        .title = u"Finalise "_s + monthLabel(key) + u"?"_s,
    };
    auto confirm = showHrConfirm(this, ask);
    const bool confirmed = co_await std::move(confirm);
    if (!self || !confirmed || m_busy)
        co_return;
    m_busy = true;
    refresh();
    auto read = std::make_shared<std::optional<PayrollRegister>>();
    auto pending = std::make_shared<PendingNote>();
    auto answered = std::make_shared<std::optional<PayrollRegister>>();
    CheckedWrite<PayrollRegister> write{
        .key = u"finalise "_s + key,
        .send = keepingAnswer([api = clientOf(container()), key]() { return requireClient(api)->finalisePayroll(key); },
                              answered),
        .effectShows = monthIs(QPointer(container()), key, PayrollStatus::finalised, read),
        .onChecking =
            [self, pending] {
                if (self)
                    pending->hold(toastPending(self, writeCheckingText()), self);
            },
        .untold = monthWriteUntold(this, true, key, reg.totals.employees, answered)};
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<PayrollRegister> outcome = co_await std::move(writing);
    if (outcome.end == WriteEnd::gone || !self)
        co_return;
    const std::exception_ptr failure = outcome.value ? otherMonthRefusal(*outcome.value, key) : outcome.error;
    if (outcome.end == WriteEnd::busy) {
        // Started from a page that is gone: the button stays held while it runs.
    } else if (outcome.done() && !failure) {
        invalidateMonthState(key);
        const PayrollRegister &now = outcome.value ? *outcome.value : read->value_or(reg);
        toast(this, finalisedToast(key, now.totals.employees));
    } else if (outcome.end == WriteEnd::unconfirmed) {
        invalidateMonthState(key);
        toast(this, writeUnconfirmedText(), true);
    } else if (const auto unmarked = unmarkedRefusal(failure)) {
        invalidateMonth(key);
        const qint64 days = unmarked->first;
        pending->end();
        // A question over another page would stop the person there: while
        // this page is out of sight the refusal is said where they are, and
        // its Open brings back the month with its unmarked days.
        if (leadsFromHere(this, u"Not finalised · "_s + unmarkedTitle(days), {}, SnackKind::error)) {
            auto dialog = showUnmarked(days, unmarked->second);
            co_await std::move(dialog);
            if (!self)
                co_return;
        }
    } else {
        // Finalised by someone else meanwhile: what the page shows is read again.
        if (mayHaveBeenDone(failure))
            invalidateMonthState(key);
        toast(this, staffErrorText(failure), true);
    }
    m_busy = false;
    refresh();
}

QCoro::Task<void> PayrollScreen::showUnmarked(qint64 days, QList<UnmarkedEmployee> employees)
{
    QPointer self(this);
    ConfirmDialogOptions ask{.icon = 0xE614,
                             .title = unmarkedTitle(days),
                             .message = unmarkedDialogMessage(employees),
                             .confirmLabel = u"Open daily attendance"_s};
    auto dialog = showConfirmDialog(this, ask);
    const bool open = co_await std::move(dialog);
    if (self && open)
        openAttendance(employees);
}

void PayrollScreen::openAttendance(const QList<UnmarkedEmployee> &employees)
{
    go(attendanceLocation(employees));
}

QCoro::Task<void> PayrollScreen::reopen()
{
    if (m_busy || monthWriteRunning() || !m_shown)
        co_return;
    QPointer self(this);
    const QString key = m_shown->yearMonth;
    ProviderContainer *c = container();
    bool admin = false;
    if (c) {
        const AsyncValue<SessionState> session = c->read(sessionProvider);
        const SessionState *s = session.valueOrNull();
        admin = s && s->account && s->account->role == Role::admin;
    }
    if (!admin) {
        toast(this, u"Only an Admin can reopen"_s, true);
        co_return;
    }
    m_busy = true;
    refresh();
    auto read = std::make_shared<std::optional<PayrollRegister>>();
    auto pending = std::make_shared<PendingNote>();
    auto answered = std::make_shared<std::optional<PayrollRegister>>();
    CheckedWrite<PayrollRegister> write{
        .key = u"reopen "_s + key,
        .send = keepingAnswer([api = clientOf(c), key]() { return requireClient(api)->reopenPayroll(key); }, answered),
        .effectShows = monthIs(QPointer(c), key, PayrollStatus::draft, read),
        .onChecking =
            [self, pending] {
                if (self)
                    pending->hold(toastPending(self, writeCheckingText()), self);
            },
        .untold = monthWriteUntold(this, false, key, m_shown->totals.employees, answered)};
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<PayrollRegister> outcome = co_await std::move(writing);
    if (outcome.end == WriteEnd::gone || !self)
        co_return;
    if (outcome.end == WriteEnd::busy) {
        // Started from a page that is gone: the button stays held while it runs.
    } else if (outcome.done()) {
        invalidateMonthState(key);
        toast(this, reopenedToast(key));
    } else if (outcome.end == WriteEnd::unconfirmed) {
        invalidateMonthState(key);
        toast(this, writeUnconfirmedText(), true);
    } else {
        // Reopened by someone else meanwhile: what the page shows is read again.
        if (mayHaveBeenDone(outcome.error))
            invalidateMonthState(key);
        toast(this, staffErrorText(outcome.error), true);
    }
    m_busy = false;
    refresh();
}

QCoro::Task<void> PayrollScreen::generate()
{
    if (m_generating || !m_shown)
        co_return;
    QPointer self(this);
    const PayrollRegister reg = *m_shown;
    if (reg.status != PayrollStatus::finalised) {
        toast(this, u"Finalise the month first"_s, true);
        co_return;
    }
    ProviderContainer *c = container();
    const std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!api || reg.lines.isEmpty())
        co_return;
    FileDialogs *dialogs = c->read(fileDialogsProvider);
    m_generating = true;
    refresh();
    // How many slips were saved; none when the person cancelled or the screen went.
    auto work = [self, api, dialogs, reg]() -> QCoro::Task<std::optional<qint64>> {
        QList<Payslip> slips;
        // One request at a time, in the register's order.
        for (const PayrollLine &line : reg.lines) {
            auto request = api->payslipFor(reg.yearMonth, line.employeeId);
            slips.append(co_await std::move(request));
            if (!self)
                co_return std::nullopt;
        }
        if (!dialogs)
            throw StateError(u"Saving files is not available."_s);
        const QByteArray pdf = buildSlipsPdf(slips);
        const QString name = u"Payslips_"_s + monthFileTag(reg.yearMonth) + u".pdf"_s;
        auto save = saveBytes(*dialogs, pdf, {u"pdf"_s}, u"PDF"_s, u"application/pdf"_s, name);
        const bool saved = co_await std::move(save);
        co_return saved ? std::optional<qint64>(slips.size()) : std::nullopt;
    };
    auto generating = attempt(std::move(work));
    const Attempt<std::optional<qint64>> saved = co_await std::move(generating);
    if (!self)
        co_return;
    if (saved.error)
        toast(this, staffErrorText(saved.error), true);
    else if (*saved.value)
        toast(this, generatedToast(**saved.value));
    m_generating = false;
    refresh();
}

QCoro::Task<void> PayrollScreen::openDrawer(PayrollLine line)
{
    ProviderContainer *c = container();
    if (!c || !m_shown)
        co_return;
    QPointer self(this);
    const PayrollRegister reg = *m_shown;
    const QString key = reg.yearMonth;
    m_selected = line.employeeId;
    refresh();
    const QString writeKey = adjustmentWriteKey(key, line.employeeId);
    const QString name = line.employeeName;
    std::optional<AdjustmentEntries> kept;
    if (m_leftByLock.contains(writeKey))
        kept = m_leftByLock.take(writeKey);
    auto drawer = showAdjustmentDrawer(this, *c, std::move(line), reg, std::move(kept),
                                       [self, writeKey](const AdjustmentEntries &left) {
                                           if (self)
                                               self->m_leftByLock.insert(writeKey, left);
                                       });
    const bool saved = co_await std::move(drawer);
    if (!self)
        co_return;
    m_selected.clear();
    // The lock took the drawer away over typed figures: they come back with
    // it when the page is seen again.
    if (m_leftByLock.contains(writeKey) && !isVisible())
        m_reopenOnShow = writeKey;
    // Closed while its save runs or is checked: the row shows it pending and
    // the page says how it ended.
    WriteLedger *ledger = WriteLedger::of(this);
    if (ledger && (ledger->running(writeKey) || ledger->waiting(writeKey))) {
        m_followedAdjustments.insert(writeKey, name);
        // This page says the outcome: the window does not say it again.
        ledger->heardBy(writeKey, this);
    }
    refresh();
    if (saved)
        invalidateMonth(key);
}

} // namespace vuv::staff::payroll
