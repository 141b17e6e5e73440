/*
 * Shows one month as a painted table, names frozen and days and counts scrolling, with a line of
 * text below it for the day the keyboard stands on. setGrid() stores a copy of the data, derives
 * the month and its number of days, then calls build(), which replaces the whole table. The
 * painting callbacks read m_grid when they are called but hold the column widths by value, so new
 * widths need a new build(). The tooltips, the row parts read aloud and the line below all take
 * their words from cellToolTip().
 */
#include "features/staff/attendance_screen/MonthGrid.h"

#include "dates/Dates.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/AppStyle.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/AttendanceUi.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr char32_t kMonthGridGroup = 0xE7EF;
constexpr qreal kCellRadius = 6;
constexpr int kCellToolTipWakeUpMs = 400;
// Between the grid's card and the line that tells the current day.
constexpr int kDetailGap = 8;
// The heads stand in the order of countsOf(), since header and rows each walk their list from the
// same x. A new count has to go into both lists and into the factor 6 of the width sums.
const QStringList kCountHeads{QStringLiteral("P"),  QStringLiteral("WFH"), QStringLiteral("HD"),
                              QStringLiteral("EL"), QStringLiteral("A"),   QStringLiteral("OT")};
// Monday comes first: QDate::dayOfWeek() runs from 1 for Monday to 7 for Sunday, and the painter
// subtracts one.
const QStringList kWeekdayLetters{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("T"),
                                  QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("S")};

