// The staff kit's frozen table carrying a month of attendance: 60 rows, a
// totals footer, scrolled to the middle both ways.
#include "Gallery.h"

#include "enums/AttendanceCode.h"
#include "features/staff/widgets/FrozenTable.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

using namespace vuv;
using namespace vuv::staff;

namespace {

// The header, day cells, counts, footer and tooltip all work out their positions from these
// constants, which keeps the columns in line. Days after today are drawn empty and left out of the
// counts.
constexpr int days = 31;
constexpr int today = 14;
constexpr int dayWidth = 30;
constexpr int countWidth = 46;
constexpr int rows = 60;
// The order is a contract with rowCounts() and the footer totals: value i is drawn under heading
// i. paintCounts also relies on OT being at index 5, where it adds the hour sign.
const QStringList countHeads = {u"P"_qs, u"WFH"_qs, u"HD"_qs, u"EL"_qs, u"A"_qs, u"OT"_qs};

// March 2025 starts on a Saturday.
bool weeklyOff(int day)
{
    // True for days 2, 9, 16, 23 and 30, the Sundays: day 2 gives 7 % 7 = 0.
    return (day + 5) % 7 == 0;
}

// A fixed formula in place of stored data: the same row and day give the same code, so cells,
// counts, totals and tooltips agree without sharing state. Row 1, day 3 gives (7 + 39) % 23 = 0,
// an absence. Weekly offs are settled first, and a mix from 7 to 22 means present.
AttendanceCode codeOf(int row, int day)
{
    if (weeklyOff(day))
        return AttendanceCode::weeklyOff;
    const int mix = (row * 7 + day * 13) % 23;
    if (mix == 0)
        return AttendanceCode::absent;
    if (mix == 1)
        return AttendanceCode::halfDay;
    if (mix == 2)
        return AttendanceCode::wfhHalf;
    if (mix < 6)
        return AttendanceCode::wfhFull;
    if (mix == 6)
        return AttendanceCode::earnedLeave;
    return AttendanceCode::present;
}

QString nameOf(int row)
{
    static const QStringList first = {u"Aarav"_qs, u"Diya"_qs,   u"Kabir"_qs, u"Meera"_qs,  u"Rohan"_qs,
                                      u"Sara"_qs,  u"Vivaan"_qs, u"Anaya"_qs, u"Ishaan"_qs, u"Tara"_qs};
    static const QStringList last = {u"Sharma"_qs, u"Iyer"_qs, u"Nair"_qs, u"Kapoor"_qs, u"Menon"_qs, u"Rao"_qs};
    // The first name changes with each row and the last name after every ten, so the 60 rows get
    // 60 different names. Row 32 takes first[2] and last[3], giving Kabir Kapoor.
    return first[row % first.size()] + u' ' + last[(row / first.size()) % last.size()];
}

// A widget that is only a paint function (the band cells).
class Painted : public QWidget
{
public:
    // The function is called again at each paint with the widget's own rectangle, which starts at
    // 0, 0. Colours looked up inside it therefore follow the current theme, while a colour
    // captured from outside would stay as it was.
    explicit Painted(std::function<void(QPainter &, const QRect &)> paint) : m_paint(std::move(paint))
    {
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, rect());
    }

private:
    std::function<void(QPainter &, const QRect &)> m_paint;
};

void text(QPainter &p, const QRectF &box, const QString &s, const TextStyle &style, const QColor &color,
          Qt::Alignment align = Qt::AlignCenter)
{
    TextBlock::paint(p, box, s, style, color, false, align);
}

