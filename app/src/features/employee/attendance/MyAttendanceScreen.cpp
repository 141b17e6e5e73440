/*
 * Shows one month of attendance under a stepper and follows the provider's value for that month. A
 * step checks the limits, changes m_month, updates the stepper and moves the subscription. The
 * watch stores what arrives in m_value and calls refresh(), which builds a month body, an error
 * card or placeholders and hands it to the switcher. m_pendingDir carries the step's direction to
 * the first content shown after it and is then 0 again, so that later values of the same month do
 * not slide.
 */
#include "features/employee/attendance/MyAttendanceScreen.h"

#include "data/api/ApiError.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/attendance/AttendanceBody.h"
#include "features/employee/attendance/AttendanceText.h"
#include "features/employee/attendance/MonthSwitcher.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/RefreshShortcuts.h"
#include "platform/clock/Clock.h"
#include "theme/Theme.h"
#include "ui/DelayedReveal.h"
#include "ui/Skeleton.h"
#include "ui/StateCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"
#include "widgets/PageFrame.h"
#include "widgets/PageMargin.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace vuv::employee {

namespace {

constexpr int kMyAttendanceScreenMaxWidth = 640;
constexpr char32_t kChevronLeft = 0xE5CB;
constexpr char32_t kMyAttendanceScreenChevronRight = 0xE5CC;

// The stepper's pill: the high surface-container colour, fully rounded.
class StepperPill : public QWidget
{
public:
    StepperPill() { connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme().colors().surfaceContainerHigh);
        // Half the height as radius gives round ends: 20 for the stepper's height of 40.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

QWidget *myAttendanceScreenPlaceholders()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(new Skeleton(64, 20, 6));
    layout->addWidget(new Skeleton(340, 22, 6));
    layout->addWidget(new Skeleton(140, 16, 6));
    layout->addStretch(1);
    return new DelayedReveal(column);
}

} // namespace

MyAttendanceScreen::MyAttendanceScreen(ProviderContainer *container) : Screen(container)
{
    const QDate now = today();
    // The month is kept as its first day, here and in step(), so months can be compared as plain
    // dates.
    m_month = QDate(now.year(), now.month(), 1);

    auto *pill = new StepperPill;
    pill->setFixedHeight(40);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(4, 0, 4, 0);
    pillRow->setSpacing(2);
    m_previous =
        new VuvIconButton(kChevronLeft, QStringLiteral("Previous month"), VuvIconButtonStyle::standard, 32, 20);
    // refreshStepper() sets this handler again whenever the month changes, and an empty one at the
    // limit.
    m_previous->setOnPressed([this] { step(-1); });
    m_next = new VuvIconButton(kMyAttendanceScreenChevronRight, QStringLiteral("Next month"),
                               VuvIconButtonStyle::standard, 32, 20);
    m_next->setOnPressed([this] { step(1); });
    // Stepping through months is no write: every press steps.
    m_previous->setRepeatable(true);
    m_next->setRepeatable(true);
    m_monthLabel = new VuvLabel(QString(), vuvText(13, {.weight = 800, .tabularFigures = true}));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    pillRow->addWidget(m_previous);
    pillRow->addWidget(m_monthLabel);
    pillRow->addWidget(m_next);

    m_refresh = new VuvIconButton(icons::refresh, QStringLiteral("Refresh"), VuvIconButtonStyle::standard, 40, 20);
    m_refresh->setOnPressed([this] { reload(); });
    auto *trailing = new QWidget;
    auto *trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(6);
    trailingRow->addWidget(m_refresh);
    trailingRow->addWidget(pill);
    m_title = new PageTitle(QStringLiteral("Attendance"), QStringLiteral("Marked by HR · updates daily"), trailing);

    m_switcher = new MonthSwitcher;
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(14);
    contentLayout->addWidget(m_title);
    contentLayout->addWidget(m_switcher);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    followPageMargin(this, columnLayout, 8, 24);
    columnLayout->addWidget(new PageFrame(content, kMyAttendanceScreenMaxWidth));
    columnLayout->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollingPage(this, column));

    // Holds the focus for its keys when nothing in it does, but is no Tab stop.
    setFocusPolicy(Qt::ClickFocus);
    // A click on its background gives it the focus: a screen reader then
    // names the page.
    setAccessibleName(QStringLiteral("Attendance"));
    addRefreshShortcuts(this, [this] { reload(); });
    // The label, the limits and the first placeholders are set up before attachWhenReady(),
    // because a value arriving through attached() relies on the widgets and m_shows.
    refreshStepper();
    refresh();
    attachWhenReady();
}

QDate MyAttendanceScreen::today() const
{
    return Clock::instance().today();
}

// Follows the clock: a page left on May is at the current month on 31 May and no longer on 1 June,
// when a step forward becomes possible.
bool MyAttendanceScreen::atCurrent() const
{
    const QDate now = today();
    return m_month >= QDate(now.year(), now.month(), 1);
}

