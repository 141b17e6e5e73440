/*
 * Runs the inbox page. m_model holds the tab, day, filters and selection, while m_reports,
 * m_counts and m_missingRows hold the latest provider values for that day. User actions, intents
 * and provider updates change one of these and then call refresh(), which derives everything shown
 * from them. A new day also needs watchDay(), because the subscriptions are bound to one day. Work
 * that waits, such as the date picker or the lookup of a report's day, can outlast the page and
 * checks for that before it goes on.
 */
#include "features/staff/inbox/InboxScreen.h"

#include "dates/Dates.h"
#include "features/staff/inbox/FiledBody.h"
#include "features/staff/inbox/InboxFilterBar.h"
#include "features/staff/inbox/MissingPane.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/providers/Providers.h"
#include "ui/DatePicker.h"
#include "ui/Skeleton.h"
#include "widgets/Attempt.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

// Lets onKey() leave keys alone while someone types, so an R goes into the text and the arrows
// move the cursor. Without any focus widget the answer is false.
bool focusInTextField()
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus) ||
                     qobject_cast<QTextEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus));
}

// The body reports its width to the screen: the split depends on it.
class InboxBody : public QWidget
{
public:
    explicit InboxBody(std::function<void()> resized) : m_resized(std::move(resized))
    {
        // Holds the focus for the inbox's keys when nothing in it does, but
        // is no Tab stop: it shows nothing of its own.
        setFocusPolicy(Qt::ClickFocus);
        setObjectName(QStringLiteral("inbox"));
        // A click on its background gives it the focus: a screen reader
        // then names the page.
        setAccessibleName(QStringLiteral("DPR Reports"));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (m_resized)
            m_resized();
    }

private:
    std::function<void()> m_resized;
};

} // namespace

InboxScreen::InboxScreen(ProviderContainer *container, QWidget *parent) : Screen(container, parent)
{
    m_model.day = Clock::instance().today();
    m_body = new InboxBody([this] {
        // Only crossing the limit causes a refresh: 759 wide gives the single column, 760 the
        // split layout.
        const bool split = m_body->width() >= splitFrom;
        if (split != m_split) {
            m_split = split;
            refresh();
        }
    });
    InboxFilterBar::Handlers handlers;
    handlers.tab = [this](InboxTab tab) { setTab(tab); };
    handlers.pickDay = [this] { runDetached(this, pickDay()); };
    handlers.department = [this](const std::optional<QString> &d) {
        // Each filter handler changes one field of a copy, so the other filters keep their values.
        InboxFilters f = m_model.filters;
        f.department = d;
        setFilters(f);
    };
    handlers.toggleDelayed = [this] {
        InboxFilters f = m_model.filters;
        f.delayedOnly = !f.delayedOnly;
        setFilters(f);
    };
    handlers.review = [this](ReviewFilter r) {
        InboxFilters f = m_model.filters;
        f.review = r;
        setFilters(f);
    };
    m_filters = new InboxFilterBar(handlers);
    m_content = new QWidget;
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    // The pane's update callback is empty because the body needs more than the raw reports:
    // refresh() hands it the filtered list, split and selection itself, right after giving the
    // pane its value.
    m_filed = new AsyncPane<QList<DprReport>>(
        [this](const QList<DprReport> &) {
            auto *body = new FiledBody(
                this->container(), [this](qint64 id) { onTap(id); },
                [this] {
                    m_model.clearFilters();
                    refresh();
                });
            // The row the keyboard stands on is the report shown (and the one
            // R reviews).
            body->setOnCurrent([this](qint64 id) {
                // Stops a report about the row already selected from starting another refresh().
                if (m_model.selected == id)
                    return;
                // Choosing a row by hand ends a pending lookup, whose answer could otherwise move
                // the page to another day.
                m_seeking.reset();
                m_model.selected = id;
                refresh();
            });
            return body;
        },
        [this](QWidget *, const QList<DprReport> &) {}, [] { return new ListSkeleton(6); },
        QStringLiteral("Couldn't load reports"),
        [this] {
            // The day is read when the retry happens, so it concerns the day shown at that moment.
            if (ProviderContainer *c = this->container())
                c->invalidate(dayReportsProvider(formatDay(m_model.day)));
        });
    content->addWidget(m_filed);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_filters);
    column->addWidget(m_content, 1);

    m_page = new HrPage({.title = QStringLiteral("DPR Reports"), .subtitle = dateLong(m_model.day), .showSearch = true},
                        m_body, container);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    m_refresh = new RefreshOnShow(this, [this] { reload(); });
    // Comes last: attached() sets up callbacks that call refresh(), and refresh() writes to the
    // widgets built above.
    attachWhenReady();
}

QString InboxScreen::dayWords(QDate day, QDate today)
{
    return day == today ? QStringLiteral("today") : QStringLiteral("on ") + dayMonth(day);
}

