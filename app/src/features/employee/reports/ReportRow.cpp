/*
 * Draws one row of the employee's report list and derives what it shows from a report.
 * reportRowLook turns a DprReport into a RowLook; ReportRowFrame reads that value in its
 * constructor and builds child widgets for the title, counts, badge and button, while the surface,
 * outline and date tile are painted by hand in paintEvent. Later only the style and the tap
 * callback change, through setStyle, which blends colours from the previous style to the current
 * one as m_change runs from 0 to 1. The frame stores styles, not colours, and looks the colours up
 * at each paint.
 */
#include "features/employee/reports/ReportRow.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/widgets/DashedBorder.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/Themed.h"
#include "platform/clock/Clock.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::employee {

namespace {

constexpr qreal kReportRowRadius = 16;
// Shared by the constructor, which keeps 12 + 48 + 12 = 72 px free at the left, by the size hints,
// whose least height is 52 + 24 = 76, and by paintEvent, which draws the tile there.
constexpr QSize kReportRowTile(48, 52);
constexpr char32_t kReportRowWaterDrop = 0xE798;

// The marker of a task status in the counts: a dot, a rounded square, or the
// delayed triangle of the kit.
class StatusMarker : public QWidget
{
public:
    explicit StatusMarker(TaskStatus status) : m_status(status)
    {
        setFixedSize(8, 8);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme().vuv().status(m_status).strong);
        // TaskCounters uses DelayedTriangle for delayed, so of the statuses it passes here
        // completed gets the circle and inProgress the square.
        if (m_status == TaskStatus::completed)
            p.drawEllipse(rect());
        else
            p.drawRoundedRect(rect(), 2, 2);
    }

private:
    TaskStatus m_status;
};

// The row's title and, after " · ", when it was filed. Where the two do not
// fit on one line (a phone's width at a larger desktop text) the time goes
// under the title, without the dot that joined it to the title.
class TitleLine : public QWidget
{
public:
    // m_time starts empty: place() gives it its text, with or without the dot, from m_timeText,
    // which stays unchanged so the joined width can be measured in either layout.
    TitleLine(const QString &title, const QString &time)
        : m_title(new VuvLabel(title, vuvText(15, {.weight = 700}), this)), m_time(new VuvLabel({}, vuvText(12), this)),
          m_timeText(time)
    {
        m_time->setColorRole(&ColorRoles::onSurfaceVariant);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        place();
        // A change of the desktop's text size may leave the width as it is.
        connect(&theme(), &Theme::changed, this, [this] { place(); });
    }

    // Each width is rounded up by itself, so the hint is never less than the rounded-up sum
    // place() compares with: 60.3 and 40.4 give 61 + 41 = 102 here against 101 there, and a line
    // given its hint keeps to one line.
    QSize sizeHint() const override { return {int(std::ceil(titleWidth())) + int(std::ceil(joinedWidth())), height()}; }
    // A minimum width of 0 lets a layout squeeze the line below its one-line width, which is when
    // place() moves the time under the title.
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    qreal titleWidth() const { return TextBlock::measure(m_title->text(), m_title->textStyle(), 1e6, false).width(); }
    qreal joinedWidth() const { return TextBlock::measure(joined(), m_time->textStyle(), 1e6, false).width(); }
    QString joined() const { return QStringLiteral(" · ") + m_timeText; }

    // Chooses between one line and two and fixes the height to match. The choice rests on the
    // joined text even while the short form is showing, so it does not depend on the present
    // layout and cannot flip back and forth.
    void place()
    {
        const bool under = width() > 0 && std::ceil(titleWidth() + joinedWidth()) > width();
        m_time->setText(under ? m_timeText : joined());
        const int title = m_title->sizeHint().height();
        const int time = m_time->sizeHint().height();
        const int line = std::max(title, time);
        if (under) {
            m_title->setGeometry(0, 0, width(), title);
            m_time->setGeometry(0, title, width(), time);
        } else {
            // As a row of the two would place them: the title as wide as it
            // asks, the time in the rest, each centred on the line.
            const int titleWidth = std::min(width(), m_title->sizeHint().width());
            m_title->setGeometry(0, (line - title) / 2, titleWidth, title);
            m_time->setGeometry(titleWidth, (line - time) / 2, width() - titleWidth, time);
        }
        const int wanted = under ? title + time : line;
        // setFixedHeight can lead to resizeEvent and so back here; the check ends that once the
        // height agrees. minimumHeight is compared too, since a height that happens to match may
        // not be fixed yet.
        if (height() != wanted || minimumHeight() != wanted)
            setFixedHeight(wanted);
    }

