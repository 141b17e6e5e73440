/*
 * Lays out one month of a person's attendance as a column of cards: today, the month's grid with
 * its legend, the counts, the earned leave and the month's holidays. The constructor takes the
 * data once and calls one builder for each card, leaving out today's card outside the current
 * month and the holiday card when there is nothing to list. Several builders also note the texts
 * they show in lists such as m_stats and m_holidays, in display order, so the shown content is
 * available without searching the widgets. The small widgets at the top paint themselves from the
 * theme and follow its changes, and the grid of counts works out its own columns.
 */
#include "features/employee/attendance/AttendanceBody.h"
#include "features/employee/widgets/EmployeeText.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/attendance/AttendanceText.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/widgets/Overline.h"
#include "theme/Theme.h"
#include "ui/AttendanceDayCell.h"
#include "ui/AttendanceUi.h"
#include "ui/MonthGrid.h"
#include "ui/ProgressRing.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QBoxLayout>
#include <QPainter>

namespace vuv::employee {

namespace {

constexpr char32_t kCelebration = 0xEA65;

// The badge of today's card: the code's colours, or a neutral box with "–".
class TodayBadge : public QWidget
{
public:
    // The box grows with its text but is never narrower than it is high: a text 12 px wide gives
    // 28 and so 40, one 30 px wide gives 46. Rounding up keeps a fraction of a pixel from cutting
    // the text.
    TodayBadge(std::optional<AttendanceCode> code, QString text) : m_code(code), m_text(std::move(text))
    {
        const qreal width = TextBlock::measure(m_text, style(), 1e6, false).width() + 16;
        setFixedSize(int(std::ceil(qMax<qreal>(40, width))), 40);
        // update has several overloads, so the one without arguments has to be picked by name.
        connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        p.setPen(Qt::NoPen);
        // Without a code there are no attendance colours to look up, and the optional must not be
        // read; the neutral pair is used for both box and text.
        p.setBrush(m_code ? theme().vuv().attendance(*m_code).fill : c.surfaceContainerHigh);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        TextBlock::paint(p, QRectF(rect()), m_text, style(),
                         m_code ? theme().vuv().attendance(*m_code).fg : c.onSurfaceVariant, false, Qt::AlignCenter);
    }

private:
    static TextStyle style() { return vuvText(14, {.weight = 800}); }
    std::optional<AttendanceCode> m_code;
    QString m_text;
};

// One code of the legend: its swatch and its label.
class LegendChip : public QWidget
{
public:
    LegendChip(AttendanceCode code, QString label) : m_code(code), m_label(std::move(label))
    {
        setAccessibleName(m_label);
        connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }
    QSize sizeHint() const override
    {
        const qreal label = TextBlock::measure(m_label, labelStyle(), 1e6, false).width();
        // Left to right: 3 px of margin, the swatch, a 5 px gap, the label and 8 px of margin. A
        // 24 px swatch and a 40 px label make 80 px. paintEvent repeats the same offsets, so both
        // must change together. The height of 22 is the 16 px swatch with 3 px above and below.
        return {int(std::ceil(3 + swatchWidth() + 5 + label + 8)), 22};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme().colors().surfaceContainerLow);
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        const QRectF swatch(3, 3, swatchWidth(), 16);
        attendanceFill(m_code, 5).paint(p, swatch);
        TextBlock::paint(p, swatch, AttendanceUi::display(m_code), codeStyle(), theme().vuv().attendance(m_code).fg,
                         false, Qt::AlignCenter);
        // The label's area starts 5 px after the swatch and runs to the chip's right edge, so the
        // margin reserved in sizeHint is room to spare.
        TextBlock::paint(p, QRectF(swatch.right() + 5, 0, width() - swatch.right() - 5, height()), m_label,
                         labelStyle(), theme().colors().onSurface, false, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    static TextStyle codeStyle() { return vuvText(9.5, {.weight = 800}); }
    static TextStyle labelStyle() { return vuvText(10.5, {.weight = 600}); }
    qreal swatchWidth() const
    {
        // At least 24 px, so that short codes get swatches of equal width; a longer code widens
        // its swatch to keep 4 px on each side.
        return qMax<qreal>(24, TextBlock::measure(AttendanceUi::display(m_code), codeStyle(), 1e6, false).width() + 8);
    }
    AttendanceCode m_code;
    QString m_label;
};

// A count: the value over its label, on a card, read out as one label.
class Stat : public QWidget
{
public:
    // The stretches above and below keep the value and its label together in the middle, however
    // high the grid makes the cell.
    Stat(const QString &value, const QString &label)
    {
        setAccessibleName(value + u' ' + label);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addStretch(1);
        auto *valueLabel = new VuvLabel(value, vuvText(20, {.weight = 800, .tabularFigures = true}));
        auto *caption = new VuvLabel(label, vuvText(11.5, {.weight = 600}));
        caption->setColorRole(&ColorRoles::onSurfaceVariant);
        column->addWidget(valueLabel);
        column->addWidget(caption);
        column->addStretch(1);
        auto *content = new QWidget;
        content->setLayout(column);
        // Assistive technology hears the card's one label, not its parts.
        valueLabel->setAccessibleName(QString());
        caption->setAccessibleName(QString());
        auto *card = new VuvCard(content, QMargins(14, 10, 14, 10), 18, 0, true);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
    }
};

// Three columns of cells 1.7 times as wide as high, 8 px apart. A larger
// desktop text that no longer fits them takes two columns, and cells as
// high as their text needs.
class StatGrid : public QWidget
{
public:
    StatGrid()
    {
        // A theme change can bring a new text scale, and with it other columns and heights.
        // updateGeometry makes the parent layout ask for the height again, and place is called
        // directly because no resize event comes if the grid's size stays the same.
        connect(&theme(), &Theme::changed, this, [this] {
            updateGeometry();
            place();
        });
    }
    // The grid becomes the cell's owner. The cell gets its position later, when place runs, since
    // no layout object manages it.
    void add(QWidget *cell)
    {
        cell->setParent(this);
        m_cells.append(cell);
    }
    // For six cells at normal text: 360 px less two gaps leaves 344, so each cell is 114 wide and
    // 67 high, and two rows with one gap make 142.
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }
    bool hasHeightForWidth() const override { return true; }
    // Uses the same helpers as place, so the height promised to the parent layout is the height
    // the cells really take up.
    int heightForWidth(int width) const override
    {
        const int columns = columnsAt(width);
        // Rounds up, so a row that is only partly filled still counts: six cells make two rows of
        // three or three rows of two.
        const int rows = int((m_cells.size() + columns - 1) / columns);
        // There is one gap fewer than rows. The lower bound keeps an empty grid at 0 instead of
        // -8.
        return rows * cellHeight(width, columns) + qMax(0, rows - 1) * 8;
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Fills row by row from the left. At 360 px and normal text, the cell with index 4 falls in
    // column 1 of row 1 and sits at x = 122, y = 75.
    void place()
    {
        const int columns = columnsAt(width());
        const int w = cellWidth(width(), columns);
        const int h = cellHeight(width(), columns);
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setGeometry((i % columns) * (w + 8), (i / columns) * (h + 8), w, h);
    }
    // The lower bound matters while the grid is narrower than its gaps: at 10 px the division
    // gives -2, which is no valid width.
    static int cellWidth(int width, int columns) { return qMax(0, (width - 8 * (columns - 1)) / columns); }
    // Takes the cells' size hints, so it follows the current text size and is worked out anew on
    // each call.
    int widestCell() const
    {
        int widest = 0;
        for (const QWidget *cell : m_cells)
            widest = qMax(widest, cell->sizeHint().width());
        return widest;
    }
    // The test is whether the widest cell fits a third of the width. At 360 px that is 114, and a
    // wider cell moves the whole grid to two columns of 176. Two is the last step: there is no
    // further check that the text fits there.
    int columnsAt(int width) const
    {
        // At the normal text every value reads whole in three columns.
        if (textScale() <= 1 || widestCell() <= cellWidth(width, 3))
            return 3;
        return 2;
    }
    // At normal text only the shape counts. With larger text the height is the greater of the
    // shape and the tallest cell, and since one value serves for all cells, the rows stay even.
    int cellHeight(int width, int columns) const
    {
        const int shaped = int(cellWidth(width, columns) / 1.7);
        if (textScale() <= 1)
            return shaped;
        int tallest = 0;
        for (const QWidget *cell : m_cells)
            tallest = qMax(tallest, cell->sizeHint().height());
        return qMax(shaped, tallest);
    }
    QList<QWidget *> m_cells;
};

// Returns a widget without a parent; whoever puts it into a card or a layout hands over its
// ownership there.
QWidget *attendanceBodyColumn(int spacing, QMargins margins = {})
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return w;
}

// The one place for the padding and corner radius shared by the body's large cards; the small
// count cards set their own.
VuvCard *card(QWidget *content)
{
    return new VuvCard(content, QMargins(16, 14, 16, 14), 20, 0, true);
}

} // namespace

AttendanceBody::AttendanceBody(const MyAttendance &data, QDate month, bool atCurrent, const QDateTime &now,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // In another month no card is built for today, which is why todayTitle and todayDetail test
    // their labels for null.
    if (atCurrent)
        layout->addWidget(todayCard(data.today, now));
    layout->addWidget(monthCard(data, month, now));
    layout->addWidget(statsGrid(data.summary));
    layout->addWidget(elCard(data.el));
    // The data may hold holidays of other months, so they are narrowed down to the shown one
    // first.
    const QList<Holiday> holidays = holidaysOf(data.holidays, formatMonth(month));
    if (!holidays.isEmpty())
        layout->addWidget(holidaysCard(holidays));
}

QString AttendanceBody::todayTitle() const
{
    return m_todayTitle ? m_todayTitle->text() : QString();
}

// Asks whether the label is hidden within this body and not whether it is on screen, so the answer
// is also right before the window is shown.
QString AttendanceBody::todayDetail() const
{
    return m_todayDetail && m_todayDetail->isVisibleTo(this) ? m_todayDetail->text() : QString();
}

// The cast also yields null when the grid returns null or a widget of another kind, so a caller
// has to test the result.
AttendanceDayCell *AttendanceBody::cell(QDate day) const
{
    return m_grid ? qobject_cast<AttendanceDayCell *>(m_grid->cellFor(day)) : nullptr;
}

QWidget *AttendanceBody::todayCard(const AttendanceDay &day, const QDateTime &now)
{
    // Title, detail and badge come from one call with one moment in time, so they cannot
    // contradict each other.
    const TodayText text = todayText(day, now);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new TodayBadge(day.code, text.badge), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_todayTitle = new VuvLabel(text.title, vuvText(14.5, {.weight = 800, .tabularFigures = true}));
    m_todayDetail = new VuvLabel(text.detail, vuvText(12.5));
    m_todayDetail->setColorRole(&ColorRoles::onSurfaceVariant);
    m_todayDetail->setWordWrap(true);
    m_todayDetail->setVisible(!text.detail.isEmpty());
    texts->addWidget(m_todayTitle);
    texts->addWidget(m_todayDetail);
    row->addLayout(texts, 1);
    return card(content);
}

QWidget *AttendanceBody::monthCard(const MyAttendance &data, QDate month, const QDateTime &now)
{
    // Keyed by day so that each cell finds its record by a lookup instead of a search through the
    // list.
    const QHash<QString, AttendanceDay> days = daysByKey(data.days);
    const QString todayKey = formatDay(now.date());
    MonthGrid::Options options;
    options.gap = 4;
    options.cellHeight = 48;
    options.weekdays = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                        QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    // The function that makes the cells holds its own copies of the days and of today's key, so it
    // depends on no local variable of this method.
    m_grid = new MonthGrid(
        month,
        [days, todayKey](QDate day) -> QWidget * {
            const QString key = formatDay(day);
            const auto it = days.constFind(key);
            // A day without a record and a record without a code both end as no code; the cell is
            // created either way.
            const std::optional<AttendanceCode> code = it == days.cend() ? std::nullopt : it->code;
            // The last two arguments tell whether the day is today and whether it is still to
            // come. The second compares strings, so it relies on formatDay giving keys that sort
            // in date order, as zero-padded ones with the year first do.
            return new AttendanceDayCell(day, code, key == todayKey, key > todayKey);
        },
        options);

    auto *legend = new QWidget;
    auto *legendRow = new WrapLayout(5, 5, legend);
    // The order here is the order of the chips and of m_legend. The texts are read as Latin-1, so
    // a character beyond that set would need another conversion.
    const std::pair<AttendanceCode, const char *> entries[] = {
        {AttendanceCode::present, "Present"},    {AttendanceCode::absent, "Absent"},
        {AttendanceCode::halfDay, "Half day"},   {AttendanceCode::wfhFull, "WFH"},
        {AttendanceCode::wfhHalf, "WFH half"},   {AttendanceCode::earnedLeave, "Earned"},
        {AttendanceCode::unpaidLeave, "Unpaid"}, {AttendanceCode::compOff, "Comp off"},
        {AttendanceCode::holiday, "Holiday"},    {AttendanceCode::weeklyOff, "Weekly off"},
    };
    for (const auto &[code, text] : entries) {
        legendRow->addWidget(new LegendChip(code, QString::fromLatin1(text)));
        m_legend << QString::fromLatin1(text);
    }
    auto *content = attendanceBodyColumn(12);
    content->layout()->addWidget(m_grid);
    content->layout()->addWidget(legend);
    return card(content);
}

QWidget *AttendanceBody::statsGrid(const AttendanceSummary &s)
{
    auto *grid = new StatGrid;
    // Six entries fill the grid evenly in three columns as well as in two; another number would
    // leave a gap in at least one of them. The working from home days and the overtime have their
    // own formatters, the rest are printed as plain numbers.
    const std::pair<QString, QString> stats[] = {
        {QString::number(s.present), QStringLiteral("Present")},
        {dayCount(s.wfh), QStringLiteral("WFH")},
        {QString::number(s.halfDay), QStringLiteral("Half day")},
        {QString::number(s.earnedLeave), QStringLiteral("EL used")},
        {QString::number(s.absent), QStringLiteral("Absent")},
        {overtimeText(s.otMinutes), QStringLiteral("OT hours")},
    };
    for (const auto &[value, label] : stats) {
        grid->add(new Stat(value, label));
        // The same "value label" text that Stat gives to assistive technology, for example "12
        // Present".
        m_stats << value + u' ' + label;
    }
    return grid;
}

// Shows the balance twice: as a ring with the share that is left, and beside it as the lines that
// elLines makes from the same balance.
QWidget *AttendanceBody::elCard(const ElBalance &balance)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_ring = new ProgressRing;
    m_ring->setDiameter(96);
    m_ring->setStrokeWidth(10);
    m_ring->setValue(elShareLeft(balance));
    m_ring->setCenterText(elCentre(balance));
    m_ring->setCaption(QStringLiteral("EL left"));
    row->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto *texts = attendanceBodyColumn(6);
    auto *title = new VuvLabel(keepYearsWhole(QStringLiteral("Earned leave · ") + fyLabel(int(balance.fy))),
                               vuvText(14, {.weight = 800}));
    title->setWordWrap(true);
    texts->layout()->addWidget(title);
    for (const ElLine &line : elLines(balance)) {
        auto *lineRow = new QWidget;
        auto *lineLayout = new QHBoxLayout(lineRow);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        auto *label = new VuvLabel(line.label, vuvText(13));
        label->setColorRole(&ColorRoles::onSurfaceVariant);
        // Beside the ring on a phone at a larger desktop text: two lines, not "Opening bal…".
        label->setWordWrap(true);
        auto *value = new VuvLabel(line.value, vuvText(13, {.weight = 800, .tabularFigures = true}));
        // Only a line marked as primary gets the accent colour; the others keep the label's
        // default.
        if (line.primary)
            value->setColorRole(&ColorRoles::primary);
        // The label takes the spare width and the value only what it needs, so the values line up
        // at the right edge.
        lineLayout->addWidget(label, 1);
        lineLayout->addWidget(value);
        texts->layout()->addWidget(lineRow);
        // Label and value are joined with a bar, so one string holds both parts of the row.
        m_elRows << line.label + u'|' + line.value;
    }
    row->addWidget(texts, 1);
    return card(content);
}

