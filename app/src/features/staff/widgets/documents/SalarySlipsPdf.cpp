/*
 * Lays payslips out as pages and paints them onto a paged device, or into PDF bytes in memory.
 * paintSalarySlips() starts a page for each slip and lets a short-lived SlipPage add its blocks to
 * one shared PageFlow; the device is handed over only at the end. A block is measured first, then
 * added as a height and a drawing closure, and the two must agree. The closures hold copies of
 * their texts and sizes, as they can run after the SlipPage that made them is gone.
 */
#include "features/staff/widgets/documents/SalarySlipsPdf.h"

#include "Errors.h"
#include "documents/PageFlow.h"
#include "documents/PdfBrandMark.h"
#include "documents/PdfFonts.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/SalarySlipContent.h"
#include "money/Money.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>

namespace vuv::staff {

namespace {

namespace slipColor = slip::palette;

constexpr qreal kSalarySlipsPdfBlockGap = 18;
// Points. Two cells and the gap take 243 + 20 + 243 = 506, just inside a content width of 507.
constexpr qreal kSalarySlipsPdfInfoCellWidth = 243;
constexpr qreal kSalarySlipsPdfInfoGapAcross = 20;
constexpr qreal kSalarySlipsPdfInfoGapDown = 6;

// Adds one slip to the flow. It keeps references, so flow, fonts and slip must outlive it. Drawing
// closures must copy what they need into locals first: using a member inside one would capture
// `this`, which is gone when the flow paints.
class SlipPage
{
public:
    SlipPage(PageFlow &flow, const PdfFonts &fonts, const Payslip &slip)
        : m_flow(flow), m_fonts(fonts), m_slip(slip), m_width(flow.contentWidth())
    {}

    // The order of the calls is the order down the page. The gaps are added here, so the blocks
    // themselves carry no outer space.
    void add()
    {
        header();
        m_flow.addSpace(kSalarySlipsPdfBlockGap);
        infoGrid();
        m_flow.addSpace(kSalarySlipsPdfBlockGap);
        attendanceStrip();
        m_flow.addSpace(kSalarySlipsPdfBlockGap);
        amountsTable();
        m_flow.addSpace(kSalarySlipsPdfBlockGap);
        netPanel();
        // Without a note neither the text nor its 10 pt gap is added.
        if (!m_slip.line.note.isEmpty()) {
            m_flow.addSpace(10);
            m_flow.addText(QStringLiteral("Note: ") + m_slip.line.note, style(PdfFonts::regular, 10, slipColor::body));
        }
        footer();
    }

private:
    PdfTextStyle style(PdfFonts::Face face, qreal size, const QColor &c = slipColor::ink, qreal spacing = 0) const
    {
        return {m_fonts.font(face), size, c, spacing};
    }

    //  [mark] 12 [company name / address line]  12  [title / month] (right-aligned)
    //  14
    //  ===== 2 pt ink rule =====
    void header()
    {
        // Made without a width, so title and month stay at their natural widths, which then decide
        // the room for the company.
        const PdfText title(slip::title(m_slip), style(PdfFonts::extraBold, 9, slipColor::ink, 0.1));
        const PdfText month(slip::month(m_slip), style(PdfFonts::extraBold, 14));
        const qreal rightWidth = qMax(title.width(), month.width());
        // What is left beside the mark (40), two gaps of 12 and the right column: with 120 pt at
        // the right and 507 in all, 323. The floor of 40 keeps a usable wrap width when the right
        // column is very wide.
        const qreal companyWidth = qMax<qreal>(40, m_width - 40 - 12 - 12 - rightWidth);
        const PdfText name(m_slip.companyName, style(PdfFonts::extraBold, 16), companyWidth);
        const PdfText address(slip::addressLine(m_slip), style(PdfFonts::regular, 9.5, slipColor::body), companyWidth);
        const qreal rowHeight =
            std::max({qreal(40), name.height() + address.height(), title.height() + month.height()});
        // The height is the row, the 14 pt gap and the 2 pt rule; the closure places the rule by
        // the same numbers.
        m_flow.addBlock(rowHeight + 14 + 2, [=](QPainter &p, const QRectF &r) {
            paintPdfBrandMark(p, r.topLeft());
            name.draw(p, r.topLeft() + QPointF(52, 0));
            address.draw(p, r.topLeft() + QPointF(52, name.height()));
            title.draw(p, QPointF(r.right() - title.width(), r.top()));
            month.draw(p, QPointF(r.right() - month.width(), r.top() + title.height()));
            p.fillRect(QRectF(r.left(), r.top() + rowHeight + 14, r.width(), 2), slipColor::ink);
        });
    }