void paintDay(QPainter &p, const QRectF &cell, int row, int day)
{
    const ColorRoles &c = theme().colors();
    const QRectF box = cell.adjusted(2, 2, -2, -2);
    // Future days get an outline only, and codeOf is not asked. The inset of half a pixel puts the
    // 1 px line on whole pixels, which keeps it crisp.
    if (day > today) {
        p.setPen(QPen(c.surfaceContainerLow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        return;
    }
    const AttendanceCode code = codeOf(row, day);
    const StateColors &colors = theme().vuv().attendance(code);
    // The painter is shared by the cells of a row, so the pen is set on both paths; otherwise the
    // outline of today's cell or of a future one could carry over.
    p.setPen(day == today ? QPen(c.primary, 1.5) : Qt::NoPen);
    if (code == AttendanceCode::wfhHalf || code == AttendanceCode::halfDay) {
        // The stops at 0.5 and 0.5001 are so close that the colours meet in a hard edge, not a
        // blend. The first half has the code's fill and the second the card colour.
        QLinearGradient split(box.topLeft(), box.bottomRight());
        split.setStops(
            {{0, colors.fill}, {0.5, colors.fill}, {0.5001, SurfaceX::cardColor()}, {1, SurfaceX::cardColor()}});
        p.setBrush(split);
    } else {
        p.setBrush(colors.fill);
    }
    p.drawRoundedRect(box, 6, 6);
    // The local variable code hides the function of the same name, hence the vuv:: in front of the
    // call.
    const QString label = code == AttendanceCode::wfhHalf ? u"W½"_qs : vuv::code(code);
    text(p, box, label, vuvText(9, {.weight = 800}), colors.fg);
}

int count(int row, AttendanceCode code)
{
    int n = 0;
    for (int day = 1; day <= today; ++day)
        n += codeOf(row, day) == code;
    return n;
}

// Draws values from left to right in countWidth steps, for the body rows and the footer alike. A
// zero becomes a muted dash, so OT reads 2h or a dash but not 0h.
void paintCounts(QPainter &p, qreal left, qreal top, qreal height, const QList<int> &values, int weight)
{
    const ColorRoles &c = theme().colors();
    for (int i = 0; i < values.size(); ++i) {
        const QRectF box(left + i * countWidth, top, countWidth, height);
        const bool zero = values[i] == 0;
        text(p, box, zero ? u"–"_qs : QString::number(values[i]) + (i == 5 ? u"h"_qs : QString()),
             vuvText(13, {.weight = weight, .tabularFigures = true}), zero ? c.outline : c.onSurface);
    }
}

// Must keep the order of countHeads. Overtime is made up: 2 hours on every fourth row, which gives
// 15 rows and 30h in the footer. Weekly offs and wfhHalf days enter none of the six values.
QList<int> rowCounts(int row)
{
    return {count(row, AttendanceCode::present), count(row, AttendanceCode::wfhFull),
            count(row, AttendanceCode::halfDay), count(row, AttendanceCode::earnedLeave),
            count(row, AttendanceCode::absent),  row % 4 == 0 ? 2 : 0};
}

// Scrolls a table to the middle both ways whenever its size settles.
class ToMiddle : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            // The cast is unchecked, so this filter may be installed on a FrozenTable only. A
            // resize also moves the table back to the middle after the user has scrolled.
            auto *table = static_cast<FrozenTable *>(watched);
            table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum() / 2);
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
        }
        // Returning false lets the event go on to the table, which still has to handle its own
        // resize and show.
        return false;
    }
};