// The frozen header: "EMPLOYEE".
class FrozenHead : public QWidget
{
public:
    FrozenHead() { followTheme(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const TextStyle style = vuvText(11.5, {.weight = 800, .tracking = 0.06});
        TextBlock::paint(p, QRectF(14, 0, width() - 14, height()), QStringLiteral("EMPLOYEE"), style,
                         theme().colors().onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
    }
};

// The scrolling header: a weekday letter over each day number, then the count heads.
class DaysHead : public QWidget
{
public:
    DaysHead(QDate month, int days, QString today, MonthGrid::Measures measures)
        : m_month(month), m_days(days), m_today(std::move(today)), m_measures(measures)
    {
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const ColorRoles &c = theme().colors();
        const QColor muted = HrTonesX::hr().muted;
        const TextStyle letter = vuvText(9.5, {.weight = 700});
        const TextStyle number = vuvText(12, {.weight = 800, .tabularFigures = true});
        for (int d = 1; d <= m_days; ++d) {
            const QDate date(m_month.year(), m_month.month(), d);
            const QString key = formatDay(date);
            // Keys are compared as text, which works only while formatDay() gives keys whose text
            // order is their date order.
            const QColor colour = key == m_today ? c.primary : key < m_today ? c.onSurfaceVariant : muted;
            // Uses the same offset as the day cells of the rows, so both line up: at a width of
            // 30, day 5 starts at 120.
            const QRectF cell((d - 1) * m_measures.day, 5, m_measures.day, height() - 10);
            // The letter sits at the bottom of the upper half and the number at the top of the
            // lower half, so the pair stays together in the middle when a larger text makes the
            // header taller.
            TextBlock::paint(p, cell.adjusted(0, 0, 0, -cell.height() / 2), kWeekdayLetters[date.dayOfWeek() - 1],
                             letter, colour, false, Qt::AlignHCenter | Qt::AlignBottom);
            TextBlock::paint(p, cell.adjusted(0, cell.height() / 2, 0, 0), QString::number(d), number, colour, false,
                             Qt::AlignHCenter | Qt::AlignTop);
        }
        const TextStyle head = vuvText(11, {.weight = 800});
        qreal x = m_days * m_measures.day + MonthGrid::countsGap;
        for (const QString &h : kCountHeads) {
            TextBlock::paint(p, QRectF(x, 0, m_measures.count, height()), h, head, c.onSurfaceVariant, false,
                             Qt::AlignCenter);
            x += m_measures.count;
        }
    }

private:
    QDate m_month;
    int m_days;
    QString m_today;
    MonthGrid::Measures m_measures;
};

void paintAvatar(QPainter &p, const QRectF &box, const QString &name)
{
    const StateColors colours = avatarColors(name);
    p.setPen(Qt::NoPen);
    p.setBrush(colours.fill);
    p.drawEllipse(box);
    // The circle keeps its size at a larger desktop text: its initials are
    // set smaller where they would not fit in it.
    const QString letters = initials(name);
    qreal size = avatarTextSize(box.width());
    // In a circle of 26 the letters must fit in 22. The limit of 6 ends the loop for initials that
    // would not fit at any size.
    while (size > 6 &&
           QFontMetricsF(vuvText(size, {.weight = 700}).font()).horizontalAdvance(letters) > box.width() - 4)
        size -= 0.5;
    TextBlock::paint(p, box, letters, vuvText(size, {.weight = 700}), colours.fg, false, Qt::AlignCenter);
}

} // namespace

// At the designed text size, 30 days give 900 + 8 + 276 = 1184. build() forms the same sum from
// the scaled widths, so a change here belongs there too.
int MonthGrid::scrollWidthFor(int days)
{
    return days * dayWidth + countsGap + 6 * countWidth;
}

MonthGrid::Measures MonthGrid::measuresFor(qreal textScale)
{
    // Text smaller than designed does not shrink the columns. A scale of 1.25 gives 38, 58 and 55;
    // whole pixels keep the header, the cells and the tooltip's division on the same columns.
    const qreal s = std::max<qreal>(1, textScale);
    return {int(std::round(dayWidth * s)), int(std::round(countWidth * s)), int(std::round(headerHeight * s))};
}

std::optional<AttendanceCode> MonthGrid::shownCode(const AttendanceDay *day, const QString &dayKey,
                                                   const QString &today)
{
    // The date is tested even when there is a record, so a code already held for a later day stays
    // hidden in the cell and in the tooltip alike.
    if (!day || dayKey > today)
        return std::nullopt;
    return day->code;
}

QString MonthGrid::cellToolTip(const AttendanceDay *day, QDate date, const QString &today)
{
    const QString key = formatDay(date);
    const QString head = QString::number(date.day()) + u' ' + monShort(date) + QStringLiteral(" · ");
    const std::optional<AttendanceCode> code = shownCode(day, key, today);
    if (!code)
        return head + (key > today ? QStringLiteral("not marked yet") : QStringLiteral("not marked"));
    QString text = head + label(*code);
    // A code was found, so day is not null here. An implied day tells no times, and a day with an
    // in-time but no out-time reads "09:30–?".
    if (!day->implied && day->inTime)
        text += QStringLiteral(" · ") + *day->inTime + QStringLiteral("–") + day->outTime.value_or(QStringLiteral("?"));
    return text;
}

QString MonthGrid::countText(double count)
{
    // The row painter recognises a zero count by this very dash and mutes it, so the text must be
    // the same in both places.
    return count == 0 ? QStringLiteral("–") : trimNum(count);
}

QString MonthGrid::overtimeText(qint64 minutes)
{
    // The division is done in double: 90 minutes give 1.5, where whole numbers would give 1.
    return minutes == 0 ? QStringLiteral("–") : trimNum(double(minutes) / 60.0) + QStringLiteral("h");
}

QStringList MonthGrid::countsOf(const AttendanceSummary &s)
{
    return {countText(double(s.present)), countText(s.wfh),
            countText(double(s.halfDay)), countText(double(s.earnedLeave)),
            countText(double(s.absent)),  overtimeText(s.otMinutes)};
}

MonthGrid::MonthGrid(const AttendanceGrid &grid, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kDetailGap);
    m_detail = new VuvLabel(QString(), vuvText(13, {.weight = 600}));
    m_detail->setWordWrap(true);
    m_detail->setContentsMargins(4, 0, 4, 0);
    m_detail->hide();
    layout->addWidget(m_detail);
    // Comes after the detail line and the layout are made, because build() uses both.
    setGrid(grid);
    // A change of the desktop's text size lays the columns out again.
    connect(&theme(), &Theme::changed, this, [this] {
        // A rebuild throws away the table and its cursor, so a theme change that leaves the
        // rounded measures as they are, such as new colours alone, does not cause one.
        const Measures now = measuresFor(textScale());
        if (now.day != m_measures.day || now.count != m_measures.count || now.header != m_measures.header)
            build();
    });
}

void MonthGrid::setGrid(const AttendanceGrid &grid)
{
    m_grid = grid;
    // A month that cannot be parsed becomes an invalid date with 0 days: the rows then show only
    // names and counts, and dayOf() finds nothing.
    m_month = parseMonth(grid.month).value_or(QDate());
    m_days = m_month.isValid() ? daysInMonth(m_month.year(), m_month.month()) : 0;
    build();
}

