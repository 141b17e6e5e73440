/*
 * Measures a payslip's texts, queues them as blocks on a PageFlow and paints them onto a paged
 * device, or into PDF bytes in memory. payslipPdf wraps a buffer in a PDF writer and hands it to
 * paintPayslip, which loads the fonts, fills the flow through PayslipPage and paints it last.
 * Layout and painting are separate phases: a block is given its height first and a closure that
 * draws it later. The closures therefore carry copies of the measured texts, and the offsets they
 * draw at have to match the height announced for the block.
 */
#include "features/employee/documents/PayslipPdf.h"

#include "dates/Dates.h"
#include "documents/PageFlow.h"
#include "documents/PdfFonts.h"
#include "documents/PdfMetadata.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/widgets/EmployeeText.h"
#include "money/Money.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace vuv::employee {

namespace {

namespace palette {
// QColor reads these numbers as red, green and blue and ignores the alpha byte, so the colours are
// opaque although no alpha is written.
const QColor muted(0x585669);
const QColor panel(0x4A3AD0);
const QColor rule(0xD6D3E3);
const QColor ink(Qt::black);
const QColor white(Qt::white);
} // namespace palette

constexpr qreal kPayslipPdfMargin = 40;
// Serves both as the space between sections and as the padding inside the net panel; changing it
// moves both.
constexpr qreal kPayslipPdfGap = 14;
// Width given to the key of a fact row; the value starts at this offset and wraps in what is left
// of the line.
constexpr qreal kKeyWidth = 90;

// Paid days with the day counts that make them up.
QString paidDaysText(const PayrollLine &line)
{
    // The arguments belong to the last literal alone, because the member call binds tighter than
    // +. Each .arg() fills the lowest marker still open, so the order of the calls has to follow
    // %1 to %9. WFH adds up the full and the half days.
    return dayCount(line.paidDays) + QStringLiteral(" of ") + QString::number(line.totalDays) +
           QStringLiteral(" (P %1 · WFH %2 · HD %3 · EL %4 · PL %5 · A %6 · CO %7 · WO %8 · H %9)")
               .arg(line.present)
               .arg(line.wfhFull + line.wfhHalf)
               .arg(line.halfDay)
               .arg(line.earnedLeave)
               .arg(line.unpaidLeave)
               .arg(line.absent)
               .arg(line.compOff)
               .arg(line.weeklyOffs)
               .arg(line.holidays);
}

// Queues the blocks of one slip. It keeps references to the flow, the fonts and the slip, so all
// three must outlive it; the drawing closures in turn outlive this object and must not use its
// members.
class PayslipPage
{
public:
    PayslipPage(PageFlow &flow, const PdfFonts &fonts, const Payslip &slip)
        : m_flow(flow), m_fonts(fonts), m_slip(slip), m_width(flow.contentWidth())
    {}

    // The order of the calls is the order on the page. A month key that does not read makes
    // payslipFormula throw while blocks are still being queued, so nothing has been painted by
    // then.
    void add()
    {
        const PayrollLine &line = m_slip.line;
        m_flow.addText(m_slip.companyName, style(PdfFonts::bold, 18));
        // An empty address or GSTIN queues no block, so it leaves no blank line under the company
        // name.
        if (!m_slip.companyAddress.isEmpty())
            m_flow.addText(m_slip.companyAddress, style(PdfFonts::regular, 9, palette::muted));
        if (!m_slip.companyGstin.isEmpty())
            m_flow.addText(QStringLiteral("GSTIN ") + m_slip.companyGstin, style(PdfFonts::regular, 9, palette::muted));
        m_flow.addSpace(kPayslipPdfGap);
        netPanel();
        m_flow.addSpace(kPayslipPdfGap);
        facts();
        m_flow.addSpace(kPayslipPdfGap);
        label(QStringLiteral("Earnings"));
        for (const MoneyLine &row : earningRows(m_slip))
            amountRow(row, false);
        m_flow.addSpace(8);
        label(QStringLiteral("Deductions"));
        for (const MoneyLine &row : deductionRows(m_slip))
            amountRow(row, true);
        netSalary(line.netPaise());
        m_flow.addSpace(kPayslipPdfGap);
        m_flow.addText(payslipFormula(m_slip), style(PdfFonts::regular, 8.5, palette::muted));
        // The footer is a local that the closure copies, since it is drawn after add() has
        // returned.
        const PdfText footer(payslipFooter(m_slip), style(PdfFonts::regular, 8, palette::muted), m_width);
        m_flow.addBottomBlock(footer.height(), [footer](QPainter &p, const QRectF &r) { footer.draw(p, r.topLeft()); });
    }

private:
    PdfTextStyle style(PdfFonts::Face face, qreal size, const QColor &color = palette::ink, qreal spacing = 0) const
    {
        // The font's ligatures ("fi", "ff") reach the PDF without their
        // letters, so a reader copying "weekly offs" gets "weekly o s".
        QFont font = m_fonts.font(face);
        font.setStyleStrategy(QFont::PreferNoShaping);
        return {font, size, color, spacing};
    }

