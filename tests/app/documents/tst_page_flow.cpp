/*
 * Checks how PageFlow spreads text, tables and blocks over pages by painting it into a PDF in
 * memory and reading that back. A test builds a flow, render paints it through QPdfWriter, and
 * PdfProbe answers with the page count, page size and text, which must agree with the flow's own
 * pageCount. The table tests share reportFlow and taskRow. Fonts are loaded once in initTestCase,
 * and the text styles depend on them. The brand mark is checked apart, from its geometry alone.
 */
#include "documents/PageFlow.h"
#include "documents/PdfBrandMark.h"
#include "documents/PdfFonts.h"

#include "PdfProbe.h"

#include "theme/Fonts.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using namespace vuv;
using vuv::test::PdfProbe;

namespace {

QByteArray render(const PageFlow &flow, int resolution = 1200)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The buffer is declared first so that it outlives the writer. The bytes are copied out while
    // the writer still exists, so paint must have ended its painting before it returns: only then
    // is the end of the document written.
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    flow.paint(writer);
    return buffer.data();
}

// Every line of `text` that is not blank, trimmed.
QStringList lines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    return out;
}

} // namespace

class tst_PageFlow : public QObject
{
    Q_OBJECT

    PdfFontsPtr fonts;

    // Needs initTestCase to have run, because fonts is null until then.
    PdfTextStyle style(PdfFonts::Face face, qreal size) const { return {fonts->font(face), size, Qt::black, 0}; }

    // The report layout: "#", "Task", "Details" and "Status", the header
    // on a band, rules under the rows only, and a numbered footer.
    PageFlow reportFlow(const QList<PdfRow> &rows) const
    {
        PageFlow flow({kA4Points, QMarginsF(40, 40, 40, 40)});
        // The footer is drawn through a callback because the page count is known only after the
        // whole flow is laid out. It captures this, so the flow must not outlive the test object.
        flow.setFooter(20, [this](QPainter &p, const QRectF &rect, int page, int count) {
            const PdfText text(QStringLiteral("Vozivida · page %1 of %2").arg(page).arg(count),
                               style(PdfFonts::regular, 8), rect.width(), Qt::AlignRight);
            text.draw(p, QPointF(rect.left(), rect.bottom() - text.height()));
        });
        flow.addText(QStringLiteral("Daily progress report"), style(PdfFonts::bold, 20));
        flow.addSpace(18);
        PdfTable table;
        table.columns = {{20, 0}, {0, 2}, {0, 3.2}, {66, 0}};
        const auto head = style(PdfFonts::bold, 9);
        table.header = PdfRow{{{u"#"_qs, head, Qt::AlignHCenter},
                               {u"Task"_qs, head, Qt::AlignHCenter},
                               {u"What was done"_qs, head, Qt::AlignHCenter},
                               {u"Status"_qs, head, Qt::AlignHCenter}},
                              QColor(0xF4, 0xF2, 0xFA)};
        table.rows = rows;
        table.rules = PdfRules::underRows;
        table.ruleColor = QColor(0xD6, 0xD3, 0xE3);
        flow.addTable(table);
        return flow;
    }

    // The "Task n" cell is what the tests search for to follow a row across pages, so its wording
    // has to match their patterns.
    PdfRow taskRow(int n, const QString &details) const
    {
        const auto body = style(PdfFonts::regular, 9.5);
        return {{{QString::number(n), body},
                 {QStringLiteral("Task %1").arg(n), body},
                 {details, body},
                 {u"Completed"_qs, body}},
                {}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        fonts = PdfFonts::load();
    }

    void brandMark_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QList<qreal>>("tops");
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<qreal>("barHeight");
        QTest::newRow("default 40") << 40.0 << 11.0 << QList<qreal>{10, 17, 24} << QList<qreal>{13, 19, 10} << 4.0;
        // The 40 point mark scaled by 32 / 40 = 0.8: the radius 11 becomes 8.8, the tops 10, 17
        // and 24 become 8, 13.6 and 19.2, and the bar height 4 becomes 3.2.
        QTest::newRow("report 32") << 32.0 << 8.8 << QList<qreal>{8, 13.6, 19.2} << QList<qreal>{10.4, 15.2, 8} << 3.2;
    }