// With 12 filed and 3 unreviewed for an earlier day this gives "12 filed on 5 Mar · 3 waiting for
// review".
QString InboxScreen::subtitleFor(QDate day, QDate today, const ReportCounts *counts)
{
    if (!counts)
        return dateLong(day);
    return QString::number(counts->filed) + QStringLiteral(" filed ") + dayWords(day, today) + QStringLiteral(" · ") +
           QString::number(counts->unreviewed) + QStringLiteral(" waiting for review");
}

void InboxScreen::attached(ProviderContainer &container)
{
    watchDay();
    consumeInboxIntents(this, container, [this](std::optional<InboxTab> tab, std::optional<qint64> id) {
        // Only an intent with a report id sets the day, so a plain change of tab keeps the
        // subscriptions that are already there.
        const QDate before = m_model.day;
        m_model.applyIntents(tab, id, Clock::instance().today());
        // The report may be of an earlier day (a delayed task of yesterday):
        // its own day opens once the report says which it is, and until then
        // the selection stays on it.
        if (id)
            m_seeking = *id;
        if (m_model.day != before)
            watchDay();
        refresh();
        if (id)
            runDetached(this, seekDayOf(*id));
    });
}

// Finds the day of a report opened by an intent and moves the page there. When no report comes
// back, or its date cannot be parsed, the page stays on the day it shows.
QCoro::Task<void> InboxScreen::seekDayOf(qint64 id)
{
    QPointer<InboxScreen> self(this);
    QPointer<ProviderContainer> c(container());
    if (!c)
        co_return;
    auto loading = orNone(c->future(reportDetailProvider(id)));
    const std::optional<DprReport> report = co_await std::move(loading);
    // The page may have been deleted during the wait, so `self` is tested before any member is
    // read. A different m_seeking means that a newer intent or the user's own choice has replaced
    // this lookup: after intents for 7 and then 9, the answer for 7 is dropped.
    if (!self || m_seeking != id)
        co_return;
    // Has to be cleared before the refresh() below, which may then repair the selection again.
    // That refresh() is needed even when the day does not change.
    m_seeking.reset();
    const std::optional<QDate> day = report ? parseDay(report->reportDate) : std::nullopt;
    if (day && m_model.selected == id && *day != m_model.day) {
        m_model.day = *day;
        watchDay();
    }
    refresh();
}

// Binds the three subscriptions to the model's current day. Whoever changes m_model.day has to
// call this, or the page goes on showing the values of the day before.
void InboxScreen::watchDay()
{
    ProviderContainer *c = container();
    if (!c)
        return;
    // The old subscriptions are closed first, so a late answer for the previous day cannot
    // overwrite the values of the new one.
    m_reportsSub.close();
    m_countsSub.close();
    m_missingSub.close();
    const QString key = formatDay(m_model.day);
    m_reportsSub = c->watch(this, dayReportsProvider(key), [this](const AsyncValue<QList<DprReport>> &v) {
        m_reports = v;
        refresh();
    });
    m_countsSub = c->watch(this, reportCountsProvider(key), [this](const AsyncValue<ReportCounts> &v) {
        m_counts = v;
        refresh();
    });
    m_missingSub = c->watch(this, missingRowsProvider(key), [this](const AsyncValue<QList<MissingReport>> &v) {
        m_missingRows = v;
        // An open pane gets its rows here, because refresh() passes them only to a pane it has
        // just created.
        if (m_missing)
            m_missing->setRows(v);
        refresh();
    });
}

// Gives an empty list when there is no value yet, which looks the same as a day without reports.
// The filed pane is therefore given m_reports itself.
QList<DprReport> InboxScreen::allReports() const
{
    const QList<DprReport> *held = m_reports.valueOrNull();
    return held ? *held : QList<DprReport>();
}

FiledBody *InboxScreen::filedBody() const
{
    return qobject_cast<FiledBody *>(m_filed->dataView());
}

// Brings all widgets in line with the model and the held values. It computes everything anew, so
// callers need not say what has changed.
void InboxScreen::refresh()
{
    const QDate today = Clock::instance().today();
    const QString key = formatDay(m_model.day);
    const QList<DprReport> all = allReports();
    const QList<DprReport> filtered = m_model.filtered(all);
    // Runs before the body is given its state, so a repaired selection shows at once. During a
    // lookup it is skipped: the wanted report may be missing from today's list, and the selection
    // would jump to the first row.
    if (m_split && m_model.tab == InboxTab::filed && !m_seeking)
        m_model.fixSelection(filtered);

    m_page->setSubtitle(subtitleFor(m_model.day, today, m_counts.valueOrNull()));
    InboxFilterBar::State bar;
    bar.tab = m_model.tab;
    bar.today = m_model.day == today;
    bar.dayText = dateShort(m_model.day);
    // The count stays unset, not 0, until the counts are known.
    if (const ReportCounts *counts = m_counts.valueOrNull())
        bar.filedCount = int(counts->filed);
    bar.missingCount = InboxModel::missingCount(m_missingRows.valueOrNull(), m_counts.valueOrNull());
    // Taken from all reports, not the filtered ones; otherwise choosing one department would
    // remove the chips of the others.
    bar.departments = InboxModel::departments(all);
    bar.filters = m_model.filters;
    bar.split = m_split;
    m_filters->setState(bar);

    const bool filed = m_model.tab == InboxTab::filed;
    m_filed->setVisible(filed);
    if (filed) {
        if (m_missing) {
            delete m_missing;
            m_missing = nullptr;
        }
        // The value goes in before filedBody() is asked for, since the body is the pane's view of
        // that value and can still be null.
        m_filed->setValue(m_reports);
        if (FiledBody *body = filedBody())
            body->setState({all, filtered, m_split, m_model.selected, dayWords(m_model.day, today)});
    } else {
        // A pane serves the day it was created for, so another day needs a new one.
        if (m_missing && m_missing->dayKey() != key) {
            delete m_missing;
            m_missing = nullptr;
        }
        if (!m_missing) {
            // The retry callback holds a guarded pointer and its own copy of the key, so it does
            // nothing once the container is gone and keeps to the pane's day.
            QPointer<ProviderContainer> c(container());
            m_missing = new MissingPane(container(), key, [c, key] {
                if (c)
                    c->invalidate(missingRowsProvider(key));
            });
            m_content->layout()->addWidget(m_missing);
            // Rows that arrived before the pane existed are handed over now; later ones come
            // through watchDay().
            m_missing->setRows(m_missingRows);
        }
    }
}

