// The payroll page's writes against a server that finishes them after the
// client gave up, and against a person's double click: the page ends showing
// what the server holds, says what happened, and nothing is done twice.

#include "PayrollFixture.h"

#include "../ShownToasts.h"
#include "../StaffFixture.h"

#include "DoubleClick.h"
#include "LateWrites.h"
#include "XlsxParts.h"
#include "features/staff/payroll_screen/AdjustmentDrawer.h"
#include "features/staff/payroll_screen/PayrollBody.h"
#include "features/staff/payroll_screen/PayrollParts.h"
#include "features/staff/payroll_screen/RegisterTable.h"
#include "features/staff/tools_screen/ExportCards.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrCircleButton.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/Toast.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "widgets/LateWrite.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::payroll;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

PayrollBody *bodyOf(PayrollHarness &h)
{
    return h.screen->body();
}

// The month as the server holds it before and after each write.
struct Month
{
    PayrollRegister draft = decemberRegister();
    PayrollRegister locked = finalised(decemberRegister(), u"Meera Iyer"_s, u"2026-12-10T03:30:00Z"_s);
    PayrollRegister adjusted = [] {
        PayrollRegister r = decemberRegister();
        r.lines[2].bonusPaise = 500;
        r.lines[2].adjusted = true;
        return r;
    }();
};

struct Write
{
    QByteArray method;
    QByteArray path;
    PayrollRegister before;
    PayrollRegister after;
    QString done;     // the toast once done
    QString notAgain; // the server's refusal of a repeat once done
};

Write writeOf(const QString &name, const Month &m)
{
    if (name == u"finalise"_s)
        return {"POST",
                "/api/payroll/2026-12/finalise",
                m.draft,
                m.locked,
                u"December 2026 finalised · 3 slips ready"_s,
                u"December 2026 is already finalised."_s};
    if (name == u"reopen"_s)
        return {"POST",  "/api/payroll/2026-12/reopen",   m.locked,
                m.draft, u"December reopened as draft"_s, u"December 2026 is not finalised."_s};
    return {"PUT", "/api/payroll/2026-12/adjustments/e3", m.draft, m.adjusted, QString(), QString()};
}

// Presses the write's control as a person does; for the adjustment, opens
// Meena's drawer and types a bonus of ₹5 first.
void press(PayrollHarness &h, const QString &write)
{
    if (write == u"finalise"_s) {
        QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);
        HrConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = h.topPanel<HrConfirmDialog>()));
        QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    } else if (write == u"reopen"_s) {
        QTest::mouseClick(bodyOf(h)->lockedBanner()->reopenButton(), Qt::LeftButton);
    } else {
        AdjustmentDrawer *d = h.topPanel<AdjustmentDrawer>();
        if (!d) {
            FrozenTable *table = bodyOf(h)->registerTable()->table();
            QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(2).center());
            QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
            QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
        }
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
    }
}

// The snack up now in `window` (not leaving), or null.
SnackBar *snackIn(QWidget &window)
{
    SnackBar *snack = nullptr;
    for (SnackBar *bar : window.findChildren<SnackBar *>())
        if (!bar->isLeaving())
            snack = bar;
    return snack;
}

// The toast up now is a pending note (a clock, not a tick).
bool pendingToast(QWidget *window)
{
    auto *t = qobject_cast<staff::Toast *>(OverlayHost::of(window)->bar());
    return t && t->isPending() && !t->isError();
}

// What the page shows of the month is what the server holds.
bool showsMonth(PayrollHarness &h, const PayrollRegister &r)
{
    const auto shown = h.screen->shownRegister();
    return shown && shown->status == r.status && shown->lines[2].bonusPaise == r.lines[2].bonusPaise &&
           bodyOf(h)->finaliseButton()->isVisible() == (r.status == PayrollStatus::draft);
}

} // namespace

