/*
 * Shows the employee's reports in one of three views, with the chosen report beside them on a wide
 * window. Provider callbacks, setView() and, on a wide window, open() store their change in
 * members and call refresh(), which lays the page out from those members, then lets refreshBody()
 * pick the view and refreshDetail() the report. show() swaps views and starts the fade. reload()
 * sends the outbox before it asks for new data, and the results come back through the watches set
 * up in attached().
 */
#include "features/employee/reports/MyReportsScreen.h"

#include "dates/Dates.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reports/Album.h"
#include "features/employee/reports/GardenCalendar.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/reports/ReportList.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/PageTitle.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "state/OutboxController.h"
#include "state/ReportProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/EmptyState.h"
#include "ui/Motion.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvSegmented.h"
#include "widgets/Attempt.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {

class MyReportsScreenDivider : public QWidget
{
public:
    MyReportsScreenDivider()
    {
        setFixedWidth(1);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), theme().colors().surfaceContainerHigh); }
};

} // namespace

// The view that leaves, as it last looked, fading out over the one that comes.
class MyReportsScreen::Leaving : public QWidget
{
public:
    explicit Leaving(QWidget *parent) : QWidget(parent)
    {
        // The picture lies over the arriving view, so clicks must pass through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // `view` stands at `at` in this widget's parent.
    void start(QWidget *view, QPoint at)
    {
        // A still picture is enough for the fade, so the real view can be hidden at once, or
        // deleted, while its image is still on screen.
        m_picture = view->grab();
        setGeometry(QRect(at, view->size()));
        m_opacity = 1;
        raise();
        show();
    }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        // A fully faded picture is dropped here, so its pixels are not held until the next change
        // of view.
        if (opacity <= 0) {
            hide();
            m_picture = {};
        } else {
            update();
        }
    }
    qreal opacity() const { return isVisible() ? m_opacity : 0; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 0;
};

// Members are initialized in the header's declaration order, so m_detailPane and m_body must stay
// declared before the layouts, the effect and the animation built on them.
MyReportsScreen::MyReportsScreen(ProviderContainer *container, QWidget *parent)
    : Screen(container, parent), m_listColumn(new QWidget), m_divider(new MyReportsScreenDivider),
      m_detailPane(new QWidget), m_detailLayout(new QVBoxLayout(m_detailPane)),
      m_refresh(new VuvIconButton(icons::refresh, QStringLiteral("Refresh"), VuvIconButtonStyle::standard, 40, 22)),
      m_picker(new VuvSegmented), m_body(new QWidget), m_bodyLayout(new QVBoxLayout(m_body)),
      m_fade(new QGraphicsOpacityEffect(m_body)), m_fadeValue(new AnimatedValue(m_body, 1)),
      m_list(new ReportList({.open = [this](const QString &day) { open(day); },
                             .file = [this](const QString &day) { push(QStringLiteral("/dpr/") + day); },
                             .retry = [this] { runDetached(this, reload()); }}))
{
    setErrorText(&errorMessage);
    m_refresh->setOnPressed([this] { runDetached(this, reload()); });
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(QStringLiteral("Ctrl+R"))}) {
        auto *shortcut = new QShortcut(keys, this);
        // The keys work while the focus is on this page or one of its children, not elsewhere in
        // the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { runDetached(this, reload()); });
    }

    m_title = new PageTitle(QStringLiteral("My reports"), std::nullopt, m_refresh);
    m_picker->setOptions({{int(ReportsView::list), QStringLiteral("List"), 0xE896},
                          {int(ReportsView::garden), QStringLiteral("Garden"), 0xE545},
                          {int(ReportsView::album), QStringLiteral("Album"), 0xE3D3}});
    m_picker->setValue(int(m_view));
    m_picker->setAccessibleName(QStringLiteral("View"));
    m_picker->setOnChanged([this](const QVariant &value) { setView(ReportsView(value.toInt())); });

    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->addWidget(m_list);
    // show() hides whatever m_current names. Without this line the list would stay visible next to
    // the first view that replaces it.
    m_current = m_list;
    m_fade->setOpacity(1);
    // On only while a view fades in: the loading rows fade in under an
    // effect of their own, and an effect around another one makes Qt's
    // painter warn on every frame.
    m_fade->setEnabled(false);
    m_body->setGraphicsEffect(m_fade);

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_title);
    column->addWidget(m_picker);
    column->addWidget(m_body);
    // It shares its parent with m_body but is in no layout, so it can lie over the body and take
    // its position from m_body's geometry.
    m_leaving = new Leaving(inner);
    // One value drives both sides of the fade: at 0.3 the new view is drawn at 0.3 and the old
    // picture at 0.7. At 1 the effect goes off and the picture is dropped.
    connect(m_fadeValue, &AnimatedValue::valueChanged, this, [this](qreal v) {
        m_fade->setOpacity(v);
        m_fade->setEnabled(v < 1);
        m_leaving->setOpacity(1 - v);
    });
    auto *listLayout = new QVBoxLayout(m_listColumn);
    listLayout->addWidget(new PageFrame(inner, 640));
    listLayout->addStretch(1);
    m_listPane = scrollingPage(this, m_listColumn);

    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both panes have stretch 1, but refresh() fixes the list pane's width on a wide window, so
    // the detail pane takes the rest.
    row->addWidget(m_listPane, 1);
    row->addWidget(m_divider);
    row->addWidget(m_detailPane, 1);

    // refresh() touches the title, picker, panes and m_leaving, so it can run only once they are
    // all built. It gives the page a body before any provider has reported.
    refresh();
    attachWhenReady();
}

