#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "features/staff/widgets/documents/SalarySlipPage.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PaintedTextCheck.h"
#include "PdfProbe.h"
#include "RecordingPrinting.h"
#include "ScriptedFileDialogs.h"
#include "SlipFixture.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/widgets/Toast.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/AmbientTicker.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using vuv::test::RecordingPrinting;
using vuv::test::Reply;
using vuv::test::ScriptedFileDialogs;
using vuv::test::TestServer;

namespace {

// A page of the console under the overlay, so the barrier has something to dim.
class PageBehind final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().colors().surface);
        p.setPen(theme().colors().onSurface);
        p.setFont(vuvText(22, {.weight = 800}).font());
        p.drawText(QRect(32, 24, width() - 64, 40), Qt::AlignLeft, QStringLiteral("Payroll · March 2025"));
        // Twelve bars, 36 high and 44 apart, leave gaps of 8; the last runs from 574 to 610,
        // inside the 800 high window.
        for (int i = 0; i < 12; ++i)
            p.fillRect(QRect(32, 90 + i * 44, width() - 64, 36), theme().colors().surfaceContainer);
    }
};

// Member order matters here, because members are destroyed in reverse. The task goes first, while
// the window and container its coroutine refers to still exist, and the container goes before the
// printing, file dialog and HTTP objects that its overrides point at. A new member that others
// refer to belongs above them.
struct Harness
{
    TestServer server;
    vuv::HttpClient http;
    RecordingPrinting printing;
    ScriptedFileDialogs fileDialogs;
    std::unique_ptr<ProviderContainer> container;
    PageBehind window;
    bool done = false;
    QCoro::Task<void> running;

    // With withClient false the API provider is still overridden, but with a null pointer, which
    // is how a test gets a console that has no client.
    explicit Harness(int width, bool withClient = true)
    {
        std::shared_ptr<const ApiClient> api;
        if (withClient)
            api = std::make_shared<const ApiClient>(server.url(), u"t"_qs, &http);
        container = std::make_unique<ProviderContainer>(
            QList<Override>{apiProvider.overrideWithValue(api), printingProvider.overrideWithValue(&printing),
                            fileDialogsProvider.overrideWithValue(&fileDialogs)});
        window.resize(width, 800);
        window.show();
    }

    // The overlay closes before the window goes, so the opening task ends
    // while everything it refers to is still there.
    ~Harness()
    {
        if (running.isReady() || done)
            return;
        // Closing is what lets the awaited showSalarySlip return. The overlay may already be on
        // its way out, in which case there is nothing to press and only the wait below remains.
        if (SlipOverlay *o = overlay())
            o->closeButton()->click();
        // The wait runs the event loop, which the closing overlay and the suspended coroutine need
        // in order to finish. It gives up after 5 seconds with a warning, so a stuck overlay does
        // not hang the whole run.
        if (!QTest::qWaitFor([this] { return done; }, 5000))
            qWarning("the slip overlay did not close");
    }

    void answer(const Payslip &slip)
    {
        // The employee id is e/1. Its slash has to travel as %2F, or the path would gain a segment
        // and miss this route.
        server.on("GET", "/api/payroll/2025-03/payslips/e%2F1",
                  Reply::json(200, QJsonObject{{"payslip", slip.toJson()}}));
    }

    void open()
    {
        // The lambda captures nothing on purpose: captures would live in the closure, which is
        // gone when open() returns, while the coroutine may still be suspended. Parameters are
        // copied into the coroutine's frame, and the references among them point at Harness
        // members that outlive the task.
        auto run = [](QWidget *w, ProviderContainer &c, bool &d) -> QCoro::Task<void> {
            // As locals of the coroutine these strings stay alive across the co_await, however
            // long the overlay is open.
            const QString employee = u"e/1"_qs;
            const QString month = u"2025-03"_qs;
            QCoro::Task<void> shown = showSalarySlip(w, c, employee, month);
            co_await std::move(shown);
            d = true;
        };
        // The task starts running inside this call and is kept as a member, so that the destructor
        // can tell whether it has ended.
        running = run(&window, *container, done);
    }

    // Looks only at the topmost route, and gives null when there is none or when its panel is some
    // other type. Tests therefore wait on it before using the pointer.
    SlipOverlay *overlay() const
    {
        OverlayRoute *route = OverlayHost::of(const_cast<PageBehind *>(&window))->topRoute();
        return route ? qobject_cast<SlipOverlay *>(route->panel()) : nullptr;
    }

