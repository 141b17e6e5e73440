/*
 * Lays out one day's report as an A4 document and either paints it on a given device or returns it
 * as PDF bytes. paintReportPdf() reads the day, loads the fonts, lets a short-lived document
 * object fill a PageFlow with the footer, texts and task table, and then has the flow paint.
 * reportPdf() runs that over a writer into a memory buffer. A report date that doesn't parse
 * throws before anything is drawn.
 */
#include "features/employee/reports/ReportPdf.h"

#include "Errors.h"
#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "documents/PageFlow.h"
#include "documents/PdfMetadata.h"
#include "enums/DprStatus.h"
#include "features/employee/widgets/EmployeeText.h"
#include "files/SafeFileName.h"
#include "ui/StatusSelector.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace vuv::employee {

namespace {

const QColor kEmployeeReportPdfInk(0x1B, 0x1A, 0x23);
const QColor kGrey(0x58, 0x56, 0x69);
const QColor kHeaderBand(0xF4, 0xF2, 0xFA);
const QColor kEmployeeReportPdfRule(0xD6, 0xD3, 0xE3);
constexpr qreal kEmployeeReportPdfMargin = 40;
constexpr qreal kFooterHeight = 16;

// Holds references to the flow, fonts and report, so all three must outlive it. paintReportPdf()
// uses it as a temporary for the single call of add().
class EmployeeReportPdfReportDocument
{
public:
    EmployeeReportPdfReportDocument(PageFlow &flow, const PdfFonts &fonts, const DprReport &report, QDate day)
        : m_flow(flow), m_fonts(fonts), m_report(report), m_day(day)
    {}

    void add()
    {
        // The flow paints after this object is gone: the footer keeps its own style.
        const PdfTextStyle footerStyle = style(PdfFonts::regular, 8, kGrey);
        // Page number and count arrive as arguments, so the text is built anew for each call.
        // Subtracting the text's height from the box's bottom sets the line on the lower edge.
        m_flow.setFooter(kFooterHeight, [footerStyle](QPainter &p, const QRectF &box, int page, int pages) {
            const QString text = QStringLiteral("Vozivida · page %1 of %2").arg(page).arg(pages);
            const PdfText footer(text, footerStyle, box.width(), Qt::AlignRight);
            footer.draw(p, QPointF(box.left(), box.bottom() - footer.height()));
        });

        m_flow.addText(QStringLiteral("Daily progress report"), style(PdfFonts::bold, 20, kEmployeeReportPdfInk));
        m_flow.addSpace(4);
        m_flow.addText(dayLine(), style(PdfFonts::regular, 10, kGrey));
        m_flow.addSpace(2);
        m_flow.addText(employeeLine(), style(PdfFonts::regular, 10, kGrey));
        m_flow.addSpace(18);
        m_flow.addTable(taskTable());

        m_flow.addSpace(16);
        addLabel(QStringLiteral("Roadblocks"));
        m_flow.addSpace(3);
        // Trimming serves only the test: roadblocks of nothing but spaces print as "None", while
        // other text keeps its own spacing. The plan below has no such fallback and prints as
        // filed.
        const QString roadblocks =
            m_report.roadblocks.trimmed().isEmpty() ? QStringLiteral("None") : m_report.roadblocks;
        m_flow.addText(roadblocks, style(PdfFonts::regular, 10.5, Qt::black));
        m_flow.addSpace(12);
        addLabel(QStringLiteral("Plan for tomorrow"));
        m_flow.addSpace(3);
        m_flow.addText(m_report.planTomorrow, style(PdfFonts::regular, 10.5, Qt::black));

        // Without comments the document ends at the plan, with no heading over an empty section.
        if (m_report.comments.isEmpty())
            return;
        m_flow.addSpace(16);
        addLabel(QStringLiteral("Comments"));
        for (const DprComment &comment : m_report.comments) {
            m_flow.addSpace(6);
            m_flow.addText(comment.authorName + QStringLiteral(" · ") + stamp(comment.createdAt),
                           style(PdfFonts::regular, 8.5, kGrey));
            m_flow.addText(comment.body, style(PdfFonts::regular, 10, Qt::black));
        }
    }

private:
    PdfTextStyle style(PdfFonts::Face face, qreal size, const QColor &color, qreal spacing = 0) const
    {
        // Spacing is a share of the font size, not points: addLabel() passes 0.6 / 8.5, about
        // 0.07, and 0.07 × 8.5 gives back the 0.6 pt.
        return {m_fonts.font(face), size, color, spacing};
    }

    void addLabel(const QString &text)
    {
        // 0.6 pt of tracking at 8.5 pt.
        m_flow.addText(text.toUpper(), style(PdfFonts::regular, 8.5, kGrey, 0.6 / 8.5));
    }