    // Two cells to a line: the label at the left, the value at the right (it
    // wraps rather than run into the label), a dotted rule 4 pt under both.
    void infoGrid()
    {
        struct Cell
        {
            PdfText label;
            PdfText value;
        };
        // Counts one extra gap, because n cells have only n - 1 gaps between them. At 507 pt this
        // is 527 / 263 = 2.003, so two cells; a cell width of 244 would give 527 / 264 = 1.996 and
        // drop to one.
        const int perLine = qMax(1, int((m_width + kSalarySlipsPdfInfoGapAcross) /
                                        (kSalarySlipsPdfInfoCellWidth + kSalarySlipsPdfInfoGapAcross)));
        QList<QList<Cell>> lines;
        for (const slip::Pair &pair : slip::info(m_slip)) {
            if (lines.isEmpty() || lines.last().size() == perLine)
                lines.append(QList<Cell>());
            PdfText label(pair.label, style(PdfFonts::regular, 10, slipColor::muted));
            // The value wraps in what the label leaves over: a label of 80 pt leaves 243 - 80 - 8
            // = 155. A very long label still leaves 20.
            const qreal valueWidth = qMax<qreal>(20, kSalarySlipsPdfInfoCellWidth - label.width() - 8);
            lines.last().append({label, PdfText(pair.value, style(PdfFonts::bold, 10), valueWidth, Qt::AlignRight)});
        }
        // The tallest text of each line, kept for the closure, so that both rules of a line sit at
        // the same height even if only one value wraps.
        QList<qreal> textHeights;
        qreal height = 0;
        for (const auto &line : lines) {
            qreal tallest = 0;
            for (const Cell &cell : line)
                tallest = std::max({tallest, cell.label.height(), cell.value.height()});
            textHeights.append(tallest);
            height += tallest + 4 + 1;
        }
        // Gaps lie between lines only: five lines add 4 * 6 = 24. The qMax keeps an empty list
        // from giving a negative height.
        height += kSalarySlipsPdfInfoGapDown * qMax(0, int(lines.size()) - 1);
        m_flow.addBlock(height, [=](QPainter &p, const QRectF &r) {
            QPen dotted(slipColor::rule, 1);
            // Dash lengths count in pen widths, so this is 1 pt on, 1 pt off. A square cap would
            // lengthen each dash by half a point at both ends and close the gaps.
            dotted.setCapStyle(Qt::FlatCap);
            dotted.setDashPattern({1, 1});
            qreal y = r.top();
            for (int i = 0; i < lines.size(); ++i) {
                for (int c = 0; c < lines[i].size(); ++c) {
                    const qreal x = r.left() + c * (kSalarySlipsPdfInfoCellWidth + kSalarySlipsPdfInfoGapAcross);
                    const Cell &cell = lines[i][c];
                    cell.label.draw(p, QPointF(x, y));
                    cell.value.draw(p, QPointF(x + kSalarySlipsPdfInfoCellWidth - cell.value.width(), y));
                    p.save();
                    p.setPen(dotted);
                    // A pen is centred on its line, so half a point more puts the 1 pt rule wholly
                    // inside the space counted for it.
                    const qreal ruleY = y + textHeights[i] + 4 + 0.5;
                    p.drawLine(QPointF(x, ruleY), QPointF(x + kSalarySlipsPdfInfoCellWidth, ruleY));
                    p.restore();
                }
                y += textHeights[i] + 4 + 1 + kSalarySlipsPdfInfoGapDown;
            }
        });
    }