    // This and shownSnack() read the same bar of the host and differ only in the cast. Null means
    // that no bar is up, or that the one showing is not of the type asked for.
    Toast *shownToast() const
    {
        return qobject_cast<Toast *>(OverlayHost::of(const_cast<PageBehind *>(&window))->bar());
    }
    SnackBar *shownSnack() const
    {
        return qobject_cast<SnackBar *>(OverlayHost::of(const_cast<PageBehind *>(&window))->bar());
    }
};

} // namespace

class tst_SalarySlipOverlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the zone for the whole process, so local times come out the same whatever machine
        // runs the tests.
        qputenv("TZ", "Asia/Kolkata");
        QVERIFY(registerFonts());
    }

    // The theme is shared by the whole process, and this runs after each data row, even a failed
    // one. Without it a dark row would colour the tests that follow.
    void cleanup() { theme().setAppearance(Appearance::light); }

    void withoutAClientNothingOpens()
    {
        Harness h(1280, false);
        h.open();
        // Checked without waiting: with a null client the task has to finish before open()
        // returns.
        QVERIFY(h.done);
        QVERIFY(!h.overlay());
        QCOMPARE(h.server.count(), 0);
    }

    void failedFetchShowsTheErrorWithoutPrint()
    {
        Harness h(1280);
        h.server.on("GET", "/api/payroll/2025-03/payslips/e%2F1",
                    Reply::json(404, QJsonObject{{"error", "No slip for this month."}}));
        h.open();
        // The overlay is up before the reply arrives, so its presence alone is not enough; the
        // checks below hold only once loading has ended.
        QTRY_VERIFY(h.overlay() && !h.overlay()->isLoading());
        SlipOverlay *overlay = h.overlay();
        QVERIFY(overlay->errorCard());
        QVERIFY(overlay->errorCard()->isVisible());
        QVERIFY(!overlay->printButton()->isVisible());
        // This 404 is shown as a final answer, with no offer to try again.
        QVERIFY(!overlay->errorCard()->retryButton());
        VUV_VERIFY_NOTHING_SPILLS(overlay);
        // The barrier closes it; the caller's await ends.
        overlay->closeButton()->click();
        QTRY_VERIFY(h.done);
    }

    // The preview takes the sheet's natural 595 where the window has room for it. In a 480 wide
    // window it gets 440, the window less 40.
    void loadedSlipAtWindowWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("previewWidth");
        QTest::newRow("1280 light") << 1280 << false << 595;
        QTest::newRow("1280 dark") << 1280 << true << 595;
        QTest::newRow("480 light") << 480 << false << 440;
        QTest::newRow("480 dark") << 480 << true << 440;
    }

    void loadedSlipAtWindowWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, previewWidth);
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        Harness h(width);
        Payslip slip = test::sampleSlip();
        // Long enough to overflow its field, which the check for an ellipsis on the fourth value
        // relies on.
        slip.employee.designation = u"Senior supervisor of the northern warehouse, night shifts and loading bays"_qs;
        h.answer(slip);
        h.open();
        QTRY_VERIFY(h.overlay() && h.overlay()->slip());
        SlipOverlay *overlay = h.overlay();
        QCOMPARE(h.server.last().rawPath, QByteArray("/api/payroll/2025-03/payslips/e%2F1"));
        QTRY_VERIFY(overlay->printButton()->isVisible());
        QCOMPARE(overlay->previewRect().width(), previewWidth);
        // For the narrow window this is 440 / 595, about 0.74; for the wide one 595 / 595 gives
        // exactly 1.
        QCOMPARE(overlay->previewScale(), qMin(1.0, previewWidth / 595.0));
        // Scaled down, never up: at 1280 the sheet is at its natural size.
        QCOMPARE(overlay->page()->width(), 595);
        // The sheet is at least one A4 page high at 72 units to the inch, and may grow beyond it.
        QVERIFY(overlay->page()->height() >= 842);
        const QStringList shown = overlay->page()->shownInfoValues();
        QVERIFY2(shown.at(3).endsWith(u"…"_qs), qPrintable(shown.at(3)));
        QCOMPARE(shown.at(0), u"Asha Verma"_qs);
        QTRY_VERIFY(!overlay->previewRect().isEmpty());
        test::ManualAnimationDriver driver; // the 300 ms entrance, run to its end
        // 50 ms past the end, so the position measured below is the settled one and not a frame of
        // the entrance.
        driver.advance(350);
        // The sheet and its bar stand whole in the window (the slip's own
        // picture is kept by the slips PDF's test).
        VUV_VERIFY_NOTHING_SPILLS(overlay);
        // The overlay's corner is mapped into window coordinates first, since its own geometry is
        // relative to its parent.
        const QRect area(overlay->mapTo(&h.window, QPoint()), overlay->size());
        QVERIFY(h.window.rect().contains(area));
    }

    void printOutcomes_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("error");
        QTest::newRow("accepted") << int(RecordingPrinting::Outcome::print) << u"Office_Laser"_qs
                                  << u"Sent to Office_Laser · A4"_qs << false;
        // Taken, not printed yet: said so, with the queue's name.
        QTest::newRow("paused queue")
            << int(RecordingPrinting::Outcome::printHeld) << u"PDF"_qs
            << u"Sent to PDF · A4. The printer PDF is paused; the job waits until it is resumed"_qs << false;
        // Stopped by the server after an error: said as stopped, in the
        // server's own words, not as paused.
        QTest::newRow("stopped queue")
            << int(RecordingPrinting::Outcome::printStopped) << u"PDF"_qs
            << u"Sent to PDF · A4. The printer PDF has stopped: The printer configuration is incorrect or the "
               "printer no longer exists. The job waits until the printer is started again"_qs
            << false;
        QTest::newRow("a queue without a name")
            << int(RecordingPrinting::Outcome::print) << QString() << u"Sent to printer · A4"_qs << false;
        // No print service running: the dialog's "Print to File" is all it offers.
        QTest::newRow("printed to a file") << int(RecordingPrinting::Outcome::printToFile) << QString()
                                           << u"Saved to Payslip_VUV_014_2025-03.pdf in Documents"_qs << false;
        // Nothing to print to: said so, and the slip offered as a PDF.
        QTest::newRow("print server not answering") << int(RecordingPrinting::Outcome::serverSilent) << QString()
                                                    << u"The print server isn't answering"_qs << true;
        QTest::newRow("cancelled") << int(RecordingPrinting::Outcome::cancel) << QString() << QString() << false;
        QTest::newRow("failed") << int(RecordingPrinting::Outcome::fail) << QString()
                                << u"Couldn't print: The printer is offline."_qs << true;
    }

    void printOutcomes()
    {
        QFETCH(int, outcome);
        QFETCH(QString, queue);
        QFETCH(QString, toast);
        QFETCH(bool, error);
        Harness h(1280);
        h.printing.outcome = RecordingPrinting::Outcome(outcome);
        h.printing.queue = queue;
        // The file lies directly in a Documents folder because the expected message names the file
        // and its folder, not the whole path.
        h.printing.file = QDir::home().filePath(u"Documents/Payslip_VUV_014_2025-03.pdf"_qs);
        h.answer(test::sampleSlip(u"VUV/014"_qs));
        h.open();
        QTRY_VERIFY(h.overlay() && h.overlay()->printButton()->isVisible());
        h.overlay()->printButton()->click();
        QTRY_COMPARE(h.printing.jobs.size(), 1);
        // The printing service receives the name with the employee code's slash still in it. The
        // save dialog further down is offered the same name with an underscore in its place.
        QCOMPARE(h.printing.jobs[0].name, u"Payslip_VUV/014_2025-03.pdf"_qs);
        if (toast.isEmpty()) {
            // There is no event to wait for when nothing should appear, so a wrong bar gets 50 ms
            // to show itself.
            QTest::qWait(50);
            QVERIFY(!h.shownToast());
            QVERIFY(!h.shownSnack());
            return;
        }
        if (RecordingPrinting::Outcome(outcome) == RecordingPrinting::Outcome::printToFile) {
            // Never "sent to printer": where the file went, and its folder a press away.
            QTRY_VERIFY(h.shownSnack());
            QCOMPARE(h.shownSnack()->message(), toast);
            QAbstractButton *open = nullptr;
            for (auto *button : h.shownSnack()->findChildren<QAbstractButton *>())
                if (button->accessibleName() == u"Open folder"_qs)
                    open = button;
            QVERIFY(open);
            QTRY_VERIFY(open->isVisible());
            // The folder must open on the press and not by itself when the message appears.
            QVERIFY(h.printing.foldersShown.isEmpty());
            QTest::mouseClick(open, Qt::LeftButton);
            QCOMPARE(h.printing.foldersShown, QStringList{h.printing.file});
            return;
        }
        if (RecordingPrinting::Outcome(outcome) == RecordingPrinting::Outcome::serverSilent) {
            QTRY_VERIFY(h.shownSnack());
            // The second message replaces this one, which may delete it. The guarded pointer then
            // turns null instead of dangling, and the later comparison with the new bar works in
            // either case.
            const QPointer<SnackBar> told = h.shownSnack();
            QCOMPARE(told->message(), toast);
            QCOMPARE(told->kind(), SnackKind::error);
            QCOMPARE(told->actionLabel(), u"Save as PDF"_qs);
            QTemporaryDir folder;
            const QString path = folder.filePath(u"slip.pdf"_qs);
            // The answer has to be scripted before the press, because the press is what asks for
            // the dialog.
            h.fileDialogs.choose(path);
            QTRY_VERIFY(told->actionButton()->isVisible());
            QTest::mouseClick(told->actionButton(), Qt::LeftButton);
            // The save dialog proposes the print's name; the slip is in the file.
            QTRY_COMPARE(h.fileDialogs.calls.size(), 1);
            QCOMPARE(h.fileDialogs.calls[0].suggestedName, u"Payslip_VUV_014_2025-03.pdf"_qs);
            // Requires a bar different from the first, so the error still on screen cannot be
            // taken for the result of saving.
            QTRY_VERIFY(h.shownSnack() && h.shownSnack() != told.data());
            QCOMPARE(h.shownSnack()->message(), u"Saved to slip.pdf in "_qs + QFileInfo(folder.path()).fileName());
            QFile saved(path);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const test::PdfProbe pdf(saved.readAll());
            QCOMPARE(pdf.pages(), 1);
            QVERIFY(pdf.text().contains(u"VUV/014"_qs));
            return;
        }
        QTRY_VERIFY(h.shownToast());
        QCOMPARE(h.shownToast()->text(), toast);
        QCOMPARE(h.shownToast()->isError(), error);
        // The remaining successful rows must also have recorded a real one-page PDF of the right
        // slip. The failed row is judged by its message alone.
        if (!error) {
            const test::PdfProbe pdf(h.printing.jobs[0].pdf);
            QCOMPARE(pdf.pages(), 1);
            QVERIFY(pdf.text().contains(u"VUV/014"_qs));
        }
    }

    // The overtime line can be checked by hand on the preview and on the
    // printed slip alike: 340 minutes at ₹192 an hour are ₹1,088, which the
    // worked time and the rate shown multiply to (5.7 h would give ₹1,094.40);
    // a rate with paise shows them (₹193 an hour would not give ₹385).
    void overtimeLineMultipliesOut_data()
    {
        // Amounts are in paise and time is in minutes: 19200 x 340 / 60 = 108800, and 19250 x 120
        // / 60 = 38500. The pay is written into the slip next to its factors, so a new row has to
        // bring figures that agree. The last column holds a rounded form that must not turn up in
        // print.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("ratePaise");
        QTest::addColumn<qint64>("payPaise");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("minutes, not tenths of hours")
            << qint64(340) << qint64(19200) << qint64(108800) << u"Overtime (5h 40m × ₹192/h)"_qs << u"₹1,088.00"_qs
            << u"5.7 h"_qs;
        QTest::newRow("a rate in paise") << qint64(120) << qint64(19250) << qint64(38500)
                                         << u"Overtime (2h 00m × ₹192.50/h)"_qs << u"₹385.00"_qs << u"₹193"_qs;
    }
    void overtimeLineMultipliesOut()
    {
        QFETCH(qint64, minutes);
        QFETCH(qint64, ratePaise);
        QFETCH(qint64, payPaise);
        QFETCH(QString, line);
        QFETCH(QString, pay);
        QFETCH(QString, wrong);
        Harness h(1280);
        Payslip slip = test::sampleSlip();
        slip.line.otMinutes = minutes;
        slip.line.otRatePaise = ratePaise;
        slip.line.otPayPaise = payPaise;
        h.answer(slip);
        h.open();
        QTRY_VERIFY(h.overlay() && h.overlay()->printButton()->isVisible());
        QStringList painted;
        qreal lineInked = 0;
        qreal lineHeight = 0;
        {
            // The log has to be alive while grab() repaints the page, since it gathers the texts
            // painted in that time; the block ends it before anything else is drawn.
            test::PaintedTextLog log;
            const QImage shot = h.overlay()->page()->grab().toImage();
            QVERIFY(!shot.isNull());
            for (const PaintedText &t : log.texts()) {
                painted << t.shown;
                if (t.shown == line) {
                    lineInked = t.inked.height();
                    lineHeight = QFontMetricsF(t.font).height();
                }
            }
        }
        QVERIFY2(painted.contains(line), qPrintable(painted.join(u" | "_qs)));
        // On one line in its column, as on the printed slip.
        QVERIFY2(lineInked > 0 && lineInked < 1.5 * lineHeight,
                 qPrintable(u"%1 of %2"_qs.arg(lineInked).arg(lineHeight)));
        QVERIFY(painted.contains(pay));
        h.printing.outcome = RecordingPrinting::Outcome::print;
        h.overlay()->printButton()->click();
        QTRY_COMPARE(h.printing.jobs.size(), 1);
        const QString printed = test::PdfProbe(h.printing.jobs[0].pdf).text();
        // Splitting first means the whole label has to sit in one line of the extracted text, so a
        // label wrapped on paper fails.
        QVERIFY2(!printed.split(u'\n').filter(line).isEmpty() && printed.contains(pay), qPrintable(printed));
        QVERIFY(!printed.contains(wrong));
    }

    // The wait's arc turns on the ambient ticker: while it can be seen (reduced
    // motion or not: a wait must be seen to go on), and not at all while the
    // window is minimised, where it holds and the ticker stops.
    void spinnerTurnsOnlyWhileSeen()
    {
        // Declared before the harness, so the replaced accessibility settings are still in place
        // when the overlay is torn down.
        SettableAccessibility a11y;
        ScopedAccessibility use(a11y);
        Harness h(1280);
        Reply held = Reply::json(200, QJsonObject{{"payslip", test::sampleSlip().toJson()}});
        // The delay outlasts the test, so the harness's destructor closes the overlay while its
        // request is still pending.
        held.delayMs = 60'000; // still loading for the whole test
        h.server.on("GET", "/api/payroll/2025-03/payslips/e%2F1", held);
        h.open();
        QTRY_VERIFY(h.overlay());
        QWidget *spinner = nullptr;
        for (QWidget *w : h.overlay()->findChildren<QWidget *>())
            if (w->accessibleName() == u"Loading"_qs)
                spinner = w;
        QVERIFY(spinner);
        // Being seen is what the spinner's motion depends on, so the window must really be on
        // screen before any frames are compared.
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        QTRY_VERIFY(spinner->isVisible());
        test::ManualAnimationDriver driver;
        driver.advance(100);
        // Time moves only through the driver from here on, so two pictures can be compared pixel
        // for pixel: a difference means the arc turned.
        const auto look = [spinner] { return spinner->grab().toImage(); };

        const QImage start = look();
        driver.advance(300);
        QVERIFY(look() != start);
        a11y.setSystemReducedMotion(true);
        // Taken afresh after the switch, so that a change of look caused by the setting itself
        // does not pass for motion.
        const QImage reduced = look();
        driver.advance(300);
        QVERIFY(look() != reduced);

        h.window.setWindowState(Qt::WindowMinimized);
        // Lets the window's state change reach the widgets before the reference picture is taken.
        QCoreApplication::processEvents();
        const QImage minimised = look();
        driver.advance(500);
        QCOMPARE(look(), minimised);
        // The unchanged picture shows only that the arc holds; this shows that the ticker behind
        // it has stopped as well and is not running unseen.
        QVERIFY(!AmbientTicker::instance().isTicking());

        h.window.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        // Restoring the window has to set the arc going again without a new request or a reopened
        // overlay.
        driver.advance(300);
        QVERIFY(look() != minimised);
    }

    void nothingShownOnceClosed()
    {
        Harness h(1280);
        // Keeps the print pending until release(), which leaves room to close the overlay in
        // between.
        h.printing.hold = true;
        h.answer(test::sampleSlip());
        h.open();
        QTRY_VERIFY(h.overlay() && h.overlay()->printButton()->isVisible());
        h.overlay()->printButton()->click();
        QTRY_COMPARE(h.printing.jobs.size(), 1);
        // Close first, then release: the print's result has to arrive when the overlay that asked
        // for it is already closed. The other way round would test an ordinary print.
        h.overlay()->closeButton()->click();
        h.printing.release();
        QTRY_VERIFY(h.done);
        QTest::qWait(50);
        // Even a successful print stays silent here, and the opening task has still ended
        // normally.
        QVERIFY(!h.shownToast());
    }
};

// The test class is defined in this source and uses Q_OBJECT, so its generated meta-object code
// has to be included after it.
QTEST_MAIN(tst_SalarySlipOverlay)
#include "tst_salary_slip_overlay.moc"
