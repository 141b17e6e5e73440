#include "platform/linux/LinuxPrinting.h"

#include "features/staff/widgets/documents/SalarySlipsPdf.h"

#include "AsyncTest.h"
#include "PdfProbe.h"
#include "SlipFixture.h"
#include "theme/Fonts.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;

namespace {

QPrintDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QPrintDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs print(), answers the dialog as `answer` does, and gives the outcome.
void printAnswering(LinuxPrinting &printing, const QString &name, const PaintDocument &paint,
                    const std::function<void(QPrintDialog *)> &answer, std::optional<PrintedTo> &sent,
                    QString *docName = nullptr)
{
    bool done = false;
    auto run = [](LinuxPrinting &p, QString n, PaintDocument d, bool &isDone,
                  std::optional<PrintedTo> &isSent) -> QCoro::Task<void> {
        isSent = co_await p.print(n, d);
        isDone = true;
    };
    auto task = run(printing, name, paint, done, sent);
    QTRY_VERIFY_WITH_TIMEOUT(openDialog() != nullptr, 20000);
    QPrintDialog *dialog = openDialog();
    if (docName)
        *docName = dialog->printer()->docName();
    QVERIFY(dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
    answer(dialog);
    QTRY_VERIFY(done);
}

} // namespace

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
        QString docName;
        std::optional<PrintedTo> sent;
        printAnswering(
            printing, u"Payslip_A/../B_2025-03.pdf"_qs,
            [slip](QPagedPaintDevice &device) { staff::paintSalarySlips(device, {slip}); },
            [&](QPrintDialog *dialog) {
                QCOMPARE(dialog->parentWidget(), &window);
                dialog->printer()->setOutputFileName(file);
                dialog->done(QDialog::Accepted);
            },
            sent, &docName);
        QVERIFY(!QTest::currentTestFailed());
        // The dialog's printer was a file: that is where the slip went.
        QCOMPARE(sent, (PrintedTo{PrintedTo::Kind::file, file}));
        // A name from server data never carries a path into the dialog.
        QVERIFY(!docName.contains(u'/'));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const test::PdfProbe pdf(written.readAll());
        QCOMPARE(pdf.pages(), 1);
        QCOMPARE(pdf.pageSize(), u"595 x 842 pts (A4)"_qs);
        QVERIFY(pdf.text().contains(u"Asha Verma"_qs));
    }

    void cancelledDialogPrintsNothing()
    {
        LinuxPrinting printing;
        bool painted = false;
        std::optional<PrintedTo> sent = PrintedTo{};
        printAnswering(
            printing, u"Payslip_X_2025-03.pdf"_qs, [&](QPagedPaintDevice &) { painted = true; },
            [](QPrintDialog *dialog) { dialog->reject(); }, sent);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!sent);
        QVERIFY(!painted);
    }
};

QTEST_MAIN(tst_LinuxPrinting)
#include "tst_linux_printing.moc"