    //  ┌ 14 ───────────────────────────────┐
    //  │ Payslip · March 2025   (10, white) │
    //  │ 4                                  │
    //  │ ₹42,000.00             (24, bold)  │
    //  │ Rupees … Only          (9)         │
    //  └ 14 ───────────────────────────────┘
    void netPanel()
    {
        // The padding comes off both sides. On A4, about 595 points wide, the margins of 40 leave
        // about 515, and the panel's texts wrap at about 487.
        const qreal inner = m_width - 2 * kPayslipPdfGap;
        const qint64 net = m_slip.line.netPaise();
        const PdfText heading(QStringLiteral("Payslip · ") + monthTitle(m_slip.yearMonth),
                              style(PdfFonts::regular, 10, palette::white), inner);
        const PdfText amount(formatInr(net), style(PdfFonts::bold, 24, palette::white), inner);
        const PdfText words(amountInWords(net), style(PdfFonts::regular, 9, palette::white), inner);
        // Adds up the same steps the closure takes: padding, heading, 4, amount, words, padding. A
        // change to one without the other lets the texts run out of the panel or leaves a hole in
        // it.
        const qreal height = kPayslipPdfGap + heading.height() + 4 + amount.height() + words.height() + kPayslipPdfGap;
        m_flow.addBlock(height, [=](QPainter &p, const QRectF &r) {
            QPainterPath shape;
            shape.addRoundedRect(r, 10, 10);
            p.fillPath(shape, palette::panel);
            QPointF at = r.topLeft() + QPointF(kPayslipPdfGap, kPayslipPdfGap);
            heading.draw(p, at);
            at.ry() += heading.height() + 4;
            amount.draw(p, at);
            at.ry() += amount.height();
            words.draw(p, at);
        });
    }

    void fact(const QString &key, const QString &value)
    {
        const PdfText keyText(key, style(PdfFonts::regular, 9, palette::muted), kKeyWidth);
        const PdfText valueText(value, style(PdfFonts::regular, 9.5), m_width - kKeyWidth);
        // Either text may wrap, so the taller one sets the height, with 2 above and 2 below.
        const qreal height = 2 + qMax(keyText.height(), valueText.height()) + 2;
        m_flow.addBlock(height, [=](QPainter &p, const QRectF &r) {
            // Both on one baseline: the smaller key sits lower by the difference of the first lines.
            const qreal shift = qMax<qreal>(0, valueText.linesHeight(0, 1) - keyText.linesHeight(0, 1));
            // If the first lines are 14 and 13 high, the shift is 1 and the key starts 0.8 lower
            // than the value. The bound of 0 above keeps the key from moving up out of its row.
            keyText.draw(p, r.topLeft() + QPointF(0, 2 + shift * 0.8));
            valueText.draw(p, r.topLeft() + QPointF(kKeyWidth, 2));
        });
    }

    void facts()
    {
        // Employee and paid days are shown for every slip; a row between them appears when its
        // value is there, so no key stands beside a blank.
        const PayslipEmployee &who = m_slip.employee;
        fact(QStringLiteral("Employee"), who.name + QStringLiteral(" (") + who.code + u')');
        if (!who.designation.isEmpty())
            fact(QStringLiteral("Designation"), who.designation);
        if (!who.department.isEmpty())
            fact(QStringLiteral("Department"), who.department);
        if (who.joiningDate)
            fact(QStringLiteral("Joined"), dayLong(*who.joiningDate));
        if (!who.bankAccountMasked.isEmpty())
            fact(QStringLiteral("Bank"), who.bankAccountMasked);
        if (!who.pan.isEmpty())
            fact(QStringLiteral("PAN"), who.pan);
        if (!who.uan.isEmpty())
            fact(QStringLiteral("UAN"), who.uan);
        fact(QStringLiteral("Paid days"), paidDaysText(m_slip.line));
    }

    void label(const QString &text)
    {
        // The last argument writes the letter spacing as a fraction of the text size, 0.6 over 8.5
        // or about 0.07. The two 8.5s belong together.
        m_flow.addText(text.toUpper(), style(PdfFonts::regular, 8.5, palette::muted, 0.6 / 8.5));
    }

