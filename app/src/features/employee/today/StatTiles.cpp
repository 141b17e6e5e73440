/*
 * Shows today's attendance and the earned-leave balance as two tiles. Free functions turn optional
 * records into texts and a ring fraction, and the widget keeps the latest provider values and
 * pushes them through those functions in refresh(). Provider callbacks, theme changes, timer ticks
 * and showing the widget all end in refresh(), which finishes by choosing the layout from the
 * widths of the new texts. watchMonth() decides which month is subscribed to, and must run before
 * refresh() when the date may have moved on.
 */
#include "features/employee/today/StatTiles.h"

#include "dates/Dates.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/widgets/EmployeeText.h"
#include "platform/clock/Clock.h"
#include "theme/Theme.h"
#include "ui/AttendanceUi.h"
#include "ui/ProgressRing.h"
#include "ui/VuvCard.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vuv::employee {

namespace {

// Fallback subtitle for codes that set none of their own: leave, comp off, holiday, weekly off and
// absent.
QString byWeight(AttendanceCode code)
{
    return paidWeight(code) > 0 ? QStringLiteral("Paid · 1 day") : QStringLiteral("Unpaid");
}

// Used for a worked day that has no in-time to show. The caller passes four codes only, so the
// default stands for `present`.
QString presentSubtitle(AttendanceCode code)
{
    switch (code) {
    case AttendanceCode::halfDay:
        return QStringLiteral("Half day");
    case AttendanceCode::wfhFull:
        return QStringLiteral("Full paid");
    case AttendanceCode::wfhHalf:
        return QStringLiteral("Half paid");
    default:
        return QStringLiteral("Present");
    }
}

// The attendance code's chip: its fill behind its short code.
class CodeChip : public QWidget
{
public:
    explicit CodeChip(QWidget *parent) : QWidget(parent) { setFixedHeight(30); }
    // Sets the fill only; refresh() sets the label's text and colour, so the two must be given the
    // same code.
    void setCode(std::optional<AttendanceCode> code)
    {
        m_code = code;
        update();
    }
    // No value means an unmarked day, which paints in a neutral surface colour. refresh() reads it
    // back to pick a text colour that belongs to the fill.
    std::optional<AttendanceCode> m_code;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_code ? VuvThemeX::vuv().attendance(*m_code).fill : VuvThemeX::colors().surfaceContainerHigh);
        p.drawRoundedRect(rect(), 9, 9);
    }
};

} // namespace

QString daysText(double days)
{
    // Arithmetic on fractions can land a hair off a whole number: 6.9999999999 is within 1e-9 of 7
    // and prints "7", while 7.5 is 0.5 away and keeps its decimal.
    if (std::abs(days - std::round(days)) < 1e-9)
        return QString::number(qint64(std::round(days)));
    return QString::number(days, 'f', 1);
}

TileText attendanceTile(const std::optional<AttendanceDay> &today, const QDateTime &now)
{
    TileText t;
    // A missing day record and a record without a code are treated alike: both read as not marked
    // yet.
    const std::optional<AttendanceCode> code = today ? today->code : std::nullopt;
    t.chip = code ? AttendanceUi::display(*code) : QStringLiteral("\u2013");
    if (!code) {
        t.title = QStringLiteral("Not marked yet");
        t.subtitle = QStringLiteral("HR marks attendance daily");
    } else {
        switch (*code) {
        case AttendanceCode::present:
        case AttendanceCode::wfhFull:
        case AttendanceCode::wfhHalf:
        case AttendanceCode::halfDay: {
            // The server's minutes win; otherwise the time is counted from the in-time in minutes
            // since midnight. In at 9:30 (570) and now 14:45 (885) gives 315 minutes. The clamp to
            // 0..1440 makes an in-time later than `now` read as zero rather than negative.
            const std::optional<int> in = parseTimeOfDay(today->inTime);
            if (today->workedMinutes)
                t.title = hoursMinutes(int(*today->workedMinutes));
            else if (in)
                t.title = hoursMinutes(std::clamp(now.time().msecsSinceStartOfDay() / 60000 - *in, 0, 1440));
            else
                t.title = label(*code);
            // The in-time is shown as the text received, even where it could not be parsed for the
            // title.
            t.subtitle = today->inTime && !today->inTime->isEmpty() ? QStringLiteral("In at ") + *today->inTime
                                                                    : presentSubtitle(*code);
            break;
        }
        case AttendanceCode::earnedLeave:
            t.title = QStringLiteral("Earned leave");
            break;
        case AttendanceCode::unpaidLeave:
            t.title = QStringLiteral("Unpaid leave");
            break;
        case AttendanceCode::compOff:
            t.title = QStringLiteral("Comp off");
            break;
        case AttendanceCode::holiday:
            t.title = QStringLiteral("Holiday");
            break;
        case AttendanceCode::weeklyOff:
            t.title = QStringLiteral("Weekly off");
            break;
        case AttendanceCode::absent:
            t.title = QStringLiteral("Absent");
            break;
        }
        // The worked codes above have filled this in already; the others get theirs from whether
        // the day is paid.
        if (t.subtitle.isEmpty())
            t.subtitle = byWeight(*code);
    }
    t.accessible = QStringLiteral("Attendance today: %1, %2").arg(t.title, t.subtitle);
    return t;
}