    VuvLabel *m_title;
    VuvLabel *m_time;
    QString m_timeText;
};

QString reportRowStatusWord(TaskStatus status)
{
    switch (status) {
    case TaskStatus::completed:
        return QStringLiteral("completed");
    case TaskStatus::inProgress:
        return QStringLiteral("in progress");
    case TaskStatus::delayed:
        return QStringLiteral("delayed");
    }
    return {};
}

} // namespace

bool isWatered(const DprReport &report)
{
    if (report.status == DprStatus::reviewed || report.status == DprStatus::approved)
        return true;
    if (report.commentCount >= 1)
        return true;
    // Reached with a commentCount below 1: one loaded comment not by the employee is enough, and
    // an empty list gives false.
    return std::any_of(report.comments.cbegin(), report.comments.cend(),
                       [](const DprComment &c) { return !c.byEmployee(); });
}

ReportBadge::ReportBadge(RowBadge badge, QWidget *parent) : VuvPill(PillSize::list, parent), m_badge(badge)
{
    // The base constructor cannot reach this class's look(), and m_badge is set only after it has
    // run, so the look is announced here.
    lookChanged();
}

PillLook ReportBadge::lookFor(RowBadge badge)
{
    const auto &c = theme().colors();
    const auto &v = theme().vuv();
    switch (badge) {
    case RowBadge::reviewed:
        return {QStringLiteral("Reviewed"), c.primaryContainer, c.onPrimaryContainer, 0xEF76, true};
    case RowBadge::approved:
        return {QStringLiteral("Approved"), v.status(TaskStatus::completed).fill, v.status(TaskStatus::completed).fg,
                0xF577, true};
    case RowBadge::sentBack:
        return {QStringLiteral("Sent back"),
                v.status(TaskStatus::delayed).fill,
                v.status(TaskStatus::delayed).fg,
                0xE166,
                true,
                std::nullopt,
                true};
    case RowBadge::newBloom:
        return {QStringLiteral("New bloom"), v.accent(), v.onAccent(), 0xE545, true};
    case RowBadge::queued:
        return {QStringLiteral("Queued"), c.tertiaryContainer, c.onTertiaryContainer, 0xEA0A, true, std::nullopt, true};
    case RowBadge::failed:
        return {QStringLiteral("Not sent"), c.errorContainer, c.onErrorContainer, 0xE629, true};
    }
    return {};
}

// Builds one item for each status that occurs, in the order of allTaskStatuses, and gathers the
// spoken text alongside. Two completed tasks in a watered report give "2 completed, watered"; no
// tasks, no mark and no note leave it empty.
TaskCounters::TaskCounters(const QList<DprTask> &tasks, bool watered, const std::optional<QString> &note,
                           QWidget *parent)
    : QWidget(parent), m_watered(watered)
{
    auto *wrap = new WrapLayout(0, 2, this);
    QStringList spoken;
    const auto &v = theme().vuv();
    for (const TaskStatus status : allTaskStatuses) {
        const auto n =
            std::count_if(tasks.cbegin(), tasks.cend(), [&](const DprTask &t) { return t.status == status; });
        if (n == 0)
            continue;
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 10, 0);
        row->setSpacing(4);
        QWidget *marker = nullptr;
        if (status == TaskStatus::delayed) {
            auto *triangle = new DelayedTriangle(v.status(status).strong);
            themed(triangle, [triangle] { triangle->setColor(theme().vuv().status(TaskStatus::delayed).strong); });
            marker = triangle;
        } else {
            marker = new StatusMarker(status);
        }
        marker->setFixedSize(status == TaskStatus::delayed ? QSize(10, 9) : QSize(8, 8));
        row->addWidget(marker, 0, Qt::AlignVCenter);
        auto *count = new VuvLabel(QString::number(n), {});
        themed(count, [count, status] {
            count->setTextStyle(
                vuvText(12, {.weight = 700, .color = theme().vuv().status(status).fg, .tabularFigures = true}));
        });
        row->addWidget(count);
        spoken << QString::number(n) + QLatin1Char(' ') + reportRowStatusWord(status);
        item->setAccessibleName(spoken.last());
        wrap->addWidget(item);
    }
    if (watered) {
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 10, 0);
        row->setSpacing(2);
        auto *drop = new VuvIcon(kReportRowWaterDrop, 14);
        drop->setFill(true);
        auto *word = new VuvLabel(QStringLiteral("watered"), {});
        themed(item, [drop, word] {
            const QColor ink = theme().vuv().status(TaskStatus::inProgress).fg;
            drop->setColor(ink);
            word->setTextStyle(vuvText(12, {.weight = 700, .color = ink}));
        });
        row->addWidget(drop, 0, Qt::AlignVCenter);
        row->addWidget(word);
        spoken << QStringLiteral("watered");
        wrap->addWidget(item);
    }
    if (note) {
        auto *text = new VuvLabel(*note, vuvText(12, {.weight = 500}));
        text->setColorRole(&ColorRoles::onSurfaceVariant);
        text->setWordWrap(true);
        wrap->addWidget(text);
        spoken << *note;
    }
    m_spoken = spoken.join(QStringLiteral(", "));
}