void InboxScreen::setTab(InboxTab tab)
{
    m_model.tab = tab;
    refresh();
}

void InboxScreen::setDay(QDate day)
{
    // With a lookup still pending, refresh() would not select anything on the new day.
    m_seeking.reset();
    m_model.pickDay(day);
    watchDay();
    refresh();
}

void InboxScreen::setFilters(const InboxFilters &filters)
{
    m_model.filters = filters;
    refresh();
}

// Selects without opening the report's own page or moving the focus, unlike onTap().
void InboxScreen::select(qint64 id)
{
    m_seeking.reset();
    m_model.selected = id;
    refresh();
}

void InboxScreen::onTap(qint64 id)
{
    // Without the split there is no room beside the list, so report 42 opens as /hr/inbox/42 and
    // the selection here does not change.
    if (!m_split) {
        go(QStringLiteral("/hr/inbox/") + QString::number(id));
        return;
    }
    m_seeking.reset();
    m_model.selected = id;
    // The page takes the review keys; a row that has the focus passes them on.
    if (!filedBody() || !filedBody()->isAncestorOf(QApplication::focusWidget()))
        m_body->setFocus(Qt::MouseFocusReason);
    refresh();
}

void InboxScreen::keyPressEvent(QKeyEvent *event)
{
    InboxKey key;
    key.key = event->key();
    key.modifiers = event->modifiers();
    key.autoRepeat = event->isAutoRepeat();
    key.inTextField = focusInTextField();
    // The list is filtered just as in refresh(), so the arrows step through the rows that are
    // shown.
    const InboxKeyOutcome outcome = m_model.onKey(key, m_model.filtered(allReports()));
    // Keys the model does not take go on to the base class.
    if (!outcome.handled) {
        Screen::keyPressEvent(event);
        return;
    }
    event->accept();
    if (outcome.review)
        runDetachedBool(this, reportAction(this, container(), *outcome.review, ReportAction::review));
    // The body must learn the new selection before it is asked to bring that row into view.
    refresh();
    if (FiledBody *body = filedBody(); body && m_model.selected)
        body->reveal(*m_model.selected);
}

void InboxScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
}

void InboxScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // In the split layout the list takes the keys from the start; the window
    // would otherwise hand its first focus to the header's search field.
    QPointer<InboxScreen> self(this);
    // Queued so that it runs after the current show handling. Tab, width and visibility may have
    // changed by then, so they are tested inside the call.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_split && self->m_model.tab == InboxTab::filed && self->isVisible())
                self->m_body->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> InboxScreen::pickDay()
{
    QPointer<InboxScreen> self(this);
    const QDate today = Clock::instance().today();
    // Days can be chosen from 1 January two years back up to today: with a today in 2030 the
    // earliest is 1 January 2028.
    auto picker = showDatePicker(this, m_model.day, QDate(today.year() - 2, 1, 1), today);
    const std::optional<QDate> chosen = co_await std::move(picker);
    // Closing the picker without a choice leaves day and selection alone.
    if (!self || !chosen)
        co_return;
    setDay(*chosen);
}

void InboxScreen::shownAgain()
{
    m_refresh->shownAgain();
}

// Invalidates the same day keys that watchDay() subscribed to, so fresh values reach the page
// through those callbacks. Report details are invalidated without an id, which covers more than
// the selected report.
void InboxScreen::reload()
{
    ProviderContainer *c = container();
    if (!c)
        return;
    const QString key = formatDay(m_model.day);
    c->invalidate(dayReportsProvider(key));
    c->invalidate(reportCountsProvider(key));
    c->invalidate(missingRowsProvider(key));
    // The open report may have changed with the list (resubmitted, commented).
    c->invalidate(reportDetailProvider);
}

} // namespace vuv::staff