// Share of the year's days still left: opening 4, earned 8 and used 3 give 9 / 12 = 0.75. A total
// of zero returns 0 before any division, and the clamp keeps an overdrawn balance from giving the
// ring a negative value.
qreal leaveFraction(const std::optional<ElBalance> &balance)
{
    const double total = balance ? balance->opening + balance->earned : 0;
    const double left = balance ? total - balance->used : 0;
    return total > 0 ? std::clamp(left / total, 0.0, 1.0) : 0.0;
}

// Opening 4, earned 8.5 and used 3 read as "9.5 EL left" and "of 12.5 this FY". Without a balance
// both figures are 0.
TileText leaveTile(const std::optional<ElBalance> &balance)
{
    const double total = balance ? balance->opening + balance->earned : 0;
    const double left = balance ? total - balance->used : 0;
    TileText t;
    t.title = daysText(left) + QStringLiteral(" EL left");
    t.subtitle = QStringLiteral("of ") + daysText(total) + QStringLiteral(" this FY");
    t.accessible = daysText(left) + QStringLiteral(" earned leave days left of ") + daysText(total) +
                   QStringLiteral(" this financial year");
    return t;
}

StatTiles::StatTiles(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    auto *row = m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *chip = new CodeChip(nullptr);
    chip->setMinimumWidth(34);
    m_chipBox = chip;
    m_chip = new VuvLabel({}, vuvText(12.5, {.weight = 800}), chip);
    m_chip->setAlignment(Qt::AlignCenter);
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(6, 0, 6, 0);
    chipLayout->addWidget(m_chip);
    m_ring = new ProgressRing;
    m_ring->setDiameter(32);
    m_ring->setStrokeWidth(5);
    // The index is the tile's identity everywhere: 0 is attendance, 1 is leave. refresh() and
    // placeTiles() rely on the same order.
    QWidget *leading[2] = {chip, m_ring};
    for (int i = 0; i < 2; ++i) {
        auto *content = new QWidget;
        m_titles[i] = new VuvLabel({}, vuvText(13.5, {.weight = 800, .tabularFigures = true}), content);
        m_subtitles[i] = new VuvLabel({}, vuvText(11.5), content);
        m_subtitles[i]->setColorRole(&ColorRoles::onSurfaceVariant);
        auto *lines = new QVBoxLayout;
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(1);
        lines->addWidget(m_titles[i]);
        lines->addWidget(m_subtitles[i]);
        auto *inner = new QHBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(10);
        leading[i]->setParent(content);
        inner->addWidget(leading[i], 0, Qt::AlignVCenter);
        inner->addLayout(lines, 1);
        // placeTiles() repeats these 12 px insets and the inner spacing of 10 in its sum, so
        // change them together.
        m_tiles[i] = new VuvCard(content, {12, 12, 12, 12}, 18, 0, false, this);
        row->addWidget(m_tiles[i], 1);
    }

    // The chip's text takes the code's colour of the theme in effect.
    connect(&theme(), &Theme::changed, this, &StatTiles::refresh);
    // Comes last because the subscription's callback runs refresh(), which writes to every widget
    // built above.
    watchMonth();
}

