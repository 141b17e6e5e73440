/*
 * Drives the payroll page in a live window against a test server and compares what a person would
 * see, the requests that went out and, for some slots, the painted pixels. A typical slot puts the
 * server's answers in place, opens the page through a fresh harness, clicks or types, and then
 * polls with QTRY checks, because answers and animations arrive through the event loop. An answer
 * that a click leads to has to be registered before the event loop runs again, or the page reads
 * the old one. Appearance, text scale and the badge counter belong to the whole process, so slots
 * restore them or compare differences. Pure text functions come first, then loading, finalising,
 * slips, the drawer, conflicts and finally layout and pictures.
 */
#include "PayrollFixture.h"

#include "../StaffFixture.h"

#include "Contrast.h"
#include "LateWrites.h"
#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PaintedTextCheck.h"
#include "PdfProbe.h"
#include "Picture.h"
#include "Png.h"
#include "XlsxParts.h"

#include "features/staff/payroll_screen/AdjustmentDrawer.h"
#include "features/staff/payroll_screen/PayrollBody.h"
#include "features/staff/payroll_screen/PayrollParts.h"
#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/payroll_screen/RegisterTable.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrCircleButton.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/KpiCount.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "money/Money.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/ConfirmDialog.h"
#include "ui/Pressable.h"
#include "ui/StateCard.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include <QScrollBar>

#include "Errors.h"

#include <QAccessible>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

// QTest keeps the values of a data table in QVariants, so a type used in addColumn and QFETCH has
// to be known to the meta-type system. The macro must stand at global scope, outside the
// namespaces named further down, and before the first use of the type; that is why these four
// names are written out in full.
Q_DECLARE_METATYPE(vuv::PayrollRegister)
Q_DECLARE_METATYPE(vuv::test::Reply)
Q_DECLARE_METATYPE(std::optional<vuv::Role>)
Q_DECLARE_METATYPE(vuv::OverlayRoute::Placement)

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::payroll;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Reads how strongly a widget is drawn from its graphics effect. A widget with no effect, with an
// effect of another kind, or with one that is switched off counts as fully opaque, so a test can
// expect 1.0 without knowing whether the page removed the effect or merely disabled it.
qreal opacityOf(QWidget *w)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

// Clicks the middle of the row that holds the tick, as a person would. The confirm button of this
// dialog stays disabled until it is done, so it has to come before a click on that button; a click
// on a disabled button does nothing and the test would wait in vain.
void tick(HrConfirmDialog *dialog)
{
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
}

// Builds an answer with an error status and a JSON body; the delay is in milliseconds and zero
// when left out. The page takes its message from the "error" member and recognises missing
// attendance by the "code" member, so rows of the finalise table differ in the body as well as in
// the status.
Reply refusal(int status, const QJsonObject &body, int delayMs = 0)
{
    Reply r = Reply::json(status, body);
    r.delayMs = delayMs;
    return r;
}

// Asks the screen for its body at the moment of the call. Tests call it again after a month was
// stepped or reloaded rather than hold a pointer over that change, and call it once a register is
// on screen.
PayrollBody *bodyOf(PayrollHarness &h)
{
    return h.screen->body();
}

// The register paints its texts itself: each whole in its room (a header's
// word as much as its lines: its cells never cut a text, only a person's name
// in the frozen column may end in "…").
// The least room a header band keeps above and below its lines.
constexpr qreal kBandRoom = 6;

// Collects one sentence for each fault found in the texts painted inside the table, so a failing
// test can print the whole list at once; an empty list means no fault. General faults come from
// the shared check, and the loop adds three measures of its own: width for wrapped texts, room
// inside a header band, and height.
QStringList registerTextFaults(QWidget &window, QWidget *table)
{
    // One grab serves both the shared check and the loop below, so the two speak of the same
    // painting and cannot disagree because something moved between them.
    const GrabbedWindow grab = grabWithTexts(window);
    QStringList faults = paintedTextFaults(window, table, grab, [](const QWidget *, const QWidget *) { return true; });
    for (const PaintedText &t : grab.texts)
        if (t.widget && table->isAncestorOf(t.widget)) {
            // The ink may pass its box by 1.5 px, which absorbs rounding and the overhang of
            // glyphs: in a box 100 px wide, ink of 101.4 px passes and ink of 101.6 px is
            // reported. Single-line texts are left to the shared check.
            if (t.wrapped && t.inked.width() > t.box.width() + 1.5)
                faults
                    << u"\"%1\" wider than its room (%2 > %3)"_s.arg(t.shown).arg(t.inked.width()).arg(t.box.width());
            // A header wrapped in a band of a fixed height: at a larger text
            // its lines fill the band to its edges before they are cut.
            bool inBand = false;
            // Climbs from the widget that painted the text towards the table and stops at the
            // first band or at the table itself. The class is named by a string with its
            // namespaces, so renaming or moving it would not fail to compile: inBand would simply
            // stay false and the room check below would no longer run.
            for (const QWidget *w = t.widget; w && w != table && !inBand; w = w->parentWidget())
                inBand = w->inherits("vuv::staff::FrozenBand");
            if (inBand && t.wrapped &&
                (t.inked.top() - t.box.top() < kBandRoom || t.box.bottom() - t.inked.bottom() < kBandRoom))
                faults << u"\"%1\" fills its band (%2 px high in %3)"_s.arg(t.shown)
                              .arg(t.inked.height())
                              .arg(t.box.height());
            // A line in a box lower than itself loses its descenders; wrapped
            // lines in one lower than them lose their last line.
            if (t.inked.height() > t.box.height() + 2)
                faults << u"\"%1\" taller than its room (%2 > %3)"_s.arg(t.shown)
                              .arg(t.inked.height())
                              .arg(t.box.height());
        }
    return faults;
}

} // namespace