QWidget *monthGrid()
{
    // 31 days of 30 px, a gap of 8 px and six counts of 46 px come to 1214 px. The same 8 px gap
    // is repeated in the header, row and footer painters, and all of them must change together.
    const int scrollWidth = days * dayWidth + 8 + 6 * countWidth;
    FrozenTableParams params;
    params.frozenWidth = 190;
    params.scrollWidth = scrollWidth;
    params.headerHeight = 44;
    params.headerFrozen = new Painted([](QPainter &p, const QRect &r) {
        text(p, QRectF(r).adjusted(14, 0, 0, 0), u"EMPLOYEE"_qs, vuvText(11.5, {.weight = 800, .tracking = 0.06}),
             theme().colors().onSurfaceVariant, Qt::AlignLeft | Qt::AlignVCenter);
    });
    params.headerCells = new Painted([](QPainter &p, const QRect &r) {
        const ColorRoles &c = theme().colors();
        static const QString letters = u"SSMTWTF"_qs; // from 1 March 2025, a Saturday
        // The letters repeat every seven days: day 14 takes index 13 % 7 = 6, the F of Friday. In
        // the 44 px header the letter is centred between y = 5 and 22 and the number between 18
        // and 39.
        for (int day = 1; day <= days; ++day) {
            const QRectF cell((day - 1) * dayWidth, 0, dayWidth, r.height());
            const QColor color = day == today ? c.primary : day < today ? c.onSurfaceVariant : c.outline;
            text(p, cell.adjusted(0, 5, 0, -cell.height() / 2), letters.mid((day - 1) % 7, 1),
                 vuvText(9.5, {.weight = 700}), color);
            text(p, cell.adjusted(0, cell.height() / 2 - 4, 0, -5), QString::number(day),
                 vuvText(12, {.weight = 800, .tabularFigures = true}), color);
        }
        const qreal left = days * dayWidth + 8;
        for (int i = 0; i < countHeads.size(); ++i)
            text(p, QRectF(left + i * countWidth, 0, countWidth, r.height()), countHeads[i],
                 vuvText(11, {.weight = 800}), c.onSurfaceVariant);
    });
    params.rowCount = rows;
    params.rowHeight = 38;
    params.frozenCell = [](QPainter &p, int row, const QRectF &r, bool) {
        const ColorRoles &c = theme().colors();
        const QRectF avatar(r.left() + 14, r.center().y() - 13, 26, 26);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primaryContainer);
        p.drawEllipse(avatar);
        const QString name = nameOf(row);
        // Initials are the first letter of the name and the letter after its first space, so Kabir
        // Kapoor becomes KK.
        text(p, avatar, name.left(1) + name.mid(name.indexOf(u' ') + 1, 1), vuvText(10, {.weight = 700}),
             c.onPrimaryContainer);
        text(p, QRectF(avatar.right() + 8, r.top(), r.right() - avatar.right() - 16, r.height()), name,
             vuvText(13, {.weight = 700}), c.onSurface, Qt::AlignLeft | Qt::AlignVCenter);
    };
    params.rowCells = [](QPainter &p, int row, const QRectF &r, bool) {
        p.setRenderHint(QPainter::Antialiasing);
        // Skips day cells that are scrolled out of sight. Qt returns an empty rectangle when the
        // painter has no clip, and then no day would be drawn, so this callback relies on being
        // given a clipped painter.
        const QRectF visible = p.clipBoundingRect();
        for (int day = 1; day <= days; ++day) {
            const QRectF cell(r.left() + (day - 1) * dayWidth, r.top() + 2, dayWidth, 34);
            if (cell.intersects(visible))
                paintDay(p, cell, row, day);
        }
        paintCounts(p, r.left() + days * dayWidth + 8, r.top(), r.height(), rowCounts(row), 700);
    };
    params.rowColor = [](int row, bool) -> std::optional<QColor> {
        // Row 32, counted from 0, lies just past the middle, so it is in view once ToMiddle has
        // scrolled the table.
        if (row == rows / 2 + 2)
            return theme().colors().secondaryContainer; // the selected row
        return std::nullopt;
    };
    params.onRowTap = [](int) {};
    params.footerHeight = 44;
    params.footerFrozen = new Painted([](QPainter &p, const QRect &r) {
        text(p, QRectF(r).adjusted(14, 0, 0, 0), u"Total · 60 employees"_qs, vuvText(13, {.weight = 800}),
             theme().colors().onSurface, Qt::AlignLeft | Qt::AlignVCenter);
    });
    // Totals are worked out afresh at each paint from codeOf and rowCounts, so they match the rows
    // above. The day figures count only the present code, stop at today and print a plain 0 on
    // weekly offs, unlike the dash of paintCounts.
    params.footerCells = new Painted([](QPainter &p, const QRect &r) {
        const ColorRoles &c = theme().colors();
        for (int day = 1; day <= today; ++day) {
            int present = 0;
            for (int row = 0; row < rows; ++row)
                present += codeOf(row, day) == AttendanceCode::present;
            text(p, QRectF((day - 1) * dayWidth, 0, dayWidth, r.height()), QString::number(present),
                 vuvText(11, {.weight = 700, .tabularFigures = true}), c.onSurfaceVariant);
        }
        QList<int> totals(6, 0);
        for (int row = 0; row < rows; ++row) {
            const QList<int> counts = rowCounts(row);
            for (int i = 0; i < 6; ++i)
                totals[i] += counts[i];
        }
        paintCounts(p, days * dayWidth + 8, 0, r.height(), totals, 800);
    });
    // Sixty rows of 38 px need 2280 px, far more than this limit, so the table has to scroll
    // vertically.
    params.maxHeight = 560;
    params.rowLabel = [](int row) { return nameOf(row); };
    params.cellToolTip = [](int row, QPointF at) {
        // Turns the x position into a day: 400 / 30 + 1 gives day 14. From x = 930 on the result
        // is above 31, and the gap and the counts get an empty text.
        const int day = int(at.x()) / dayWidth + 1;
        if (day > days)
            return QString();
        return day > today ? u"%1 Mar · not marked yet"_qs.arg(day)
                           : u"%1 Mar · %2"_qs.arg(day).arg(label(codeOf(row, day)));
    };
    auto *table = new FrozenTable(std::move(params));
    // The table is the filter's parent and deletes it along with itself.
    table->installEventFilter(new ToMiddle(table));
    return table;
}

QWidget *makeFrozenTable()
{
    return gallery::page({gallery::section(
        u"Month grid"_qs, monthGrid(),
        u"60 rows, 31 days and six counts; footer with totals; scrolled to the middle both ways; one row "
        u"in its own colour"_qs)});
}

} // namespace

VUV_GALLERY_PAGE(staff_frozen_table, "Staff · Frozen table", 210, makeFrozenTable)