    QString dayLine() const
    {
        static const DatePattern pattern(u"EEEE, d MMMM yyyy");
        return pattern.format(m_day) + QStringLiteral(" · filed ") + clockTime(m_report.createdAt) +
               QStringLiteral(" · ") + vuv::label(m_report.status);
    }

    QString employeeLine() const
    {
        QStringList parts;
        // Blank parts are left out before joining, so no separator stands alone: with an empty
        // code the line reads name · department. If all three are blank, the line is empty.
        for (const QString &part : {m_report.employeeName, m_report.employeeCode, m_report.department}) {
            if (!part.trimmed().isEmpty())
                parts << part;
        }
        return parts.join(QStringLiteral(" · "));
    }

    PdfTable taskTable() const
    {
        PdfTable table;
        // 26 pt rather than 20: after the padding, 20 pt leaves room for one digit,
        // and a tenth task's number would break over two lines.
        table.columns = {{.width = 26}, {.flex = 2}, {.flex = 3.2}, {.width = 66}};
        table.rules = PdfRules::underRows;
        table.ruleWidth = 0.5;
        table.ruleColor = kEmployeeReportPdfRule;
        // The column widths must allow for this on both sides: 26 leaves 16 pt for the task number
        // and 66 leaves 56 pt for the status. A wider padding needs wider fixed columns.
        table.padding = QMarginsF(5, 5, 5, 5);
        const PdfTextStyle head = style(PdfFonts::bold, 9, kEmployeeReportPdfInk);
        PdfRow header;
        header.fill = kHeaderBand;
        for (const QString &title :
             {QStringLiteral("#"), QStringLiteral("Task"), QStringLiteral("What was done"), QStringLiteral("Status")})
            header.cells << PdfCell{title, head, Qt::AlignHCenter | Qt::AlignTop};
        table.header = header;
        const PdfTextStyle body = style(PdfFonts::regular, 9.5, kEmployeeReportPdfInk);
        // Rows keep the report's task order and are numbered from 1. A report without tasks still
        // gets the table with its header row.
        for (int i = 0; i < m_report.tasks.size(); ++i) {
            const DprTask &task = m_report.tasks[i];
            PdfRow row;
            row.cells << PdfCell{QString::number(i + 1), body} << PdfCell{task.name, body}
                      << PdfCell{task.description, body} << PdfCell{StatusSelector::accessibleLabel(task.status), body};
            table.rows << row;
        }
        return table;
    }

    PageFlow &m_flow;
    const PdfFonts &m_fonts;
    const DprReport &m_report;
    QDate m_day;
};

// Throws FormatError instead of returning an empty date, so callers can use the result unchecked.
// The message carries the raw date text.
QDate reportDay(const DprReport &report)
{
    const std::optional<QDate> day = parseDay(report.reportDate);
    if (!day)
        throw FormatError(QStringLiteral("This report's date doesn't read: ") + report.reportDate);
    return *day;
}

} // namespace

// Everything that can be refused about the date is settled before the device is touched. The faces
// stay in scope until the flow has painted, since text added by the document object is drawn only
// in paint().
void paintReportPdf(QPagedPaintDevice &device, const DprReport &report, const FontReader &fonts)
{
    const QDate day = reportDay(report);
    const PdfFontsPtr faces = PdfFonts::load(fonts);
    PageFlow flow({kA4Points, QMarginsF(kEmployeeReportPdfMargin, kEmployeeReportPdfMargin, kEmployeeReportPdfMargin,
                                        kEmployeeReportPdfMargin)});
    EmployeeReportPdfReportDocument(flow, *faces, report, day).add();
    flow.paint(device);
}

QByteArray reportPdf(const DprReport &report, const FontReader &fonts)
{
    // Checked before a writer exists, so a failure never starts a document.
    reportDay(report);
    const PdfFontsPtr faces = PdfFonts::load(fonts);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so the bytes returned
        // are those of a finished document.
        QPdfWriter writer(&buffer);
        applyPdfMetadata(writer, {QStringLiteral("DPR ") + report.reportDate, report.employeeName});
        paintReportPdf(writer, report, fonts);
    }
    return buffer.data();
}

// Code E17 and day 2024-05-02 give "DPR-E17-2024-05-02.pdf" as the name handed to safeFileName().
// The date goes in as raw text, so this works for a report whose date doesn't parse.
QString reportPdfFileName(const DprReport &report)
{
    return safeFileName(QStringLiteral("DPR-") + report.employeeCode + QLatin1Char('-') + report.reportDate +
                        QStringLiteral(".pdf"));
}

} // namespace vuv::employee
