// 500 salary slips through buildSlipsPdf against a bare QPdfWriter loop that
// draws the same texts in the same fonts, one page per slip. Best of five.

#include "documents/PdfFonts.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/SalarySlipContent.h"
#include "features/staff/widgets/documents/SalarySlipsPdf.h"
#include "money/Money.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <functional>
#include <limits>

using namespace vuv;
using namespace vuv::staff;

namespace {

// The index alone decides the content, so a given i yields the same slip on each run, and both
// contenders draw the same data. The remainders of i switch the optional parts on and off, so the
// batch mixes slips with and without them.
Payslip slipNumber(int i)
{
    Payslip s;
    s.yearMonth = QStringLiteral("2025-03");
    // Multiples of 7, starting with 0, become drafts: 72 of the 500.
    s.status = i % 7 ? PayrollStatus::finalised : PayrollStatus::draft;
    s.companyName = QStringLiteral("Kestrel Works Pvt Ltd");
    s.companyAddress = QStringLiteral("14 Lake Road, Pune 411001");
    s.companyGstin = QStringLiteral("27ABCDE1234F1Z5");
    // Zero-padded to three digits: 7 gives VUV-007.
    s.employee.code = QStringLiteral("VUV-%1").arg(i, 3, 10, QLatin1Char('0'));
    s.employee.name = QStringLiteral("Employee number %1").arg(i);
    s.employee.department = QStringLiteral("Operations");
    s.employee.designation = QStringLiteral("Site supervisor");
    s.employee.joiningDate = QStringLiteral("2022-06-01");
    s.employee.bankAccountMasked = QStringLiteral("XXXXXX4321");
    s.employee.pan = QStringLiteral("ABCDE1234F");
    s.employee.uan = i % 2 ? QStringLiteral("100200300400") : QString();
    s.constants.totalDays = 31;
    s.constants.workingDays = 26;
    PayrollLine &l = s.line;
    l.paidDays = 25.5;
    l.present = 22 + i % 3;
    l.halfDay = 1;
    // Amounts are whole paise: i = 499 gives 2000000 + 68363 = 2068363.
    l.earnedPaise = 2000000 + i * 137;
    l.otMinutes = 30 * (i % 5);
    l.otRatePaise = 15000;
    // Set by hand to agree with the two lines above, at 15000 paise an hour: i = 3 gives 90
    // minutes and 22500 paise. Change the three together.
    l.otPayPaise = 7500 * (i % 5);
    l.bonusPaise = 100000;
    l.statutory = i % 2;
    l.pfPaise = l.statutory ? 180000 : 0;
    l.esiPaise = l.statutory ? 18500 : 0;
    l.otherDeductionPaise = 20000;
    // Only multiples of 10 carry a note; for the others textsOf leaves that run out.
    l.note = i % 10 ? QString() : QStringLiteral("Bonus for the festival month.");
    s.finalisedAt = QStringLiteral("2025-04-01T06:30:00Z");
    return s;
}

// The texts of one slip with the face and size each is set in.
struct Run
{
    PdfFonts::Face face;
    // In points; bare scales it to device units for line spacing.
    qreal size;
    QString text;
};

// Flattens a slip into the order in which bare draws it. bare calls this inside the timed run, so
// formatting the texts counts towards the baseline too.
QList<Run> textsOf(const Payslip &s)
{
    QList<Run> runs{{PdfFonts::extraBold, 16, s.companyName},
                    {PdfFonts::regular, 9.5, slip::addressLine(s)},
                    {PdfFonts::extraBold, 9, slip::title(s)},
                    {PdfFonts::extraBold, 14, slip::month(s)}};
    for (const auto &p : slip::info(s))
        runs << Run{PdfFonts::regular, 10, p.label} << Run{PdfFonts::bold, 10, p.value};
    for (const auto &p : slip::strip(s))
        runs << Run{PdfFonts::extraBold, 12, p.value} << Run{PdfFonts::regular, 8.5, p.label};
    for (const char *h : {"Earnings", "Amount", "Deductions", "Amount"})
        runs << Run{PdfFonts::extraBold, 10, QString::fromLatin1(h)};
    for (const auto &a : slip::earnings(s) + slip::deductions(s))
        runs << Run{PdfFonts::regular, 10, a.label} << Run{PdfFonts::regular, 10, inr(a.paise)};
    runs << Run{PdfFonts::extraBold, 10, QStringLiteral("Gross earnings")}
         << Run{PdfFonts::extraBold, 10, inr(s.line.grossPaise())}
         << Run{PdfFonts::extraBold, 10, QStringLiteral("Total deductions")}
         << Run{PdfFonts::extraBold, 10, inr(s.line.deductionsPaise())}
         << Run{PdfFonts::extraBold, 9, QStringLiteral("NET SALARY")}
         << Run{PdfFonts::regular, 10.5, s.amountInWordsText()} << Run{PdfFonts::extraBold, 22, inr(s.line.netPaise())};
    if (!s.line.note.isEmpty())
        runs << Run{PdfFonts::regular, 10, QStringLiteral("Note: ") + s.line.note};
    runs << Run{PdfFonts::regular, 9, QString::fromUtf8(slip::footerNote)}
         << Run{PdfFonts::regular, 9, slip::generated(s)}
         << Run{PdfFonts::regular, 9, QStringLiteral("Authorised signatory")};
    return runs;
}

// Stacks the runs in a single left-aligned column, with no wrapping, tables or lines.
QByteArray bare(const QList<Payslip> &slips, const PdfFonts &fonts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Zero margins put the origin at the paper's corner, so the offsets below count from the edge.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    // Device units per point: at 1200 dpi, 16.67.
    const qreal scale = writer.resolution() / 72.0;
    for (int i = 0; i < slips.size(); ++i) {
        // The painter already opened the first page; a break before slip 0 would leave it blank.
        if (i > 0)
            writer.newPage();
        qreal y = 40 * scale;
        for (const Run &run : textsOf(slips[i])) {
            QFont font = fonts.font(run.face);
            font.setPointSizeF(run.size);
            painter.setFont(font);
            // Advances before drawing because drawText takes the baseline: the 16 point company
            // name sits at 40 + 20.8 = 60.8 points.
            y += run.size * 1.3 * scale;
            painter.drawText(QPointF(44 * scale, y), run.text);
        }
    }
    // Ending the painter completes the PDF in the buffer, so it must come before the data is read.
    painter.end();
    return buffer.data();
}

// Returns the fastest run in milliseconds, since interference from other processes only adds time.
double bestOfFive(const std::function<QByteArray()> &run)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = run();
        // Read before the size check, so a warning is not timed.
        best = qMin(best, timer.nsecsElapsed() / 1e6);
        if (bytes.size() < 1000)
            std::fprintf(stderr, "suspiciously small document\n");
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<Payslip> slips;
    for (int i = 0; i < 500; ++i)
        slips << slipNumber(i);
    // Loaded before timing starts, so the baseline excludes it.
    const PdfFontsPtr fonts = PdfFonts::load();

    const double ours = bestOfFive([&] { return buildSlipsPdf(slips); });
    const double baseline = bestOfFive([&] { return bare(slips, *fonts); });
    std::printf("buildSlipsPdf: %.1f ms for %lld slips\n", ours, qlonglong(slips.size()));
    std::printf("bare QPdfWriter: %.1f ms\n", baseline);
    // Above 1 means buildSlipsPdf is slower: 300 ms against 200 ms prints 1.50.
    std::printf("ratio=%.2f\n", ours / baseline);
    return 0;
}