    // [label   detail (muted, smaller)          ]  [− ₹1,800.00]
    void amountRow(const MoneyLine &row, bool deduction)
    {
        // A deduction of ₹1,800.00 reads "− ₹1,800.00". A deduction of 0 gets no minus sign, so
        // the placeholder row stays a plain zero.
        QString amount = formatInr(row.paise);
        if (deduction && row.paise > 0)
            amount = QStringLiteral("\u2212 ") + amount;
        const PdfText amountText(amount, style(PdfFonts::regular, 10));
        // The amount is measured first and the label gets the rest, less a gap of 12. With a width
        // of 515 and an amount of 60 that is 443; however wide the amount is, at least 40 remain.
        const qreal free = qMax<qreal>(40, m_width - amountText.width() - 12);
        // Measured with 0 as the width to learn how long the label is on one line. It is laid out
        // again at the free width when it is longer than that.
        const PdfText labelText(row.label, style(PdfFonts::regular, 10), 0);
        const bool labelFits = labelText.width() <= free;
        const PdfText labelShown = labelFits ? labelText : PdfText(row.label, style(PdfFonts::regular, 10), free);
        const qreal detailX = labelShown.width() + 7.5; // three blanks at 10 points
        // The detail follows the label on the same line and is dropped when fewer than 20 points
        // remain. With 443 free and a label of 70 it starts at 77.5 and has 365.5. It is elided,
        // not wrapped, which is why the row height below leaves it out.
        const PdfText detailText = row.detail.isEmpty() || free - detailX < 20
                                       ? PdfText()
                                       : PdfText(row.detail, style(PdfFonts::regular, 8.5, palette::muted),
                                                 free - detailX, Qt::AlignLeft, PdfText::Wrap::elide);
        const qreal height = 3 + qMax(labelShown.height(), amountText.height()) + 3;
        m_flow.addBlock(height, [=](QPainter &p, const QRectF &r) {
            labelShown.draw(p, r.topLeft() + QPointF(0, 3));
            if (!detailText.isEmpty()) {
                const qreal shift = labelShown.linesHeight(0, 1) - detailText.linesHeight(0, 1);
                detailText.draw(p, r.topLeft() + QPointF(detailX, 3 + shift * 0.8));
            }
            // Right-aligned by starting one text width before the right edge, so the amounts of
            // all rows end in one column.
            amountText.draw(p, QPointF(r.right() - amountText.width(), r.top() + 3));
        });
    }

    void netSalary(qint64 net)
    {
        const PdfText label(QStringLiteral("Net salary"), style(PdfFonts::bold, 12));
        const PdfText amount(formatInr(net), style(PdfFonts::bold, 12));
        // Space of 6, a rule 0.8 thick, another 6, then the text. The closure repeats these
        // numbers for its offsets, so the two change together.
        const qreal height = 6 + 0.8 + 6 + qMax(label.height(), amount.height());
        m_flow.addBlock(height, [=](QPainter &p, const QRectF &r) {
            p.fillRect(QRectF(r.left(), r.top() + 6, r.width(), 0.8), palette::rule);
            const qreal top = r.top() + 6 + 0.8 + 6;
            label.draw(p, QPointF(r.left(), top));
            amount.draw(p, QPointF(r.right() - amount.width(), top));
        });
    }

    PageFlow &m_flow;
    const PdfFonts &m_fonts;
    const Payslip &m_slip;
    const qreal m_width;
};

} // namespace

QString payslipFooter(const Payslip &slip)
{
    QString text = QStringLiteral("Computer-generated payslip");
    if (slip.finalisedAt) {
        // The day the payroll was finalised where the employee is, not the
        // date part of a UTC instant (an evening in India is the next day).
        std::optional<QDate> day;
        // A text that does not read as an instant falls back to its first ten characters, enough
        // for a day such as "2025-03-31" with anything after it.
        if (const std::optional<QDateTime> instant = parseInstant(*slip.finalisedAt))
            day = dayOnly(*instant);
        else
            day = parseDay(slip.finalisedAt->left(10));
        // When neither reading gives a day the date is left out, and the sentence still closes
        // properly.
        if (day)
            text += QStringLiteral(", finalised ") + dayLong(formatDay(*day));
    }
    return text + QStringLiteral(". No signature required.");
}

void paintPayslip(QPagedPaintDevice &device, const Payslip &slip)
{
    const PdfFontsPtr fonts = PdfFonts::load();
    PageFlow flow({kA4Points, QMarginsF(kPayslipPdfMargin, kPayslipPdfMargin, kPayslipPdfMargin, kPayslipPdfMargin)});
    // The page object is gone at the end of this statement, before paint() runs the closures it
    // queued.
    PayslipPage(flow, *fonts, slip).add();
    flow.paint(device);
}

QByteArray payslipPdf(const Payslip &slip)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read, so the bytes are taken
        // when nothing can write to them any more.
        QPdfWriter writer(&buffer);
        applyPdfMetadata(writer, {QStringLiteral("Payslip ") + slip.yearMonth, slip.companyName});
        paintPayslip(writer, slip);
    }
    return buffer.data();
}

} // namespace vuv::employee