// Searches the row's records for the day's key and returns null when the row, the month or the
// record is missing. The pointer leads into m_grid, so it must not be kept across setGrid().
const AttendanceDay *MonthGrid::dayOf(int row, int day) const
{
    if (row < 0 || row >= m_grid.rows.size() || !m_month.isValid())
        return nullptr;
    const QString key = formatDay(QDate(m_month.year(), m_month.month(), day));
    for (const AttendanceDay &d : m_grid.rows[row].days) {
        if (d.date == key)
            return &d;
    }
    return nullptr;
}

QString MonthGrid::toolTipAt(int row, int day) const
{
    // Also covers the pointer over the gap and the counts, whose position works out to a day
    // beyond the month.
    if (day < 1 || day > m_days)
        return {};
    return cellToolTip(dayOf(row, day), QDate(m_month.year(), m_month.month(), day), m_grid.today);
}

QString MonthGrid::detailAt(int row, int day) const
{
    const QString tip = toolTipAt(row, day);
    // The row needs its own check: for a row outside the grid toolTipAt() still answers "not
    // marked", and the name below is read by index.
    if (tip.isEmpty() || row < 0 || row >= m_grid.rows.size())
        return {};
    return m_grid.rows[row].employee.name + QStringLiteral(" · ") + tip;
}

void MonthGrid::showCurrent()
{
    const int row = m_table ? m_table->currentRow() : -1;
    const int part = m_table ? m_table->currentPart() : -1;
    const bool shown = m_table && m_table->isFocusShown() && row >= 0 && part >= 0;
    // Parts count from 0 and days from 1. The text is set before the early return, so moving from
    // day to day updates a line that is already shown.
    if (shown)
        m_detail->setText(detailAt(row, part + 1));
    // isVisibleTo() tells whether the line itself was hidden, even while the whole page is not on
    // screen, where isVisible() would be false in any case.
    if (m_detail->isVisibleTo(this) == shown)
        return;
    m_detail->setVisible(shown);
    if (!shown)
        return;
    // Once the page has made room for the line: the line in view, and the
    // cell above it still (the cell wins where both cannot be).
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires, the focus may have left or build() may have run, which
        // hides the line and can leave no table.
        if (!m_detail->isVisible() || !m_table)
            return;
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w);
                area && area->widget() && area->widget()->isAncestorOf(m_detail))
                area->ensureWidgetVisible(m_detail, 0, 8);
        // Comes last because a later scroll overrides an earlier one.
        m_table->revealCurrent();
    });
}

