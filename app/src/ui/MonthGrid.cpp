/*
 * Lays out a month in seven weekday columns, with day widgets supplied by a callback and weekday
 * labels painted directly. A change of month goes through rebuild(), which replaces the day
 * widgets and ends in layoutCells(); a resize runs only layoutCells(). Cells and labels both take
 * their columns from cellRect(), so they stay aligned. The height follows the number of weeks and
 * ignores the width.
 */
#include "ui/MonthGrid.h"
#include "ui/PaintedText.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeaderGap = 6;

TextStyle headerStyle()
{
    return vuvText(11, {.weight = 700});
}

} // namespace

// The date is cut to the first of its month, the form setMonth() compares with; an invalid date
// leaves the header alone.
MonthGrid::MonthGrid(QDate month, DayBuilder dayBuilder, const Options &options, QWidget *parent)
    : QWidget(parent), m_month(month.isValid() ? QDate(month.year(), month.month(), 1) : QDate()),
      m_builder(std::move(dayBuilder)), m_options(options)
{
    followTheme(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

MonthGrid::MonthGrid(QDate month, DayBuilder dayBuilder, QWidget *parent)
    : MonthGrid(month, std::move(dayBuilder), Options{}, parent)
{}

QStringList MonthGrid::defaultWeekdays()
{
    return {u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
}

int MonthGrid::leadingBlanks(QDate month)
{
    return QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
}

int MonthGrid::weekRows(QDate month)
{
    // Adding 6 rounds the division up: 28 days from a Monday give 34 / 7 = 4, 31 days from a
    // Sunday give 43 / 7 = 6.
    return (leadingBlanks(month) + month.daysInMonth() + 6) / 7;
}

void MonthGrid::setMonth(QDate month)
{
    const QDate first(month.year(), month.month(), 1);
    if (first == m_month)
        return;
    m_month = first;
    rebuild();
    // The new month may have another number of weeks, and so another height for the parent's
    // layout.
    updateGeometry();
    update();
}

QWidget *MonthGrid::cellFor(QDate day) const
{
    if (day.year() != m_month.year() || day.month() != m_month.month())
        return nullptr;
    // value() gives null for an index out of range, such as the −1 of an invalid day.
    return m_cells.value(day.day() - 1);
}

QList<QWidget *> MonthGrid::cells() const
{
    QList<QWidget *> out;
    for (const auto &cell : m_cells)
        out.append(cell.data());
    return out;
}

void MonthGrid::rebuild()
{
    // Widgets handed out by cellFor() or cells() die here. One already deleted elsewhere reads as
    // null, which delete accepts.
    for (const auto &cell : std::as_const(m_cells))
        delete cell.data();
    m_cells.clear();
    if (!m_month.isValid() || !m_builder)
        return;
    for (int day = 1; day <= m_month.daysInMonth(); ++day) {
        QWidget *cell = m_builder(QDate(m_month.year(), m_month.month(), day));
        if (cell) {
            cell->setParent(this);
            // A child added to a parent already on screen stays hidden until it is shown.
            cell->show();
        }
        // Null cells are kept too, so that the index stays day − 1.
        m_cells.append(cell);
    }
    layoutCells();
}

int MonthGrid::headerHeight() const
{
    return int(std::ceil(QFontMetricsF(headerStyle().font()).height()));
}

int MonthGrid::totalHeight() const
{
    const int rows = m_month.isValid() ? rowCount() : 0;
    return headerHeight() + kHeaderGap + rows * m_options.cellHeight + std::max(0, rows - 1) * m_options.gap;
}

QSize MonthGrid::sizeHint() const
{
    return {7 * 44 + 6 * m_options.gap, totalHeight()};
}

QSize MonthGrid::minimumSizeHint() const
{
    return {7 * 24 + 6 * m_options.gap, totalHeight()};
}

int MonthGrid::heightForWidth(int) const
{
    return totalHeight();
}

// Seven equal columns separated by `gap`; column edges are rounded so the
// cells tile the width exactly.
QRect MonthGrid::cellRect(int row, int column) const
{
    // At width 300 and gap 4 a share is 276 / 7 ≈ 39.43: column 0 spans 0 to 39, column 1 spans 43
    // to 83, and column 6 ends at 300.
    const qreal share = (width() - 6.0 * m_options.gap) / 7.0;
    const int left = int(std::round(column * (share + m_options.gap)));
    const int right = int(std::round(column * (share + m_options.gap) + share));
    const int top = headerHeight() + kHeaderGap + row * (m_options.cellHeight + m_options.gap);
    return {left, top, right - left, m_options.cellHeight};
}

void MonthGrid::layoutCells()
{
    const int lead = m_month.isValid() ? leadingBlanks(m_month) : 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (!m_cells[i])
            continue;
        // With two blanks, day 6 (i = 5) gets index 7: row 1, column 0.
        const int index = lead + i;
        m_cells[i]->setGeometry(cellRect(index / 7, index % 7));
    }
}

void MonthGrid::resizeEvent(QResizeEvent *)
{
    layoutCells();
}

void MonthGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TextStyle style = headerStyle();
    p.setFont(style.font());
    p.setPen(theme().colors().onSurfaceVariant);
    // A day's name may reach into half the gap on either side of its column
    // ("Wed" on a phone at a larger desktop text); centred, it stands where
    // it stood.
    const int reach = m_options.gap / 2;
    for (int c = 0; c < 7 && c < m_options.weekdays.size(); ++c) {
        const QRect r = cellRect(0, c);
        drawReportedText(p, QRect(r.left() - reach, 0, r.width() + 2 * reach, headerHeight()),
                         Qt::AlignCenter | Qt::TextSingleLine, m_options.weekdays[c]);
    }
}

} // namespace vuv