// Called only with at least one holiday, so the heading never stands above an empty card.
QWidget *AttendanceBody::holidaysCard(const QList<Holiday> &holidays)
{
    // Static, so the pattern is set up on the first call and reused by later ones.
    static const DatePattern pattern(u"EEE, d MMM");
    auto *content = attendanceBodyColumn(10);
    content->layout()->addWidget(new Overline(QStringLiteral("Holidays this month"), 11.5));
    for (const Holiday &holiday : holidays) {
        const QString day = pattern.format(*parseDay(holiday.date));
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto *icon = new VuvIcon(kCelebration, 20);
        icon->setColorRole(&ColorRoles::tertiary);
        auto *name = new VuvLabel(holiday.name, vuvText(13.5, {.weight = 700}));
        // A long name wraps beside its date rather than being cut.
        name->setWordWrap(true);
        auto *date = new VuvLabel(day, vuvText(12.5));
        date->setColorRole(&ColorRoles::onSurfaceVariant);
        layout->addWidget(icon);
        // The name takes the spare width, which pushes the date to the right edge.
        layout->addWidget(name, 1);
        layout->addWidget(date);
        content->layout()->addWidget(row);
        // Holds the date as displayed and not as stored, in the same name and bar form as the rows
        // of the leave card.
        m_holidays << holiday.name + u'|' + day;
    }
    return card(content);
}

} // namespace vuv::employee
