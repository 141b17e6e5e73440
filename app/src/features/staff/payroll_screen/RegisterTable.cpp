/*
 * Shows one month's payroll register as a table with a frozen name column, scrolling figures, a
 * header band and a footer of sums. The list from registerColumns() sets the order, and the
 * numeric indices in the cell, footer and paint code refer to positions in it, so they have to
 * change together. Register::setData() stores the register, selection and pending ids, then
 * rebuild() measures the bands and hands FrozenTable a set of callbacks that read those members
 * when called. Widths, heights and the slip pill's place are computed from the current text scale,
 * and a change of that scale triggers another rebuild.
 */
#include "features/staff/payroll_screen/RegisterTable.h"
#include "ui/PaintedText.h"

#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvPill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace vuv::staff::payroll {

using namespace Qt::StringLiterals;

namespace {

// Left free on both sides of a cell, so text gets the column width less 12. Headers are measured
// with the same figure, and the slip pill keeps this distance from its column's right edge.
constexpr int kRegisterTablePad = 6;
constexpr int kTrail = 12;
// Counted from 0, with the frozen name column not included. It has to stay the position of "Slip"
// in registerColumns(), because slipRect() adds up the widths before it.
constexpr int kSlipColumn = 18; // index of "Slip" among the scrolling columns
constexpr char32_t kSlipIcon = 0xE8AD;

using Tone = RegisterColumn::Tone;

TextStyle headerStyle()
{
    return vuvText(10.5, {.weight = 700, .tracking = 0.04});
}

// The column's width at the desktop's text size: the widths are set for
// 1.0, and a larger text takes them in proportion, so each header wraps as
// it does at 1.0 instead of cutting its words.
int columnWidth(int index)
{
    // Rounded up per column, so a column never falls short of its scaled width: 70 at a scale of
    // 1.25 is 87.5 and becomes 88. Bands, rows and the total width all use this function, which
    // keeps their edges aligned.
    return int(std::ceil(registerColumns()[index].width * textScale()));
}

// How tall a line of `style` stands, never less than `least` (the 1.0 room).
qreal lineRoom(const TextStyle &style, qreal least)
{
    return std::max(least, std::ceil(QFontMetricsF(style.font()).height()));
}

TextStyle nameStyle()
{
    return vuvText(13, {.weight = 600});
}

TextStyle payStyle()
{
    return vuvText(11.5, {.tabularFigures = true});
}

QColor headerColor(const RegisterColumn &c)
{
    switch (c.tone) {
    case Tone::attendance:
        return theme().vuv().attendance(c.code).fg;
    case Tone::primary:
        return theme().colors().onSurface;
    case Tone::secondary:
        // Secondary columns share the fallback below the switch, which also gives a result if the
        // tone holds none of the listed values.
        break;
    }
    return theme().colors().onSurfaceVariant;
}

// A band's scrolling cells: the headers in capitals, or the footer's sums.
class BandCells : public QWidget
{
public:
    using Texts = std::function<QString(int column)>;
    BandCells(bool header, Texts texts) : m_header(header), m_texts(std::move(texts)) { followTheme(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The offsets are added up from columnWidth() in the same way as in paintCells(), so a
        // header or sum stands exactly over or under its column.
        int x = 0;
        const QList<RegisterColumn> &columns = registerColumns();
        for (int i = 0; i < columns.size(); ++i) {
            const RegisterColumn &c = columns[i];
            const int width = columnWidth(i);
            const QRectF box(x + kRegisterTablePad, 0, width - 2 * kRegisterTablePad, height());
            // Advanced before the empty text is skipped; otherwise a blank footer cell, such as
            // those of the first four columns, would pull the following sums to the left.
            x += width;
            const QString text = m_texts(i);
            if (text.isEmpty())
                continue;
            if (m_header) {
                p.setFont(headerStyle().font());
                p.setPen(headerColor(c));
                // headerBandHeight() measures the same upper-case text, font, width and word wrap.
                // A change to one of these here has to be made there too, or a wrapped header may
                // not fit its band.
                drawReportedText(p, box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, text.toUpper());
                continue;
            }
            // Indices 13 to 17 are the money columns, from "Earned salary" to "Net"; the ones
            // before are day counts and 18 is the slip.
            const bool money = i >= 13 && i <= 17;
            const bool dash = text == u"–"_s;
            QColor color = dash ? HrTonesX::hr().muted : theme().colors().onSurface;
            if (i == 17)
                color = theme().vuv().status(TaskStatus::inProgress).fg;
            p.setFont(vuvText(13, {.weight = money ? 800 : 600, .tabularFigures = true}).font());
            p.setPen(color);
            drawReportedText(p, box, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    bool m_header;
    Texts m_texts;
};

// The frozen half of a band: one left-aligned label.
class BandLabel : public QWidget
{
public:
    BandLabel(QString text, bool header) : m_text(std::move(text)), m_header(header) { followTheme(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The 16 on the left is also where the avatars begin in the rows. Together with the 8 on
        // the right it makes the 24 that rebuild() adds to the width of the totals' label.
        const QRectF box = QRectF(rect()).adjusted(16, 0, -8, 0);
        if (m_header) {
            p.setFont(headerStyle().font());
            p.setPen(theme().colors().onSurfaceVariant);
        } else {
            p.setFont(vuvText(13, {.weight = 700}).font());
            p.setPen(theme().colors().onSurface);
        }
        drawReportedText(p, box, Qt::AlignLeft | Qt::AlignVCenter,
                         p.fontMetrics().elidedText(m_text, Qt::ElideRight, int(box.width())), m_text);
    }

private:
    QString m_text;
    bool m_header;
};

qint64 deductionsOf(const PayrollLine &l)
{
    // Combines the regular deductions with the one-time one for the single "Deductions" cell of a
    // row. The footer does not add up these results but shows the register's own deductions total.
    return l.pfPaise + l.esiPaise + l.otherDeductionPaise + l.oneTimeDeductionPaise;
}

// The day counts of columns 2 to 13 (indices 1 to 12) of a line.
qint64 dayValue(const PayrollLine &l, const MonthConstants &m, int column)
{
    // The case numbers are positions in registerColumns(). Cases 0 to 3 come from the month's
    // constants and are the same for each employee; 4 to 12 come from the line and are the ones
    // footerCell() sums.
    switch (column) {
    case 0:
        return m.totalDays;
    case 1:
        return m.holidays;
    case 2:
        return m.weeklyOffs;
    case 3:
        return m.workingDays;
    case 4:
        return l.present;
    case 5:
        return l.wfhFull;
    case 6:
        return l.wfhHalf;
    case 7:
        return l.compOff;
    case 8:
        return l.halfDay;
    case 9:
        return l.unpaidLeave;
    case 10:
        return l.earnedLeave;
    case 11:
        return l.absent;
    case 12:
        return l.holidayWorked;
    default:
        return 0;
    }
}

QString lineCell(const PayrollLine &l, const MonthConstants &m, int column)
{
    // Total days is written as a plain number, while the other day columns go through dayCount()
    // and show a dash for zero.
    if (column == 0)
        return QString::number(m.totalDays);
    if (column <= 12)
        return dayCount(dayValue(l, m, column));
    switch (column) {
    case 13:
        return inr(l.earnedPaise);
    case 14:
        return inr(l.otPayPaise);
    case 15:
        return inr(l.bonusPaise);
    case 16:
        return inr(deductionsOf(l));
    case 17:
        return inr(l.netPaise());
    // The slip column falls to the default and has no text; paintCells() draws its pill without
    // asking for one.
    default:
        return {};
    }
}

QString footerCell(const PayrollRegister &r, int column)
{
    // Columns 0 to 3 are left blank in the footer because they describe the month, not a person:
    // adding 25 working days over 4 employees would give a meaningless 100. A sum of zero shows as
    // a dash, as in the rows.
    if (column >= 4 && column <= 12) {
        qint64 sum = 0;
        for (const PayrollLine &l : r.lines)
            sum += dayValue(l, r.constants, column);
        return dayCount(sum);
    }
    // Money sums are taken from the totals that came with the register instead of being added up
    // from the lines here.
    switch (column) {
    case 13:
        return inr(r.totals.earnedPaise);
    case 14:
        return inr(r.totals.otPayPaise);
    case 15:
        return inr(r.totals.bonusPaise);
    case 16:
        return inr(r.totals.deductionsPaise);
    case 17:
        return inr(r.totals.netPaise);
    default:
        return {};
    }
}

PillLook slipLook()
{
    // slipRect() measures this look and paintCells() paints it, so both must use the same one for
    // the clickable area to match the pill on screen.
    return PillLook{.label = u"Slip"_s,
                    .fill = theme().colors().primaryContainer,
                    .color = theme().colors().onPrimaryContainer,
                    .icon = kSlipIcon};
}

} // namespace

const QList<RegisterColumn> &registerColumns()
{
    // Built on the first call and kept until the program ends, so the returned reference and the
    // indices into it stay valid. Widths are for a text scale of 1.0. Inserting or moving an entry
    // shifts the indices used in dayValue(), lineCell(), footerCell(), kSlipColumn and the money
    // range 13 to 17.
    static const QList<RegisterColumn> columns{
        {u"Total days"_s, 52},
        {u"Cal. holidays"_s, 70},
        {u"Weekly off"_s, 64},
        {u"Working days"_s, 70},
        {u"Present"_s, 64, Tone::attendance, AttendanceCode::present},
        {u"WFH full"_s, 52, Tone::attendance, AttendanceCode::wfhFull},
        {u"WFH half"_s, 52, Tone::attendance, AttendanceCode::wfhFull},
        {u"Comp off"_s, 52, Tone::attendance, AttendanceCode::compOff},
        {u"Half day"_s, 52, Tone::attendance, AttendanceCode::halfDay},
        {u"Leave (0 paid)"_s, 64, Tone::attendance, AttendanceCode::unpaidLeave},
        {u"EL (1 paid)"_s, 58, Tone::attendance, AttendanceCode::earnedLeave},
        {u"Absent"_s, 62, Tone::attendance, AttendanceCode::absent},
        {u"Holiday att."_s, 70},
        {u"Earned salary"_s, 110},
        {u"OT pay"_s, 86},
        {u"Bonus"_s, 86},
        {u"Deductions"_s, 96, Tone::attendance, AttendanceCode::absent},
        {u"Net"_s, 116, Tone::primary},
        {u"Slip"_s, 74},
    };
    return columns;
}

int registerScrollWidth()
{
    // At a scale of 1.0 the columns add up to 1350, and with the trailing 12 the result is 1362.
    // The already rounded widths are summed, so at other scales the total still matches where the
    // cells are painted.
    int sum = kTrail;
    for (int i = 0; i < registerColumns().size(); ++i)
        sum += columnWidth(i);
    return sum;
}

int Register::headerBandHeight()
{
    // As tall as the tallest header wrapped in its column, with room above
    // and below: at a larger text a header may take more lines than at 1.0.
    const QFontMetricsF metrics(headerStyle().font());
    qreal tallest = 0;
    for (int i = 0; i < registerColumns().size(); ++i) {
        // The width is what BandCells leaves for the text, and the height is large enough not to
        // limit the wrapping.
        const QRectF room(0, 0, columnWidth(i) - 2 * kRegisterTablePad, 1e4);
        tallest = std::max(
            tallest, metrics.boundingRect(room, Qt::TextWordWrap, registerColumns()[i].header.toUpper()).height());
    }
    // Adds 8 above and 8 below the text: headers 40 high need 56. The designed height stays the
    // minimum, so short headers do not shrink the band.
    return std::max(headerHeight, int(std::ceil(tallest)) + 2 * 8);
}

int Register::rowBandHeight()
{
    // The row has to hold both the name over the pay and the avatar. At a scale of 1.0, with fonts
    // that fit their rooms, the lines need 18 + 16 + 14 = 48 and the avatar 28 + 20 = 48; at 1.5
    // the avatar alone needs 42 + 20 = 62. The tallest wins, with rowHeight as the minimum.
    const int lines = int(lineRoom(nameStyle(), 18) + lineRoom(payStyle(), 16)) + 2 * 7;
    const int avatar = int(std::ceil(28 * textScale())) + 2 * 10;
    return std::max({rowHeight, lines, avatar});
}

int Register::footerBandHeight()
{
    // Measured with weight 800, the heaviest that the footer's sums are painted in.
    return std::max(footerHeight, int(lineRoom(vuvText(13, {.weight = 800}), 18)) + 2 * 12);
}

Register::Register(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The table starts with empty parameters and gets its rows and bands from the first rebuild(),
    // normally through setData().
    m_table = new FrozenTable({});
    m_card = new HrCard(m_table, QMargins(0, 0, 0, 0), 18, this);
    column->addWidget(m_card);
    // The desktop's text size can change while the page is open: the
    // columns and bands are measured again.
    connect(&theme(), &Theme::changed, this, [this] {
        // Other theme changes leave the measurements as they are, so a rebuild is needed only when
        // the text scale differs from the one last built with.
        if (textScale() != m_builtScale)
            rebuild();
    });
}

void Register::setData(const PayrollRegister &reg, const QString &selectedId, bool narrow, const QSet<QString> &pending)
{
    // The members are set before rebuild() because it measures the totals' label and counts the
    // rows from them, and the callbacks it installs read them later.
    m_register = reg;
    m_selected = selectedId;
    m_pending = pending;
    m_narrow = narrow;
    rebuild();
}

QString Register::cellText(int row, int column) const
{
    // A negative row means the footer. Columns here count the frozen name as 0, one more than the
    // scrolling index, so column 18 is "Net" at index 17.
    if (row < 0) {
        if (column == 0)
            return u"Total · "_s + plural(m_register.totals.employees, u"employee"_s);
        return footerCell(m_register, column - 1);
    }
    if (row >= m_register.lines.size())
        return {};
    const PayrollLine &l = m_register.lines[row];
    if (column == 0)
        return l.employeeName;
    return lineCell(l, m_register.constants, column - 1);
}

// Gives the pill's place relative to the top left of a row's scrolling cells, the same for each
// row. Painting, taps, the tooltip and the row's named part all use it. At a scale of 1.0 the
// columns before "Slip" take 1276, so the pill's right edge is at 1276 + 74 - 6 = 1344, and it is
// centred in the row's height.
QRectF Register::slipRect() const
{
    int x = 0;
    for (int i = 0; i < kSlipColumn; ++i)
        x += columnWidth(i);
    const QSizeF size = VuvPill::measure(slipLook(), PillSize::dense);
    const qreal right = x + columnWidth(kSlipColumn) - kRegisterTablePad;
    return QRectF(right - size.width(), (rowBandHeight() - size.height()) / 2, size.width(), size.height());
}

void Register::rebuild()
{
    // Remembered so that the theme handler can tell whether the text scale has changed since this
    // build.
    m_builtScale = textScale();
    FrozenTableParams params;
    // The names and monthly pay take more room with a larger text: the column
    // grows with it, narrow too, so that a name read whole at the designed
    // size is not cut at a larger one (the figures scroll beside it). Only a
    // name too long for the column at any size ends in "…".
    // The totals' label ("Total · 4 employees") is no name: the column keeps
    // it whole (16 before it, 8 after, as its band paints it).
    const qreal total = QFontMetricsF(vuvText(13, {.weight = 700}).font()).horizontalAdvance(cellText(-1, 0)) + 24;
    // At a scale of 1.25 the column is at least 250 wide, or 200 when narrow, and wider if the
    // totals' label needs it.
    params.frozenWidth = int(std::ceil(std::max((m_narrow ? 160 : 200) * textScale(), total)));
    params.scrollWidth = registerScrollWidth();
    params.headerHeight = headerBandHeight();
    params.headerFrozen = new BandLabel(u"EMPLOYEE"_s, true);
    params.headerCells = new BandCells(true, [](int c) { return registerColumns()[c].header; });
    params.rowCount = int(m_register.lines.size());
    params.rowHeight = rowBandHeight();
    params.frozenCell = [this](QPainter &p, int row, const QRectF &rect, bool) { paintFrozen(p, row, rect); };
    params.rowCells = [this](QPainter &p, int row, const QRectF &rect, bool) { paintCells(p, row, rect); };
    // The order of the checks is the precedence: selection hides the hover colour, and hover hides
    // the tint of an adjusted line. The empty check keeps "nothing selected" from matching a line
    // whose id is empty.
    params.rowColor = [this](int row, bool hovered) -> std::optional<QColor> {
        if (row < 0 || row >= m_register.lines.size())
            return std::nullopt;
        const PayrollLine &l = m_register.lines[row];
        if (!m_selected.isEmpty() && l.employeeId == m_selected)
            return HrTonesX::hr().selected;
        if (hovered)
            return theme().isDark() ? theme().colors().surfaceContainerHigh : theme().colors().surfaceContainerLow;
        if (l.adjusted)
            return HrTonesX::hr().dirty;
        return theme().cardColor();
    };
    params.onRowTap = [this](int row) {
        if (row >= 0 && row < m_register.lines.size() && m_actions.openRow)
            m_actions.openRow(m_register.lines[row]);
    };
    params.onCellTap = [this](int row, QPointF at) {
        // The tap area reaches 4 beyond the pill at the sides and 6 above and below, which makes a
        // small target easier to hit.
        if (row < 0 || row >= m_register.lines.size() || !slipRect().adjusted(-4, -6, 4, 6).contains(at))
            return false;
        if (m_actions.openSlip)
            m_actions.openSlip(m_register.lines[row]);
        // A tap on the pill is reported as handled even when no openSlip action is set; a tap
        // elsewhere in the cells returns false.
        return true;
    };
    params.cellToolTip = [this](int, QPointF at) { return slipRect().contains(at) ? u"Salary slip"_s : QString(); };
    params.rowParts = [this](int row) {
        if (row < 0 || row >= m_register.lines.size())
            return QList<FrozenRowPart>();
        // The last value tells whether the slip can be opened at all, which depends on the action
        // having been given.
        return QList<FrozenRowPart>{
            {u"Salary slip for "_s + m_register.lines[row].employeeName, slipRect(), bool(m_actions.openSlip)}};
    };
    params.footerHeight = footerBandHeight();
    params.footerFrozen = new BandLabel(cellText(-1, 0), false);
    // BandCells counts scrolling columns from 0 while cellText() has the name at 0, hence the 1
    // added.
    params.footerCells = new BandCells(false, [this](int c) { return cellText(-1, c + 1); });
    params.footerColor = [] { return HrTonesX::hr().selected; };
    params.maxHeight = maxHeight;
    params.name = u"Payroll register"_s;
    params.rowLabel = [this](int row) {
        if (row < 0 || row >= m_register.lines.size())
            return QString();
        const PayrollLine &l = m_register.lines[row];
        // The rows show a pending adjustment by colour alone, so the label says it in words.
        return l.employeeName + u", net "_s + inr(l.netPaise()) +
               (m_pending.contains(l.employeeId) ? u", adjustment not confirmed yet"_s : QString());
    };
    m_table->setParams(std::move(params));
    // The card places its child by hand, so a new height has to be announced
    // up to the column that lays the page out.
    m_table->updateGeometry();
    m_card->updateGeometry();
    updateGeometry();
}

void Register::paintFrozen(QPainter &p, int row, const QRectF &rect) const
{
    if (row < 0 || row >= m_register.lines.size())
        return;
    const PayrollLine &l = m_register.lines[row];
    p.setRenderHint(QPainter::Antialiasing);
    // Its initials grow with the text, so the circle does too.
    const qreal side = std::ceil(28 * textScale());
    // Centred on the row's height, starting at the same 16 as the band labels.
    const QRectF avatar(rect.left() + 16, rect.center().y() - side / 2, side, side);
    const StateColors colors = avatarColors(l.employeeName);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.fill);
    p.drawEllipse(avatar);
    p.setFont(vuvText(avatarTextSize(side), {.weight = 700}).font());
    p.setPen(colors.fg);
    drawReportedText(p, avatar, Qt::AlignCenter, initials(l.employeeName));

    // The 18 taken off is the gap of 10 after the avatar plus 8 at the right edge. In a column 200
    // wide at a scale of 1.0 the avatar spans 16 to 44 and the text 54 to 192.
    const QRectF text(avatar.right() + 10, rect.top(), rect.right() - avatar.right() - 18, rect.height());
    const QFont nameFont = nameStyle().font();
    const QFont payFont = payStyle().font();
    // The two lines take the height their fonts need (18 and 16 at 1.0),
    // centred together: a fixed box would cut a larger name's descenders.
    const qreal nameHeight = lineRoom(nameStyle(), 18);
    const qreal payHeight = lineRoom(payStyle(), 16);
    const qreal top = text.center().y() - (nameHeight + payHeight) / 2;
    // The font has to be set before the name is shortened below, because p.fontMetrics() measures
    // with the painter's current font.
    p.setFont(nameFont);
    p.setPen(theme().colors().onSurface);
    const QRectF nameBox(text.left(), top, text.width(), nameHeight);
    drawReportedText(p, nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     p.fontMetrics().elidedText(l.employeeName, Qt::ElideRight, int(text.width())), l.employeeName);
    p.setFont(payFont);
    p.setPen(theme().colors().onSurfaceVariant);
    drawReportedText(p, QRectF(text.left(), top + nameHeight, text.width(), payHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, formatInr(l.monthlySalaryPaise, 0) + u"/mo"_s);
}

void Register::paintCells(QPainter &p, int row, const QRectF &rect) const
{
    if (row < 0 || row >= m_register.lines.size())
        return;
    const PayrollLine &l = m_register.lines[row];
    const QRectF clip = p.clipBoundingRect();
    const QFont dayFont = vuvText(13, {.weight = 500, .tabularFigures = true}).font();
    const QFont moneyFont = vuvText(13, {.weight = 600, .tabularFigures = true}).font();
    const QFont netFont = vuvText(13, {.weight = 800, .tabularFigures = true}).font();
    qreal x = rect.left();
    const QList<RegisterColumn> &columns = registerColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF cell(x, rect.top(), columnWidth(i), rect.height());
        // Moved on before the clip check, so that skipped cells still count towards the position
        // of the next one.
        x += cell.width();
        // Columns scrolled out of view are not painted. An empty clip rectangle is taken as no
        // clipping, and then all cells are drawn.
        if (!clip.isEmpty() && !cell.intersects(clip))
            continue;
        if (i == kSlipColumn) {
            p.setRenderHint(QPainter::Antialiasing);
            // slipRect() is relative to the row, so it is shifted to where this row is being
            // painted.
            VuvPill::paint(p, slipRect().translated(rect.topLeft()), slipLook(), PillSize::dense);
            continue;
        }
        const QString text = lineCell(l, m_register.constants, i);
        p.setFont(i == 17 ? netFont : (i >= 13 ? moneyFont : dayFont));
        // An adjustment on its way: its figures in the pending style until it is confirmed.
        const bool pending = i >= 13 && m_pending.contains(l.employeeId);
        p.setPen(text == u"–"_s || pending ? HrTonesX::hr().muted : theme().colors().onSurface);
        drawReportedText(p, cell.adjusted(kRegisterTablePad, 0, -kRegisterTablePad, 0),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace vuv::staff::payroll
