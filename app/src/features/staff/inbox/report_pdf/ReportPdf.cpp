/*
 * Turns a report into PDF bytes and offers them for saving. The export builds the whole document
 * in memory first: the date is checked, the fonts are loaded, and the headings, table and texts
 * are added to a page flow, which is painted onto the writer only at the end. A bad date or a font
 * that fails to load therefore stops the work before anything is drawn. Errors travel as
 * exceptions up to attempt(), whose outcome decides which toast appears.
 */
#include "features/staff/inbox/report_pdf/ReportPdf.h"

#include "Errors.h"
#include "dates/Dates.h"
#include "documents/Files.h"
#include "documents/PageFlow.h"
#include "documents/PdfBrandMark.h"
#include "documents/PdfFonts.h"
#include "documents/PdfText.h"
#include "features/staff/inbox/InboxModel.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "files/SafeFileName.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace vuv::staff {

namespace {

const QColor kSubtle(0x45, 0x43, 0x5A);
const QColor kLabel(0x58, 0x56, 0x69);
const QColor kHeaderFill(0xF4, 0xF2, 0xFA);
const QColor kInboxReportPdfRule(0xD6, 0xD3, 0xE3);
constexpr qreal kInboxReportPdfMargin = 40;
constexpr qreal kInboxReportPdfMark = 32;
constexpr qreal kInboxReportPdfMarkGap = 10;

// Adds the report's parts to a flow. It holds references to the flow, the fonts and the report, so
// it must not outlive them; paintReportPdf() uses it as a temporary for a single add().
class InboxReportPdfReportDocument
{
public:
    InboxReportPdfReportDocument(PageFlow &flow, const PdfFonts &fonts, const DprReport &report, QDate day)
        : m_flow(flow), m_fonts(fonts), m_report(report), m_day(day), m_width(flow.contentWidth())
    {}

    void add()
    {
        // The order of these calls is the order on paper, as each one adds below what the flow
        // already holds.
        heading();
        m_flow.addSpace(18);
        label(QStringLiteral("Tasks"));
        m_flow.addSpace(6);
        tasks();
        m_flow.addSpace(14);
        label(QStringLiteral("Roadblocks"));
        // Empty roadblocks print as "None", so the label never stands without an answer.
        m_flow.addText(m_report.roadblocks.isEmpty() ? QStringLiteral("None") : m_report.roadblocks, plain());
        m_flow.addSpace(10);
        label(QStringLiteral("Plan for tomorrow"));
        m_flow.addText(m_report.planTomorrow, plain());
        // Without comments the label is left out too.
        if (!m_report.comments.isEmpty()) {
            m_flow.addSpace(14);
            label(QStringLiteral("Comments"));
            for (const DprComment &c : m_report.comments) {
                m_flow.addSpace(4);
                m_flow.addText(c.authorName + QStringLiteral(" · ") + timeOf(c.createdAt) + QStringLiteral(": ") +
                                   c.body,
                               style(PdfFonts::regular, 10));
            }
        }
    }

private:
    PdfTextStyle style(PdfFonts::Face face, qreal size, QColor color = Qt::black, qreal spacing = 0) const
    {
        return {m_fonts.font(face), size, color, spacing};
    }
    PdfTextStyle plain() const { return style(PdfFonts::regular, 12); }

    void label(const QString &text) { m_flow.addText(text.toUpper(), style(PdfFonts::extraBold, 9, kLabel, 0.5 / 9)); }

    //  [mark 32] 10 Daily progress report (16, extra bold)      Wednesday, 5 Mar 2025
    //               name · code · department (10)          Filed 6:42 PM · Submitted
    void heading()
    {
        const PdfTextStyle small = style(PdfFonts::regular, 10, kSubtle);
        // The right-hand lines are measured first, because the left column gets only the width
        // they leave.
        const PdfText date(dateLong(m_day), small, 0, Qt::AlignRight);
        const PdfText filed(QStringLiteral("Filed ") + timeOf(m_report.createdAt) + QStringLiteral(" · ") +
                                label(m_report.status),
                            small, 0, Qt::AlignRight);
        const qreal rightWidth = std::max(date.width(), filed.width());
        const qreal middle =
            std::max<qreal>(60, m_width - kInboxReportPdfMark - kInboxReportPdfMarkGap - rightWidth - 12);
        const PdfText title(QStringLiteral("Daily progress report"), style(PdfFonts::extraBold, 16), middle);
        const PdfText who(m_report.employeeName + QStringLiteral(" · ") + m_report.employeeCode +
                              QStringLiteral(" · ") + m_report.department,
                          small, middle);
        const qreal leftHeight = title.height() + who.height();
        const qreal rightHeight = date.height() + filed.height();
        const qreal height = std::max({kInboxReportPdfMark, leftHeight, rightHeight});
        // Runs when the flow is painted, after this method has returned and the document object is
        // gone. The texts and sizes are therefore captured by copy. Using a member here would
        // capture `this` and leave it dangling.
        m_flow.addBlock(height, [=](QPainter &p, const QRectF &r) {
            paintPdfBrandMark(p, QPointF(r.left(), r.top() + (height - kInboxReportPdfMark) / 2), kInboxReportPdfMark);
            const qreal x = r.left() + kInboxReportPdfMark + kInboxReportPdfMarkGap;
            const qreal top = r.top() + (height - leftHeight) / 2;
            title.draw(p, QPointF(x, top));
            who.draw(p, QPointF(x, top + title.height()));
            const qreal rightTop = r.top() + (height - rightHeight) / 2;
            // Each line is placed by its own width, so both end at the right edge.
            date.draw(p, QPointF(r.right() - date.width(), rightTop));
            filed.draw(p, QPointF(r.right() - filed.width(), rightTop + date.height()));
        });
    }