class tst_PayrollLateWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        theme().applyToApplication();
    }

    // Each write, done by the server some seconds after the client gave up
    // (the answer lost to the client's limit, or the connection dropped): the
    // page says it checks, sends nothing more, and ends showing the month as
    // the server holds it with the success message. A note typed into the
    // drawer while its save is checked is neither lost nor taken as saved.
    void doneLate_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("typedOn");
        QTest::addColumn<bool>("closed"); // the drawer closed during the check
        for (const QString &w : {u"finalise"_s, u"reopen"_s, u"adjustment"_s}) {
            QTest::addRow("%s, answer after the limit", qPrintable(w)) << w << false << false << false;
            QTest::addRow("%s, connection dropped", qPrintable(w)) << w << true << false << false;
        }
        QTest::newRow("adjustment, note typed during the check") << u"adjustment"_s << false << true << false;
        QTest::newRow("adjustment, dropped, note typed during the check") << u"adjustment"_s << true << true << false;
        // The drawer does not hold the window: closed, its row shows the
        // adjustment pending and the page says how it ended.
        QTest::newRow("adjustment, drawer closed during the check") << u"adjustment"_s << false << false << true;
        QTest::newRow("adjustment, dropped, drawer closed during the check")
            << u"adjustment"_s << true << false << true;
    }
    void doneLate()
    {
        QFETCH(QString, write);
        QFETCH(bool, dropped);
        QFETCH(bool, typedOn);
        QFETCH(bool, closed);
        const Month m;
        const Write w = writeOf(write, m);
        PayrollHarness h(QDate(2026, 12, 10));
        h.answerWithin(kShortClientLimit);
        h.serve(w.before);
        auto apply = [&h, after = w.after] { h.serve(after); };
        h.server.onWrite(w.method, w.path, dropped ? droppedWrite(apply) : lateWrite(apply));
        QVERIFY(h.open());
        const QString bonusBefore = bodyOf(h)->registerTable()->cellText(2, 16);
        press(h, write);
        QVERIFY(waitForLoss(h.server, w.method, w.path));
        QTRY_COMPARE(h.toastText(), writeCheckingText());
        QVERIFY(pendingToast(&h.window));
        // It stays past a result's time, while the check runs.
        h.stage.clock.advance(3000);
        QVERIFY(waitForChecks());
        QCOMPARE(h.server.applied(w.method, w.path), 0);
        QVERIFY(pendingToast(&h.window));
        QPointer<AdjustmentDrawer> drawer = h.topPanel<AdjustmentDrawer>();
        if (typedOn) {
            QVERIFY(drawer);
            QTest::keyClicks(drawer->noteField()->textEdit(), u"Diwali"_s);
        }
        if (closed) {
            QVERIFY(drawer);
            QVERIFY(drawer->closeButton()->isEnabled());
            QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
            QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
            // The row shows the bonus on its way; the server has not done it yet.
            QTRY_VERIFY(bodyOf(h)->registerTable()->cellText(2, 16) != bonusBefore);
            QCOMPARE(h.server.applied(w.method, w.path), 0);
        }
        const QString bonusPending = bodyOf(h)->registerTable()->cellText(2, 16);
        // The server's late finish reaches the page, and only through the checks.
        QVERIFY(checkUntil(h.stage.clock, [&] { return showsMonth(h, w.after); }));
        if (typedOn) {
            QTRY_COMPARE(h.toastText(), AdjustmentDrawer::savedLateText());
            QVERIFY(!h.toastIsError());
            QCOMPARE(pendingToasts(&h.window), 0);
            settleEvents();
            // The drawer stays open over the later note, marked unsaved and
            // ready to send it.
            QVERIFY(drawer);
            QCOMPARE(h.topPanel<AdjustmentDrawer>(), drawer.data());
            QCOMPARE(drawer->noteField()->text(), u"Diwali"_s);
            QVERIFY(drawer->isChanged());
            QVERIFY(drawer->showsUnsaved());
            QVERIFY(!drawer->doneButton()->isLoading());
            QVERIFY(drawer->closeButton()->isEnabled());
            // The server holds the body sent, once, without the later note.
            QJsonObject sent;
            for (const RecordedRequest &r : h.server.requests())
                if (r.method == w.method)
                    sent = r.json().toObject();
            QCOMPARE(sent.value(u"bonusPaise"_s).toInteger(), 500);
            QCOMPARE(sent.value(u"note"_s).toString(), QString());
            // The bonus sent counts as saved: taking back the note leaves
            // nothing unsaved.
            drawer->noteField()->textEdit()->clear();
            QVERIFY(!drawer->isChanged());
            QVERIFY(!drawer->showsUnsaved());
        } else if (closed) {
            QTRY_COMPARE(h.toastText(), AdjustmentDrawer::savedLateText() + u" · "_s + m.draft.lines[2].employeeName);
            QVERIFY(!h.toastIsError());
            // What the server holds is what the row showed pending.
            QTRY_COMPARE(bodyOf(h)->registerTable()->cellText(2, 16), bonusPending);
        } else if (write == u"adjustment"_s) {
            QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
            // The outcome's own message took the pending one's place at once.
            QCOMPARE(pendingToasts(&h.window), 0);
            QTRY_COMPARE(h.toastText(), AdjustmentDrawer::savedLateText());
            QVERIFY(!h.toastIsError());
            QVERIFY(!pendingToast(&h.window));
        } else {
            QTRY_COMPARE(h.toastText(), w.done);
            QVERIFY(!h.toastIsError());
            QCOMPARE(pendingToasts(&h.window), 0);
            QTRY_VERIFY(!h.screen->isFinalising());
        }
        QCOMPARE(h.server.applied(w.method, w.path), 1);
        QCOMPARE(h.server.requestCount(w.method, QString::fromLatin1(w.path)), 1);
    }

    // An export pressed while an adjustment's save is being checked names it
    // and writes no file (one written then would leave the adjustment out);
    // once the server's late finish is seen, the file holds it. The page's
    // own Export and the Tools page's payroll export alike.
    void exportDuringAnAdjustmentCheck_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("tools");
        QTest::newRow("answer after the limit") << false << false;
        QTest::newRow("connection dropped") << true << false;
        QTest::newRow("Tools export, answer after the limit") << false << true;
        QTest::newRow("Tools export, connection dropped") << true << true;
    }
    void exportDuringAnAdjustmentCheck()
    {
        QFETCH(bool, dropped);
        QFETCH(bool, tools);
        const Month m;
        const Write w = writeOf(u"adjustment"_s, m);
        PayrollHarness h(QDate(2026, 12, 10));
        h.answerWithin(kShortClientLimit);
        h.serve(w.before);
        auto apply = [&h, after = w.after] { h.serve(after); };
        h.server.onWrite(w.method, w.path, dropped ? droppedWrite(apply) : lateWrite(apply));
        QVERIFY(h.open());
        press(h, u"adjustment"_s);
        QVERIFY(waitForLoss(h.server, w.method, w.path));
        QTRY_COMPARE(h.toastText(), writeCheckingText());
        AdjustmentDrawer *drawer = h.topPanel<AdjustmentDrawer>();
        QVERIFY(drawer);
        QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());

        // The Tools page's cards, in the same session.
        tools::ExportCards *cards = nullptr;
        if (tools) {
            cards = new tools::ExportCards(h.container.get());
            h.window.layout()->addWidget(cards);
            cards->show();
            cards->setMonth(tools::ExportCards::Kind::payroll, u"2026-12"_s);
        }
        const auto pressExport = [&] {
            QTest::mouseClick(tools ? static_cast<QWidget *>(cards->button(tools::ExportCards::Kind::payroll))
                                    : bodyOf(h)->exportButton(),
                              Qt::LeftButton);
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(u"VUV_Dec2026.xlsx"_s);
        h.dialogs.choose(path);
        pressExport();
        const QString name = m.draft.lines[2].employeeName;
        QTRY_COMPARE(h.toastText(), u"Not exported: the adjustment for "_s + name + u" is still being saved."_s);
        QVERIFY(h.toastIsError());
        QCOMPARE(h.dialogs.calls.size(), 0);
        QVERIFY(!QFile::exists(path));

        QVERIFY(checkUntil(h.stage.clock, [&] { return showsMonth(h, w.after); }));
        pressExport();
        QTRY_COMPARE(h.toastText(), tools ? u"Exported Payroll_Dec2026.xlsx"_s : u"Exported VUV_Dec2026.xlsx"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        XlsxParts book(file.readAll());
        const XlsxSheetData sheet = book.sheet(u"Payroll"_s);
        QCOMPARE(sheet.cell(4, sheet.column(u"Name"_s)).value, name);
        QCOMPARE(sheet.cell(4, sheet.column(u"Bonus (₹)"_s)).value, u"5"_s);
        QCOMPARE(h.server.applied(w.method, w.path), 1);
    }

    // Meena's row opened again while her first bonus is being checked: the
    // drawer says so, and new figures are never taken as that save. They wait
    // for its outcome, are then sent and checked on their own, and only their
    // own answer says they were saved: the server ends holding them.
    void secondAdjustmentDuringTheCheck_data()
    {
        QTest::addColumn<bool>("closedWhileWaiting");
        QTest::newRow("drawer kept open") << false;
        // The page that follows the row says how the waiting save ended.
        QTest::newRow("drawer closed while its save waits") << true;
    }
    void secondAdjustmentDuringTheCheck()
    {
        QFETCH(bool, closedWhileWaiting);
        const Month m;
        const QByteArray path = "/api/payroll/2026-12/adjustments/e3";
        const QString name = m.draft.lines[2].employeeName;
        PayrollHarness h(QDate(2026, 12, 10));
        h.answerWithin(kShortClientLimit);
        h.serve(m.draft);
        // The server does each PUT late, holding the figures it carried.
        qint64 heldBonus = m.draft.lines[2].bonusPaise;
        h.server.onWrite("PUT", path, lateWrite([&h, &heldBonus, m] {
                             QJsonObject sent;
                             for (const RecordedRequest &r : h.server.requests())
                                 if (r.method == "PUT")
                                     sent = r.json().toObject();
                             PayrollRegister r = m.draft;
                             heldBonus = sent.value(u"bonusPaise"_s).toInteger();
                             r.lines[2].bonusPaise = heldBonus;
                             r.lines[2].adjusted = true;
                             h.serve(r);
                         }));
        QVERIFY(h.open());
        ShownToasts toasts;
        press(h, u"adjustment"_s);
        QVERIFY(waitForLoss(h.server, "PUT", path));
        QTRY_COMPARE(h.toastText(), writeCheckingText());
        AdjustmentDrawer *first = h.topPanel<AdjustmentDrawer>();
        QVERIFY(first);
        QTest::mouseClick(first->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());

        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(2).center());
        QPointer<AdjustmentDrawer> second;
        QTRY_VERIFY((second = h.topPanel<AdjustmentDrawer>()));
        QVERIFY(second != first);
        // Opened on a save being checked, it says so: no plain "Done".
        QCOMPARE(second->earlierSaveText(), writeCheckingText());
        QTest::keyClick(second->bonusField()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(second->bonusField()->lineEdit(), u"25"_s);
        QTest::mouseClick(second->doneButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), writeWaitingText());
        QVERIFY(second->doneButton()->isLoading());
        QCOMPARE(h.server.requestCount("PUT", QString::fromLatin1(path)), 1);
        if (closedWhileWaiting) {
            QTest::mouseClick(second->closeButton(), Qt::LeftButton);
            QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
        }

        // The first save is seen done; only then the second goes, on its own.
        QVERIFY(
            checkUntil(h.stage.clock, [&] { return h.server.requestCount("PUT", QString::fromLatin1(path)) == 2; }));
        QCOMPARE(heldBonus, 500);
        if (!closedWhileWaiting) {
            QVERIFY(second);
            QCOMPARE(h.topPanel<AdjustmentDrawer>(), second.data());
            QVERIFY(second->doneButton()->isLoading());
            QVERIFY(!toasts.texts.contains(AdjustmentDrawer::savedLateText()));
        }
        QVERIFY(waitForLoss(h.server, "PUT", path));
        QVERIFY(checkUntil(h.stage.clock, [&] {
            return heldBonus == 2500 && showsMonth(h, [&] {
                       PayrollRegister r = m.draft;
                       r.lines[2].bonusPaise = 2500;
                       return r;
                   }());
        }));
        const QString told = closedWhileWaiting ? AdjustmentDrawer::savedLateText() + u" · "_s + name
                                                : AdjustmentDrawer::savedLateText();
        QTRY_COMPARE(h.toastText(), told);
        QVERIFY(!h.toastIsError());
        QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
        QCOMPARE(pendingToasts(&h.window), 0);
        // Each save's figures went once, in the order pressed.
        QList<qint64> sent;
        for (const RecordedRequest &r : h.server.requests())
            if (r.method == "PUT")
                sent << r.json().toObject().value(u"bonusPaise"_s).toInteger();
        QCOMPARE(sent, (QList<qint64>{500, 2500}));
        QCOMPARE(h.server.applied("PUT", path), 2);
        // Nothing more is read or said for either.
        h.stage.clock.advance(120000);
        QVERIFY(waitForChecks());
        QCOMPARE(h.server.requestCount("PUT", QString::fromLatin1(path)), 2);
        // The page told the first save's outcome as it came (its drawer was
        // closed); the second's is told once, by its drawer or, gone, the page.
        const QString byPage = AdjustmentDrawer::savedLateText() + u" · "_s + name;
        QCOMPARE(toasts.texts.count(byPage), closedWhileWaiting ? 2 : 1);
        QCOMPARE(toasts.texts.count(AdjustmentDrawer::savedLateText()), closedWhileWaiting ? 0 : 1);
    }

    // The drawer closed during its save's check, and then the page went too:
    // the window says how the save ended, once, naming whose it was.
    void adjustmentToldAfterThePageWent()
    {
        const Month m;
        const Write w = writeOf(u"adjustment"_s, m);
        PayrollHarness h(QDate(2026, 12, 10));
        h.answerWithin(kShortClientLimit);
        h.serve(w.before);
        h.server.onWrite(w.method, w.path, lateWrite([&h, after = w.after] { h.serve(after); }));
        QVERIFY(h.open());
        press(h, u"adjustment"_s);
        QVERIFY(waitForLoss(h.server, w.method, w.path));
        QTRY_COMPARE(h.toastText(), writeCheckingText());
        AdjustmentDrawer *drawer = h.topPanel<AdjustmentDrawer>();
        QVERIFY(drawer);
        QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
        ShownSnacks snacks;
        ShownToasts toasts;
        delete h.screen;
        h.screen = nullptr;
        settleEvents();
        const QString told = AdjustmentDrawer::savedLateText() + u" · "_s + m.draft.lines[2].employeeName;
        QVERIFY(checkUntil(h.stage.clock, [&] { return !snacks.texts.isEmpty(); }));
        QCOMPARE(snacks.texts, QStringList{told});
        QCOMPARE(OverlayHost::of(&h.window)->snackBar()->actionLabel(), u"Open"_s);
        QCOMPARE(h.server.applied(w.method, w.path), 1);
        h.stage.clock.advance(120000);
        QVERIFY(waitForChecks());
        settleEvents();
        QCOMPARE(snacks.texts, QStringList{told});
        QCOMPARE(toasts.texts, QStringList{});
        QCOMPARE(h.server.requestCount(w.method, QString::fromLatin1(w.path)), 1);
    }

    // The page goes during the check (another console section and back) and
    // is built again: it finds the month's write still being checked, holds
    // the action until the check ends, and ends showing what the server holds.
    void builtAgainWhileChecking_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("finalise") << u"finalise"_s;
        QTest::newRow("reopen") << u"reopen"_s;
    }
    void builtAgainWhileChecking()
    {
        QFETCH(QString, write);
        const Month m;
        const Write w = writeOf(write, m);
        PayrollHarness h(QDate(2026, 12, 10));
        h.answerWithin(kShortClientLimit);
        h.serve(w.before);
        h.server.onWrite(w.method, w.path, lateWrite([&h, after = w.after] { h.serve(after); }));
        QVERIFY(h.open());
        press(h, write);
        QVERIFY(waitForLoss(h.server, w.method, w.path));
        QTRY_COMPARE(h.toastText(), writeCheckingText());

        delete h.screen;
        settleEvents();
        QVERIFY(h.open());
        QTRY_VERIFY(h.screen->shownRegister());
        QVERIFY(h.screen->isFinalising());
        if (write == u"finalise"_s) {
            QVERIFY(bodyOf(h)->finaliseButton()->isLoading());
            QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);
            settleEvents();
            QVERIFY(!h.topPanel<HrConfirmDialog>());
        } else {
            QVERIFY(!bodyOf(h)->lockedBanner()->reopenButton()->isEnabled());
        }
        QVERIFY(pendingToast(&h.window));
        ShownToasts toasts;
        ShownSnacks snacks;
        QVERIFY(checkUntil(h.stage.clock, [&] { return showsMonth(h, w.after); }));
        QTRY_VERIFY(!h.screen->isFinalising());
        // The page built again says the outcome itself, once; the window
        // says nothing over it.
        QTRY_COMPARE(toasts.texts, QStringList{w.done});
        h.stage.clock.advance(120000);
        QVERIFY(waitForChecks());
        settleEvents();
        QCOMPARE(toasts.texts, QStringList{w.done});
        QCOMPARE(snacks.texts, QStringList{});
        QCOMPARE(h.server.applied(w.method, w.path), 1);
        QCOMPARE(h.server.requestCount(w.method, QString::fromLatin1(w.path)), 1);
    }

    // The server finishes only after the page stopped checking: the page says
    // it could not confirm and offers the action again. Pressed again once
    // the server has finished, it reads first and sends nothing; pressed
    // while the server still works, it sends, and the server's "already
    // done" for the user's own write is checked, not shown.
    void afterTheBound_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("doneBeforeRetry");
        for (const QString &w : {u"finalise"_s, u"reopen"_s, u"adjustment"_s}) {
            QTest::addRow("%s, done before the retry", qPrintable(w)) << w << true;
            QTest::addRow("%s, retried while the server still works", qPrintable(w)) << w << false;
        }
    }
    void afterTheBound()
    {
        QFETCH(QString, write);
        QFETCH(bool, doneBeforeRetry);
        const Month m;
        const Write w = writeOf(write, m);
        PayrollHarness h(QDate(2026, 12, 10));
        h.answerWithin(kShortClientLimit);
        h.serve(w.before);
        // A repeated adjustment sets the same figures again; a repeated
        // finalise or reopen is refused as already done.
        const Reply repeat = w.notAgain.isEmpty()
                                 ? Reply::json(200, QJsonObject{{u"line"_s, w.after.lines[2].toJson()},
                                                                {u"totals"_s, w.after.totals.toJson()}})
                                 : alreadyDone(w.notAgain);
        h.server.onWrite(
            w.method, w.path,
            lateWrite([&h, after = w.after] { h.serve(after); }, doneBeforeRetry ? 90000 : 600000, repeat));
        QVERIFY(h.open());
        press(h, write);
        QVERIFY(waitForLoss(h.server, w.method, w.path));
        QVERIFY(checkUntil(h.stage.clock, [&] { return h.toastText() == writeUnconfirmedText(); }));
        QVERIFY(h.toastIsError());
        QVERIFY(showsMonth(h, w.before));
        h.stage.clock.advance(20000);
        QVERIFY(waitForChecks());
        press(h, write);
        QVERIFY(waitForChecks());
        QTRY_VERIFY_WITH_TIMEOUT(showsMonth(h, w.after), 10000);
        if (write == u"adjustment"_s)
            QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
        else
            QTRY_COMPARE(h.toastText(), w.done);
        QVERIFY(!h.toastIsError());
        QCOMPARE(h.server.applied(w.method, w.path), 1);
        QCOMPARE(h.server.requestCount(w.method, QString::fromLatin1(w.path)), doneBeforeRetry ? 1 : 2);
    }

    // A person's double click on a write's control, whatever the first
    // press's answer (done at once, refused at once, still on its way):
    // one request, and the page says what the first one did.
    void doubleClick_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("first"); // done, refused, slow
        for (const QString &w : {u"confirm finalise"_s, u"reopen"_s, u"adjustment"_s})
            for (const QString &f : {u"done"_s, u"refused"_s, u"slow"_s})
                QTest::addRow("%s, %s", qPrintable(w), qPrintable(f)) << w << f;
    }
    void doubleClick()
    {
        QFETCH(QString, write);
        QFETCH(QString, first);
        const Month m;
        const Write w = writeOf(write == u"confirm finalise"_s ? u"finalise"_s : write, m);
        PayrollHarness h(QDate(2026, 12, 10));
        h.serve(w.before);
        const QString refusal = u"Payroll is locked by audit"_s;
        ServerWrite script;
        // The page's read after the first answer is slow: the control it
        // pressed is still there for the second click.
        script.apply = [&h, after = w.after] { h.serve(after, 800); };
        script.answer = write == u"adjustment"_s ? Reply::json(200, QJsonObject{{u"line"_s, w.after.lines[2].toJson()},
                                                                                {u"totals"_s, w.after.totals.toJson()}})
                                                 : registerReply(w.after);
        if (first == u"slow"_s)
            script.answer.delayMs = 1500;
        if (first == u"refused"_s)
            h.server.on(w.method, w.path, Reply::json(403, QJsonObject{{u"error"_s, refusal}}));
        else
            h.server.onWrite(w.method, w.path, script);
        QVERIFY(h.open());
        // Up to the control the double click lands on.
        QWidget *control = nullptr;
        if (write == u"confirm finalise"_s) {
            QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);
            HrConfirmDialog *ask = nullptr;
            QTRY_VERIFY((ask = h.topPanel<HrConfirmDialog>()));
            QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
            control = ask->confirmButton();
        } else if (write == u"reopen"_s) {
            control = bodyOf(h)->lockedBanner()->reopenButton();
        } else {
            FrozenTable *table = bodyOf(h)->registerTable()->table();
            QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(2).center());
            AdjustmentDrawer *d = nullptr;
            QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
            QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
            control = d->doneButton();
        }
        const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2;
        doubleClickOn(control, control->rect().center(), gap, h.stage.clock, [&] {
            // A fast answer arrives between the two clicks.
            if (first != u"slow"_s)
                QTest::qWait(200);
        });
        QTRY_COMPARE_WITH_TIMEOUT(h.server.requestCount(w.method, QString::fromLatin1(w.path)), 1, 10000);
        if (first == u"refused"_s) {
            QTRY_COMPARE(h.toastText(), refusal);
            QVERIFY(showsMonth(h, w.before));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(showsMonth(h, w.after), 10000);
            if (!w.done.isEmpty())
                QTRY_COMPARE(h.toastText(), w.done);
            QCOMPARE(h.server.applied(w.method, w.path), 1);
        }
        settleEvents();
        QCOMPARE(h.server.requestCount(w.method, QString::fromLatin1(w.path)), 1);
    }

    // The page goes while its month's write runs or is checked (the console
    // left for the password page) and nothing builds it again: the window
    // says the outcome over where the person is, once, with a way back to
    // Payroll, and does not move. The server did it at most once.
    void toldAfterThePageWent_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("server"); // "late": done after the limit; "never"; "refused": slowly, at once
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("error");
        QTest::newRow("finalise, done late")
            << u"finalise"_s << u"late"_s << u"December 2026 finalised · 3 slips ready"_s << false;
        QTest::newRow("reopen, done late") << u"reopen"_s << u"late"_s << u"December reopened as draft"_s << false;
        QTest::newRow("finalise, never seen done")
            << u"finalise"_s << u"never"_s << u"Finalise December 2026 · "_s + writeUnconfirmedText() << true;
        QTest::newRow("reopen, never seen done")
            << u"reopen"_s << u"never"_s << u"Reopen December 2026 · "_s + writeUnconfirmedText() << true;
        QTest::newRow("finalise, refused for unmarked days")
            << u"finalise"_s << u"refused"_s << u"Not finalised · 2 working days still need attendance"_s << true;
    }
    void toldAfterThePageWent()
    {
        QFETCH(QString, write);
        QFETCH(QString, server);
        QFETCH(QString, told);
        QFETCH(bool, error);
        const Month m;
        const Write w = writeOf(write, m);
        QuietStage stage;
        stage.clock.setNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        TestServer http;
        http.on("GET", "/api/me/notifications",
                Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        http.on("GET", "/api/dashboard", Reply::json(500, QJsonObject{{u"error"_s, u"not in this test"_s}}));
        http.on("GET", "/api/payroll/2026-12", registerReply(w.before));
        if (server == u"refused"_s) {
            const QJsonArray unmarked{QJsonObject{{u"employeeId"_s, u"e1"_s},
                                                  {u"code"_s, u"C1"_s},
                                                  {u"name"_s, u"Asha"_s},
                                                  {u"days"_s, QJsonArray{u"2026-12-01"_s, u"2026-12-02"_s}}}};
            Reply refused = Reply::json(409, QJsonObject{{u"error"_s, u"Attendance missing"_s},
                                                         {u"code"_s, u"unmarked_days"_s},
                                                         {u"unmarked"_s, unmarked}});
            // On the fake clock: the refusal must come after the page went,
            // however slow the machine is between the press and the move.
            refused.delayMs = 400;
            refused.onClock = true;
            http.on(w.method, w.path, refused);
        } else {
            http.onWrite(
                w.method, w.path,
                lateWrite([&http, after = w.after] { http.on("GET", "/api/payroll/2026-12", registerReply(after)); },
                          server == u"late"_s ? kLateBy : 400000));
        }
        StaffFrame frame(http.url(), u"/unused"_s, [](const RouteMatch &) -> QWidget * { return new QWidget; },
                         {responseLimitProvider.overrideWithValue(kShortClientLimit)});
        QVERIFY(frame.open(u"/hr/payroll"_s, 1280, 860));
        QPointer<PayrollScreen> page;
        QTRY_VERIFY((page = frame.window.findChild<PayrollScreen *>()) && page->shownRegister());
        frame.settle();
        if (write == u"finalise"_s) {
            QTest::mouseClick(page->body()->finaliseButton(), Qt::LeftButton);
            HrConfirmDialog *ask = nullptr;
            QTRY_VERIFY((ask = frame.window.findChild<HrConfirmDialog *>()));
            QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
            QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(page->body()->lockedBanner()->reopenButton(), Qt::LeftButton);
        }
        if (server == u"refused"_s)
            QTRY_VERIFY(page->isFinalising());
        else
            QVERIFY(waitForLoss(http, w.method, w.path));
        ShownSnacks shown;

        frame.go(u"/password"_s);
        QTRY_VERIFY(!page);
        QVERIFY(checkUntil(stage.clock, [&] { return snackIn(frame.window) != nullptr; }));
        frame.settle();
        QCOMPARE(frame.router->location(), u"/password"_s);
        for (ConfirmDialog *dialog : frame.window.findChildren<ConfirmDialog *>())
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->options().title));
        SnackBar *snack = snackIn(frame.window);
        QCOMPARE(snack->message(), told);
        QCOMPARE(snack->kind(), error ? SnackKind::error : SnackKind::success);
        QCOMPARE(snack->actionLabel(), u"Open"_s);
        QCOMPARE(http.applied(w.method, w.path), server == u"late"_s ? 1 : 0);

        // Open: the month as the server holds it.
        snack->triggerAction();
        QTRY_COMPARE(frame.router->location(), u"/hr/payroll"_s);
        QTRY_VERIFY((page = frame.window.findChild<PayrollScreen *>()) && page->shownRegister());
        QTRY_COMPARE(page->shownRegister()->status, (server == u"late"_s ? w.after : w.before).status);
        // Told once: the checks' time runs out with nothing more said.
        stage.clock.advance(120000);
        QVERIFY(waitForChecks());
        frame.settle();
        QCOMPARE(shown.texts, QStringList{told});
        QCOMPARE(http.requestCount(w.method, QString::fromLatin1(w.path)), 1);
    }

    // Finalise pressed on a server that answers slowly, and the person goes
    // on to Settings at once. The refusal for unmarked days asks nothing
    // there (a question over another page would stop them): a snack says
    // it, and its Open brings back the month.
    void refusalWhileElsewhere()
    {
        QuietStage stage;
        stage.clock.setNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        TestServer server;
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        server.on("GET", "/api/dashboard", Reply::json(500, QJsonObject{{u"error"_s, u"not in this test"_s}}));
        server.on("GET", "/api/settings", Reply::json(500, QJsonObject{{u"error"_s, u"not in this test"_s}}));
        server.on("GET", "/api/payroll/2026-12", registerReply(decemberRegister()));
        const QJsonArray unmarked{QJsonObject{{u"employeeId"_s, u"e1"_s},
                                              {u"code"_s, u"C1"_s},
                                              {u"name"_s, u"Asha"_s},
                                              {u"days"_s, QJsonArray{u"2026-12-01"_s, u"2026-12-02"_s}}}};
        Reply refused = Reply::json(409, QJsonObject{{u"error"_s, u"Attendance missing"_s},
                                                     {u"code"_s, u"unmarked_days"_s},
                                                     {u"unmarked"_s, unmarked}});
        refused.delayMs = 400;
        server.on("POST", "/api/payroll/2026-12/finalise", refused);
        StaffFrame frame(server.url(), u"/unused"_s, [](const RouteMatch &) -> QWidget * { return new QWidget; });
        QVERIFY(frame.open(u"/hr/payroll"_s, 1280, 860));
        PayrollScreen *page = nullptr;
        QTRY_VERIFY((page = frame.window.findChild<PayrollScreen *>()) && page->shownRegister());
        frame.settle();
        QTest::mouseClick(page->body()->finaliseButton(), Qt::LeftButton);
        HrConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = frame.window.findChild<HrConfirmDialog *>()));
        QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(page->isFinalising());
        frame.go(u"/hr/settings"_s);

        QTRY_VERIFY(!page->isFinalising());
        frame.settle();
        QCOMPARE(frame.router->location(), u"/hr/settings"_s);
        for (ConfirmDialog *dialog : frame.window.findChildren<ConfirmDialog *>())
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->options().title));
        SnackBar *snack = nullptr;
        for (SnackBar *bar : frame.window.findChildren<SnackBar *>())
            if (!bar->isLeaving())
                snack = bar;
        QVERIFY(snack);
        QCOMPARE(snack->message(), u"Not finalised · 2 working days still need attendance"_s);
        QCOMPARE(snack->kind(), SnackKind::error);
        QCOMPARE(snack->actionLabel(), u"Open"_s);
        snack->triggerAction();
        QTRY_COMPARE(frame.router->location(), u"/hr/payroll"_s);
        QCOMPARE(server.requestCount("POST", u"/api/payroll/2026-12/finalise"_s), 1);
    }
};

QTEST_MAIN(tst_PayrollLateWrites)
#include "tst_payroll_late_writes.moc"
