/*
 * Runs the Linux printing service against Qt's real print dialog, with a callback standing in for
 * the person who would answer it. Each case passes printAnswering a job name, a paint function and
 * that callback, then reads what came back in a PrintAnswer. One case accepts with the printer
 * pointed at a file and inspects the PDF written there; the other rejects the dialog and checks
 * that the paint function did not run.
 */
#include "platform/linux/LinuxPrinting.h"

#include "features/staff/widgets/documents/SalarySlipsPdf.h"

#include "AsyncTest.h"
#include "PdfProbe.h"
#include "PrintDialogAnswer.h"
#include "SlipFixture.h"
#include "theme/Fonts.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using vuv::test::PrintAnswer;
using vuv::test::printAnswering;

class tst_LinuxPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(registerFonts()); }

    void acceptedDialogPrintsTheSlip()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        LinuxPrinting printing;
        printing.setParentWindow(&window);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"out.pdf"_qs);
        const Payslip slip = test::sampleSlip(u"A/../B"_qs);
        PrintAnswer outcome;
        printAnswering(
            printing, u"Payslip_A/../B_2025-03.pdf"_qs,
            [slip](QPagedPaintDevice &device) { staff::paintSalarySlips(device, {slip}); },
            [&](QPrintDialog *dialog) {
                QCOMPARE(dialog->parentWidget(), &window);
                dialog->printer()->setOutputFileName(file);
                dialog->done(QDialog::Accepted);
            },
            outcome);
        // A QCOMPARE that fails inside the dialog callback returns only from that lambda, so the
        // failure has to be picked up here before the outcome is looked at.
        QVERIFY(!QTest::currentTestFailed());
        // The dialog's printer was a file: that is where the slip went.
        QCOMPARE(outcome.sent, (PrintedTo{PrintedTo::Kind::file, file}));
        // A name from server data never carries a path into the dialog.
        QVERIFY(!outcome.docName.contains(u'/'));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const test::PdfProbe pdf(written.readAll());
        QCOMPARE(pdf.pages(), 1);
        // A4 is 210 x 297 mm, which at 72 points to the inch rounds to 595 x 842.
        QCOMPARE(pdf.pageSize(), u"595 x 842 pts (A4)"_qs);
        QVERIFY(pdf.text().contains(u"Asha Verma"_qs));
    }

    void cancelledDialogPrintsNothing()
    {
        LinuxPrinting printing;
        bool painted = false;
        PrintAnswer outcome;
        printAnswering(
            printing, u"Payslip_X_2025-03.pdf"_qs, [&](QPagedPaintDevice &) { painted = true; },
            [](QPrintDialog *dialog) { dialog->reject(); }, outcome);
        QVERIFY(!QTest::currentTestFailed());
        // A cancel is neither an error nor a sent job, so both stay empty.
        QVERIFY(outcome.error.isEmpty());
        QVERIFY(!outcome.sent);
        QVERIFY(!painted);
    }
};

QTEST_MAIN(tst_LinuxPrinting)
#include "tst_linux_printing.moc"