    void attendanceStrip()
    {
        const QList<slip::Pair> pairs = slip::strip(m_slip);
        // Needs at least one pair, as the width is shared out by their number.
        const qreal cellWidth = m_width / pairs.size();
        QList<PdfText> values;
        QList<PdfText> labels;
        qreal valueHeight = 0;
        qreal labelHeight = 0;
        for (const slip::Pair &pair : pairs) {
            // Centred within the cell by the text itself, which is why the closure draws it from
            // the cell's left edge.
            values.append(PdfText(pair.value, style(PdfFonts::extraBold, 12), cellWidth, Qt::AlignHCenter));
            labels.append(
                PdfText(pair.label, style(PdfFonts::regular, 8.5, slipColor::muted), cellWidth, Qt::AlignHCenter));
            // The tallest value decides where the labels start, so they stay level when one value
            // wraps.
            valueHeight = qMax(valueHeight, values.last().height());
            labelHeight = qMax(labelHeight, labels.last().height());
        }
        m_flow.addBlock(8 + valueHeight + labelHeight + 8, [=](QPainter &p, const QRectF &r) {
            p.save();
            p.setPen(QPen(slipColor::rule, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            p.restore();
            for (int i = 0; i < values.size(); ++i) {
                const qreal x = r.left() + i * cellWidth;
                values[i].draw(p, QPointF(x, r.top() + 8));
                labels[i].draw(p, QPointF(x, r.top() + 8 + valueHeight));
            }
        });
    }

    void amountsTable()
    {
        const auto head = style(PdfFonts::extraBold, 10);
        const auto plain = style(PdfFonts::regular, 10);
        PdfTable table;
        table.padding = QMarginsF(8, 6, 8, 6);
        table.rules = PdfRules::grid;
        table.ruleWidth = 0.8;
        table.ruleColor = slipColor::ink;
        table.header = PdfRow{{{QStringLiteral("Earnings"), head, Qt::AlignLeft},
                               {QStringLiteral("Amount"), head, Qt::AlignRight},
                               {QStringLiteral("Deductions"), head, Qt::AlignLeft},
                               {QStringLiteral("Amount"), head, Qt::AlignRight}},
                              slipColor::headerFill};
        const QList<slip::Amount> earned = slip::earnings(m_slip);
        const QList<slip::Amount> deducted = slip::deductions(m_slip);
        // Gives the label and amount of entry i, or two blanks once the list has ended, so a table
        // row has four cells even when earnings and deductions differ in number.
        const auto cells = [](const QList<slip::Amount> &list, int i, const PdfTextStyle &s) {
            if (i >= list.size())
                return QList<PdfCell>{{QString(), s, Qt::AlignLeft}, {QString(), s, Qt::AlignRight}};
            return QList<PdfCell>{{list[i].label, s, Qt::AlignLeft}, {inr(list[i].paise), s, Qt::AlignRight}};
        };
        for (int i = 0, n = slip::bodyRows(m_slip); i < n; ++i)
            table.rows.append(PdfRow{cells(earned, i, plain) + cells(deducted, i, plain), {}});
        const PayrollLine &l = m_slip.line;
        // Added after the body rows, so the totals close the table.
        table.rows.append(PdfRow{{{QStringLiteral("Gross earnings"), head, Qt::AlignLeft},
                                  {inr(l.grossPaise()), head, Qt::AlignRight},
                                  {QStringLiteral("Total deductions"), head, Qt::AlignLeft},
                                  {inr(l.deductionsPaise()), head, Qt::AlignRight}},
                                 {}});
        // Each label and amount on one line: a column is as wide as its widest
        // text where its share would make that wrap.
        QList<qreal> needed(4, 0);
        // The header is kept apart from the rows but must be measured too. Texts are measured
        // without a width, each in its own cell's style, then 8 + 8 for padding and 1 to spare are
        // added: a text of 90 pt needs 107.
        for (const PdfRow &row : std::as_const(table.rows) + QList<PdfRow>{*table.header}) {
            for (int c = 0; c < 4 && c < row.cells.size(); ++c)
                needed[c] = qMax(needed[c], PdfText(row.cells[c].text, row.cells[c].style).width() +
                                                table.padding.left() + table.padding.right() + 1);
        }
        // By these shares alone, 507 pt would split into about 163.5 for a label column and 90 for
        // an amount column.
        const QList<qreal> widths = slip::columnWidths(needed, {2, 1.1, 2, 1.1}, m_width);
        for (const qreal width : widths)
            table.columns.append({width, 0});
        m_flow.addTable(table);
    }

    void netPanel()
    {
        // Measured first, because the amount keeps its natural width and the words wrap in the
        // rest: 507 less 32 for the sides, 12 for the gap and an amount of 100 leaves 363.
        const PdfText net(inr(m_slip.line.netPaise()), style(PdfFonts::extraBold, 22));
        const qreal leftWidth = qMax<qreal>(40, m_width - 32 - net.width() - 12);
        const PdfText label(QStringLiteral("NET SALARY"), style(PdfFonts::extraBold, 9, slipColor::netLabel, 0.08),
                            leftWidth);
        const PdfText words(m_slip.amountInWordsText(), style(PdfFonts::regular, 10.5, slipColor::body), leftWidth);
        // The taller side sets the panel's height and the other is centred against it. With 26 pt
        // of text at the left and an amount of 30, inner is 30, the panel 58, and the left side
        // starts 14 + 2 = 16 below the top.
        const qreal inner = qMax(label.height() + words.height(), net.height());
        m_flow.addBlock(14 + inner + 14, [=](QPainter &p, const QRectF &r) {
            QPainterPath panel;
            panel.addRoundedRect(r, 8, 8);
            p.fillPath(panel, slipColor::netPanel);
            const qreal leftTop = r.top() + 14 + (inner - label.height() - words.height()) / 2;
            label.draw(p, QPointF(r.left() + 16, leftTop));
            words.draw(p, QPointF(r.left() + 16, leftTop + label.height()));
            net.draw(p, QPointF(r.right() - 16 - net.width(), r.top() + 14 + (inner - net.height()) / 2));
        });
    }

    // Held at the bottom of the page, both sides aligned on their bottom edge.
    void footer()
    {
        const PdfText signatory(QStringLiteral("Authorised signatory"), style(PdfFonts::regular, 9, slipColor::muted));
        // At least as wide as the 120 pt signature line, which is centred in this column.
        const qreal rightWidth = qMax<qreal>(120, signatory.width());
        const qreal leftWidth = qMax<qreal>(40, m_width - rightWidth - 12);
        const PdfText note(QString::fromUtf8(slip::footerNote), style(PdfFonts::regular, 9, slipColor::muted),
                           leftWidth);
        const PdfText made(slip::generated(m_slip), style(PdfFonts::regular, 9, slipColor::muted), leftWidth);
        // Line, gap and signatory. The closure measures the line's top from the bottom edge with
        // this same value.
        const qreal rightHeight = 0.8 + 4 + signatory.height();
        const qreal height = qMax(note.height() + made.height(), rightHeight);
        m_flow.addBottomBlock(height, [=](QPainter &p, const QRectF &r) {
            // Stacked upwards from the bottom edge, so spare height ends up above the note when
            // the right side is taller.
            made.draw(p, QPointF(r.left(), r.bottom() - made.height()));
            note.draw(p, QPointF(r.left(), r.bottom() - made.height() - note.height()));
            const qreal centre = r.right() - rightWidth / 2;
            p.fillRect(QRectF(centre - 60, r.bottom() - rightHeight, 120, 0.8), slipColor::muted);
            signatory.draw(p, QPointF(centre - signatory.width() / 2, r.bottom() - signatory.height()));
        });
    }

    PageFlow &m_flow;
    const PdfFonts &m_fonts;
    const Payslip &m_slip;
    const qreal m_width;
};

} // namespace

void paintSalarySlips(QPagedPaintDevice &device, const QList<Payslip> &slips)
{
    // Checked before fonts are loaded or the device is used, so an empty list leaves the device
    // untouched.
    if (slips.isEmpty())
        throw StateError(QStringLiteral("There are no salary slips to print."));
    const PdfFontsPtr fonts = PdfFonts::load();
    // One flow serves the whole list. Its margins are the side and top padding of the on-screen
    // sheet, in points.
    PageFlow flow({kA4Points, QMarginsF(44, 40, 44, 40)});
    for (int i = 0; i < slips.size(); ++i) {
        // Skipped for the first slip, so that the document does not open with an empty page.
        if (i > 0)
            flow.newPage();
        SlipPage(flow, *fonts, slips[i]).add();
    }
    // The device is first used here, after the last slip has been laid out; an exception during
    // layout leaves nothing painted on it. The fonts are still held at this point.
    flow.paint(device);
}

QByteArray buildSlipsPdf(const QList<Payslip> &slips)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read, so the document is
        // complete by then. The buffer is declared outside it because it must outlive the writer.
        // An empty list throws from here as well.
        QPdfWriter writer(&buffer);
        paintSalarySlips(writer, slips);
    }
    return buffer.data();
}

} // namespace vuv::staff