    // Inside the class, label(const QString &) hides the free function of the same name, so this
    // overload passes a status on to it.
    static QString label(DprStatus status) { return vuv::label(status); }

    void tasks()
    {
        PdfTable table;
        // 20 points less the padding leaves 10 for the number, which breaks "10"
        // over two lines; 26 holds three digits on one.
        table.columns = {{26, 0}, {0, 2}, {0, 3}, {70, 0}};
        table.rules = PdfRules::underRows;
        table.ruleWidth = 0.5;
        table.ruleColor = kInboxReportPdfRule;
        table.padding = QMarginsF(5, 5, 5, 5);
        const PdfTextStyle head = style(PdfFonts::bold, 9.5);
        PdfRow header;
        header.fill = kHeaderFill;
        for (const QString &title :
             {QStringLiteral("#"), QStringLiteral("Task"), QStringLiteral("Details"), QStringLiteral("Status")})
            header.cells.append({title, head, Qt::AlignHCenter | Qt::AlignTop});
        table.header = header;
        const PdfTextStyle body = style(PdfFonts::regular, 9.5);
        for (int i = 0; i < m_report.tasks.size(); ++i) {
            const DprTask &t = m_report.tasks[i];
            PdfRow row;
            // The cells follow the order of the columns and of the header titles above; a change
            // to one needs the same change in the others. The number is the task's place in the
            // list, counted from 1.
            row.cells = {{QString::number(i + 1), body, Qt::AlignLeft | Qt::AlignTop},
                         {t.name, body, Qt::AlignLeft | Qt::AlignTop},
                         {t.description, body, Qt::AlignLeft | Qt::AlignTop},
                         {taskStatusLabel(t.status), body, Qt::AlignLeft | Qt::AlignTop}};
            table.rows.append(row);
        }
        // A report without tasks still gets the table, with its header row alone.
        m_flow.addTable(table);
    }

    PageFlow &m_flow;
    const PdfFonts &m_fonts;
    const DprReport &m_report;
    QDate m_day;
    qreal m_width;
};

QString inboxReportPdfFailureText(std::exception_ptr error)
{
    // An exception that carries no text falls back to this general sentence.
    return exceptionWhat(error).value_or(QStringLiteral("Something went wrong."));
}

} // namespace

void paintReportPdf(QPagedPaintDevice &device, const DprReport &report)
{
    const std::optional<QDate> day = parseDay(report.reportDate);
    if (!day)
        throw FormatError(QStringLiteral("The report date is not a valid day: ") + report.reportDate);
    // Stays in scope until flow.paint() has returned, so the fonts outlast the painting.
    const PdfFontsPtr fonts = PdfFonts::load();
    PageFlow flow({kA4Points, QMarginsF(kInboxReportPdfMargin, kInboxReportPdfMargin, kInboxReportPdfMargin,
                                        kInboxReportPdfMargin)});
    // Only collects the content; nothing reaches the device before flow.paint().
    InboxReportPdfReportDocument(flow, *fonts, report, *day).add();
    flow.paint(device);
}

QByteArray buildReportPdf(const DprReport &report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read, so that the bytes
        // returned are the finished file.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Vozivida"));
        paintReportPdf(writer, report);
    }
    return buffer.data();
}

QString reportPdfName(const DprReport &report)
{
    // Code "E7" and date "2025-03-05" give "DPR_E7_2025-03-05.pdf".
    return safeFileName(QStringLiteral("DPR_") + report.employeeCode + QLatin1Char('_') + report.reportDate +
                        QStringLiteral(".pdf"));
}

// The parameters are taken by value because the coroutine runs on after its caller has returned; a
// reference to the report could dangle while the dialog is open.
QCoro::Task<void> exportReportPdf(QPointer<QWidget> context, FileDialogs *dialogs, DprReport report)
{
    QPointer<FileDialogs> files(dialogs);
    // A coroutine lambda reads its captures from the lambda object, not from its own frame, so
    // that object has to live as long as the work. It is moved into attempt() for this reason and
    // not called here.
    auto work = [report, files]() -> QCoro::Task<bool> {
        // Built before the dialog opens: a report that cannot be drawn never
        // asks for a place to save it.
        const QByteArray bytes = buildReportPdf(report);
        // Thrown inside the work, so that it comes back in outcome.error like a failed build or
        // save.
        if (!files)
            throw StateError(QStringLiteral("saving files is not available here."));
        auto save = saveBytes(*files, bytes, {QStringLiteral("pdf")}, QStringLiteral("PDF"),
                              QStringLiteral("application/pdf"), reportPdfName(report));
        co_return co_await std::move(save);
    };
    auto task = attempt(std::move(work));
    const Attempt<bool> outcome = co_await std::move(task);
    // The widget may have been destroyed during the wait, and a toast needs it.
    if (!context)
        co_return;
    // A cancelled dialog gives no error and a false value, so it matches neither branch.
    if (outcome.error)
        toast(context, QStringLiteral("Couldn't export: ") + inboxReportPdfFailureText(outcome.error), true);
    else if (outcome.value && *outcome.value)
        toast(context, QStringLiteral("Report exported as PDF"));
}

} // namespace vuv::staff