void MonthGrid::build()
{
    if (m_holder) {
        layout()->removeWidget(m_holder);
        // The deletion waits for the event loop, since a rebuild may start while the old table is
        // still on the call stack. The pointers to it are cleared right away, and both branches
        // below set a new holder.
        m_holder->deleteLater();
    }
    m_table = nullptr;
    m_empty = nullptr;
    m_detail->hide();
    m_measures = measuresFor(textScale());
    const int dayW = m_measures.day;
    const int countW = m_measures.count;
    // The constructor installs a QVBoxLayout, so the cast holds. Inserting at 0 puts the new card
    // above the detail line, which stays in the layout through every rebuild.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_grid.rows.isEmpty()) {
        m_empty = new HrCard(new HrEmpty(kMonthGridGroup, QStringLiteral("Nobody employed this month"),
                                         QStringLiteral("Employees appear from their joining date.")));
        m_holder = m_empty;
        column->insertWidget(0, m_holder);
        return;
    }
    FrozenTableParams params;
    params.frozenWidth = frozenWidth;
    params.scrollWidth = m_days * dayW + countsGap + 6 * countW;
    params.headerHeight = m_measures.header;
    params.headerFrozen = new FrozenHead;
    params.headerCells = new DaysHead(m_month, m_days, m_grid.today, m_measures);
    params.rowCount = int(m_grid.rows.size());
    params.rowHeight = rowHeight;
    params.maxHeight = maxHeight;
    params.name = QStringLiteral("Attendance by day");
    // value() gives an empty record for a row outside the grid, where indexing would be undefined.
    params.rowLabel = [this](int row) { return m_grid.rows.value(row).employee.name; };
    params.frozenCell = [this](QPainter &p, int row, const QRectF &rect, bool) {
        const QString name = m_grid.rows.value(row).employee.name;
        const QRectF avatar(rect.left() + 14, rect.center().y() - 13, 26, 26);
        paintAvatar(p, avatar, name);
        // Leaves 8 on either side of the name: in a frozen column of 190 the avatar ends at 40 and
        // the name runs from 48 to 182.
        const QRectF text(avatar.right() + 8, rect.top(), rect.right() - avatar.right() - 8 - 8, rect.height());
        TextBlock::paint(p, text, name, vuvText(13, {.weight = 700}), theme().colors().onSurface, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
    };
    params.rowCells = [this, dayW, countW](QPainter &p, int row, const QRectF &rect, bool) {
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        const QRectF clip = p.clipBoundingRect();
        const QString &today = m_grid.today;
        for (int d = 1; d <= m_days; ++d) {
            const QRectF cell(rect.left() + (d - 1) * dayW, rect.top() + (rect.height() - 34) / 2, dayW, 34);
            // Days scrolled out of sight are skipped before their record is searched for. An empty
            // rectangle means the painter has no clip, and then each day is drawn.
            if (!clip.isEmpty() && !cell.intersects(clip))
                continue;
            const QRectF box = cell.adjusted(2, 2, -2, -2);
            const QString key = formatDay(QDate(m_month.year(), m_month.month(), d));
            const std::optional<AttendanceCode> code = shownCode(dayOf(row, d), key, today);
            const bool isToday = key == today;
            // A day without a code is an outline only, in the primary colour and thicker for
            // today.
            if (!code) {
                p.setBrush(Qt::NoBrush);
                p.setPen(
                    isToday
                        ? QPen(c.primary, 1.5)
                        : QPen(theme().isDark() ? c.surfaceContainerHighest : c.surfaceContainerLow.darker(104), 1));
                p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCellRadius, kCellRadius);
                continue;
            }
            const StateColors &sc = theme().vuv().attendance(*code);
            const bool half = *code == AttendanceCode::halfDay || *code == AttendanceCode::wfhHalf;
            // The two half-day codes give the card's colour as the second colour; the others pass
            // their fill twice and so come out as one plain box.
            DayFill{sc.fill, half ? theme().cardColor() : sc.fill, kCellRadius}.paint(p, box);
            // Drawn after the fill, which would otherwise cover the ring.
            if (isToday) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(c.primary, 1.5));
                p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCellRadius, kCellRadius);
            }
            // The namespace is needed because the local variable code hides the function of that
            // name.
            const QString text = *code == AttendanceCode::wfhHalf ? QStringLiteral("W½") : vuv::code(*code);
            TextBlock::paint(p, box, text, vuvText(9, {.weight = 800}), sc.fg, false, Qt::AlignCenter);
        }
        const QStringList counts = countsOf(m_grid.rows.value(row).summary);
        qreal x = rect.left() + m_days * dayW + countsGap;
        const QColor muted = HrTonesX::hr().muted;
        for (const QString &count : counts) {
            const bool zero = count == QStringLiteral("–");
            TextBlock::paint(p, QRectF(x, rect.top(), countW, rect.height()), count,
                             vuvText(13, {.weight = 700, .tabularFigures = true}), zero ? muted : c.onSurface, false,
                             Qt::AlignCenter);
            x += countW;
        }
    };
    params.cellToolTip = [this, dayW](int row, QPointF at) {
        const int day = int(at.x()) / dayW + 1;
        // The conversion to int rounds towards zero, so an x of -5 would count as day 1 without
        // this test. At a width of 30, an x of 65 gives 65 / 30 + 1 = day 3.
        return at.x() < 0 ? QString() : toolTipAt(row, day);
    };
    // Each day is read as the line under the grid tells it: whose day, the
    // day, its mark and times. The keyboard walks the days as cells.
    params.rowParts = [this, dayW](int row) {
        QList<FrozenRowPart> days;
        for (int d = 1; d <= m_days; ++d)
            days.append({detailAt(row, d), QRectF((d - 1) * dayW, (rowHeight - 34) / 2.0, dayW, 34)});
        return days;
    };
    params.cellCursor = true;
    m_table = new FrozenTable(std::move(params));
    m_table->body()->setProperty(AppStyle::toolTipWakeUpProperty, kCellToolTipWakeUpMs);
    // Each build connects its own table; the old connection ends with the old table.
    connect(m_table, &FrozenTable::cursorChanged, this, &MonthGrid::showCurrent);
    m_holder = new HrCard(m_table, QMargins(0, 0, 0, 0));
    column->insertWidget(0, m_holder);
}

} // namespace vuv::staff