// Freshness acts twice: a fresh report gets the fresh style unless selected, but only a submitted
// one gets the newBloom badge. So a fresh reviewed report shows the reviewed badge on the fresh
// surface, and a submitted one that is not fresh has no badge. The error, note and fileNow keep
// their defaults, so the row shows counts and no button.
RowLook reportRowLook(const DprReport &report, bool fresh, bool selected)
{
    RowLook look;
    look.day = report.reportDate;
    switch (report.status) {
    case DprStatus::reviewed:
        look.badge = RowBadge::reviewed;
        break;
    case DprStatus::approved:
        look.badge = RowBadge::approved;
        break;
    case DprStatus::sentBack:
        look.badge = RowBadge::sentBack;
        break;
    case DprStatus::submitted:
        if (fresh)
            look.badge = RowBadge::newBloom;
        break;
    }
    look.title = plural(report.tasks.size(), QStringLiteral("task"));
    look.subtitle = clockTime(report.createdAt);
    look.tasks = report.tasks;
    look.watered = isWatered(report);
    look.style = selected ? RowStyle::selected : fresh ? RowStyle::fresh : RowStyle::normal;
    look.tap = RowLook::Tap::open;
    look.spokenLabel = dayLong(report.reportDate) + QStringLiteral(", ") + look.title;
    // The status label is spoken, not the badge's text: a new bloom is read with the label of
    // submitted. Without a badge the status is left out.
    if (look.badge)
        look.spokenLabel += QStringLiteral(", ") + label(report.status);
    return look;
}

namespace {
// Colours part-way between two looks; towards or from no fill only the
// opacity changes.
QColor blend(QColor from, QColor to, qreal t)
{
    // Qt::transparent is black at zero opacity, so mixing with it directly would darken the colour
    // on the way. Borrowing the other end's colour at opacity 0 avoids that: a missed row turning
    // into one with a white fill stays white as it fades in.
    if (from.alpha() == 0)
        from = withAlpha(to, 0);
    if (to.alpha() == 0)
        to = withAlpha(from, 0);
    return mix(from, to, t);
}
} // namespace

QPair<QString, QString> ReportRowFrame::tileTexts(const QString &day)
{
    const QDate date = parseDay(day).value_or(Clock::instance().today());
    // Built once, on the first call, and shared by all rows, since paintEvent calls this on every
    // repaint.
    static const DatePattern weekday(u"EEE");
    return {QString::number(date.day()), weekday.format(date).toUpper()};
}