    void brandMark()
    {
        QFETCH(qreal, size);
        QFETCH(qreal, radius);
        QFETCH(QList<qreal>, tops);
        QFETCH(QList<qreal>, widths);
        QFETCH(qreal, barHeight);
        // The 40 row calls without an argument, so it also pins the default size.
        const PdfBrandMark mark = size == 40 ? pdfBrandMark() : pdfBrandMark(size);
        QCOMPARE(mark.tile, QRectF(0, 0, size, size));
        QCOMPARE(mark.radius, radius);
        const qreal opacities[] = {1.0, 0.7, 0.45};
        for (int i = 0; i < 3; ++i) {
            // The bars share a left edge that scales with the tile: 8 at size 40, 6.4 at size 32.
            QCOMPARE(mark.bars[i].rect, QRectF(8 * size / 40, tops[i], widths[i], barHeight));
            QCOMPARE(mark.bars[i].radius, 2 * size / 40);
            QCOMPARE(mark.bars[i].opacity, opacities[i]);
        }
    }

    void ligaturesExtractAsTyped_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("regular") << int(PdfFonts::regular) << 0.0;
        QTest::newRow("bold") << int(PdfFonts::bold) << 0.0;
        QTest::newRow("spaced") << int(PdfFonts::extraBold) << 0.1;
        QTest::newRow("mono") << int(PdfFonts::mono) << 0.0;
    }

    // Searching a report for "offline" finds it: no ligature glyph stands for
    // "ffl" without a way back to its letters.
    void ligaturesExtractAsTyped()
    {
        QFETCH(int, face);
        QFETCH(qreal, spacing);
        // Between them the words hold the runs "ffl", "ffi", "ff", "fl" and "fi", which fonts
        // commonly join into one glyph.
        const QStringList words{u"offline"_qs, u"office"_qs, u"fluffy"_qs, u"affirm"_qs, u"first"_qs, u"afflict"_qs};
        PageFlow flow({kA4Points, QMarginsF(40, 40, 40, 40)});
        PdfTextStyle look = style(PdfFonts::Face(face), 11);
        look.letterSpacing = spacing;
        flow.addText(words.join(u' '), look);
        for (const QString &word : words)
            flow.addText(word, look);
        const QString text = PdfProbe(render(flow)).text();
        QVERIFY2(text.contains(words.join(u' ')), qPrintable(text));
        // Whole lines are compared here. A plain search for a word would already be satisfied by
        // the first paragraph, where the words stand together.
        const QStringList got = lines(text);
        for (const QString &word : words)
            QVERIFY2(got.contains(word), qPrintable(word + u" in: "_qs + got.join(u" | "_qs)));
    }

    void longTableRepeatsItsHeaderAndCountsPages()
    {
        QList<PdfRow> rows;
        // Every third row takes two lines.
        for (int n = 1; n <= 60; ++n)
            rows << taskRow(n, n % 3 ? QStringLiteral("Details of task %1.").arg(n)
                                     : QStringLiteral("Details of task %1, long enough to need a second line in "
                                                      "its column of the table.")
                                           .arg(n));
        const PageFlow flow = reportFlow(rows);
        // The count comes from the layout alone, before anything is painted, and the PDF must then
        // agree with it.
        QCOMPARE(flow.pageCount(), 3);
        const PdfProbe pdf(render(flow));
        QCOMPARE(pdf.pages(), 3);
        // Qt keeps page sizes in whole points.
        QCOMPARE(pdf.pageSize(), u"595 x 842 pts (A4)"_qs);

        const QStringList pages = pdf.pageTexts();
        QVERIFY(pages[0].contains(u"Daily progress report"_qs));
        for (int p = 1; p <= 3; ++p)
            QVERIFY2(pages[p - 1].contains(QStringLiteral("Vozivida · page %1 of 3").arg(p)), qPrintable(pages[p - 1]));
        // Pages 2 and 3 open with the header row, then the rows go on in order.
        int next = 1;
        for (int p = 0; p < 3; ++p) {
            const QStringList text = lines(pages[p]);
            int at = text.indexOf(u"#"_qs);
            QVERIFY(at >= 0);
            if (p > 0)
                QCOMPARE(at, 0);
            QCOMPARE(text.mid(at, 4), (QStringList{u"#"_qs, u"Task"_qs, u"What was done"_qs, u"Status"_qs}));
            // The capital T matters: the details say "Details of task 3", which must not count as
            // a second hit for the row.
            static const QRegularExpression task(QStringLiteral("\\bTask (\\d+)\\b"));
            for (auto it = task.globalMatch(pages[p]); it.hasNext();)
                QCOMPARE(it.next().captured(1).toInt(), next++);
        }
        // Starts at 1 and goes up once for each row found, so 61 means that the 60 rows each came
        // once.
        QCOMPARE(next, 61);
    }

    void rowTallerThanAPageSplitsBetweenLines()
    {
        QStringList long_;
        // Even at 9.5 points a line, 130 lines need 1235 points, more than the 841.89 of an A4
        // page, so the row cannot fit on one page and has to be split.
        for (int i = 1; i <= 130; ++i)
            long_ << QStringLiteral("line %1 of the long row").arg(i, 3, 10, QLatin1Char('0'));
        const QList<PdfRow> rows{taskRow(1, u"short"_qs), taskRow(2, long_.join(QLatin1Char('\n'))),
                                 taskRow(3, u"after"_qs)};
        const PageFlow flow = reportFlow(rows);
        const PdfProbe pdf(render(flow, 300));
        QVERIFY(pdf.pages() >= 3);
        QCOMPARE(pdf.pages(), flow.pageCount());

        // Every line once, in order, across the pages; the header opens each
        // page after the first; the row after it follows at the end.
        QStringList seen;
        const QStringList pages = pdf.pageTexts();
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList text = lines(pages[p]);
            if (p > 0)
                QCOMPARE(text.value(0), u"#"_qs);
            for (const QString &line : text)
                if (line.startsWith(u"line "_qs))
                    seen << line;
        }
        QCOMPARE(seen, long_);
        QVERIFY(lines(pages.last()).contains(u"Task 3"_qs));
    }

    void textContinuesOnTheNextPageAndBottomBlockFollows()
    {
        PageFlow flow({kA4Points, QMarginsF(44, 40, 44, 40)});
        QStringList paragraph;
        for (int i = 1; i <= 50; ++i)
            paragraph << QStringLiteral("sentence %1.").arg(i);
        // The block takes 600 of the 841.89 - 80 = 761.89 points between the margins. That leaves
        // 161.89 for the text, too little for 50 lines of 10 point type, which forces the break
        // inside the paragraph.
        flow.addBlock(600, [](QPainter &, const QRectF &) {});
        flow.addText(paragraph.join(QLatin1Char('\n')), style(PdfFonts::regular, 10));
        // Filled by the callback while the flow is painted, so it holds a value only after render
        // has run.
        QRectF bottom;
        flow.addBottomBlock(30, [&bottom](QPainter &p, const QRectF &rect) {
            bottom = rect;
            p.fillRect(rect, Qt::gray);
        });
        QCOMPARE(flow.pageCount(), 2);
        const PdfProbe pdf(render(flow, 72));
        const QStringList first = lines(pdf.text(1, 1));
        const QStringList second = lines(pdf.text(2, 2));
        QCOMPARE(first.value(0), u"sentence 1."_qs);
        QVERIFY(first.size() > 5);
        QCOMPARE(QStringList(first + second).size(), 50);
        QCOMPARE(second.last(), u"sentence 50."_qs);
        // The bottom block sits at the bottom of the page the text ended on.
        QCOMPARE(bottom, QRectF(44, 841.89 - 40 - 30, 595.28 - 88, 30));
    }

    void sameLayoutAtEveryResolution()
    {
        QList<PdfRow> rows;
        for (int n = 1; n <= 40; ++n)
            rows << taskRow(n, u"Checked the stock and wrote the report."_qs);
        // One flow is painted three times. A point is 1 device unit at 72 dpi but about 16.7 at
        // 1200, so wrapping measured in device units could round differently and move a line or
        // page break, which would change the extracted text.
        const PageFlow flow = reportFlow(rows);
        const QString atFine = PdfProbe(render(flow, 1200)).text();
        QCOMPARE(PdfProbe(render(flow, 72)).text(), atFine);
        QCOMPARE(PdfProbe(render(flow, 300)).text(), atFine);
        PdfProbe(render(flow, 300)).renderPage(QStringLiteral("documents-png"), QStringLiteral("page-flow-table"));
    }
};

// Builds the application object before the tests run, which Qt's fonts need.
QTEST_MAIN(tst_PageFlow)
#include "tst_page_flow.moc"