// QTest runs the slots in the order they are declared, and a slot with a twin ending in _data runs
// once for each row of that twin. No slot relies on a page left by an earlier one, so a single
// slot or a single row can be run by name.
class tst_PayrollScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The fonts are registered before the theme is applied to
    // the application, since applying it installs a font, and the text measurements further down
    // depend on the right one being found.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
        // Fixes the default locale, so that text formatted through a default QLocale comes out the
        // same on a machine set to another language or number format.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs before each row of each test, not once. A QVERIFY or QCOMPARE that fails returns from
    // its slot at once and skips the line at the end that goes back to light; without this reset
    // one failed dark row would make later tests run in dark as well.
    void init() { theme().setAppearance(Appearance::light); }

    // ---- texts ------------------------------------------------------------

    void dayList_data()
    {
        // The rows pin down how days are joined: neighbours in the given list that follow on from
        // each other become one range, and the month is written once at the end. The list is not
        // sorted first, so 10 March given before 3 March stays in front of it.
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("runs") << QStringList{u"2025-03-03"_s, u"2025-03-04"_s, u"2025-03-05"_s, u"2025-03-10"_s}
                              << u"3–5, 10 Mar"_s;
        QTest::newRow("given order") << QStringList{u"2025-03-10"_s, u"2025-03-03"_s, u"2025-03-04"_s, u"2025-03-05"_s}
                                     << u"10, 3–5 Mar"_s;
        QTest::newRow("one day") << QStringList{u"2025-03-07"_s} << u"7 Mar"_s;
        QTest::newRow("none") << QStringList{} << QString();
        // The unreadable key is dropped before the days are joined, so 7 and 8 March still count
        // as neighbours and read as "7–8". If it merely ended a run, the text would be "7, 8 Mar".
        QTest::newRow("not a day skipped") << QStringList{u"2025-03-07"_s, u"x"_s, u"2025-03-08"_s} << u"7–8 Mar"_s;
    }
    void dayList()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, text);
        // The namespace has to be written here: inside the class the plain name finds this slot,
        // which hides the function under test.
        QCOMPARE(payroll::dayList(days), text);
    }

    // Covers the small text functions directly, without a window or a server. They share one
    // table-free slot because each needs just a few fixed values: titles in singular and plural,
    // the attendance link, the dialog's list, and the conversions between paise and the text of a
    // field.
    void texts()
    {
        QCOMPARE(unmarkedTitle(1), u"1 working day still needs attendance"_s);
        QCOMPARE(unmarkedTitle(2), u"2 working days still need attendance"_s);
        // The earliest key that reads as a day; a key that does not never reaches the query.
        const QList<UnmarkedEmployee> two{{u"e1"_s, u"C1"_s, u"A"_s, {u"2025-03-12"_s}},
                                          {u"e2"_s, u"C2"_s, u"B"_s, {u"2025-03-04"_s, u"0000-bad&x=1"_s}}};
        // The earliest day is looked for over both employees: 12 March of the first against 4
        // March of the second. The malformed key begins with "0000" and would sort before either
        // of them as text, so this also shows that keys are checked before they are compared.
        QCOMPARE(attendanceLocation(two), u"/hr/attendance?date=2025-03-04"_s);
        QCOMPARE(attendanceLocation({}), u"/hr/attendance"_s);
        // The sole key does not read as a day, so the link carries no query at all, the same as
        // for an empty list. The page then opens attendance without a date instead of passing on
        // text it could not read.
        QCOMPARE(attendanceLocation({{u"e"_s, u"C"_s, u"N"_s, {u"1/2/3"_s}}}), u"/hr/attendance"_s);

        // Seven employees are one more than the message lists. Six names and one closing line "and
        // 1 more employee" make seven bullets; with the first six alone there are six bullets and
        // no closing line.
        QList<UnmarkedEmployee> seven;
        for (int i = 1; i <= 7; ++i)
            seven.append({u"e%1"_s.arg(i), u"C%1"_s.arg(i), u"Name %1"_s.arg(i), {u"2025-03-0%1"_s.arg(i)}});
        const QString message = unmarkedDialogMessage(seven);
        QCOMPARE(message.count(u"• "_s), 7);
        QVERIFY(message.endsWith(u"• and 1 more employee"_s));
        QVERIFY(message.contains(u"• Name 1 (C1): 1 Mar"_s));
        QCOMPARE(unmarkedDialogMessage(seven.mid(0, 6)).count(u"• "_s), 6);

        // Amounts are in paise. A whole number of rupees is grouped and has no decimals, 250000
        // giving "2,500", while an amount with paise keeps two decimals and no grouping, 123450
        // giving "1234.50". Zero is written as "0" and not left empty.
        QCOMPARE(rupeesPlainOrZero(250000), u"2,500"_s);
        QCOMPARE(rupeesPlainOrZero(123450), u"1234.50"_s);
        QCOMPARE(rupeesPlainOrZero(0), u"0"_s);
        // An empty field is an amount of zero, but text that is no number gives no value at all.
        // The drawer depends on this difference: clearing a deduction saves 0, whereas "1.2.3"
        // must stop the save. Grouping commas are accepted, so "1,500.50" becomes 150050 paise.
        QCOMPARE(fieldPaise(u""_s), std::optional<qint64>(0));
        QCOMPARE(fieldPaise(u"1,500.50"_s), std::optional<qint64>(150050));
        QCOMPARE(fieldPaise(u"1.2.3"_s), std::nullopt);
    }

    // The range named in the text starts on the day after today: on 13 March it runs from 14 to
    // 31. On the last day of the month, or once the month is over, no such range is left and a
    // general sentence takes its place, although days are still projected.
    void draftText_data()
    {
        QTest::addColumn<qint64>("projected");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("start");
        QTest::newRow("13 March") << qint64(5) << QDate(2025, 3, 13) << u"14–31 Mar are projected"_s;
        QTest::newRow("31 March") << qint64(5) << QDate(2025, 3, 31) << u"Unmarked working days are projected"_s;
        QTest::newRow("past month") << qint64(5) << QDate(2025, 4, 2) << u"Unmarked working days are projected"_s;
        QTest::newRow("none projected") << qint64(0) << QDate(2025, 3, 13)
                                        << u"Click a row to adjust bonus or deductions."_s;
    }
    void draftText()
    {
        QFETCH(qint64, projected);
        QFETCH(QDate, today);
        QFETCH(QString, start);
        // The projected total is set by itself and the lines stay as they are, so the text is
        // shown to follow the register's total and the date given, not a count over the lines.
        PayrollRegister r = marchRegister();
        r.totals.projectedDays = projected;
        // The slot hides the function of the same name, hence the written-out namespace. With
        // nothing projected the expected start and end are the same hint, so the two checks then
        // look at one sentence.
        const QString text = payroll::draftText(r, today);
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY(text.endsWith(u"Click a row to adjust bonus or deductions."_s));
    }

    // ---- the page over the server ------------------------------------------

    void registerStates_data()
    {
        // Being enabled and being dimmed are separate here. With unmarked days "Finalise month" is
        // drawn at half strength but can be pressed, because the press opens the dialog that lists
        // the missing days. Without lines it is disabled at full opacity. The columns for its
        // state are not read in rows where the button is hidden.
        QTest::addColumn<PayrollRegister>("reg");
        QTest::addColumn<bool>("finaliseShown");
        QTest::addColumn<bool>("finaliseEnabled");
        QTest::addColumn<qreal>("finaliseOpacity");
        QTest::addColumn<QString>("finaliseTip");
        QTest::addColumn<qreal>("generateOpacity");
        QTest::addColumn<QString>("unmarkedTitle");
        QTest::addColumn<QString>("lockedMessage");
        QTest::addColumn<bool>("table");

        const QString ready = u"Lock the month and release slips"_s;
        const QString markFirst = u"Mark attendance for every working day first"_s;
        QTest::newRow("draft with lines")
            << marchRegister() << true << true << 1.0 << ready << 0.5 << QString() << QString() << true;
        // Takes away the lines but leaves the totals, so the tiles still show the register's own
        // figures while the table gives way to the empty card.
        PayrollRegister empty = marchRegister();
        empty.lines.clear();
        QTest::newRow("draft without lines")
            << empty << true << false << 1.0 << ready << 0.5 << QString() << QString() << false;
        QTest::newRow("draft, 2 unmarked days")
            << withUnmarked(marchRegister()) << true << true << 0.5 << markFirst << 0.5
            << u"2 working days still need attendance"_s << QString() << true;
        QTest::newRow("finalised by, at")
            << finalised(marchRegister()) << false << false << 1.0 << ready << 1.0 << QString()
            << u"Finalised by Meera Iyer at 4:05 PM, 3 Apr. Edits now need an Admin to reopen the month."_s << true;
        // With no name and an instant that cannot be read, both parts drop out of the sentence and
        // "Finalised." stands alone. The unreadable text itself must not reach the banner.
        QTest::newRow("finalised, no one, unreadable instant")
            << finalised(marchRegister(), std::nullopt, u"yesterday"_s) << false << false << 1.0 << ready << 1.0
            << QString() << u"Finalised. Edits now need an Admin to reopen the month."_s << true;
    }
    // Opens the page once per row and checks the parts that depend on the month's status together:
    // buttons, banners, strip, table or empty card, tiles and what a screen reader is told. A new
    // status or banner therefore has to agree with all of these checks.
    void registerStates()
    {
        QFETCH(PayrollRegister, reg);
        QFETCH(bool, finaliseShown);
        QFETCH(bool, finaliseEnabled);
        QFETCH(qreal, finaliseOpacity);
        QFETCH(QString, finaliseTip);
        QFETCH(qreal, generateOpacity);
        QFETCH(QString, unmarkedTitle);
        QFETCH(QString, lockedMessage);
        QFETCH(bool, table);

        PayrollHarness h;
        h.serve(reg);
        QVERIFY(h.open());
        PayrollBody *body = bodyOf(h);
        QCOMPARE(h.screen->page()->titleLabel()->text(), u"Payroll"_s);
        QVERIFY(h.shows(u"March 2025 · 31 days · 25 working days"_s));
        QCOMPARE(body->finaliseButton()->isVisible(), finaliseShown);
        if (finaliseShown) {
            QCOMPARE(body->finaliseButton()->isEnabled(), finaliseEnabled);
            QCOMPARE(opacityOf(body->finaliseButton()), finaliseOpacity);
            QCOMPARE(body->finaliseButton()->toolTip(), finaliseTip);
        }
        // "Generate" can be pressed in each of these states. On a draft it is merely dimmed, and
        // the press is answered with a message to finalise first, which generateOnDraft checks.
        QVERIFY(body->generateButton()->isEnabled());
        QCOMPARE(opacityOf(body->generateButton()), generateOpacity);
        QCOMPARE(body->unmarkedBanner()->isVisible(), !unmarkedTitle.isEmpty());
        if (!unmarkedTitle.isEmpty()) {
            QCOMPARE(body->unmarkedBanner()->titleLabel()->text(), unmarkedTitle);
            QCOMPARE(body->unmarkedBanner()->messageLabel()->text(), u"1 employee · Mark them before finalising."_s);
        }
        const bool isFinal = reg.status == PayrollStatus::finalised;
        QCOMPARE(body->draftBanner()->isVisible(), !isFinal);
        // A draft page may have no locked banner at all, so a null pointer counts as hidden.
        // Asking it for its visibility without the first test would crash on the draft rows.
        QCOMPARE(body->lockedBanner() != nullptr && body->lockedBanner()->isVisible(), isFinal);
        if (isFinal) {
            QCOMPARE(body->lockedBanner()->title(), u"March 2025 is finalised and locked"_s);
            QCOMPARE(body->lockedBanner()->message(), lockedMessage);
            // An outlined "Reopen" in the completed status's text colour.
            VuvButton *reopen = body->lockedBanner()->reopenButton();
            QCOMPARE(reopen->variant(), VuvButtonVariant::secondary);
            QCOMPARE(reopen->contentColor(), theme().vuv().status(TaskStatus::completed).fg);
            QCOMPARE(body->statusStrip()->accessibleName(), u"Status: finalised"_s);
        } else {
            QCOMPARE(body->statusStrip()->accessibleName(), u"Status: draft"_s);
            // Projected days are none here; 13 March and 31 March are covered by draftText.
            QCOMPARE(body->draftBanner()->text(), u"Click a row to adjust bonus or deductions."_s);
        }
        QCOMPARE(body->registerTable()->isVisible(), table);
        QCOMPARE(body->emptyCard()->isVisible(), !table);
        // The labels are compared as a whole list, so their order counts too. The fourth one names
        // PF and ESI when the register is statutory and otherwise reads plain "Deductions".
        QCOMPARE(body->kpis()->labels(),
                 (QStringList{u"Net payable"_s, u"Gross earnings"_s, u"OT + bonus"_s,
                              reg.statutory() ? u"Deductions (PF, ESI, other)"_s : u"Deductions"_s}));
        QCOMPARE(body->kpis()->counts().first()->text(), formatInr(reg.totals.netPaise, 2));
        // A screen reader hears each tile's figure with its label.
        QAccessibleInterface *net = QAccessible::queryAccessibleInterface(body->kpis()->tiles().first());
        QVERIFY(net);
        QCOMPARE(net->text(QAccessible::Name), u"Net payable, "_s + formatInr(reg.totals.netPaise, 2));
    }

    // Reads the register cell by cell through cellText(row, column), where row −1 is the totals
    // row. Most empty counts show as a dash, while the total days stay a number. Columns are
    // addressed by position, so inserting one moves the numbers used here.
    void cells()
    {
        PayrollHarness h;
        PayrollRegister reg = marchRegister();
        // Sets the month's holidays to zero so that column 2 has nothing to show and must fall
        // back to the dash checked below.
        reg.constants.holidays = 0;
        h.serve(reg);
        QVERIFY(h.open());
        Register *table = bodyOf(h)->registerTable();
        QCOMPARE(table->cellText(0, 0), u"Asha Verma"_s);
        QCOMPARE(table->cellText(0, 1), u"31"_s); // total days: always a number
        QCOMPARE(table->cellText(0, 2), u"–"_s);  // no holidays this month
        QCOMPARE(table->cellText(0, 12), u"–"_s); // no absence
        QCOMPARE(table->cellText(2, 12), u"1"_s);
        QCOMPARE(table->cellText(0, 14), u"₹17,700.00"_s);
        QCOMPARE(table->cellText(1, 17), u"₹100.00"_s);   // one-time deduction in column 17
        QCOMPARE(table->cellText(0, 17), u"₹1,934.44"_s); // PF + ESI
        QCOMPARE(table->cellText(0, 18), formatInr(reg.lines[0].netPaise()));
        QCOMPARE(table->cellText(-1, 0), u"Total · 3 employees"_s);
        // The totals row leaves "total days" empty: each line has the same 31 days, and a sum over
        // employees would say nothing. A count that is zero for everyone, such as comp off in
        // column 8, shows the dash.
        QCOMPARE(table->cellText(-1, 1), QString());
        QCOMPARE(table->cellText(-1, 5), u"59"_s);
        QCOMPARE(table->cellText(-1, 12), u"1"_s);
        QCOMPARE(table->cellText(-1, 8), u"–"_s); // no comp off anywhere
        QCOMPARE(table->cellText(-1, 18), formatInr(reg.totals.netPaise));
        QCOMPARE(table->table()->params().rowLabel(0), u"Asha Verma, net "_s + formatInr(reg.lines[0].netPaise()));
        // The width of the scrolling columns is a fixed sum. It is pinned because
        // registerByKeyboard relies on a 900 px window being narrower than the columns, so that
        // there is something to scroll.
        QCOMPARE(registerScrollWidth(), 1362);
        // Adjusted rows are tinted; the selected row wins over everything.
        QCOMPARE(table->table()->rowBackground(1), HrTonesX::hr().dirty);
    }

    // Steps from March to February and back, and separates two things that change at different
    // times: the month asked for, which moves with the click, and the register on screen, which
    // stays until the new one has arrived.
    void stepper()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        PayrollRegister feb = marchRegister();
        feb.yearMonth = u"2025-02"_s;
        // The first number is the days of the month and the last its working days; they return in
        // the subtitle as "28 days · 24 working days". The subtitle therefore proves that
        // February's own constants are shown and not those kept from March.
        feb.constants = {28, 0, 4, 24};
        // Holding the answer back for 150 ms leaves time to look at the page between the click and
        // the new register. With an immediate answer the check that March is still shown could
        // miss that moment.
        h.serve(feb, 150);
        QVERIFY(h.open());
        PeriodStepper *stepper = bodyOf(h)->stepper();
        QCOMPARE(stepper->label(), u"March 2025"_s);
        // The page opens on the clock's month, and stepping forward from there changes nothing.
        // The same button works at the end of the test, once the page stands on February.
        QTest::mouseClick(stepper->nextButton(), Qt::LeftButton);
        QCOMPARE(h.screen->monthKey(), u"2025-03"_s);
        QTest::mouseClick(stepper->previousButton(), Qt::LeftButton);
        QCOMPARE(h.screen->monthKey(), u"2025-02"_s);
        // The old register stays on screen while the next loads.
        QCOMPARE(h.screen->shownRegister()->yearMonth, u"2025-03"_s);
        QCOMPARE(bodyOf(h)->stepper()->label(), u"February 2025"_s);
        QTRY_COMPARE(h.screen->shownRegister()->yearMonth, u"2025-02"_s);
        QVERIFY(h.shows(u"February 2025 · 28 days · 24 working days"_s));
        QTest::mouseClick(bodyOf(h)->stepper()->nextButton(), Qt::LeftButton);
        QCOMPARE(h.screen->monthKey(), u"2025-03"_s);
    }

    // January 2000 is the earliest month the page goes to. The limit is tried twice, because a
    // disabled button would make the click pass on its own: the direct call to stepMonth shows
    // that the screen keeps the limit itself, whoever asks.
    void stepperStopsAtJanuary2000()
    {
        PayrollHarness h(QDate(2000, 1, 20));
        PayrollRegister jan = marchRegister();
        jan.yearMonth = u"2000-01"_s;
        h.serve(jan);
        QVERIFY(h.open());
        QTest::mouseClick(bodyOf(h)->stepper()->previousButton(), Qt::LeftButton);
        QCOMPARE(h.screen->monthKey(), u"2000-01"_s);
        h.screen->stepMonth(-1);
        QCOMPARE(h.screen->monthKey(), u"2000-01"_s);
    }

    // The page is placed in the window by hand and the wait is for the error pane, since no
    // register arrives. The month stays in the heading while the pane shows the error, so the
    // person can see which month failed.
    void loadFailure()
    {
        PayrollHarness h;
        h.server.on("GET", "/api/payroll/2025-03", Reply::json(500, QJsonObject{{u"error"_s, u"Ledger offline"_s}}));
        h.screen = new PayrollScreen(h.container.get());
        h.window.layout()->addWidget(h.screen);
        h.window.resize(1280, 800);
        h.window.show();
        QTRY_COMPARE(h.screen->pane()->showing(), AsyncPaneBase::Showing::error);
        QCOMPARE(h.screen->pane()->errorTitle(), u"Couldn't load payroll"_s);
        QVERIFY(h.shows(u"March 2025"_s));
        // Replaces the failing answer before the retry is pressed. The other order would let the
        // retry meet the error again. Afterwards the pane must have gone from error to data by
        // itself.
        h.serve(marchRegister());
        QTest::mouseClick(h.screen->pane()->errorCard()->findChild<VuvButton *>(), Qt::LeftButton);
        QTRY_VERIFY(h.screen->shownRegister().has_value());
        QCOMPARE(h.screen->pane()->showing(), AsyncPaneBase::Showing::data);
    }

    // ---- finalising --------------------------------------------------------

    void finalise_data()
    {
        // A row describes one path through the finalise flow: stopped by unmarked days the page
        // knows of, cancelled, done, refused by the server for missing attendance, refused for
        // another reason, or not sent for want of a client. The number of posts tells the paths
        // that ended before the request from those that ended after it.
        QTest::addColumn<bool>("unmarked");  // the register has unmarked days
        QTest::addColumn<bool>("confirm");   // the staff confirm is ticked and confirmed
        QTest::addColumn<bool>("connected"); // an API client exists
        QTest::addColumn<Reply>("answer");   // the finalise request's answer
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("dialogTitle"); // the missing-attendance dialog, "" for none
        QTest::addColumn<int>("badgeReloads");

        const Reply ok = registerReply(finalised(marchRegister()));
        const QJsonArray two{QJsonObject{{u"employeeId"_s, u"e1"_s},
                                         {u"code"_s, u"C1"_s},
                                         {u"name"_s, u"Asha"_s},
                                         {u"days"_s, QJsonArray{u"2025-03-03"_s, u"2025-03-04"_s}}},
                             QJsonObject{{u"employeeId"_s, u"e2"_s},
                                         {u"code"_s, u"C2"_s},
                                         {u"name"_s, u"Ravi"_s},
                                         {u"days"_s, QJsonArray{u"2025-03-05"_s, u"2025-03-06"_s, u"2025-03-07"_s}}}};
        // The page knows of the unmarked days and goes straight to the dialog that lists them, so
        // the staff confirm is not shown and its column has no effect in this row. Nothing is
        // posted.
        QTest::newRow("unmarked guard") << true << true << true << ok << 0 << QString()
                                        << u"2 working days still need attendance"_s << 0;
        QTest::newRow("cancelled") << false << false << true << ok << 0 << QString() << QString() << 0;
        QTest::newRow("success") << false << true << true << ok << 1 << u"March 2025 finalised · 3 slips ready"_s
                                 << QString() << 1;
        // The register on screen has no unmarked days, so the 5 in the dialog's title can come
        // just from the refusal: two days for the first employee and three for the second. The
        // page must then read the month again, because what it showed was out of date.
        QTest::newRow("unmarked_days refusal")
            << false << true << true
            << refusal(409,
                       {{u"error"_s, u"Attendance missing"_s}, {u"code"_s, u"unmarked_days"_s}, {u"unmarked"_s, two}})
            << 1 << QString() << u"5 working days still need attendance"_s << 0;
        QTest::newRow("other refusal") << false << true << true
                                       << refusal(403, {{u"error"_s, u"Payroll is locked by audit"_s}}) << 1
                                       << u"Payroll is locked by audit"_s << QString() << 0;
        // The client is taken away after the page has loaded, so the dialog still opens and is
        // confirmed. The attempt then fails before a request exists, which has to end in a general
        // message and not in a button that stays busy.
        QTest::newRow("no client") << false << true << false << ok << 0 << u"Something went wrong. Try again."_s
                                   << QString() << 0;
    }
    // Walks one row through click, confirm, dialog and toast, and then looks at the side effects:
    // posts, reloads of the month and reloads of the badges. The order of the steps is that of the
    // page, so a dialog that fails to appear is reported where it was expected.
    void finalise()
    {
        QFETCH(bool, unmarked);
        QFETCH(bool, confirm);
        QFETCH(bool, connected);
        QFETCH(Reply, answer);
        QFETCH(int, posts);
        QFETCH(QString, toast);
        QFETCH(QString, dialogTitle);
        QFETCH(int, badgeReloads);

        PayrollHarness h;
        const PayrollRegister reg = unmarked ? withUnmarked(marchRegister()) : marchRegister();
        h.serve(reg);
        h.server.on("POST", "/api/payroll/2025-03/finalise", answer);
        QVERIFY(h.open());
        if (!connected)
            h.disconnect();
        // Both counts are taken after the page has opened, so its first load is not mistaken for a
        // reload. The badge counter is global and goes on counting from row to row, which makes a
        // comparison with a fixed number useless.
        const int loadsBefore = h.requests("GET", u"/api/payroll/2025-03"_s);
        const int badgesBefore = g_badgeLoads;
        QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);

        // A register with unmarked days skips this confirm. In the other rows the confirm button
        // has to be disabled first and enabled by the tick, so a quick Return or click cannot lock
        // a month by accident.
        if (!unmarked) {
            HrConfirmDialog *ask = nullptr;
            QTRY_VERIFY((ask = h.topPanel<HrConfirmDialog>()));
            QVERIFY(!ask->confirmButton()->isEnabled());
            if (confirm) {
                tick(ask);
                QVERIFY(ask->confirmButton()->isEnabled());
                QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
            } else {
                QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
            }
        }
        if (!dialogTitle.isEmpty()) {
            ConfirmDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = h.topPanel<ConfirmDialog>()));
            QCOMPARE(dialog->options().title, dialogTitle);
            // A refusal keeps the button busy until its dialog closes.
            QCOMPARE(h.screen->isFinalising(), !unmarked);
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        // An expected empty toast matches at once, so this line does not wait in those rows. The
        // three waits that follow are there for the button to stop being busy and for the dialog
        // to be gone or on its way out before anything is counted.
        QTRY_COMPARE(h.toastText(), toast);
        QTRY_VERIFY(!h.screen->isFinalising());
        QTRY_VERIFY(!h.topRoute() || h.topRoute()->isClosing());
        QCOMPARE(h.requests("POST", u"/api/payroll/2025-03/finalise"_s), posts);
        if (!toast.isEmpty())
            QCOMPARE(h.toastIsError(), !toast.contains(u"finalised"_s));
        // Two rows read the month again: the success, recognised by "finalised" in its toast, and
        // the refusal for missing attendance, recognised by the 5 that begins its title. The
        // guard's title begins with 2. Changing the days in the refusal or the wording of the
        // toast changes what this line picks.
        const bool reloads = toast.contains(u"finalised"_s) || dialogTitle.startsWith(u"5"_s);
        if (reloads)
            QTRY_VERIFY(h.requests("GET", u"/api/payroll/2025-03"_s) > loadsBefore);
        else
            QCOMPARE(h.requests("GET", u"/api/payroll/2025-03"_s), loadsBefore);
        // The shell's "Draft" tag follows the month.
        if (badgeReloads)
            QTRY_VERIFY(g_badgeLoads > badgesBefore);
        else
            QCOMPARE(g_badgeLoads, badgesBefore);
    }

    // Finalising from the keyboard leaves the focus on the page or the banner:
    // one more Space must not reopen the month it just locked.
    void focusAfterFinalising_data()
    {
        // The delay decides which comes first, the end of the dialog's closing or the server's
        // answer. Focus is handed back when the dialog goes and the finalise button disappears
        // when the month turns, so the two orders leave the focus by different routes and both are
        // tried.
        QTest::addColumn<int>("answerMs");
        // The dialog goes before the answer comes, or the answer first.
        QTest::newRow("answer at once") << 0;
        QTest::newRow("slow answer") << 400;
    }
    void focusAfterFinalising()
    {
        QFETCH(int, answerMs);
        PayrollHarness h;
        h.serve(marchRegister());
        h.server.on("POST", "/api/payroll/2025-03/finalise", registerReply(finalised(marchRegister()), answerMs));
        h.server.on("POST", "/api/payroll/2025-03/reopen", registerReply(marchRegister()));
        QVERIFY(h.open());
        // Qt reports a focus widget just for the active window. Without waiting for that,
        // focusWidget() could be null and the checks on where the focus went would fail for a
        // reason outside the page.
        h.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        bodyOf(h)->finaliseButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bodyOf(h)->finaliseButton(), Qt::Key_Space);
        HrConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = h.topPanel<HrConfirmDialog>()));
        tick(ask);
        // The finalised register is put in place before the confirm is pressed, because the page
        // reads the month again after the post and has to find it locked. Set later, that read
        // could bring back the draft.
        h.serve(finalised(marchRegister()));
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(bodyOf(h)->lockedBanner() && bodyOf(h)->lockedBanner()->isVisible());
        QTRY_VERIFY(!h.topRoute());
        h.settle();
        // The focus is not expected on one particular widget; what counts is that it is on
        // something a key does not press. The class name is printed on failure to show which
        // button took it.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // The page or the banner: no button that a key would press.
        QVERIFY2(!qobject_cast<VuvButton *>(focused) && !qobject_cast<Pressable *>(focused),
                 focused->metaObject()->className());
        // Both keys are sent because a button may react to either. The proof is the number of
        // reopen requests, which must still be zero after the event loop has settled.
        QTest::keyClick(focused, Qt::Key_Space);
        QTest::keyClick(focused, Qt::Key_Return);
        h.settle();
        QCOMPARE(h.requests("POST", u"/api/payroll/2025-03/reopen"_s), 0);

        // And the other way: reopening from the keyboard does not leave the
        // focus on "Finalise month".
        VuvButton *reopen = bodyOf(h)->lockedBanner()->reopenButton();
        // This time the button is focused on purpose and pressed by Space, and exactly one reopen
        // goes out. The draft is served beforehand so that the reload finds an open month, and the
        // button that then returns must not receive the focus the banner gave up.
        reopen->setFocus(Qt::TabFocusReason);
        h.serve(marchRegister());
        QTest::keyClick(reopen, Qt::Key_Space);
        QTRY_VERIFY(bodyOf(h)->finaliseButton()->isVisible());
        h.settle();
        QCOMPARE(h.requests("POST", u"/api/payroll/2025-03/reopen"_s), 1);
        QVERIFY(QApplication::focusWidget() != bodyOf(h)->finaliseButton());
    }

    // The toolbar's buttons keep their full labels when the month's status
    // turns and "Finalise month" comes back, without a resize of the window.
    void toolbarFollowsStatus()
    {
        PayrollHarness h;
        h.serve(finalised(marchRegister()));
        QVERIFY(h.open(1280));
        QVERIFY(!bodyOf(h)->finaliseButton()->isVisible());
        // The status changes through a new reading of the provider alone. No click and no resize
        // takes place, so the toolbar has to lay itself out again on its own when the third button
        // appears in a row sized for two.
        h.serve(marchRegister());
        h.container->invalidate(payrollProvider(u"2025-03"_s));
        QTRY_VERIFY(bodyOf(h)->finaliseButton()->isVisible());
        h.settle();
        // The casts give the three buttons one common type, which the braced list needs. A button
        // narrower than its size hint would have to shorten its label, and one reaching past the
        // page would be cut at the edge; both are tested.
        for (QWidget *button :
             {static_cast<QWidget *>(bodyOf(h)->exportButton()), static_cast<QWidget *>(bodyOf(h)->generateButton()),
              static_cast<QWidget *>(bodyOf(h)->finaliseButton())}) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->accessibleName()));
            const QRect inPage(button->mapTo(h.screen, QPoint(0, 0)), button->size());
            QVERIFY(h.screen->rect().contains(inPage));
        }
    }

    // The month is fixed when the button is pressed, not when the dialog is confirmed. Stepping to
    // March in between must change neither the address of the post nor the month in the toast,
    // otherwise a person could lock a month they did not mean.
    void finaliseNamesTheMonthItStartedFrom()
    {
        PayrollHarness h(QDate(2025, 4, 10));
        PayrollRegister april = marchRegister();
        april.yearMonth = u"2025-04"_s;
        h.serve(april);
        h.serve(marchRegister());
        PayrollRegister finalApril = finalised(april);
        h.server.on("POST", "/api/payroll/2025-04/finalise", registerReply(finalApril, 100));
        QVERIFY(h.open());
        int aprilLoads = 0;
        // Leaves a listener on April's register that lasts as long as the window, so April is
        // still being watched after the page has turned to March.
        h.container->watch(&h.window, payrollProvider(u"2025-04"_s),
                           [&aprilLoads](const auto &v) { aprilLoads += v.hasValue() && !v.isLoading(); });
        QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);
        HrConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = h.topPanel<HrConfirmDialog>()));
        // The month steps back while the dialog is open.
        h.screen->stepMonth(-1);
        QCOMPARE(h.screen->monthKey(), u"2025-03"_s);
        tick(ask);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), u"April 2025 finalised · 3 slips ready"_s);
        QCOMPARE(h.requests("POST", u"/api/payroll/2025-04/finalise"_s), 1);
        QCOMPARE(h.requests("POST", u"/api/payroll/2025-03/finalise"_s), 0);
        // April is reloaded (its first load, then one more), not the month now shown.
        QTRY_VERIFY(h.requests("GET", u"/api/payroll/2025-04"_s) >= 2);
        // March was read once, when the page stepped to it. A second read would mean the reload
        // followed the month on screen instead of the one that was finalised.
        QCOMPARE(h.requests("GET", u"/api/payroll/2025-03"_s), 1);
    }

    // Counts requests to show that the tag and the page share one reading of the register. The
    // count is checked after the first load, after a refresh of both and after the page is shown
    // again alone, and goes from 1 to 2 to 3.
    void registerReadOnceWithTheTag()
    {
        // The shell's draft tag and the page show the same register: one read.
        PayrollHarness h(QDate(2025, 3, 13), Role::admin, true);
        h.server.on("GET", "/api/reports/counts",
                    Reply::json(200, QJsonObject{{u"date"_s, u"2025-03-13"_s},
                                                 {u"filed"_s, 0},
                                                 {u"unreviewed"_s, 0},
                                                 {u"missing"_s, 0},
                                                 {u"unreviewedAll"_s, 2}}));
        h.serve(marchRegister());
        QVERIFY(h.open());
        QTRY_VERIFY(h.container->read(staffNavBadgesProvider).hasValue());
        h.settle();
        // The first member comes from the register's status, true for a draft, and the second from
        // "unreviewedAll" in the reports answer, which is 2 while "unreviewed" is 0. Different
        // numbers make a mix-up of those two members visible.
        QCOMPARE(h.container->read(staffNavBadgesProvider).value(), (StaffNavBadges{true, 2}));
        QCOMPARE(h.requests("GET", u"/api/payroll/2025-03"_s), 1);

        // Finalised elsewhere, then a navigation tap brings the page back: the
        // tag and the page refresh together with one read.
        h.serve(finalised(marchRegister()));
        // The two calls follow each other without the event loop running in between, as they do
        // after a tap. The second must join the read the first one asked for; a count of 3 further
        // down at this point would mean the month was read twice.
        refreshStaffNavBadges(*h.container);
        h.screen->shownAgain();
        QTRY_VERIFY(h.screen->shownRegister() && h.screen->shownRegister()->status == PayrollStatus::finalised);
        QTRY_COMPARE(h.container->read(staffNavBadgesProvider).value(), (StaffNavBadges{false, 2}));
        h.settle();
        QCOMPARE(h.requests("GET", u"/api/payroll/2025-03"_s), 2);
        QCOMPARE(h.requests("GET", u"/api/reports/counts"_s), 2);

        // Shown again by a plain location change (no tap): the page reads it once.
        h.serve(marchRegister());
        h.screen->shownAgain();
        QTRY_COMPARE(h.container->read(staffNavBadgesProvider).value(), (StaffNavBadges{true, 2}));
        h.settle();
        // The page's own return adds one read, and the tag changes back to draft with it although
        // the badges were not refreshed. Both still hang on the same provider.
        QCOMPARE(h.requests("GET", u"/api/payroll/2025-03"_s), 3);
    }

    // Reaches the attendance page by both ways, the banner's button and the dialog's confirm, and
    // expects the same link. The dialog names the days as given, "12, 4 Mar", while the link takes
    // the earliest of them, 4 March.
    void openAttendance()
    {
        PayrollHarness h;
        h.serve(withUnmarked(marchRegister()));
        QVERIFY(h.open());
        QTest::mouseClick(bodyOf(h)->unmarkedBanner()->actionButton(), Qt::LeftButton);
        QCOMPARE(h.went, QStringList{u"/hr/attendance?date=2025-03-04"_s});
        QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = h.topPanel<ConfirmDialog>()));
        QVERIFY(dialog->options().message.endsWith(u"• Meena Pillai (VUV-e3): 12, 4 Mar"_s));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(h.went.size(), 2);
        QCOMPARE(h.went.last(), u"/hr/attendance?date=2025-03-04"_s);
    }

    // ---- reopening ---------------------------------------------------------

    void reopen_data()
    {
        // The role is optional so that a row can stand for no signed-in account, which has to be
        // treated like a role without the right to reopen. A refusal is decided in the page: those
        // rows expect no request at all.
        QTest::addColumn<std::optional<Role>>("role");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("toast");
        QTest::newRow("admin") << std::optional<Role>(Role::admin) << 1 << u"March reopened as draft"_s;
        QTest::newRow("hr") << std::optional<Role>(Role::hr) << 0 << u"Only an Admin can reopen"_s;
        QTest::newRow("no account") << std::optional<Role>() << 0 << u"Only an Admin can reopen"_s;
    }
    void reopen()
    {
        QFETCH(std::optional<Role>, role);
        QFETCH(int, posts);
        QFETCH(QString, toast);
        PayrollHarness h(QDate(2025, 4, 10), role);
        PayrollRegister april = finalised(marchRegister());
        // The month is moved to April, matching the clock, so the page opens on it and the toast
        // has a month that is not the fixture's own.
        april.yearMonth = u"2025-04"_s;
        h.serve(april);
        h.server.on("POST", "/api/payroll/2025-04/reopen", registerReply(marchRegister()));
        QVERIFY(h.open());
        QTest::mouseClick(bodyOf(h)->lockedBanner()->reopenButton(), Qt::LeftButton);
        QTRY_VERIFY(!h.toastText().isEmpty());
        QCOMPARE(h.requests("POST", u"/api/payroll/2025-04/reopen"_s), posts);
        // The rows name March, so the success text for April is written here instead. The answer
        // to the reopen carries the fixture's March register, yet the toast has to say April: the
        // name comes from the month the page asked to reopen.
        QCOMPARE(h.toastText(), posts ? u"April reopened as draft"_s : toast);
        QVERIFY(!h.screen->isFinalising());
    }

    // ---- slips -------------------------------------------------------------

    void generateSlips()
    {
        // The clock stands in April, so the page opens there and steps back to March, a past month
        // that is finalised. April is served as a draft just to let the page open.
        PayrollHarness h(QDate(2025, 4, 10));
        PayrollRegister april = marchRegister();
        april.yearMonth = u"2025-04"_s;
        h.serve(april);
        h.serve(finalised(marchRegister()));
        QVERIFY(h.open());
        h.screen->stepMonth(-1);
        QTRY_COMPARE(h.screen->shownRegister()->yearMonth, u"2025-03"_s);
        QVERIFY(h.screen->shownRegister()->status == PayrollStatus::finalised);
        const PayrollRegister reg = marchRegister();
        for (const PayrollLine &l : reg.lines) {
            Payslip slip;
            slip.yearMonth = reg.yearMonth;
            slip.status = PayrollStatus::finalised;
            slip.companyName = u"Kestrel Works"_s;
            slip.employee.code = l.employeeCode;
            slip.employee.name = l.employeeName;
            slip.constants = reg.constants;
            slip.line = l;
            Reply r = Reply::json(200, QJsonObject{{u"payslip"_s, slip.toJson()}});
            // Each slip takes 300 ms to answer. That is long enough to tell a second request sent
            // after the first answer from one sent alongside it, and still keeps the three
            // together at about 0.9 s, well inside the usual wait of five seconds.
            r.delayMs = 300;
            h.server.on("GET", "/api/payroll/2025-03/payslips/" + l.employeeId.toLatin1(), r);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(u"slips.pdf"_s);
        h.dialogs.choose(path);
        auto slipRequests = [&h] {
            int n = 0;
            for (const RecordedRequest &r : h.server.requests())
                n += r.path.contains(u"/payslips/"_s);
            return n;
        };
        // The busy state is checked on the very next line without waiting. It has to be set within
        // the click itself, or a second click could start another run.
        QTest::mouseClick(bodyOf(h)->generateButton(), Qt::LeftButton);
        QVERIFY(h.screen->isGenerating());
        // The second request goes out only after the first answer arrived.
        QTRY_COMPARE_WITH_TIMEOUT(slipRequests(), 1, 200);
        // The first request is seen, then 60 ms pass. Its answer is still on the way, as it takes
        // 300 ms, so a count of 1 here shows that the requests do not overlap.
        QTest::qWait(60);
        QCOMPARE(slipRequests(), 1);
        QTRY_COMPARE(h.toastText(), u"3 slips generated · employees can see them in the app"_s);
        QVERIFY(!h.screen->isGenerating());
        QCOMPARE(h.dialogs.calls.last().suggestedName, u"Payslips_Mar2025.pdf"_s);
        // The requests are read back in the order the server received them, and the last part of
        // each path is the employee. They follow the lines of the register, which is also what
        // puts the pages of the file in that order.
        QStringList order;
        for (const RecordedRequest &r : h.server.requests()) {
            if (r.path.contains(u"/payslips/"_s))
                order << r.path.section(u'/', -1);
        }
        QCOMPARE(order, (QStringList{u"e1"_s, u"e2"_s, u"e3"_s}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        PdfProbe pdf(file.readAll());
        // Three slips give three pages, so a slip must fit on one page and none may be left out.
        QCOMPARE(pdf.pages(), 3);
        QVERIFY(pdf.pageSize(1).contains(u"A4"_s));
        const QStringList fonts = pdf.fontRows();
        QVERIFY(!fonts.isEmpty());
        for (const QString &row : fonts)
            QVERIFY2(row.contains(u" yes "_s), qPrintable(row));

        // Cancelled: no toast, the progress ends.
        h.dialogs.cancel();
        // The toast of the first run would otherwise still be showing, and the final check for an
        // empty text could not tell it from a message of the cancelled run.
        OverlayHost::of(&h.window)->bar()->dismiss();
        QTRY_VERIFY(h.toastText().isEmpty());
        QTest::mouseClick(bodyOf(h)->generateButton(), Qt::LeftButton);
        QTRY_COMPARE(h.dialogs.calls.size(), 2);
        QTRY_VERIFY(!h.screen->isGenerating());
        QCOMPARE(h.toastText(), QString());
    }

    void generateOnDraft()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        QVERIFY(h.open());
        QTest::mouseClick(bodyOf(h)->generateButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), u"Finalise the month first"_s);
        QVERIFY(h.toastIsError());
    }

    // Exports three times on one page: cancelled, saved and failed. The dialog's answer is set
    // before each click, and each later run also shows that the one before it left the button
    // usable.
    void exportSpreadsheet()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        QVERIFY(h.open());
        h.dialogs.cancel();
        QTest::mouseClick(bodyOf(h)->exportButton(), Qt::LeftButton);
        // Waiting for the recorded call proves that the dialog was reached before the silence is
        // checked. An empty toast straight after the click would prove nothing.
        QTRY_COMPARE(h.dialogs.calls.size(), 1);
        QCOMPARE(h.dialogs.calls.last().suggestedName, u"VUV_Mar2025.xlsx"_s);
        QCOMPARE(h.toastText(), QString());

        QTemporaryDir dir;
        const QString path = dir.filePath(u"VUV_Mar2025.xlsx"_s);
        h.dialogs.choose(path);
        QTest::mouseClick(bodyOf(h)->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), u"Exported VUV_Mar2025.xlsx"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        XlsxParts book(file.readAll());
        QCOMPARE(book.sheetNames(), QStringList{u"Payroll"_s});
        const XlsxSheetData sheet = book.sheet(u"Payroll"_s);
        QVERIFY2(sheet.rowCount() >= 4, qPrintable(book.error())); // header, 3 lines, totals

        // A save that fails says so, with the reason.
        h.dialogs.fail(std::make_exception_ptr(StateError(u"The disk is full."_s)));
        QTest::mouseClick(bodyOf(h)->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), u"Couldn't export: The disk is full."_s);
        QVERIFY(h.toastIsError());
    }

    // Pressed while the month is read again (as after a save), the export
    // writes what that read answers, not the register from before it.
    void exportWaitsForTheMonthBeingRead()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        QVERIFY(h.open());
        PayrollRegister after = marchRegister();
        after.lines[0].bonusPaise = 150050;
        // The changed register is held back by 300 ms and the invalidation starts the new read, so
        // the click falls in the time when the old register is still on screen. That is the moment
        // the export could pick up stale figures.
        h.serve(after, 300);
        h.container->invalidate(payrollProvider(u"2025-03"_s));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"VUV_Mar2025.xlsx"_s);
        h.dialogs.choose(path);
        QTest::mouseClick(bodyOf(h)->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), u"Exported VUV_Mar2025.xlsx"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        XlsxParts book(file.readAll());
        const XlsxSheetData sheet = book.sheet(u"Payroll"_s);
        // Row 1 of the sheet is the header, so row 2 is the first employee. Columns are looked up
        // by their heading, which keeps the check valid if their order changes.
        QCOMPARE(sheet.cell(2, sheet.column(u"Employee ID"_s)).value, after.lines[0].employeeCode);
        // The bonus of 150050 paise is stored as a number in rupees, so its text in the file is
        // "1500.5" with no closing zero. The value 1500.5 occurs just in the later register, which
        // settles which one was exported.
        QCOMPARE(sheet.cell(2, sheet.column(u"Bonus (₹)"_s)).value, u"1500.5"_s);
    }

    // ---- the drawer --------------------------------------------------------

    void drawer_data()
    {
        // Besides the values explained beside the columns, the last one can be −2: like −1 it
        // means that the drawer stays open, but the unreadable text is in the deduction and not in
        // the bonus. The difference decides which field is searched for the error.
        QTest::addColumn<QString>("employee"); // which line
        QTest::addColumn<bool>("isFinal");
        QTest::addColumn<QString>("bonus");     // typed over the field; "-" leaves it
        QTest::addColumn<QString>("deduction"); // likewise
        QTest::addColumn<QString>("note");      // likewise
        QTest::addColumn<QString>("net");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("sent"); // the PUT body's three members, "" for no request
        QTest::addColumn<int>("answer");   // 1 true, 0 false, -1 still open

        const QStringList statutory{u"Earned salary"_s, u"OT pay"_s,          u"Bonus / incentive"_s, u"PF"_s,
                                    u"ESI"_s,           u"Other + one-time"_s};
        const QStringList plain{u"Earned salary"_s, u"OT pay"_s, u"Bonus / incentive"_s, u"Other + one-time"_s};
        // The net moves by exactly what was typed: ₹20,175.00 and ₹1,500.50 make ₹21,675.50. The
        // expected body ends in a space because the three members are joined by spaces and the
        // note is empty.
        QTest::newRow("bonus typed") << u"e3"_s << false << u"1,500.50"_s << u"-"_s << u"-"_s << u"₹21,675.50"_s
                                     << plain << u"150050 0 "_s << 1;
        QTest::newRow("no edit") << u"e3"_s << false << u"-"_s << u"-"_s << u"-"_s << u"₹20,175.00"_s << plain
                                 << QString() << 0;
        // An emptied field is zero and not "unchanged": the ₹100 deduction goes away, the net
        // rises from ₹26,225.00 to ₹26,325.00, and the request states 0 for it while the bonus and
        // the note are sent as they were.
        QTest::newRow("cleared deduction") << u"e2"_s << false << u"-"_s << u""_s << u"-"_s << u"₹26,325.00"_s << plain
                                           << u"250000 0 Holi incentive"_s << 1;
        // The note is trimmed before it is compared, so spaces alone are no edit and nothing is
        // sent. In the row after this one the trimmed text is also what goes into the request.
        QTest::newRow("note of spaces, no change")
            << u"e3"_s << false << u"-"_s << u"-"_s << u"   "_s << u"₹20,175.00"_s << plain << QString() << 0;
        QTest::newRow("statutory lines, PF and ESI taken off")
            << u"e1"_s << false << u"-"_s << u"-"_s << u" Night shift "_s << u"₹15,990.56"_s << statutory
            << u"0 0 Night shift"_s << 1;
        // While the text cannot be read, the preview counts it as zero: ₹26,225.00 less the bonus
        // of ₹2,500 shows ₹23,725.00. The preview is harmless, but sending that zero would erase
        // the bonus, so the save has to be held back.
        QTest::newRow("1.2.3 is never saved as 0")
            << u"e2"_s << false << u"1.2.3"_s << u"-"_s << u"-"_s << u"₹23,725.00"_s << plain << QString() << -1;
        QTest::newRow("nor a deduction of 1.2.3")
            << u"e2"_s << false << u"-"_s << u"1.2.3"_s << u"-"_s << u"₹26,325.00"_s << plain << QString() << -2;
        QTest::newRow("locked") << u"e2"_s << true << u"-"_s << u"-"_s << u"-"_s << u"₹26,225.00"_s << plain
                                << QString() << 0;
    }
    // Opens the drawer on one line, types into up to three fields, checks the preview, presses
    // "Done" and then compares what the server received. Rows with no expected body have to close,
    // or stay open, without a request.
    void drawer()
    {
        QFETCH(QString, employee);
        QFETCH(bool, isFinal);
        QFETCH(QString, bonus);
        QFETCH(QString, deduction);
        QFETCH(QString, note);
        QFETCH(QString, net);
        QFETCH(QStringList, labels);
        QFETCH(QString, sent);
        QFETCH(int, answer);

        PayrollHarness h;
        const PayrollRegister reg = isFinal ? finalised(marchRegister()) : marchRegister();
        h.serve(reg);
        // The leave balance is worked out from these figures: 2 opening and 11 earned, less 1.5
        // used, give the 11.5 expected among the facts. Opening, earned and used differ, so
        // leaving one out would give another number.
        h.server.on(
            "GET", "/api/leave/el",
            Reply::json(200, QJsonObject{{u"balances"_s,
                                          QJsonArray{QJsonObject{{u"employee"_s, QJsonObject{{u"id"_s, employee},
                                                                                             {u"code"_s, u"C"_s},
                                                                                             {u"name"_s, u"N"_s}}},
                                                                 {u"el"_s, QJsonObject{{u"fy"_s, 2024},
                                                                                       {u"opening"_s, 2},
                                                                                       {u"earned"_s, 11},
                                                                                       {u"used"_s, 1.5},
                                                                                       {u"monthsCredited"_s, 11},
                                                                                       {u"carriedOver"_s, 0}}}}}}}));
        // The answer carries the first line whichever employee was saved. The checks after the
        // save look at the request and at the reload of the month, not at what this answer
        // contains.
        h.server.on(
            "PUT", "/api/payroll/2025-03/adjustments/" + employee.toLatin1(),
            Reply::json(200, QJsonObject{{u"line"_s, reg.lines[0].toJson()}, {u"totals"_s, reg.totals.toJson()}}));
        QVERIFY(h.open());
        // A row naming no line of the register fails here, not past the
        // register's end (which ended the whole program).
        const auto line = std::find_if(reg.lines.cbegin(), reg.lines.cend(),
                                       [&](const PayrollLine &l) { return l.employeeId == employee; });
        QVERIFY2(line != reg.lines.cend(), qPrintable(u"no line of "_s + employee));
        const qsizetype row = line - reg.lines.cbegin();
        // The frozen name cell gives the point to click in the coordinates of the table's body. It
        // is in view however far the columns are scrolled sideways and has no slip pill in it, so
        // the click opens the drawer.
        QTest::mouseClick(bodyOf(h)->registerTable()->table()->body(), Qt::LeftButton, {},
                          bodyOf(h)->registerTable()->table()->frozenRect(int(row)).center());
        AdjustmentDrawer *d = nullptr;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        QCOMPARE(h.screen->selectedId(), employee);
        // Line e2 is adjusted and would be tinted as such, so its rows also show that the
        // selection's colour takes precedence over that tint.
        QCOMPARE(bodyOf(h)->registerTable()->table()->rowBackground(int(row)), HrTonesX::hr().selected);
        QCOMPARE(d->isLocked(), isFinal);
        QCOMPARE(d->bonusField()->lineEdit()->isEnabled(), !isFinal);
        // The balance comes from a request of its own and may arrive after the drawer is open, so
        // this waits. It also keeps the typing below from racing with the late answer.
        QTRY_COMPARE(d->facts().last().first, u"11.5"_s);
        // A dash leaves the field alone, while an empty text clears it: the content is selected
        // and removed, and then nothing is typed. A field without a line edit, as the note may be,
        // gets its text set directly.
        auto typeInto = [](HrField *f, const QString &text) {
            if (text == u"-"_s)
                return;
            if (f->lineEdit()) {
                f->lineEdit()->selectAll();
                QTest::keyClick(f->lineEdit(), Qt::Key_Backspace);
                QTest::keyClicks(f->lineEdit(), text);
            } else {
                f->setText(text);
            }
        };
        typeInto(d->bonusField(), bonus);
        typeInto(d->deductionField(), deduction);
        typeInto(d->noteField(), note);
        QStringList shown;
        for (const auto &line : d->breakdown())
            shown << line.first;
        QCOMPARE(shown, labels);
        QCOMPARE(d->netText(), net);
        const int putsBefore = h.requests("PUT", u"/api/payroll/2025-03/adjustments/"_s + employee);
        QPointer<AdjustmentDrawer> alive(d);
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        if (answer < 0) {
            // Something that should not happen cannot be waited for, so the test gives it 50 ms
            // and then looks whether the drawer is still there. The guarded pointer makes a
            // deleted drawer show as a failed check and not as a crash.
            QTest::qWait(50);
            QVERIFY(alive && !h.topRoute()->isClosing());
            // The field says why nothing was sent.
            HrField *unreadable = answer == -1 ? d->bonusField() : d->deductionField();
            QCOMPARE(unreadable->error(), std::optional<QString>(AdjustmentDrawer::notAnAmountText()));
            QVERIFY(unreadable->findChildren<VuvLabel *>().size() > 0);
            bool shown = false;
            for (const VuvLabel *label : unreadable->findChildren<VuvLabel *>())
                shown = shown || (label->isVisible() && label->text() == AdjustmentDrawer::notAnAmountText());
            QVERIFY(shown);
            QCOMPARE(h.requests("PUT", u"/api/payroll/2025-03/adjustments/"_s + employee), putsBefore);
            // Closes the route directly. Closing by the button or Escape would ask about the typed
            // text first, which drawerAsksBeforeDiscarding covers.
            h.topRoute()->close(false);
        }
        QTRY_VERIFY(h.screen->selectedId().isEmpty());
        const int puts = h.requests("PUT", u"/api/payroll/2025-03/adjustments/"_s + employee) - putsBefore;
        QCOMPARE(puts, sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QJsonObject body;
            // Goes through all recorded requests and keeps the body of the last PUT. The count
            // just above has established that there was exactly one from this drawer.
            for (const RecordedRequest &r : h.server.requests())
                if (r.method == "PUT")
                    body = r.json().toObject();
            // The size is checked as well as the values, so a member added to the request by
            // mistake is noticed even if the three expected ones are right.
            QCOMPARE(body.size(), 3);
            QCOMPARE(u"%1 %2 %3"_s.arg(body.value(u"bonusPaise"_s).toInteger())
                         .arg(body.value(u"oneTimeDeductionPaise"_s).toInteger())
                         .arg(body.value(u"note"_s).toString()),
                     sent);
            // A save reloads the month.
            QTRY_VERIFY(h.requests("GET", u"/api/payroll/2025-03"_s) >= 2);
        }
    }

    // The register by keyboard alone: Tab reaches its body, the arrows and
    // Home/End pick a row, Return or Space opens that row's drawer, and
    // Right scrolls the columns right of "Holiday att." into view.
    void registerByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("opened"); // the line whose drawer opens, -1 none
        QTest::addColumn<bool>("lastColumnShown");
        QTest::addColumn<int>("slip"); // the line whose slip preview opens, -1 none
        // The last index is taken from the fixture, so the rows about the end of the list stay
        // right if a line is added to it.
        const int last = int(marchRegister().lines.size()) - 1;
        // Sixty steps are meant to be more than the columns need, so the exact step width does not
        // matter. The surplus also shows that pressing on at the end changes nothing further.
        const QList<int> toTheEnd(60, Qt::Key_Right);
        QTest::newRow("return on the first row") << QList<int>{Qt::Key_Return} << 0 << false << -1;
        QTest::newRow("down, space") << QList<int>{Qt::Key_Down, Qt::Key_Space} << 1 << false << -1;
        // Twelve steps down in a register of three lines have to stop at the last one. Running on
        // past it or wrapping to the top would open a different line.
        QTest::newRow("down past the end stops")
            << QList<int>(12, Qt::Key_Down) + QList<int>{Qt::Key_Return} << last << false << -1;
        QTest::newRow("end, up, return") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Return} << last - 1 << false
                                         << -1;
        QTest::newRow("page down, home, return")
            << QList<int>{Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Return} << 0 << false << -1;
        QTest::newRow("right to the net pay") << toTheEnd << -1 << true << -1;
        QTest::newRow("right, then left back") << toTheEnd + QList<int>(60, Qt::Key_Left) << -1 << false << -1;
        // Past the net pay the keyboard steps onto the row's "Slip" pill.
        QTest::newRow("right onto the slip, return") << toTheEnd + QList<int>{Qt::Key_Return} << -1 << true << 0;
        QTest::newRow("the slip, down, space") << toTheEnd + QList<int>{Qt::Key_Down, Qt::Key_Space} << -1 << true << 1;
        QTest::newRow("the slip, end, return")
            << toTheEnd + QList<int>{Qt::Key_End, Qt::Key_Return} << -1 << true << last;
        // Left steps off the pill back to the row, so Return means the drawer again. The columns
        // stay scrolled to the right, because that single step does not move the net pay out of
        // view.
        QTest::newRow("off the slip, return opens the row")
            << toTheEnd + QList<int>{Qt::Key_Down, Qt::Key_Left, Qt::Key_Return} << 1 << true << -1;
    }
    void registerByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, opened);
        QFETCH(bool, lastColumnShown);
        QFETCH(int, slip);
        PayrollHarness h;
        const PayrollRegister reg = marchRegister();
        h.serve(reg);
        // At 900 px the window is narrower than the 1362 px of the scrolling columns, so there is
        // a range to scroll. The check on the scroll bar below makes sure of it, since otherwise
        // the last column would be in view from the start.
        QVERIFY(h.open(900));
        h.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        // Tabs from wherever the focus is until it lands on the table's body, and gives up after
        // 80 steps so that a body out of reach fails the comparison instead of looping for good.
        // With no focus yet, the key goes to the window.
        for (int i = 0; i < 80 && QApplication::focusWidget() != table->body(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table->body());
        for (int key : keys) {
            // Standing on the pill, a screen reader hears the pill focused, not its row.
            if (slip >= 0 && (key == Qt::Key_Return || key == Qt::Key_Space)) {
                // A child of the body's interface is a row, and the pill is the single child of
                // that row. Exactly one of the two may claim the focus; with both focused, a
                // screen reader could read the row and hide that Return now opens a slip.
                QAccessibleInterface *row = QAccessible::queryAccessibleInterface(table->body())->child(slip);
                QVERIFY(row && row->childCount() == 1);
                QVERIFY(row->child(0)->state().focused);
                QVERIFY(!row->state().focused);
            }
            QTest::keyClick(table->body(), Qt::Key(key));
        }
        if (opened >= 0) {
            AdjustmentDrawer *d = nullptr;
            QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
            QCOMPARE(h.screen->selectedId(), reg.lines[opened].employeeId);
        } else if (slip >= 0) {
            QTRY_VERIFY(h.topPanel<SlipOverlay>());
            QTRY_COMPARE(h.requests("GET", u"/api/payroll/2025-03/payslips/"_s + reg.lines[slip].employeeId), 1);
            QVERIFY(!h.topPanel<AdjustmentDrawer>());
            QVERIFY(h.screen->selectedId().isEmpty());
        } else {
            // When nothing should open there is no event to wait for, so the page is left to
            // settle before the absence of an overlay counts.
            h.settle();
            QVERIFY(!h.topRoute());
        }
        // The net pay, the last column, stands inside the body's view.
        const QRect lastCell = table->scrollRect(0).adjusted(table->scrollRect(0).width() - 40, 0, 0, 0);
        QCOMPARE(table->body()->rect().contains(lastCell), lastColumnShown);
        // The header is moved separately from the rows. Equal offsets mean that each heading still
        // stands over its own column after scrolling by keyboard.
        QCOMPARE(table->headerOffset(), table->horizontalOffset());
    }

    // The drawer does not hold the window while its save runs: Escape closes
    // it, the save goes on once, and the page says how it ended.
    void drawerClosesWhileSaving()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        Reply slow = Reply::json(200, QJsonObject{{u"line"_s, marchRegister().lines[0].toJson()},
                                                  {u"totals"_s, marchRegister().totals.toJson()}});
        // The save takes 200 ms, which leaves time to press Escape while it is running. The busy
        // check just after the click confirms that it had not ended before the key was sent.
        slow.delayMs = 200;
        h.server.on("PUT", "/api/payroll/2025-03/adjustments/e1", slow);
        QVERIFY(h.open());
        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(0).center());
        AdjustmentDrawer *d = nullptr;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        QVERIFY(d->isBusy());
        QTest::keyClick(&h.window, Qt::Key_Escape);
        QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
        QTRY_VERIFY(h.screen->selectedId().isEmpty());
        // The drawer that would have reported the result is gone, so the page does it, and adds
        // the employee's name because nothing else on screen says whose save it was. The save must
        // not be repeated, and the month is still read again.
        QTRY_COMPARE(h.toastText(),
                     AdjustmentDrawer::savedLateText() + u" · "_s + marchRegister().lines[0].employeeName);
        QCOMPARE(h.requests("PUT", u"/api/payroll/2025-03/adjustments/e1"_s), 1);
        QTRY_VERIFY(h.requests("GET", u"/api/payroll/2025-03"_s) >= 2);
    }

    // Leaving the drawer over entries typed and not sent asks first, by
    // Escape, the scrim or ✕ alike; "Cancel" keeps every typed character and
    // "Discard" closes sending nothing. What a running save sends is not lost
    // by closing, so only typing beyond it asks.
    void drawerAsksBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("field"); // bonus, deduction, note or "" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");    // escape, scrim, close
        QTest::addColumn<bool>("saving");    // "Done" pressed before, its save still running
        QTest::addColumn<QString>("answer"); // what the person picks when asked; "" not asked
        QTest::newRow("nothing typed, Escape") << QString() << QString() << u"escape"_s << false << QString();
        QTest::newRow("deduction, Escape, cancel") << u"deduction"_s << u"750"_s << u"escape"_s << false << u"cancel"_s;
        QTest::newRow("deduction, Escape, discard")
            << u"deduction"_s << u"750"_s << u"escape"_s << false << u"discard"_s;
        QTest::newRow("bonus, scrim, cancel") << u"bonus"_s << u"1,500"_s << u"scrim"_s << false << u"cancel"_s;
        QTest::newRow("note, close button, discard")
            << u"note"_s << u"Advance"_s << u"close"_s << false << u"discard"_s;
        QTest::newRow("not an amount yet, Escape") << u"bonus"_s << u"1.2."_s << u"escape"_s << false << u"cancel"_s;
        QTest::newRow("sent, nothing more typed, Escape") << QString() << QString() << u"escape"_s << true << QString();
        QTest::newRow("typed while the save runs, Escape")
            << u"note"_s << u"Advance"_s << u"escape"_s << true << u"cancel"_s;
    }
    void drawerAsksBeforeDiscarding()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(bool, saving);
        QFETCH(QString, answer);
        PayrollHarness h;
        h.serve(marchRegister());
        Reply slow = Reply::json(200, QJsonObject{{u"line"_s, marchRegister().lines[0].toJson()},
                                                  {u"totals"_s, marchRegister().totals.toJson()}});
        // The delay is long enough for typing, closing and answering the question while the save
        // is under way. With an earlier answer the rows marked as saving would test a finished
        // save instead.
        slow.delayMs = 400;
        h.server.on("PUT", "/api/payroll/2025-03/adjustments/e1", slow);
        QVERIFY(h.open());
        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(0).center());
        QPointer<AdjustmentDrawer> d;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        if (saving) {
            QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
            QTest::mouseClick(d->doneButton(), Qt::LeftButton);
            QVERIFY(d->isBusy());
        }
        // An empty field name gives null, and the typing below is then skipped. The same pointer
        // is used later to compare the text after "Cancel".
        HrField *into = field == u"bonus"_s       ? d->bonusField()
                        : field == u"deduction"_s ? d->deductionField()
                        : field == u"note"_s      ? d->noteField()
                                                  : nullptr;
        if (into) {
            // The note is edited in a multi-line editor where it has no line edit. Keys must go to
            // the widget that takes the input, hence the common base type.
            QWidget *edit = into->lineEdit() ? static_cast<QWidget *>(into->lineEdit()) : into->textEdit();
            QTest::keyClicks(edit, typed);
        }
        // The text is read back instead of compared with what was typed. The amounts are not
        // cleared first, so the characters are added to what the field already holds and the
        // result is longer than the typed part.
        const QString before = into ? into->text() : QString();
        if (how == u"escape"_s) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.window, Qt::Key_Escape);
        } else if (how == u"scrim"_s) {
            // A point near the left edge at half height lies on the scrim, since the drawer stands
            // at the right. The widget under it is looked up and clicked in its own coordinates,
            // so the test needs no knowledge of how the scrim is built.
            const QPoint at(20, h.window.height() / 2);
            QWidget *under = h.window.childAt(at);
            QVERIFY(under);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&h.window, at));
        } else {
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        }
        if (answer.isEmpty()) {
            QTRY_VERIFY(!h.topPanel<AdjustmentDrawer>());
            QVERIFY(!h.topPanel<ConfirmDialog>());
        } else {
            ConfirmDialog *ask = nullptr;
            QTRY_VERIFY((ask = h.topPanel<ConfirmDialog>()));
            QCOMPARE(ask->options().title, u"Discard changes?"_s);
            QCOMPARE(ask->options().message, u"Your edits to this adjustment haven't been saved."_s);
            QCOMPARE(ask->confirmButton()->text(), u"Discard"_s);
            QVERIFY(ask->options().destructive);
            QTest::mouseClick(answer == u"discard"_s ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
            if (answer == u"discard"_s) {
                QTRY_VERIFY(!h.topRoute());
            } else {
                // After "Cancel" the drawer has to be the same object as before. A new one would
                // show the text of the line and not what had been typed into the old one.
                QTRY_COMPARE(h.topPanel<AdjustmentDrawer>(), d.data());
                QCOMPARE(into->text(), before);
            }
        }
        // Only the save pressed before was sent; nothing typed went out by closing.
        h.settle();
        QTRY_COMPARE(h.requests("PUT", u"/api/payroll/2025-03/adjustments/e1"_s), saving ? 1 : 0);
        if (saving) {
            QJsonObject body;
            for (const RecordedRequest &r : h.server.requests())
                if (r.method == "PUT")
                    body = r.json().toObject();
            // The note typed after "Done" is not in the body that was sent. The request holds what
            // the fields said when the button was pressed, which is why typing beyond it counts as
            // unsaved.
            QCOMPARE(body.value(u"note"_s).toString(), QString());
        }
    }

    // Closing the drawer leaves the page as the person saw it: the row they
    // clicked stands where it stood, the page and the register scrolled as
    // they were, whichever way it closes, at a desktop's sizes and a larger
    // desktop text, from the top, the middle and the end of the page.
    void drawerLeavesThePageWhereItWas_data()
    {
        // The rows combine window size, text scale, scroll position and way of closing. The words
        // in the last column are compared as whole texts or by their start further down, and the
        // row's name also becomes the name of the saved picture.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("scrolled"); // top, middle or end of the page (the register in its middle too)
        QTest::addColumn<QString>("how");      // close, escape, scrim, done (nothing changed), save, late
        for (const char *scrolled : {"top", "middle", "end"}) {
            for (const char *how : {"close", "escape", "scrim", "done", "save"})
                QTest::addRow("1280x820, %s, %s", scrolled, how)
                    << QSize(1280, 820) << 1.0 << QString::fromLatin1(scrolled) << QString::fromLatin1(how);
            for (const char *how : {"scrim", "save"})
                QTest::addRow("1440x900, %s, %s", scrolled, how)
                    << QSize(1440, 900) << 1.0 << QString::fromLatin1(scrolled) << QString::fromLatin1(how);
        }
        // A lower window: the register's rows reach below it, and the row
        // clicked is in sight (the focus given back is on that row).
        for (const char *how : {"close", "escape", "save"})
            QTest::addRow("1280x700, top, %s", how) << QSize(1280, 700) << 1.0 << u"top"_s << QString::fromLatin1(how);
        // The month read again after the save brings a banner above the
        // register, or takes one away (attendance marked meanwhile). From
        // the middle, one that goes leaves less above the register than was
        // scrolled past: the page shows its top then.
        for (const char *scrolled : {"middle", "end"})
            QTest::addRow("1280x820, %s, save, a banner comes", scrolled)
                << QSize(1280, 820) << 1.0 << QString::fromLatin1(scrolled) << u"save, a banner comes"_s;
        QTest::newRow("1280x820, end, save, a banner goes")
            << QSize(1280, 820) << 1.0 << u"end"_s << u"save, a banner goes"_s;
        // The drawer closed while its save is checked; the outcome is told
        // in a toast over the page.
        for (const char *scrolled : {"top", "middle", "end"})
            QTest::addRow("1280x820, %s, late save closed while checked", scrolled)
                << QSize(1280, 820) << 1.0 << QString::fromLatin1(scrolled) << u"late"_s;
        for (const char *scrolled : {"top", "middle", "end"})
            for (const char *how : {"close", "save"})
                QTest::addRow("1280x820 at 1.25, %s, %s", scrolled, how)
                    << QSize(1280, 820) << 1.25 << QString::fromLatin1(scrolled) << QString::fromLatin1(how);
        for (const char *scrolled : {"top", "middle", "end"})
            QTest::addRow("1280x820 at 1.25, %s, late save closed while checked", scrolled)
                << QSize(1280, 820) << 1.25 << QString::fromLatin1(scrolled) << u"late"_s;
    }
    void drawerLeavesThePageWhereItWas()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, scale);
        QFETCH(QString, scrolled);
        QFETCH(QString, how);
        // The guard restores the text size even when a check fails and leaves the slot early. It
        // is declared before the harness, so it runs after the harness and its window are gone and
        // later tests start at the normal size.
        const auto normalText = qScopeGuard([] {
            setTextScale(1.0);
            emit theme().changed();
        });
        setTextScale(scale);
        emit theme().changed();
        PayrollHarness h;
        PayrollRegister reg = marchRegister();
        // With 21 more lines the register has 24, too many for its own height, so it scrolls by
        // itself inside the page that scrolls too. Both positions have to survive the drawer. The
        // totals are added up again afterwards, as they would otherwise still be those of three
        // lines.
        for (int i = 0; i < 21; ++i)
            reg.lines.append(payLine(u"n"_s + QString::number(i), u"Employee %1"_s.arg(i + 1), 2480000, reg.constants));
        addUpTotals(reg);
        if (how == u"save, a banner goes"_s)
            reg = withUnmarked(reg);
        h.serve(reg);
        if (how == u"late"_s)
            h.answerWithin(kShortClientLimit);
        QVERIFY(h.open(window.width(), window.height()));
        finishMotion();
        h.settle();
        PayrollBody *page = bodyOf(h);
        FrozenTable *table = page->registerTable()->table();
        QScrollBar *pageBar = page->verticalScrollBar();
        QScrollBar *tableBar = table->verticalScrollBar();
        QVERIFY(tableBar->maximum() > 0);
        if (scrolled != u"top"_s)
            tableBar->setValue(tableBar->maximum() / 2);
        pageBar->setValue(scrolled == u"top"_s      ? 0
                          : scrolled == u"middle"_s ? pageBar->maximum() / 2
                                                    : pageBar->maximum());
        h.settle();
        // The lowest row shown whole in the window: the one a person reaches
        // for after scrolling down to it.
        const QRect seen = QRect(page->viewport()->mapTo(&h.window, QPoint()), page->viewport()->size())
                               .intersected(QRect(table->body()->mapTo(&h.window, QPoint()), table->body()->size()));
        // Maps a row to the window as it stands at the time of the call. Page and register
        // scrolling both move the result, so one comparison before and after covers the two, even
        // if they moved against each other.
        const auto inWindow = [&](int row) {
            return QRect(table->body()->mapTo(&h.window, table->frozenRect(row).topLeft()),
                         table->frozenRect(row).size());
        };
        // Each row that is wholly in view replaces the one before, which leaves the lowest. A row
        // cut by an edge is passed over, because giving it the focus may rightly scroll it into
        // view.
        int row = -1;
        for (int r = 0; r < int(reg.lines.size()); ++r)
            if (seen.contains(inWindow(r)))
                row = r;
        QVERIFY(row >= 0);
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(row).center());
        QPointer<AdjustmentDrawer> d;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        // The row under the pointer opened, and the click moved nothing.
        QCOMPARE(h.screen->selectedId(), reg.lines[row].employeeId);
        finishMotion();
        h.settle();
        // What the person sees once the click has done what it does.
        const int pageAt = pageBar->value();
        const int tableAt = tableBar->value();
        const QRect rowAt = inWindow(row);
        QVERIFY(seen.contains(rowAt));
        PayrollRegister saved = reg;
        // The field holds "0" and a 5 is typed after it, giving "05", which is ₹5 or 500 paise.
        // The register served after the save has to hold the same value, because the test later
        // waits for it to know that the reload has come.
        saved.lines[row].bonusPaise = 500;
        saved.lines[row].adjusted = true;
        addUpTotals(saved);
        if (how == u"save, a banner comes"_s)
            saved = withUnmarked(saved);
        if (how == u"save, a banner goes"_s)
            saved.unmarkedDays = saved.unmarkedEmployees = 0, saved.unmarked.clear();
        const QByteArray put = "/api/payroll/2025-03/adjustments/" + reg.lines[row].employeeId.toLatin1();
        if (how.startsWith(u"save"_s)) {
            h.server.on("PUT", put,
                        Reply::json(200, QJsonObject{{u"line"_s, saved.lines[row].toJson()},
                                                     {u"totals"_s, saved.totals.toJson()}}));
            // The new register is in place before "Done" is pressed, since the reload follows the
            // save without any further action. In the banner rows it is this register that brings
            // or removes the unmarked days.
            h.serve(saved);
            QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
            QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        } else if (how == u"late"_s) {
            // The write is recorded as lost to the client, and the callback makes the server hold
            // the saved register all the same. The page therefore has to find out by checking, and
            // the drawer is closed during that check.
            h.server.onWrite("PUT", put, lateWrite([&h, saved] { h.serve(saved); }));
            QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
            QTest::mouseClick(d->doneButton(), Qt::LeftButton);
            QVERIFY(waitForLoss(h.server, "PUT", put));
            QTRY_COMPARE(h.toastText(), writeCheckingText());
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
            QTRY_VERIFY(!h.topRoute());
            finishMotion();
            h.settle();
            const QString told = AdjustmentDrawer::savedLateText() + u" · "_s + reg.lines[row].employeeName;
            // The check runs on the test's clock, which the helper moves on until the expected
            // toast appears. The row must already stand where it stood while that toast is
            // showing, and again after it has gone.
            QVERIFY(checkUntil(h.stage.clock, [&] { return h.toastText() == told; }));
            finishMotion();
            h.settle();
            QCOMPARE(inWindow(row), rowAt);
            // The outcome's toast leaves in its time.
            h.stage.clock.advance(10000);
            QTRY_VERIFY(h.toastText().isEmpty());
        } else if (how == u"done"_s) {
            QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        } else if (how == u"escape"_s) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.window, Qt::Key_Escape);
        } else if (how == u"scrim"_s) {
            const QPoint at(20, h.window.height() / 2);
            QWidget *under = h.window.childAt(at);
            QVERIFY(under);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&h.window, at));
        } else {
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(!h.topRoute());
        // Positions are compared once the reloaded register is shown. Before that the old rows are
        // still there, and a jump caused by replacing them would go unseen.
        if (how.startsWith(u"save"_s) || how == u"late"_s)
            QTRY_VERIFY(h.screen->shownRegister() && h.screen->shownRegister()->lines[row].bonusPaise == 500);
        finishMotion();
        h.settle();
        savePng(h.window,
                u"payroll-close-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u','));
        // The row's place in the window is held in each case, with or without a banner. In the
        // banner rows the page's own scroll value has to change for that, so it is compared just
        // in the others.
        QCOMPARE(inWindow(row), rowAt);
        QCOMPARE(tableBar->value(), tableAt);
        // Under a banner that came or went the page scrolled by as much.
        if (!how.contains(u"banner"_s))
            QCOMPARE(pageBar->value(), pageAt);
    }

    // Leaving Payroll for another section and coming back shows the page as
    // it was left, scrolled as far; a page that fits its view once back (a
    // larger window, a shorter register) shows from its top with the month,
    // the status and the month's actions in sight below the header, and
    // stays there when the window shrinks again.
    void comesBackAsItWasLeft_data()
    {
        // Three columns describe what happens meanwhile; the rest is told by the row's name. The
        // test looks for "larger text", "locked" and "another window" in it, so rewording those
        // names would quietly turn the rows into plain visits to another section.
        QTest::addColumn<bool>("drawer");     // a row low in the register opened and closed, then back to the top
        QTest::addColumn<int>("linesThen");   // the register's lines when read again; 0 the same
        QTest::addColumn<QSize>("resizedTo"); // the window meanwhile; empty: unchanged
        QTest::newRow("another section") << false << 0 << QSize();
        QTest::newRow("after a drawer, scrolled back to the top") << true << 0 << QSize();
        QTest::newRow("after a drawer, at a larger text") << true << 0 << QSize();
        // Not another section: the lock screen over every page, then
        // unlocked; another window in front, then this one again.
        QTest::newRow("after a drawer, locked and unlocked") << true << 0 << QSize();
        QTest::newRow("after a drawer, another window and back") << true << 0 << QSize();
        QTest::newRow("window taller meanwhile") << false << 0 << QSize(1280, 1400);
        QTest::newRow("window narrower meanwhile") << false << 0 << QSize(1000, 820);
        QTest::newRow("fewer lines meanwhile") << false << 3 << QSize();
    }
    void comesBackAsItWasLeft()
    {
        QFETCH(bool, drawer);
        QFETCH(int, linesThen);
        QFETCH(QSize, resizedTo);
        const auto normalText = qScopeGuard([] {
            setTextScale(1.0);
            emit theme().changed();
        });
        if (QString::fromLatin1(QTest::currentDataTag()).contains(u"larger text"_s)) {
            setTextScale(1.25);
            emit theme().changed();
        }
        // The stage, the server and the frame are set up here by hand, because this test needs a
        // router with more than one page to leave and come back to. The clock is set before the
        // page is built, as it decides which month opens.
        QuietStage stage;
        stage.clock.setNow(QDateTime(QDate(2025, 3, 13), QTime(9, 0)));
        TestServer server;
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{u"unread"_s, 0}, {u"notifications"_s, QJsonArray()}}));
        PayrollRegister reg = marchRegister();
        for (int i = 0; i < 21; ++i)
            reg.lines.append(payLine(u"n"_s + QString::number(i), u"Employee %1"_s.arg(i + 1), 2480000, reg.constants));
        addUpTotals(reg);
        server.on("GET", "/api/payroll/2025-03", registerReply(reg));
        QPointer<PayrollScreen> screen;
        // The builder notes the screen it made in a guarded pointer. If the page were thrown away
        // on leaving, the pointer would become null, and later uses would show that it had not
        // been kept.
        StaffFrame frame(server.url(), u"/hr/payroll"_s, [&screen](const RouteMatch &) -> QWidget * {
            screen = new PayrollScreen;
            return screen;
        });
        QVERIFY(frame.open(u"/hr/payroll"_s, 1280, 820));
        frame.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame.window));
        QTRY_VERIFY(screen && screen->body() && screen->shownRegister());
        finishMotion();
        frame.settle();
        PayrollBody *page = screen->body();
        QScrollBar *bar = page->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        frame.settle();
        FrozenTable *table = page->registerTable()->table();
        if (drawer) {
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            frame.settle();
            // The second row from the end, index 22 of 24, lies far down in the register. It takes
            // the focus when its drawer closes, which sets up the case of interest: the page is
            // then scrolled to the top while the focus stays on a row out of sight.
            const int row = int(reg.lines.size()) - 2;
            QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(row).center());
            OverlayHost *host = OverlayHost::of(&frame.window);
            QTRY_VERIFY(host->topRoute() && qobject_cast<AdjustmentDrawer *>(host->topRoute()->panel()));
            QCOMPARE(screen->selectedId(), reg.lines[row].employeeId);
            auto *d = qobject_cast<AdjustmentDrawer *>(host->topRoute()->panel());
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
            QTRY_VERIFY(!host->topRoute());
            frame.settle();
            // Back up to the month and the register's first rows, by the wheel.
            bar->setValue(0);
            table->verticalScrollBar()->setValue(0);
            frame.settle();
        }
        // The state to come back to is recorded after all scrolling: the bottom of the page in the
        // plain rows, the very top after a drawer. The toolbar's place in the window is kept as
        // well, so the comparison does not rest on scroll bar values alone.
        const int left = bar->value();
        const int registerLeft = table->verticalScrollBar()->value();
        const auto toolbar = [&] {
            return QRect(page->toolbar()->mapTo(&frame.window, QPoint()), page->toolbar()->size());
        };
        const QRect toolbarLeft = toolbar();
        const bool locked = QString::fromLatin1(QTest::currentDataTag()).contains(u"locked"_s);
        const bool otherWindow = QString::fromLatin1(QTest::currentDataTag()).contains(u"another window"_s);
        QWidget other;
        if (locked) {
            frame.router->setOverlay(new QWidget);
        } else if (otherWindow) {
            // The focus is on the table's body before and after the other window. Getting it back
            // when the window becomes active must not be taken as a reason to bring the focused
            // row into view, which would scroll the page away from its top.
            QVERIFY(table->body()->hasFocus());
            other.resize(300, 200);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else {
            frame.go(u"/hr"_s);
        }
        // The shorter register is served and the window resized while the page is out of sight, so
        // the page meets both changes on its return and not step by step in view.
        if (linesThen) {
            PayrollRegister shorter = marchRegister();
            shorter.lines = shorter.lines.mid(0, linesThen);
            addUpTotals(shorter);
            server.on("GET", "/api/payroll/2025-03", registerReply(shorter));
        }
        if (!resizedTo.isEmpty())
            frame.resize(resizedTo.width(), resizedTo.height());
        frame.settle();
        if (locked) {
            frame.router->clearOverlay();
        } else if (otherWindow) {
            frame.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&frame.window));
            QVERIFY(table->body()->hasFocus());
        } else {
            frame.go(u"/hr/payroll"_s);
        }
        QCOMPARE(screen->body(), page);
        if (linesThen)
            QTRY_COMPARE(screen->shownRegister()->lines.size(), linesThen);
        finishMotion();
        frame.settle();
        savePng(frame.window, u"payroll-back-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        const QRect view(page->viewport()->mapTo(&frame.window, QPoint()), page->viewport()->size());
        // The kind of check follows from the page as it turned out and not from the row: whether
        // it now fits, is unchanged in size, or was resized and still scrolls. A change in height
        // elsewhere can therefore move a row from one branch to another.
        if (bar->maximum() == 0) {
            // It fits: its top in sight, under the header, and it stays so.
            QCOMPARE(bar->value(), 0);
            QVERIFY(view.contains(toolbar()));
            QVERIFY(toolbar().top() >= screen->page()->headerHeight());
            // Shrinking the window makes the page scroll again. A position remembered from before
            // could come back at that moment and hide the month and its actions, so the value has
            // to remain 0.
            frame.resize(1280, 700);
            frame.settle();
            QCOMPARE(bar->value(), 0);
            QVERIFY(view.contains(toolbar().topLeft()));
        } else if (resizedTo.isEmpty()) {
            QCOMPARE(bar->value(), left);
            QCOMPARE(toolbar(), toolbarLeft);
            QCOMPARE(table->verticalScrollBar()->value(), registerLeft);
        } else {
            // Scrolled as far as the new width lets it.
            QCOMPARE(bar->value(), std::min(left, bar->maximum()));
        }
    }

    // The facts grid reads the line's day counts and overtime; a save the
    // server refuses leaves the drawer open with what was typed, and says why.
    void drawerFactsAndFailedSave()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        h.server.on("PUT", "/api/payroll/2025-03/adjustments/e3",
                    Reply::json(422, QJsonObject{{u"error"_s, u"Payroll is being recalculated"_s}}));
        QVERIFY(h.open());
        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(2).center());
        AdjustmentDrawer *d = nullptr;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        const QList<QPair<QString, QString>> facts = d->facts();
        QCOMPARE(facts.size(), 6);
        // 1 absence, 2 half days and 1 half day from home: 1 + 3 × 0.5.
        QVERIFY2(facts.contains({u"2.5"_s, u"Unpaid days"_s}), qPrintable(facts.value(2).first));
        QVERIFY(facts.contains({u"1.5 h"_s, u"OT @ ₹150"_s}));
        // The leave balance was never answered.
        QCOMPARE(facts.last(), (QPair<QString, QString>{u"…"_s, u"EL balance"_s}));

        d->bonusField()->lineEdit()->selectAll();
        QTest::keyClicks(d->bonusField()->lineEdit(), u"750"_s);
        if (d->noteField()->lineEdit())
            QTest::keyClicks(d->noteField()->lineEdit(), u"Festival"_s);
        else
            d->noteField()->setText(u"Festival"_s);
        // The net is noted with the edits in it and compared after the refusal. That catches a
        // drawer that keeps the typed fields but falls back to the saved figures in its preview.
        const QString net = d->netText();
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        QTRY_COMPARE(h.toastText(), u"Payroll is being recalculated"_s);
        QVERIFY(h.toastIsError());
        QCOMPARE(h.requests("PUT", u"/api/payroll/2025-03/adjustments/e3"_s), 1);
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(h.topPanel<AdjustmentDrawer>(), d);
        QVERIFY(!h.topRoute()->isClosing());
        QCOMPARE(d->bonusField()->text(), u"750"_s);
        QCOMPARE(d->noteField()->text(), u"Festival"_s);
        QCOMPARE(d->netText(), net);
        QVERIFY(d->closeButton()->isEnabled());
        QCOMPARE(h.screen->selectedId(), u"e3"_s);
        // Nothing was saved, so the month is not read again.
        QCOMPARE(h.requests("GET", u"/api/payroll/2025-03"_s), 1);
        // It can still be closed, over the amounts not saved once they are discarded.
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        ConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = h.topPanel<ConfirmDialog>()));
        QCOMPARE(ask->options().title, u"Discard changes?"_s);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(h.screen->selectedId().isEmpty());
        QCOMPARE(h.requests("PUT", u"/api/payroll/2025-03/adjustments/e3"_s), 1);
    }

    // The drawer's net pay is the finalised slip's: a bonus of ₹500 on a line
    // whose ESI is 0.75 % of its gross adds ₹3.75 of ESI. It once read
    // ₹17,197.72 against the slip's ₹17,193.97.
    void drawerNetIsTheSlips()
    {
        PayrollHarness h(QDate(2026, 12, 10));
        const PayrollRegister reg = decemberRegister();
        h.serve(reg);
        // The settings have to be answered in this test because the preview works out PF and ESI
        // for an amount not saved yet. The line alone holds just the figures from before the
        // bonus.
        h.server.on("GET", "/api/settings", statutorySettingsReply());
        h.server.on(
            "PUT", "/api/payroll/2026-12/adjustments/e1",
            Reply::json(200, QJsonObject{{u"line"_s, reg.lines[0].toJson()}, {u"totals"_s, reg.totals.toJson()}}));
        QVERIFY(h.open());
        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(0).center());
        AdjustmentDrawer *d = nullptr;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        QCOMPARE(d->netText(), u"₹16,697.72"_s);
        d->bonusField()->lineEdit()->selectAll();
        QTest::keyClick(d->bonusField()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(d->bonusField()->lineEdit(), u"500"_s);
        QTRY_COMPARE(d->netText(), u"₹17,193.97"_s);
        QVERIFY(d->breakdown().contains({u"ESI"_s, u"− ₹143.53"_s}));
        QVERIFY(d->breakdown().contains({u"PF"_s, u"− ₹1,800.00"_s}));
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(h.screen->selectedId().isEmpty());
        QCOMPARE(h.requests("PUT", u"/api/payroll/2026-12/adjustments/e1"_s), 1);
    }

    // An amount beyond any payroll's is refused where it is typed, with the
    // limit, and never sent (a bonus of 99999999999999 once went out as
    // 9,999,999,999,999,900 paise).
    void drawerRefusesAmountsBeyondTheLimit_data()
    {
        QTest::addColumn<bool>("bonus"); // typed into the bonus, else the deduction
        QTest::newRow("bonus") << true;
        QTest::newRow("one-time deduction") << false;
    }
    void drawerRefusesAmountsBeyondTheLimit()
    {
        QFETCH(bool, bonus);
        PayrollHarness h;
        h.serve(marchRegister());
        QVERIFY(h.open());
        FrozenTable *table = bodyOf(h)->registerTable()->table();
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(2).center());
        AdjustmentDrawer *d = nullptr;
        QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
        // Both amounts go through the same steps, so one pointer chosen here serves the whole
        // test, and the member read from the request at the end is chosen by the same flag.
        HrField *field = bonus ? d->bonusField() : d->deductionField();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), u"99999999999999"_s);
        // Said at once, while it is typed.
        QCOMPARE(field->error(), std::optional<QString>(u"Enter at most ₹1,00,00,000."_s));
        // Pressing "Done" has to leave the same drawer open with the same reason. At this point no
        // answer to a PUT has been set up, and the count of zero shows that none was asked for.
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        h.settle();
        QCOMPARE(h.topPanel<AdjustmentDrawer>(), d);
        QCOMPARE(field->error(), std::optional<QString>(u"Enter at most ₹1,00,00,000."_s));
        QCOMPARE(h.requests("PUT", u"/api/payroll/2025-03/adjustments/e3"_s), 0);
        // Back within the limit, the reason goes and the amount is sent.
        h.server.on("PUT", "/api/payroll/2025-03/adjustments/e3",
                    Reply::json(200, QJsonObject{{u"line"_s, marchRegister().lines[2].toJson()},
                                                 {u"totals"_s, marchRegister().totals.toJson()}}));
        // The limit itself is allowed: 1,00,00,000 rupees are exactly 1,000,000,000 paise, the
        // value expected in the request. An amount is refused just above it. Typing the commas
        // shows that the comparison is made on the number and not on the text.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), u"1,00,00,000"_s);
        QCOMPARE(field->error(), std::nullopt);
        QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(h.screen->selectedId().isEmpty());
        QJsonObject body;
        for (const RecordedRequest &r : h.server.requests())
            if (r.method == "PUT")
                body = r.json().toObject();
        QCOMPARE(body.value(bonus ? u"bonusPaise"_s : u"oneTimeDeductionPaise"_s).toInteger(), 1000000000);
    }

    // ---- an answer for another month, late answers and conflicts ------------

    // The server answered December with November's register: refused with a
    // clear error, and no November figure is shown under December.
    void answerForAnotherMonthIsRefused()
    {
        PayrollHarness h(QDate(2026, 12, 10));
        // November is given as finalised, so accepting it by mistake would show more than wrong
        // figures: the page would declare a month locked. The test looks for that banner text as
        // well as for a register.
        PayrollRegister november = finalised(decemberRegister(), u"Meera Iyer"_s, u"2026-12-01T10:35:00Z"_s);
        november.yearMonth = u"2026-11"_s;
        h.server.on("GET", "/api/payroll/2026-12", registerReply(november));
        h.screen = new PayrollScreen(h.container.get());
        h.window.layout()->addWidget(h.screen);
        h.window.resize(1280, 800);
        h.window.show();
        QTRY_COMPARE(h.screen->pane()->showing(), AsyncPaneBase::Showing::error);
        QCOMPARE(h.screen->pane()->errorTitle(), u"Couldn't load payroll"_s);
        QVERIFY(h.shows(u"The server sent the payroll for November 2026 when December 2026 was asked for."_s));
        QVERIFY(!h.screen->shownRegister());
        QVERIFY(!h.shows(u"November 2026 is finalised and locked"_s));
        QVERIFY(h.shows(u"December 2026"_s));
        // A right answer on retry is shown.
        h.serve(decemberRegister());
        QTest::mouseClick(h.screen->pane()->errorCard()->findChild<VuvButton *>(), Qt::LeftButton);
        QTRY_VERIFY(h.screen->shownRegister().has_value());
        QCOMPARE(h.screen->shownRegister()->yearMonth, u"2026-12"_s);
        QVERIFY(h.shows(u"December 2026 · 31 days · 26 working days"_s));
    }

    // Every write of the page against a server that answers 409 on a first
    // try: someone else changed the month, so the page shows the refusal and
    // reads the month again. (Answers that never come: tst_payroll_late_writes.)
    void conflictingWrites_data()
    {
        QTest::addColumn<QString>("write"); // finalise, reopen, adjust
        QTest::addColumn<QString>("toast");
        QTest::newRow("finalise, already finalised") << u"finalise"_s << u"December 2026 is already finalised."_s;
        QTest::newRow("reopen, not finalised") << u"reopen"_s << u"December 2026 is not finalised."_s;
        QTest::newRow("adjustment, month locked") << u"adjust"_s << u"December 2026 is locked."_s;
    }
    void conflictingWrites()
    {
        QFETCH(QString, write);
        QFETCH(QString, toast);
        PayrollHarness h(QDate(2026, 12, 10));
        const PayrollRegister draft = decemberRegister();
        const PayrollRegister locked = finalised(draft, u"Meera Iyer"_s, u"2026-12-10T03:30:00Z"_s);
        const bool reopening = write == u"reopen"_s;
        // The page starts from the state in which the write is offered at all: a reopen needs a
        // locked month, the other two a draft. The server's later state is the opposite in each
        // case, so a reload is visible as a change of status.
        h.serve(reopening ? locked : draft);
        // What the server holds once someone else changed the month: a month
        // locked, or reopened, meanwhile.
        const PayrollRegister after = reopening ? draft : locked;
        const Reply answer = Reply::json(409, QJsonObject{{u"error"_s, toast}, {u"code"_s, u"conflict"_s}});
        // An adjustment has an address with the employee and is a PUT, while the other two are
        // posts to the month followed by the name of the write. The column's words finalise and
        // reopen are therefore part of the address and not just labels.
        const QByteArray path =
            write == u"adjust"_s ? "/api/payroll/2026-12/adjustments/e3" : "/api/payroll/2026-12/" + write.toLatin1();
        h.server.on(write == u"adjust"_s ? "PUT" : "POST", path, answer);
        QVERIFY(h.open());
        const int loadsBefore = h.requests("GET", u"/api/payroll/2026-12"_s);
        AdjustmentDrawer *d = nullptr;
        if (write == u"finalise"_s) {
            QTest::mouseClick(bodyOf(h)->finaliseButton(), Qt::LeftButton);
            HrConfirmDialog *ask = nullptr;
            QTRY_VERIFY((ask = h.topPanel<HrConfirmDialog>()));
            tick(ask);
            QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
        } else if (reopening) {
            QTest::mouseClick(bodyOf(h)->lockedBanner()->reopenButton(), Qt::LeftButton);
        } else {
            FrozenTable *table = bodyOf(h)->registerTable()->table();
            QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(2).center());
            QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
            QTest::keyClicks(d->bonusField()->lineEdit(), u"5"_s);
            QTest::mouseClick(d->doneButton(), Qt::LeftButton);
        }
        // The server has done it, or someone else had.
        h.serve(after);
        QTRY_COMPARE_WITH_TIMEOUT(h.toastText(), toast, 5000);
        QVERIFY(h.toastIsError());
        QTRY_VERIFY(h.requests("GET", u"/api/payroll/2026-12"_s) > loadsBefore);
        QTRY_COMPARE(h.screen->shownRegister()->status, after.status);
        QTRY_VERIFY(!h.screen->isFinalising());
        // The 5 typed in the drawer must not appear in the register behind it. The line keeps the
        // bonus the server holds, since the write was refused.
        QTRY_COMPARE(h.screen->shownRegister()->lines[2].bonusPaise, after.lines[2].bonusPaise);
        if (d) {
            // The drawer stays open with what was typed; the page behind it follows the server.
            QCOMPARE(h.topPanel<AdjustmentDrawer>(), d);
            // The 5 was typed after the "0" already in the field, without selecting it first. The
            // raw "05" shows that the text is left exactly as typed and is not rewritten when the
            // page behind it reloads.
            QCOMPARE(d->bonusField()->text(), u"05"_s);
            h.topRoute()->close(false);
            QTRY_VERIFY(h.screen->selectedId().isEmpty());
        } else {
            QCOMPARE(bodyOf(h)->finaliseButton()->isVisible(), after.status == PayrollStatus::draft);
            QCOMPARE(bodyOf(h)->statusStrip()->status(), after.status);
        }
    }

    // A month stepped to is read again, not served from a copy held from
    // before: after a write that timed out the held copy may be out of date.
    void steppingBackReadsTheMonthAgain()
    {
        PayrollHarness h(QDate(2026, 12, 10), Role::admin, true);
        h.server.on("GET", "/api/reports/counts",
                    Reply::json(200, QJsonObject{{u"date"_s, u"2026-12-10"_s},
                                                 {u"filed"_s, 0},
                                                 {u"unreviewed"_s, 0},
                                                 {u"missing"_s, 0},
                                                 {u"unreviewedAll"_s, 0}}));
        PayrollRegister november = decemberRegister();
        november.yearMonth = u"2026-11"_s;
        // November has its own day counts, 30 days and 25 working days, so the register stays
        // consistent when it is shown for that month.
        november.constants = {30, 0, 5, 25};
        h.serve(november);
        h.serve(decemberRegister());
        QVERIFY(h.open());
        // The shell's tag holds December while the page shows November.
        h.container->watch(&h.window, payrollProvider(u"2026-12"_s), [](const AsyncValue<PayrollRegister> &) {});
        QTest::mouseClick(bodyOf(h)->stepper()->previousButton(), Qt::LeftButton);
        QTRY_COMPARE(h.screen->shownRegister()->yearMonth, u"2026-11"_s);
        // The server's December changes while the page is on November. Coming back with the copy
        // that is still being watched would show a draft, so the status tells the two apart as
        // surely as the request count.
        h.serve(finalised(decemberRegister()));
        const int loadsBefore = h.requests("GET", u"/api/payroll/2026-12"_s);
        QTest::mouseClick(bodyOf(h)->stepper()->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(h.requests("GET", u"/api/payroll/2026-12"_s) > loadsBefore);
        QTRY_COMPARE(h.screen->shownRegister()->status, PayrollStatus::finalised);
    }

    // A row's "Slip" pill opens that employee's slip over the page, not the drawer.
    void slipPillOpensThePreview()
    {
        PayrollHarness h;
        h.serve(marchRegister());
        QVERIFY(h.open());
        Register *reg = bodyOf(h)->registerTable();
        FrozenTable *table = reg->table();
        // The pill stands at the far right of the columns, so they are scrolled to the end before
        // its place is worked out. A click outside the body's view would not reach it.
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        h.settle();
        // The pill's rectangle is relative to the scrolling part of a row. Moving it by the corner
        // of row 1 gives its place in the body for that row, which is the one of employee e2.
        const QPoint at = (reg->slipRect().translated(table->scrollRect(1).topLeft())).center().toPoint();
        QVERIFY2(table->body()->rect().contains(at), qPrintable(u"%1,%2"_s.arg(at.x()).arg(at.y())));
        QTest::mouseClick(table->body(), Qt::LeftButton, {}, at);
        SlipOverlay *slip = nullptr;
        QTRY_VERIFY((slip = h.topPanel<SlipOverlay>()));
        QTRY_COMPARE(h.requests("GET", u"/api/payroll/2025-03/payslips/e2"_s), 1);
        QVERIFY(!h.topPanel<AdjustmentDrawer>());
        QVERIFY(h.screen->selectedId().isEmpty());
        slip->closeButton()->click();
        QTRY_VERIFY(!h.topRoute() || h.topRoute()->isClosing());
        // The overlay has to be gone altogether, not just closing, before the next part looks for
        // a new one. Otherwise the slip found below could be the old one on its way out.
        QTRY_VERIFY(!h.topRoute());

        // A screen reader finds the pill inside its row, named for whose slip
        // it is, and presses it.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(table->body())->child(0);
        QVERIFY(row);
        QCOMPARE(row->childCount(), 1);
        QAccessibleInterface *pill = row->child(0);
        QCOMPARE(pill->role(), QAccessible::Button);
        QCOMPARE(pill->text(QAccessible::Name), u"Salary slip for "_s + marchRegister().lines[0].employeeName);
        QCOMPARE(pill->parent(), row);
        QCOMPARE(row->indexOfChild(pill), 0);
        QVERIFY(!pill->state().offscreen);
        // The pill's rectangle has to lie within its row's, in the same coordinates. Tools that
        // find elements by position descend from the row and would miss a child outside it.
        QVERIFY(row->rect().contains(pill->rect()));
        // Presses the pill through the accessibility action and not the mouse. It must lead to the
        // same preview, this time for the first line, whose request has not been made before.
        pill->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY((slip = h.topPanel<SlipOverlay>()));
        QTRY_COMPARE(h.requests("GET", u"/api/payroll/2025-03/payslips/e1"_s), 1);
        // Scrolled back to the start, the pill is out of view.
        table->horizontalScrollBar()->setValue(0);
        // The interface obtained earlier is asked again after scrolling, so its state has to be
        // worked out from the present scroll position and not be kept from when it was made.
        QVERIFY(pill->state().offscreen);
    }

    void drawerPlacement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<OverlayRoute::Placement>("placement");
        // The two widths lie on either side of the limit: below 600 px the drawer comes up from
        // the bottom, and from 600 px on it stands at the side.
        QTest::newRow("599") << 599 << OverlayRoute::Placement::bottom;
        QTest::newRow("600") << 600 << OverlayRoute::Placement::side;
    }
    void drawerPlacement()
    {
        QFETCH(int, width);
        QFETCH(OverlayRoute::Placement, placement);
        for (const bool dark : {false, true}) {
            theme().setAppearance(dark ? Appearance::dark : Appearance::light);
            PayrollHarness h;
            h.serve(marchRegister());
            QVERIFY(h.open(width, 800));
            FrozenTable *table = bodyOf(h)->registerTable()->table();
            QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(0).center());
            AdjustmentDrawer *d = nullptr;
            QTRY_VERIFY((d = h.topPanel<AdjustmentDrawer>()));
            QCOMPARE(h.topRoute()->placement(), placement);
            // The geometry is compared after the opening movement has ended. Before that the panel
            // is still on its way and its position would depend on timing.
            QTRY_COMPARE(h.topRoute()->progress(), 1.0);
            if (placement == OverlayRoute::Placement::side) {
                // At 600 px the side drawer is 420 px wide and starts at 180, over the full height
                // of 800.
                QCOMPARE(d->geometry(), QRect(width - 420, 0, 420, 800));
            } else {
                // The bottom sheet takes 736 of the 800 px and leaves 64 above it. QRect::bottom()
                // is the last row inside the rectangle, so 799 means that the sheet touches the
                // window's lower edge.
                QCOMPARE(d->height(), 736);
                QCOMPARE(d->geometry().bottom(), 799);
            }
            OverlayHost *host = OverlayHost::of(&h.window);
            // The scrim reads as what a click on it does.
            QWidget *scrim = host->childAt(5, 5);
            QVERIFY(scrim);
            QAccessibleInterface *barrier = QAccessible::queryAccessibleInterface(scrim);
            QVERIFY(barrier);
            QCOMPARE(barrier->text(QAccessible::Name),
                     placement == OverlayRoute::Placement::side ? u"Close"_s : u"Dismiss"_s);
            QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(h.screen->selectedId().isEmpty());
        }
    }

    // ---- pictures ----------------------------------------------------------

    // A page built in light and switched to dark shows what a page built in
    // dark shows: no colour of the old appearance stays behind (the locked
    // banner's text once kept its light-theme ink on the dark fill).
    void themeSwitch_data()
    {
        QTest::addColumn<bool>("isFinal");
        QTest::newRow("draft") << false;
        QTest::newRow("finalised") << true;
    }
    void themeSwitch()
    {
        QFETCH(bool, isFinal);
        PayrollRegister reg = isFinal ? finalised(marchRegister()) : withUnmarked(marchRegister());
        reg.totals.projectedDays = isFinal ? 0 : 6;
        // Builds a page, takes its picture and destroys it before the next one is built. A page
        // that does not open gives a null image, because QVERIFY returns without a value and
        // cannot be used in a lambda that has to return one; the caller checks for null instead.
        const auto grabbed = [&](bool switchAfterBuild) {
            theme().setAppearance(switchAfterBuild ? Appearance::light : Appearance::dark);
            PayrollHarness h;
            h.serve(reg);
            if (!h.open(1280, 700))
                return QImage();
            if (switchAfterBuild) {
                theme().setAppearance(Appearance::dark);
                // Lets the page take in the change of appearance before the picture is taken, so
                // what is still in the old colours is left over and not just late.
                h.settle();
            }
            return h.window.grab().toImage();
        };
        const QImage switched = grabbed(true);
        const QImage built = grabbed(false);
        QVERIFY(!switched.isNull() && !built.isNull());
        // A share below 0.001 is asked for and not equality, which allows for small differences at
        // the edges of glyphs. In a window of 1280 by 700, with one device pixel to a pixel, that
        // is fewer than 896 pixels, far less than a text left in its old colour over a banner
        // would be expected to change.
        QVERIFY2(differingShare(switched, built, 24) < 0.001,
                 qPrintable(u"%1 % of the pixels differ"_s.arg(differingShare(switched, built, 24) * 100)));
        if (isFinal) {
            // And the banner's text stands out from its fill.
            theme().setAppearance(Appearance::dark);
            PayrollHarness h;
            h.serve(reg);
            QVERIFY(h.open(1280, 700));
            LockedBanner *banner = bodyOf(h)->lockedBanner();
            const QColor fill = theme().vuv().status(TaskStatus::completed).fill;
            // A ratio of 4.5 to 1 is the usual minimum of the web accessibility guidelines for
            // normal text. It is measured on the colour the label really uses, so a label that
            // kept its light ink would fail here even if the two pictures agreed.
            for (const VuvLabel *label : banner->findChildren<VuvLabel *>())
                QVERIFY2(contrastRatio(label->effectiveColor(), fill) >= 4.5, qPrintable(label->text()));
            QCOMPARE(banner->reopenButton()->contentColor(), theme().vuv().status(TaskStatus::completed).fg);
            QVERIFY(contrastRatio(banner->reopenButton()->contentColor(), fill) >= 4.5);
        }
    }

    // The page fits every window from a phone to a wide desktop, in both
    // themes, with the names and figures of a real month: nothing cut,
    // faint or past the edge. A banner keeps its texts the banner's width: its
    // action stands under them on a phone (beside them it once squeezed the
    // unmarked-days banner into five short lines).
    void fitsEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("isFinal");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<qreal>("textScale"); // the desktop's text size
        // The widths take in both sides of the page's own limits, such as 600 for the narrow
        // layout and 760 for four tiles in a row. The larger texts are tried at the two ends, a
        // phone and a desktop, where room is tightest or the table is widest.
        for (const int width : {360, 400, 600, 800, 1056, 1280, 1440, 1920})
            for (const bool isFinal : {false, true})
                for (const bool dark : {false, true})
                    QTest::addRow("%d-%s-%s", width, isFinal ? "finalised" : "draft", dark ? "dark" : "light")
                        << width << isFinal << dark << 1.0;
        for (const qreal scale : {1.25, 1.5})
            for (const int width : {360, 1280})
                for (const bool isFinal : {false, true})
                    for (const bool dark : {false, true})
                        QTest::addRow("%d-%s-%s-text-%g", width, isFinal ? "finalised" : "draft",
                                      dark ? "dark" : "light", scale)
                            << width << isFinal << dark << scale;
        // The desktop's largest usual setting: headers take a third line.
        QTest::newRow("1280-draft-light-text-2") << 1280 << false << false << 2.0;
    }
    void fitsEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, isFinal);
        QFETCH(bool, dark);
        QFETCH(qreal, textScale);
        // The size is set before the page is built, so the page starts with it and no change has
        // to be announced. The guard puts it back even after a failed check.
        setTextScale(textScale);
        const auto normalText = qScopeGuard([] { setTextScale(1.0); });
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        PayrollHarness h(QDate(2026, 12, 10));
        PayrollRegister reg = decemberRegister();
        if (isFinal) {
            reg = finalised(reg, u"Venkatesh Ramakrishnan"_s, u"2026-12-10T11:35:00Z"_s);
        } else {
            // Gives the draft its unmarked and projected days, so both banners are present with
            // two-digit numbers. The finalised rows use a long name for the same purpose, to make
            // the banner's text as wide as it is likely to get.
            reg.unmarkedDays = 12;
            reg.unmarkedEmployees = 3;
            reg.totals.projectedDays = 14;
        }
        h.serve(reg);
        QVERIFY(h.open(width, 820));
        finishMotion();
        h.settle();
        QStringList faults = pageFaults(h.window, h.screen) + registerTextFaults(h.window, bodyOf(h)->registerTable());
        // The register's header and footer bands hold a strip as wide as its
        // columns that scrolls sideways with the rows: past the edge on purpose.
        for (const QWidget *w : bodyOf(h)->registerTable()->findChildren<QWidget *>())
            faults.removeAll(u"%1 ends at %2"_s.arg(widgetName(w)).arg(w->mapTo(&h.window, QPoint(w->width(), 0)).x()));
        // The faults are reported together, one to a line. A layout change often causes several at
        // once, and stopping at the first would hide the others.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        VUV_VERIFY_NOTHING_SPILLS(h.screen);
        QWidget *banner = isFinal ? static_cast<QWidget *>(bodyOf(h)->lockedBanner())
                                  : static_cast<QWidget *>(bodyOf(h)->unmarkedBanner());
        QVERIFY(banner && banner->isVisible());
        // The texts keep the banner's width less its icon and sides, when the
        // action cannot stand beside them with room to spare.
        for (const VuvLabel *label : banner->findChildren<VuvLabel *>()) {
            // The constant is the most that icon, sides and spacing may take from the text. On a
            // phone it is 90 px, so in a banner of 340 px a label must be at least 250 px wide; an
            // action standing beside it would take more than that. From 600 px on it is 320, which
            // allows for the action. At a text scale of 1.5 these become 135 and 480.
            const int room =
                label->width() + int((width < 600 ? 90 : 320) * textScale); // the action grows with the text
            QVERIFY2(room >= banner->width(),
                     qPrintable(u"\"%1\" %2 px of %3"_s.arg(label->text()).arg(label->width()).arg(banner->width())));
        }
        theme().setAppearance(Appearance::light);
    }

    // A larger desktop text widens the names' column with the names: a name
    // read whole at the designed size is whole at 1.25 and 1.5 too, on a
    // phone as on a desktop (only a name too long at any size ends in "…").
    void namesWholeAtLargerText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("dark");
        QTest::newRow("360 at 1.25") << 360 << 1.25 << false;
        QTest::newRow("360 at 1.5") << 360 << 1.5 << false;
        QTest::newRow("360 at 1.5 dark") << 360 << 1.5 << true;
        QTest::newRow("1280 at 1.5") << 1280 << 1.5 << false;
    }
    void namesWholeAtLargerText()
    {
        QFETCH(int, width);
        QFETCH(qreal, scale);
        QFETCH(bool, dark);
        const auto normalText = qScopeGuard([] {
            setTextScale(1.0);
            emit theme().changed();
        });
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        PayrollHarness h(QDate(2026, 12, 10));
        PayrollRegister reg = decemberRegister();
        // Adds names of different lengths around what the column can hold. The id is made from the
        // number of lines so far, which keeps it different for each of them.
        for (const QString &name : {u"Arjun Nair"_s, u"Kavya Reddy"_s, u"Farida Shaikh"_s, u"Deepa Krishnan"_s,
                                    u"Sanjay Kulkarni"_s, u"Rohan Deshpande"_s})
            reg.lines.append(payLine(u"n"_s + QString::number(reg.lines.size()), name, 2480000, reg.constants));
        addUpTotals(reg);
        h.serve(reg);
        QVERIFY(h.open(width, 1800)); // every row in sight
        finishMotion();
        h.settle();
        QWidget *table = bodyOf(h)->registerTable();
        // Each name painted, and whether whole (rows below the window are not).
        const auto paintedNames = [&] {
            QHash<QString, bool> names;
            for (const PaintedText &t : grabWithTexts(h.window).texts)
                if (t.widget && table->isAncestorOf(t.widget))
                    for (const PayrollLine &l : std::as_const(reg.lines))
                        if (t.text == l.employeeName)
                            names.insert(t.text, t.shown == t.text);
            return names;
        };
        // Taken before the text grows, as the measure to compare with. A name not painted or
        // already cut at this size has no claim to be whole later and is left out of the
        // comparison.
        const QHash<QString, bool> atDesignedSize = paintedNames();
        setTextScale(scale);
        emit theme().changed(); // what the desktop's change of text size sends
        finishMotion();
        h.settle();
        const QHash<QString, bool> larger = paintedNames();
        int compared = 0;
        for (auto it = larger.cbegin(); it != larger.cend(); ++it)
            if (atDesignedSize.value(it.key())) {
                ++compared;
                QVERIFY2(it.value(), qPrintable(it.key() + u" cut at "_s + QString::number(scale)));
            }
        // Without a minimum the test would pass if no name had been painted at all or if each had
        // been cut from the start. The names found are printed to show which of the two it was.
        QVERIFY2(compared >= 3, qPrintable(QStringList(larger.keys()).join(u", "_s)));
        theme().setAppearance(Appearance::light);
    }

    // Two tiles side by side on a phone leave "Deductions (PF, ESI, other)"
    // too little room for one line: it takes a second rather than an
    // ellipsis, and the figures of a row stay level.
    void kpiLabelsReadWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("360") << 360 << false;
        QTest::newRow("400 dark") << 400 << true;
        QTest::newRow("1280") << 1280 << false;
    }
    void kpiLabelsReadWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        PayrollHarness h(QDate(2026, 12, 10));
        h.serve(decemberRegister());
        QVERIFY(h.open(width, 820));
        finishMotion();
        h.settle();
        const QString deductions = u"Deductions (PF, ESI, other)"_s;
        QVERIFY(bodyOf(h)->kpis()->labels().contains(deductions));
        const VuvLabel *label = nullptr;
        // The label is looked for by its text and not by its position, after the list of labels
        // has confirmed that the text exists. The pointer stays null if the tile shows it through
        // something else, which the check below reports.
        for (const VuvLabel *l : bodyOf(h)->kpis()->findChildren<VuvLabel *>())
            if (l->text() == deductions)
                label = l;
        QVERIFY(label);
        QCOMPARE(label->shownText(), deductions);
        // Compares the height the label was given with the height its text needs at its present
        // width. Without it a second line could be laid out and then cut at the bottom while the
        // text still counts as shown. One pixel is allowed for rounding.
        QVERIFY(label->height() + 1 >= label->heightForWidth(label->width()));
        // The figures of one row of tiles stand on one line.
        QMap<int, QList<int>> rows;
        for (QWidget *count : bodyOf(h)->kpis()->counts()) {
            // Climbs from the figure to the tile, the ancestor directly under the strip. The
            // tile's y tells which row of tiles it is in; the figure's own y cannot be used for
            // that, because it is the value under test.
            const QWidget *tile = count;
            while (tile->parentWidget() != bodyOf(h)->kpis())
                tile = tile->parentWidget();
            rows[tile->y()] << count->mapTo(bodyOf(h)->kpis(), QPoint(0, 0)).y();
        }
        for (const QList<int> &ys : std::as_const(rows))
            QVERIFY2(std::all_of(ys.begin(), ys.end(), [&](int y) { return y == ys.first(); }),
                     qPrintable(u"figures at %1"_s.arg(QString::number(ys.first()))));
        // The list of cut texts is made while the page is still in the tested appearance, and
        // checked after the theme is back to light, so a failure here does not leave the dark
        // theme behind.
        const QStringList cut = cutWhereNotMeant(h.window, h.screen);
        theme().setAppearance(Appearance::light);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // A month with rows at 1280 in both themes and on a phone against
    // references; the finalised month and the narrow widths get facts.
    void render_data()
    {
        // The last column says whether the row is compared with a stored picture. Its name is then
        // the name of the reference, so renaming such a row needs the picture renamed too.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("isFinal");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("picture");
        QTest::newRow("draft-1280-light") << 1280 << false << false << true;
        QTest::newRow("draft-1280-dark") << 1280 << false << true << true;
        QTest::newRow("draft-400-light") << 400 << false << false << true;
        QTest::newRow("draft-500-dark") << 500 << false << true << false;
        QTest::newRow("finalised-1280-light") << 1280 << true << false << false;
        QTest::newRow("finalised-1280-dark") << 1280 << true << true << false;
        QTest::newRow("finalised-500-light") << 500 << true << false << false;
    }
    void render()
    {
        QFETCH(int, width);
        QFETCH(bool, isFinal);
        QFETCH(bool, dark);
        QFETCH(bool, picture);
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        PayrollHarness h;
        const PayrollRegister reg =
            isFinal ? finalised(marchRegister()) : projectedOn13March(withUnmarked(marchRegister()));
        h.serve(reg);
        QVERIFY(h.open(width, 820));
        // The two layout limits are separate: below 600 px the page is narrow, and from 760 px on
        // the tiles stand four in a row. None of these rows lies between the two, where a page
        // would be wide but still have two tiles in a row.
        QCOMPARE(bodyOf(h)->isNarrow(), width < 600);
        QCOMPARE(bodyOf(h)->kpis()->perRow(), width >= 760 ? 4 : 2);
        finishMotion();
        h.settle();
        // The picture is taken after motion has ended and the page has settled, since a frame in
        // the middle of an animation would differ from run to run.
        if (picture)
            VUV_EXPECT_PICTURE(QString::fromLatin1(QTest::currentDataTag()), h.window);
        VUV_VERIFY_NOTHING_SPILLS(h.screen);
        // Looks at a pixel near the lower left corner of the window, which is 820 px high. The
        // page's surface has to reach down there, also when its content ends higher up.
        QVERIFY(showsAt(h.window.grab().toImage(), QPoint(2, 818), theme().colors().surface));
        // The page scrolls as far as its last part and its margin, no further.
        PayrollBody *body = bodyOf(h);
        QWidget *column = body->widget();
        // Finds the lower edge of the lowest visible part. Direct children alone are looked at,
        // because their geometry is in the column's coordinates, and hidden ones are skipped as
        // they take no room. The 1 is added because QRect::bottom() is the last row inside.
        int last = 0;
        for (QWidget *part : column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (part->isVisibleTo(column))
                last = std::max(last, part->geometry().bottom() + 1);
        const int end = last + column->layout()->contentsMargins().bottom();
        // The column is as high as its content or as the view, whichever is more. With content
        // ending at 1000 and a view of 700 the column is 1000 and the page scrolls by 300; with
        // content of 600 it is 700 and the range is 0. Room left by a hidden banner would show up
        // as extra range.
        QCOMPARE(column->height(), std::max(end, body->viewport()->height()));
        QCOMPARE(body->verticalScrollBar()->maximum(), std::max(0, end - body->viewport()->height()));
        // The month's actions keep their labels whole: on a narrow page they
        // take a second line rather than an ellipsis.
        for (VuvButton *b : {bodyOf(h)->exportButton(), bodyOf(h)->generateButton(), bodyOf(h)->finaliseButton()})
            if (b->isVisible())
                QCOMPARE(b->shownLabel(), b->label());
        theme().setAppearance(Appearance::light);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in this
// source file and not in a header, so the moc output has to be included below it; without that
// line the signals and slots table is missing and the program does not link.
QTEST_MAIN(tst_PayrollScreen)
#include "tst_payroll_screen.moc"