// The row starts at rest: both styles are the look's own and m_change is 1, so the first paint
// shows no transition. The tile is painted, not a child, and the content's layout leaves its place
// free. badge(), counters() and actionButton() return null for parts the look does not have.
ReportRowFrame::ReportRowFrame(const RowLook &look, std::function<void()> onTap, std::function<void()> onAction,
                               QWidget *parent)
    : Pressable(parent), m_look(look), m_previousStyle(look.style), m_content(new QWidget(this)),
      m_change(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::jump))
{
    setInertWithoutAction(true);
    setOnPressed(look.tap != RowLook::Tap::none ? std::move(onTap) : std::function<void()>());
    setAccessibleName(look.spokenLabel);
    setText(look.spokenLabel);

    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(12 + kReportRowTile.width() + 12, 12, 12, 12);
    row->setSpacing(0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(5);
    if (!look.subtitle.isEmpty())
        texts->addWidget(new TitleLine(look.title, look.subtitle));
    else
        texts->addWidget(new VuvLabel(look.title, vuvText(15, {.weight = 700})));
    if (look.error) {
        auto *error = new VuvLabel(*look.error, vuvText(12));
        error->setColorRole(&ColorRoles::error);
        error->setWordWrap(true);
        // Room for two lines and 2 px over, so a long error cannot keep stretching the row.
        error->setMaximumHeight(int(vuvText(12).lineHeight() * 2) + 2);
        texts->addWidget(error);
    } else {
        m_counters = new TaskCounters(look.tasks, look.watered, look.note);
        texts->addWidget(m_counters);
    }
    row->addLayout(texts, 1);
    if (look.badge) {
        row->addSpacing(8);
        m_badge = new ReportBadge(*look.badge);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    if (look.fileNow) {
        row->addSpacing(4);
        auto *button = new VuvButton(QStringLiteral("File now"), VuvButtonVariant::tonal, VuvButtonSize::small);
        button->setOnPressed(std::move(onAction));
        m_action = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    if (look.tap != RowLook::Tap::none)
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(look.tap != RowLook::Tap::none ? Qt::StrongFocus : Qt::NoFocus);
    // Taller when the counts wrap: a fixed height would take the one-line hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followTheme(this);
    m_content->installEventFilter(this);
}

void ReportRowFrame::setStyle(RowStyle style, std::function<void()> onTap)
{
    if (style != m_look.style) {
        // A change that interrupts another starts from whichever look is nearer, since only two
        // styles can be blended. On the way from normal to selected, a switch to fresh at 0.3
        // starts again from normal, at 0.7 from selected. This must come before m_look.style is
        // overwritten.
        m_previousStyle = m_change->value() < 0.5 ? m_previousStyle : m_look.style;
        m_look.style = style;
        m_change->jumpTo(0);
        m_change->animateTo(1, motion::surfaceMs, standardEasing());
    }
    // Replaced even when the style is the same, because the new callback may differ from the old;
    // the tap kind is the one fixed at construction.
    setOnPressed(m_look.tap != RowLook::Tap::none ? std::move(onTap) : std::function<void()>());
    update();
}

QColor ReportRowFrame::shownFill() const
{
    return blend(fillFor(m_previousStyle), fillFor(m_look.style), m_change->value());
}

QSize ReportRowFrame::sizeHint() const
{
    const QSize inner = m_content->sizeHint();
    return {inner.width(), std::max(inner.height(), kReportRowTile.height() + 24)};
}

QSize ReportRowFrame::minimumSizeHint() const
{
    return {kReportRowTile.width() + 100, kReportRowTile.height() + 24};
}

// The content covers the whole row and its own left margin leaves out the tile, so the full width
// is passed on. The tile sets the floor: a content height of 60 gives 76, one of 94 gives 94.
int ReportRowFrame::heightForWidth(int width) const
{
    const int inner =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return std::max(inner, kReportRowTile.height() + 24);
}

void ReportRowFrame::interactionUpdated()
{
    update();
}

// The colour of the style being changed to, even while the change is running; shownFill gives the
// one on screen.
QColor ReportRowFrame::fillColor() const
{
    return fillColorFor(m_look.style);
}

QColor ReportRowFrame::fillColorFor(RowStyle style)
{
    const auto &c = theme().colors();
    switch (style) {
    case RowStyle::normal:
        return SurfaceX::cardColor();
    case RowStyle::fresh:
        return EmpColors::newFill();
    case RowStyle::missed:
        return Qt::transparent;
    case RowStyle::selected:
        return SurfaceX::isDark() ? theme().vuv().status(TaskStatus::inProgress).fill : QColor(0xF3, 0xF0, 0xFF);
    }
    return c.surface;
}

QColor ReportRowFrame::borderColor() const
{
    return borderColorFor(m_look.style);
}

QColor ReportRowFrame::borderColorFor(RowStyle style)
{
    const auto &c = theme().colors();
    switch (style) {
    case RowStyle::normal:
        return SurfaceX::isDark() ? c.surfaceContainerHigh : c.outlineVariant;
    case RowStyle::fresh:
        return theme().vuv().accent();
    case RowStyle::missed:
        return c.outline;
    case RowStyle::selected:
        return SurfaceX::isDark() ? theme().vuv().status(TaskStatus::inProgress).strong : c.inversePrimary;
    }
    return c.outline;
}

QColor ReportRowFrame::tileColor() const
{
    return tileColorFor(m_look.style);
}

QColor ReportRowFrame::tileColorFor(RowStyle style)
{
    switch (style) {
    case RowStyle::fresh:
        return theme().vuv().accent();
    case RowStyle::missed:
        return theme().vuv().attendance(AttendanceCode::wfhFull).fill;
    // Selection leaves the tile as it is: a change between normal and selected moves only the fill
    // and the outline.
    case RowStyle::normal:
    case RowStyle::selected:
        break;
    }
    return theme().colors().surfaceContainerHigh;
}

QColor ReportRowFrame::tileTextColor() const
{
    return tileTextColorFor(m_look.style);
}

QColor ReportRowFrame::tileTextColorFor(RowStyle style)
{
    switch (style) {
    case RowStyle::fresh:
        return theme().vuv().onAccent();
    case RowStyle::missed:
        return theme().vuv().attendance(AttendanceCode::wfhFull).fg;
    case RowStyle::normal:
    case RowStyle::selected:
        break;
    }
    return theme().colors().onSurface;
}

void ReportRowFrame::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    m_content->setGeometry(rect());
}

bool ReportRowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The content is placed by hand, not by a layout of the row's: a line of
    // it that grows (the time going under the title) asks the list for the
    // row's new height through the row.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return Pressable::eventFilter(watched, event);
}

void ReportRowFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 1.5 px pen, which is centred on the path, so the outline stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(box, kReportRowRadius, kReportRowRadius);
    const qreal t = m_change->value();
    p.fillPath(shape, blend(fillFor(m_previousStyle), fillFor(m_look.style), t));
    if (isHovered() || isPressedDown())
        p.fillPath(shape, withAlpha(theme().colors().onSurface, isPressedDown() ? 0.10 : 0.05));
    // The dashes follow the current style alone: a row that stops being missed gets its solid
    // outline at once, with only the colour blended.
    if (m_look.style == RowStyle::missed) {
        strokeDashed(p, shape, QPen(borderColor(), 1.5, Qt::SolidLine, Qt::RoundCap));
    } else {
        p.setPen(QPen(blend(borderColorFor(m_previousStyle), borderColor(), t), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    if (isFocusShown()) {
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kReportRowRadius, kReportRowRadius);
    }

    // Date tile.
    const QRectF tile(12, (height() - kReportRowTile.height()) / 2.0, kReportRowTile.width(), kReportRowTile.height());
    // Centred in height, so in a row that has grown with wrapped counts the tile moves down; at
    // the least height of 76 it sits 12 px from the top.
    p.setPen(Qt::NoPen);
    p.setBrush(blend(tileColorFor(m_previousStyle), tileColor(), t));
    p.drawRoundedRect(tile, 12, 12);
    const auto [dayNumber, weekday] = tileTexts(m_look.day);
    const QColor ink = blend(tileTextColorFor(m_previousStyle), tileTextColor(), t);
    const TextStyle number = vuvText(19, {.weight = 800, .line = 22, .tabularFigures = true});
    const TextStyle small = vuvText(10.5, {.weight = 700});
    const qreal numberHeight = number.lineHeight();
    const qreal smallHeight = small.lineHeight();
    // Centres the two lines as one block: with heights of 22 and 14 in the 52 px tile, 8 px stay
    // free above and below.
    const qreal top = tile.top() + (tile.height() - numberHeight - smallHeight) / 2;
    TextBlock::paint(p, QRectF(tile.left(), top, tile.width(), numberHeight), dayNumber, number, ink, false,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    QColor faded = ink;
    faded.setAlphaF(0.8 * ink.alphaF());
    TextBlock::paint(p, QRectF(tile.left(), top + numberHeight, tile.width(), smallHeight), weekday, small, faded,
                     false, Qt::AlignHCenter | Qt::AlignVCenter);
}

} // namespace vuv::employee