bool MyAttendanceScreen::atOldest() const
{
    return m_month <= oldestAttendanceMonth(today());
}

QString MyAttendanceScreen::monthLabel() const
{
    return m_monthLabel->text();
}

QWidget *MyAttendanceScreen::currentBody() const
{
    return m_switcher->current();
}

void MyAttendanceScreen::attached(ProviderContainer &)
{
    watchMonth();
}

void MyAttendanceScreen::shownAgain()
{
    // Back on the page after a while: the buttons' limits follow the clock.
    refreshStepper();
}

void MyAttendanceScreen::watchMonth()
{
    // The old subscription and its value go first. Otherwise refresh() could draw the previous
    // month's record under the new month, since the body takes its month from m_month. Without a
    // container the value stays empty.
    m_sub.close();
    m_value = {};
    if (!container())
        return;
    // The callback can run during this call, when the month is already loaded, so what refresh()
    // reads must be set before.
    m_sub = container()->watch(this, myAttendanceProvider(formatMonth(m_month)),
                               [this](const AsyncValue<MyAttendance> &value) {
                                   m_value = value;
                                   refresh();
                               });
}

bool MyAttendanceScreen::step(int step)
{
    // At a limit nothing is changed: the month, the direction and the subscription stay as they
    // are.
    const std::optional<QDate> target = steppedMonth(m_month, step, today());
    if (!target)
        return false;
    m_month = *target;
    m_dir = step;
    // Set before watchMonth(), which may call refresh() at once and use the direction up. m_dir
    // keeps the last step, while this one is cleared by the first content shown, which is how the
    // check below knows whether something slid in.
    m_pendingDir = step;
    refreshStepper();
    watchMonth();
    // A month already loaded answered at once and slid in; otherwise its
    // placeholder slides in while it loads.
    if (m_pendingDir != 0)
        refresh();
    return true;
}

void MyAttendanceScreen::reload()
{
    // Nothing is drawn here; the content changes when the watch reports a new value. Without a
    // container this does nothing.
    if (ProviderContainer *c = container())
        c->invalidate(myAttendanceProvider(formatMonth(m_month)));
}

void MyAttendanceScreen::keyPressEvent(QKeyEvent *event)
{
    // In a right-to-left layout the arrows swap, so Left moves to the later month. The key counts
    // as handled even when step() refuses at a limit; with a modifier held it goes to the base
    // class.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (event->key() == Qt::Key_Left && event->modifiers() == Qt::NoModifier) {
        step(rtl ? 1 : -1);
        return;
    }
    if (event->key() == Qt::Key_Right && event->modifiers() == Qt::NoModifier) {
        step(rtl ? -1 : 1);
        return;
    }
    Screen::keyPressEvent(event);
}

void MyAttendanceScreen::refreshStepper()
{
    // Static, so the pattern is built once and shared by every screen.
    static const DatePattern pattern(u"MMM yyyy");
    m_monthLabel->setText(pattern.format(m_month));
    // At a limit the button gets an empty function instead of a handler, so this has to run after
    // each change of m_month and when the day may have changed.
    m_previous->setOnPressed(atOldest() ? std::function<void()>() : std::function<void()>([this] { step(-1); }));
    m_next->setOnPressed(atCurrent() ? std::function<void()>() : std::function<void()>([this] { step(1); }));
}

void MyAttendanceScreen::refresh()
{
    QWidget *next = nullptr;
    Shows shows = Shows::loading;
    // A value is tested before an error: if both are held, the month stays on show instead of the
    // error card.
    if (m_value.hasValue()) {
        next = new AttendanceBody(m_value.value(), m_month, atCurrent(), Clock::instance().now());
        shows = Shows::month;
    } else if (m_value.hasError()) {
        const QString title = errorAs<NetworkError>(m_value.error()).has_value()
                                  ? QStringLiteral("You're offline")
                                  : QStringLiteral("Couldn't load attendance");
        // Copied as text, so the card's retry reloads the month that failed, even if the page has
        // stepped on while the card slides out.
        const QString month = formatMonth(m_month);
        next = StateCard::error(errorMessage(m_value.error()), title, [this, month] {
            if (ProviderContainer *c = container())
                c->invalidate(myAttendanceProvider(month));
        });
        shows = Shows::error;
    } else {
        // Still loading: keep the placeholder already there.
        if (m_shows == Shows::loading && m_switcher->current() && m_pendingDir == 0)
            return;
        // Reached for the very first content, after a step, or when loading follows a month or an
        // error. A step builds new placeholders even if some are showing, so that there is
        // something to slide in.
        next = myAttendanceScreenPlaceholders();
    }
    m_shows = shows;
    // The slide belongs to the step: the first content of a new month moves in,
    // later updates of the same month land in place.
    m_switcher->show(next, m_pendingDir);
    // Cleared only after show() has used it; a value left here would make the next update of the
    // same month slide as well.
    m_pendingDir = 0;
}

} // namespace vuv::employee