// Each callback stores its value before refreshing, and refresh() reads just the members, so the
// providers may report in any order.
void MyReportsScreen::attached(ProviderContainer &c)
{
    c.watch(this, myReportsProvider, [this](const AsyncValue<QList<DprReport>> &value) {
        m_reports = value;
        refresh();
    });
    c.watch(this, gardenProvider, [this](const AsyncValue<GardenModel> &value) {
        m_garden = value;
        refresh();
    });
    c.watch(this, gardenPrefsProvider, [this](const GardenPrefs &prefs) {
        m_gardenOn = prefs.garden;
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
}

// Days are compared as strings, so reportDate and formatDay() must share a form whose text order
// is also date order. Only the start of the year is checked: with two reports before it and three
// on or after it, the result ends in "3 filed".
QString MyReportsScreen::subtitleFor(const QList<DprReport> &reports, QDate today)
{
    const int year = fyStartYear(today);
    const QString from = formatDay(fyStart(year));
    const auto filed =
        std::count_if(reports.cbegin(), reports.cend(), [&](const DprReport &r) { return r.reportDate >= from; });
    return fyLabel(year) + QStringLiteral(" · ") + QString::number(filed) + QStringLiteral(" filed");
}

// m_view is left alone while the garden is off, so the chosen view returns when the garden is
// turned on again.
ReportsView MyReportsScreen::shownView() const
{
    return m_gardenOn ? m_view : ReportsView::list;
}

// The null check matters: with no current view and a skeleton not yet built, two null pointers
// would compare equal.
bool MyReportsScreen::showsSkeleton() const
{
    return m_current && (m_current == m_skeleton || m_current == m_gardenSkeleton);
}

void MyReportsScreen::setView(ReportsView view)
{
    m_view = view;
    m_picker->setValue(int(view));
    refresh();
}

// A narrow window pushes a page of its own and leaves m_selected as it was, so the pane beside the
// list keeps its day for when the window widens.
void MyReportsScreen::open(const QString &day)
{
    if (isWide()) {
        m_selected = day;
        refresh();
    } else {
        push(QStringLiteral("/reports/") + day);
    }
}

// The screen or the container may be gone after a co_await, so both are held by QPointer and
// tested again before use. A call made while another runs returns at once, and each exit after
// m_refreshing is set clears it if the screen still exists.
QCoro::Task<void> MyReportsScreen::reload()
{
    QPointer<ProviderContainer> c = container();
    if (!c || m_refreshing)
        co_return;
    QPointer<MyReportsScreen> self(this);
    m_refreshing = true;
    // The outbox goes first, so that reports it manages to send can already be in the data loaded
    // afterwards. Only an error stops the reload; the returned bool is not read.
    auto flushing = attempt([c] { return c->notifier(outboxProvider).flush(); });
    const Attempt<bool> flushed = co_await std::move(flushing);
    if (flushed.error) {
        // The local store failed: nothing is reloaded on top of it.
        if (self) {
            m_refreshing = false;
            showSnack(this, errorMessage(flushed.error), {.kind = SnackKind::error});
        }
        co_return;
    }
    if (c) {
        refreshEmployeeData(*c);
        // The list shows its own failure.
        auto list = orNone(c->future(myReportsProvider));
        co_await std::move(list);
    }
    if (self)
        m_refreshing = false;
}

int MyReportsScreen::wantedMargin() const
{
    return isWide() ? 14 : PageFrame::margin(this);
}

int MyReportsScreen::listMargin() const
{
    return m_listColumn->layout()->contentsMargins().left();
}

qreal MyReportsScreen::leavingOpacity() const
{
    return m_leaving->opacity();
}

qreal MyReportsScreen::comingOpacity() const
{
    return m_fade->opacity();
}

// A refresh is needed only when the layout changes. From 900 to 1000 px the page stays wide with a
// margin of 14 and nothing happens; from 900 to 839 px it turns narrow and is laid out again.
void MyReportsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Both follow the window's width, which moves this page's width with it.
    if (m_wasWide != isWide() || m_margin != wantedMargin())
        refresh();
}

void MyReportsScreen::refresh()
{
    const bool wide = isWide();
    m_wasWide = wide;
    // With room for the detail pane and no day chosen yet, the first report is selected. This
    // comes before refreshBody() and refreshDetail(), which both read m_selected.
    const QList<DprReport> *reports = m_reports.valueOrNull();
    if (wide && !m_selected && reports && !reports->isEmpty())
        m_selected = reports->first().reportDate;

    // No subtitle shows until reports are there; a loaded but empty list does get one, with "0
    // filed".
    m_title->setSubtitle(reports ? std::optional(subtitleFor(*reports, Clock::instance().today())) : std::nullopt);
    m_picker->setVisible(m_gardenOn);

    m_margin = wantedMargin();
    m_listColumn->layout()->setContentsMargins(m_margin, wide ? 20 : 8, m_margin, 24);
    // setFixedWidth() sets both the minimum and the maximum, so the narrow branch has to undo
    // both.
    if (wide) {
        m_listPane->setFixedWidth(listWidth);
    } else {
        m_listPane->setMinimumWidth(0);
        m_listPane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_divider->setVisible(wide);
    // The detail pane is hidden, not emptied, so a reply begun in it is still there when the
    // window is wide again and the day is the same.
    m_detailPane->setVisible(wide);

    refreshBody();
    if (wide)
        refreshDetail();
}

// Asking for the view already shown does nothing, so refreshes caused by new data don't restart
// the fade. When m_current is null because its view was deleted, the new one appears without a
// fade.
void MyReportsScreen::show(QWidget *body)
{
    if (m_current == body)
        return;
    QWidget *old = m_current;
    if (old) {
        // Only a view that was on screen can fade out.
        if (!AnimatedValue::jumps(this, AnimatedValue::ReducedMotion::jump) && old->isVisible())
            m_leaving->start(old, m_body->geometry().topLeft() + old->pos());
        // This must follow the picture: the test and the position above need the old view still
        // visible and in place.
        old->hide();
    }
    m_current = body;
    // A view joins the layout the first time it is shown and is only hidden afterwards, so coming
    // back to it finds the same widget.
    if (m_bodyLayout->indexOf(body) < 0)
        m_bodyLayout->addWidget(body);
    body->show();
    if (old) {
        // Jumping to 0 first restarts the fade from the beginning even if an earlier one was still
        // running.
        m_fadeValue->jumpTo(0);
        m_fadeValue->animateTo(1, fadeMs, standardEasing());
    }
}

// Picks what the body shows, in this order: the loading rows while there is neither value nor
// error, the error card, then the chosen view. A failed load with reports in the outbox gets past
// the error card, so the list can show the queued reports along with the error.
void MyReportsScreen::refreshBody()
{
    if (!m_reports.hasValue() && !m_reports.hasError()) {
        if (!m_skeleton)
            m_skeleton = new ListSkeleton(6);
        show(m_skeleton);
        return;
    }
    if (m_reports.hasError() && m_outbox.isEmpty()) {
        // The card is built again only when its text changes; the same error keeps its card.
        const QString text = errorMessage(m_reports.error());
        if (!m_error || m_errorText != text) {
            delete m_error;
            if (m_current == m_error)
                m_current = nullptr;
            m_errorText = text;
            m_error = StateCard::error(text, QStringLiteral("Couldn't load your reports"),
                                       [this] { runDetached(this, reload()); });
        }
        show(m_error);
        return;
    }

    const std::optional<GardenModel> model =
        m_garden.hasValue() ? std::optional(m_garden.value()) : std::optional<GardenModel>();
    switch (shownView()) {
    case ReportsView::list: {
        ReportList::Data data;
        if (const auto *reports = m_reports.valueOrNull())
            data.reports = *reports;
        data.outbox = m_outbox;
        data.filings = m_filings;
        data.garden = model;
        data.gardenOn = m_gardenOn;
        // A day is marked in the list only while its report stands beside it.
        data.selected = isWide() ? m_selected : std::nullopt;
        data.error = m_reports.hasError() ? m_reports.error() : nullptr;
        m_list->setData(data);
        show(m_list);
        break;
    }
    case ReportsView::garden:
    case ReportsView::album: {
        if (!model) {
            if (!m_gardenSkeleton)
                m_gardenSkeleton = new ListSkeleton(3);
            show(m_gardenSkeleton);
            break;
        }
        // A new model of the same month moves the calendar's cells to their new
        // marks in place; another month builds it anew.
        if (m_shownModel != model && m_calendar &&
            m_calendar->month() == QDate(model->today.year(), model->today.month(), 1)) {
            // A model dated 14 July passes the test above if month() is 1 July. Setting
            // m_shownModel below then skips the next block, which would delete the calendar just
            // updated.
            m_calendar->setModel(*model);
            if (m_album && m_current == m_album)
                m_current = nullptr;
            // The album has no update in place here, so it is deleted and built again when next
            // shown. m_current has to let go of it first, or show() would hide a deleted widget.
            delete m_album;
            m_album = nullptr;
            m_shownModel = model;
        }
        // Reached with a first model, a model of another month, or a new model while no calendar
        // exists. Both views were made from the old model, so both go.
        if (m_shownModel != model) {
            for (QWidget *old : {static_cast<QWidget *>(m_calendar), static_cast<QWidget *>(m_album)}) {
                if (old && m_current == old)
                    m_current = nullptr;
                delete old;
            }
            m_calendar = nullptr;
            m_album = nullptr;
            m_shownModel = model;
        }
        // Each view is built on first use and kept until the model changes, so switching between
        // them reuses the widgets.
        if (shownView() == ReportsView::garden) {
            if (!m_calendar)
                m_calendar = new GardenCalendar(*model, [this](const QString &day) { open(day); });
            show(m_calendar);
        } else {
            if (!m_album)
                m_album = new Album(*model);
            show(m_album);
        }
        break;
    }
    }
}

void MyReportsScreen::refreshDetail()
{
    // Nothing in this class clears m_selected once it is set, so this hint appears only before the
    // first choice.
    if (!m_selected) {
        if (!m_pick) {
            m_pick = new EmptyState(QStringLiteral("Pick a report"),
                                    QStringLiteral("Choose a day on the left to read it here."));
            m_detailLayout->addWidget(m_pick);
        }
        return;
    }
    // refresh() runs for each provider change; keeping the view for the same day saves a
    // half-written reply from being thrown away.
    if (m_detail && m_detail->date() == *m_selected)
        return;
    delete m_pick;
    m_pick = nullptr;
    delete m_detail;
    // A fresh view per day: an empty reply field, no fresh comments.
    m_detail = new ReportDetailView(*m_selected, true, container());
    m_detailLayout->addWidget(m_detail);
}

} // namespace vuv::employee