// Does nothing while the month is the same, so each tick and each show can call it without
// subscribing again.
void StatTiles::watchMonth()
{
    const QString month = formatMonth(Clock::instance().today());
    if (month == m_monthKey)
        return;
    m_monthKey = month;
    // The old month's values are dropped with its subscription, so they do not stand in as the new
    // month's while that one loads.
    m_monthSub.close();
    m_month.reset();
    m_monthSub = m_container.watch(this, myAttendanceProvider(month), [this](const AsyncValue<MyAttendance> &v) {
        m_month = v.optionalValue();
        // The profile is watched only while the month has no value; the isActive() check keeps
        // repeated empty values from opening another subscription.
        if (!m_month && !m_profile.isActive()) {
            m_profile = m_container.watch(this, myProfileProvider, [this](const AsyncValue<MyProfile> &p) {
                m_profileBalance = p.hasValue() ? std::optional(p.value().el) : std::nullopt;
                refresh();
            });
        } else if (m_month) {
            m_profile.close();
        }
        refresh();
    });
}

void StatTiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

// Side by side while each tile's title and subtitle fit their half; on a
// phone too narrow for that, one above the other, so nothing is cut.
void StatTiles::placeTiles()
{
    const int half = (width() - m_row->spacing()) / 2;
    bool fits = true;
    for (int i = 0; i < 2; ++i) {
        // A widget is laid out at least as wide as its minimum: the code chip
        // of a day with no mark holds a dash far narrower than its 34 px.
        const QWidget *leading = i == 0 ? m_chipBox : static_cast<QWidget *>(m_ring);
        const int lead = leading->sizeHint().expandedTo(leading->minimumSize()).width();
        const int text = std::max(m_titles[i]->sizeHint().width(), m_subtitles[i]->sizeHint().width());
        // Insets, leading widget, gap and the wider text must fit one half. At a width of 312 a
        // half is (312 - 12) / 2 = 150, so a 34 px chip leaves 150 - 68 = 82 px for text. One tile
        // that does not fit stacks both.
        fits = fits && 12 + lead + 10 + text + 12 <= half;
    }
    m_row->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void StatTiles::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer is made at the first show and reused afterwards.
    if (!m_tick) {
        m_tick = Clock::instance().createTimer(this);
        connect(m_tick, &ClockTimer::timeout, this, [this] {
            watchMonth();
            refresh();
        });
    }
    m_tick->start(tickMs);
    // No ticks arrive while hidden, so the month and the worked time are brought up to date at
    // once instead of a minute later.
    watchMonth();
    refresh();
}

void StatTiles::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide can come before the first show, when there is no timer yet.
    if (m_tick)
        m_tick->stop();
}

void StatTiles::refresh()
{
    m_attendance = attendanceTile(m_month ? std::optional(m_month->today) : std::nullopt, Clock::instance().now());
    // The month's own balance goes before the profile's, even if one from the profile is still
    // stored.
    const std::optional<ElBalance> balance = m_month ? std::optional(m_month->el) : m_profileBalance;
    m_leave = leaveTile(balance);
    // The constructor stores a CodeChip here; the header knows it only as a QWidget because the
    // class is local to this file.
    auto *chip = static_cast<CodeChip *>(m_chipBox);
    chip->setCode(m_month ? m_month->today.code : std::nullopt);
    m_chip->setText(m_attendance.chip);
    m_chip->setTextStyle(vuvText(12.5, {.weight = 800,
                                        .color = chip->m_code ? VuvThemeX::vuv().attendance(*chip->m_code).fg
                                                              : VuvThemeX::colors().onSurfaceVariant}));
    m_ring->setValue(leaveFraction(balance));
    const TileText *texts[2] = {&m_attendance, &m_leave};
    for (int i = 0; i < 2; ++i) {
        m_titles[i]->setText(texts[i]->title);
        m_subtitles[i]->setText(texts[i]->subtitle);
        m_tiles[i]->setAccessibleName(texts[i]->accessible);
    }
    // New texts have new widths, so the direction is decided again even without a resize.
    placeTiles();
}

} // namespace vuv::employee
