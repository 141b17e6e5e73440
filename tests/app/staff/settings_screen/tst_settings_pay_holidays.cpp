/*
 * Tests the pay and holidays parts of the staff settings page: what the forms and dialogs show,
 * what they send and how they behave when the server refuses, answers late or stays silent. Each
 * test builds its own harness with a stub server, a clock it sets and a window, registers the
 * replies, shows a form, tab or whole screen, acts on it as a person would, then compares the
 * widgets, the toasts and the recorded requests. Replies have to be registered before the action
 * that asks for them, and the clock has to be set before a holidays tab is built. Theme, text
 * scale and appearance are shared by the whole process, so tests that change them put them back.
 */
#include "../NoMoreRequests.h"
#include "../ShownToasts.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PaintedTextCheck.h"
#include "Picture.h"
#include "SettingsFixture.h"
#include "Typing.h"
#include "Wheel.h"

#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/HolidayDialog.h"
#include "features/staff/settings_screen/HolidaysTab.h"
#include "features/staff/settings_screen/PayForms.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/settings_screen/SettingsNumbers.h"
#include "features/staff/settings_screen/SettingsScreen.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"

#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "widgets/ErrorText.h"
#include <QScopeGuard>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::settings;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Takes the first PUT recorded for the path, so a test that saves the same path twice would still
// get the first body. With no such request it returns an empty object, which makes a comparison
// with the expected body fail instead of stopping the test early.
QJsonObject putBody(const SettingsHarness &h, const QString &path)
{
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "PUT" && r.path == path)
            return r.json().toObject();
    return {};
}

// The order is deliberately neither by date nor by id, so a tab that showed the list as received
// would fail the sorting test. All five dates lie in the year from April 2025 to March 2026. Other
// tests rely on positions here: index 0 is Holi with id 3, and index 1 is Republic Day with id 1.
QJsonArray holidayList()
{
    return QJsonDocument::fromJson(R"([
      {"id": 3, "date": "2026-03-04", "name": "Holi"},
      {"id": 1, "date": "2026-01-26", "name": "Republic Day"},
      {"id": 2, "date": "2026-02-10", "name": "Founders Day"},
      {"id": 4, "date": "2026-02-11", "name": "Maha Shivaratri"},
      {"id": 5, "date": "2026-02-09", "name": "Company offsite"}
    ])")
        .array();
}

// Sets the harness clock to nine in the morning of the day. The clock decides which holiday year a
// new tab opens on and which rows count as past, so this comes before the tab is created.
void at(SettingsHarness &h, QDate day)
{
    h.stage.clock.setNow(QDateTime(day, QTime(9, 0)));
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot whose name ends in _data fills
// the rows for the test of the same name. No state is kept in the class, so a test can be run
// alone or moved without affecting the others.
class tst_SettingsPayHolidays : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The fonts are registered before the theme is applied,
    // because applying it installs the application font that the widgets are then measured and
    // painted with.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void percentRoundTrip_data();
    void percentRoundTrip();
    void typedAmounts();
    void payrollDefaults_data();
    void payrollDefaults();
    void storedValuesSurviveAnUnchangedSave();
    void validation_data();
    void validation();
    void hiddenFieldsStillSent();
    void otherCardKeepsItsEdits();
    void holidayHeader_data();
    void holidayHeader();
    void holidayRows();
    void holidayRowsAtLargerText_data();
    void holidayRowsAtLargerText();
    void addAndEditFollowTheYear();
    void failedAddAndQuietCancels();
    void rowMenuOpensInsideTheWindow_data();
    void rowMenuOpensInsideTheWindow();
    void deletionLeavesFocusOnTheNeighbour_data();
    void deletionLeavesFocusOnTheNeighbour();
    void failedSaveKeepsTheDialog_data();
    void failedSaveKeepsTheDialog();
    void failedDeleteReadsAgainWhenUnsure_data();
    void failedDeleteReadsAgainWhenUnsure();
    void lateHolidayWrites_data();
    void lateHolidayWrites();
    void holidayDoubleClicks_data();
    void holidayDoubleClicks();
    void dialogValidation();
    void pickerBoundsAndOpeningDay_data();
    void pickerBoundsAndOpeningDay();
    void wheelOverTheListScrollsThePage_data();
    void wheelOverTheListScrollsThePage();
    void render();
};

// The values include both ends of the allowed range, 0 and 10000 for 0% and 100%, and small ones
// such as 1 and 3, which read as 0.01 and 0.03. Hundredths like these have no exact binary form,
// so a conversion that truncated could come back one too low.
void tst_SettingsPayHolidays::percentRoundTrip_data()
{
    QTest::addColumn<int>("bp");
    for (int bp : {0, 1, 3, 75, 80, 1200, 1250, 10000})
        QTest::newRow(qPrintable(QString::number(bp))) << bp;
}

// Formatting and parsing must be exact inverses, since a form shows the stored number as text and
// reads that text back on save. For 1250 the text is 12.5 and the parse has to give 1250 again.
void tst_SettingsPayHolidays::percentRoundTrip()
{
    QFETCH(int, bp);
    QCOMPARE(basisPoints(percentText(bp)), bp);
}

// Pins the exact texts on both sides of the conversion, which the round trip alone can't do: 80
// has to read 0.8 and not 0.80, and 1200 has to read 12 with no decimal point.
void tst_SettingsPayHolidays::typedAmounts()
{
    QCOMPARE(percentText(75), u"0.75"_s);
    QCOMPARE(percentText(80), u"0.8"_s);
    QCOMPARE(percentText(1200), u"12"_s);
    QCOMPARE(basisPoints(u"12.5"_s), 1250);
    // An empty text and a lone point both give -1, which no real rate can be. That keeps a missing
    // rate apart from a typed 0, which is a valid one.
    QCOMPARE(basisPoints(u""_s), -1);
    QCOMPARE(basisPoints(u"."_s), -1);
    // The commas follow Indian grouping and are ignored when parsing. The result is in paise:
    // 1,50,000 rupees times 100 is 15000000.
    QCOMPARE(parseRupees(u"1,50,000"_s), std::optional<qint64>(15000000));
    QCOMPARE(shortestNumber(1.0), u"1"_s);
    QCOMPARE(shortestNumber(1.5), u"1.5"_s);
    QCOMPARE(shortestNumber(1.25), u"1.25"_s);
}

// Settings that carry a default payroll section and settings that carry none must lead to the same
// fields and the same saved body.
void tst_SettingsPayHolidays::payrollDefaults_data()
{
    QTest::addColumn<bool>("withSection");
    QTest::newRow("default section") << true;
    QTest::newRow("no payroll section") << false;
}

// Shows the form for settings without stored payroll values, then saves it untouched. The fields
// have to hold the defaults as text, and the request has to carry the complete default section.
void tst_SettingsPayHolidays::payrollDefaults()
{
    QFETCH(bool, withSection);
    SettingsHarness h;
    AppSettings s;
    if (withSection)
        s.payroll = PayrollSettings{};
    auto *form = new PayrollForm(h.container.get(), s);
    h.show(form, 800);
    QCOMPARE(form->pfRateField()->text(), u"12"_s);
    QCOMPARE(form->pfCeilingField()->text(), u"15,000"_s);
    QCOMPARE(form->esiRateField()->text(), u"0.75"_s);
    QCOMPARE(form->esiLimitField()->text(), u"21,000"_s);
    QCOMPARE(form->otRateField()->text(), u"0.8"_s);
    // Filling the fields from defaults must not count as an edit, even when the settings had no
    // payroll section at all.
    QVERIFY(!form->isDirty());
    // Registered before the save, because the request goes out as soon as the form is saved.
    h.server.on("PUT", "/api/settings/payroll", settingsReply(settingsFixture()));
    form->save();
    QTRY_VERIFY(!form->isBusy());
    const QJsonObject sent = putBody(h, u"/api/settings/payroll"_s);
    // Compares the whole object, so a key that is left out or added fails too. The two checks
    // after it pin the units: 15,000 rupees are sent as 1500000 paise, and 0.8% as 80.
    QCOMPARE(sent, PayrollSettings{}.toJson());
    QCOMPARE(sent["pfWageCeilingPaise"].toInteger(), 1500000);
    QCOMPARE(sent["otAutoRateBp"].toInteger(), 80);
}

// Stored values finer than the usual ones must pass through the text fields unharmed. The ceiling
// of 1500050 paise shows as 15,000.50, and a form that rounded to whole rupees would lose 50 paise
// on a save where nobody changed anything.
void tst_SettingsPayHolidays::storedValuesSurviveAnUnchangedSave()
{
    SettingsHarness h;
    AppSettings s = AppSettings::fromJson(settingsFixture());
    // Writing through the section directly relies on the fixture having a payroll section.
    s.payroll->pfWageCeilingPaise = 1500050;
    s.leave.perMonth = 1.25;
    s.leave.carryOverCap = 12.5;
    auto *payroll = new PayrollForm(h.container.get(), s);
    auto *leave = new LeaveForm(h.container.get(), s);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(payroll);
    layout->addWidget(leave);
    h.show(column, 900);
    QCOMPARE(payroll->pfCeilingField()->text(), u"15,000.50"_s);
    QCOMPARE(leave->perMonthField()->text(), u"1.25"_s);
    QCOMPARE(leave->capField()->text(), u"12.5"_s);
    QVERIFY(!payroll->isDirty());
    QVERIFY(!leave->isDirty());
    h.server.on("PUT", "/api/settings/payroll", settingsReply(settingsFixture()));
    h.server.on("PUT", "/api/settings/leave", settingsReply(settingsFixture()));
    payroll->save();
    leave->save();
    // The two saves are under way at the same time, so the bodies are read only after both forms
    // are idle again.
    QTRY_VERIFY(!payroll->isBusy() && !leave->isBusy());
    // The expected body comes from the changed settings and not from the fixture, which is only
    // what the server answers with. Comparing with the fixture would miss a value that was rounded
    // back to it.
    QCOMPARE(putBody(h, u"/api/settings/payroll"_s), s.payroll->toJson());
    QCOMPARE(putBody(h, u"/api/settings/leave"_s), s.leave.toJson());
}

// The field column holds a short key that the test turns into a widget, and carryOff says whether
// the carry-over switch is flipped before saving. Each row breaks one rule, so exactly one message
// is expected.
void tst_SettingsPayHolidays::validation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("carryOff");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty OT") << u"ot"_s << QString() << false << u"Rates must be between 0% and 100%."_s;
    QTest::newRow("OT 101") << u"ot"_s << u"101"_s << false << u"Rates must be between 0% and 100%."_s;
    QTest::newRow("empty ceiling") << u"ceiling"_s << QString() << false << u"Wage limits cannot be negative."_s;
    // Twenty nines don't fit in a signed 64-bit integer, whose largest value has nineteen digits.
    // The parser must report the amount as too large; an overflow to a negative number would give
    // the other message.
    QTest::newRow("ceiling of twenty nines")
        << u"ceiling"_s << u"99999999999999999999"_s << false << u"Wage limits can be at most ₹1,00,00,000."_s;
    QTest::newRow("EL 6") << u"el"_s << u"6"_s << false << u"EL per month must be between 0 and 5."_s;
    QTest::newRow("attendance 101") << u"min"_s << u"101"_s << false
                                    << u"Minimum attendance must be between 0 and 100%."_s;
    // The cap is emptied and then hidden by the switch. It is still checked, because hidden fields
    // are sent along with the rest.
    QTest::newRow("empty cap, hidden") << u"cap"_s << QString() << true
                                       << u"Carry-over cap must be between 0 and 365 days."_s;
}

// Puts one bad value into one of the two forms and saves that form. The other form stays valid
// beside it and must not be drawn in.
void tst_SettingsPayHolidays::validation()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, carryOff);
    QFETCH(QString, message);
    SettingsHarness h;
    const AppSettings s = AppSettings::fromJson(settingsFixture());
    auto *payroll = new PayrollForm(h.container.get(), s);
    auto *leave = new LeaveForm(h.container.get(), s);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(payroll);
    layout->addWidget(leave);
    h.show(column, 900);
    // Unlisted keys fall through to the cap field, so a new row with a new key needs its own
    // branch here.
    HrField *target = field == u"ot"        ? payroll->otRateField()
                      : field == u"ceiling" ? payroll->pfCeilingField()
                      : field == u"el"      ? leave->perMonthField()
                      : field == u"min"     ? leave->minPctField()
                                            : leave->capField();
    // The typed text has to replace what the field holds, since the rows with an empty text expect
    // an empty field and not the fixture's value.
    typeText(target->lineEdit(), text);
    if (carryOff) {
        leave->carryRow()->toggle()->click();
        QVERIFY(leave->capField()->isHidden() || !leave->capField()->isVisible());
    }
    // The two forms are different classes, and a conditional expression needs one common type.
    // Casting one arm to the base lets the other convert by itself.
    SectionForm *form = (field == u"ot" || field == u"ceiling") ? static_cast<SectionForm *>(payroll) : leave;
    form->save();
    // Checked straight after the save with no waiting, so validation has to finish within the
    // call. Comparing the full list also fails if a second message turns up.
    QCOMPARE(form->messages(), QStringList{message});
    // Reads of the logo and of the employees may happen and are subtracted from the total.
    // Whatever remains would be a request the invalid form should not have sent.
    QCOMPARE(h.server.count() - h.requestsTo("GET", u"/api/settings/logo"_s) - h.requestsTo("GET", u"/api/employees"_s),
             0);
}

// Switching statutory deductions off hides the PF and ESI fields but must not drop their values.
// The rate typed just before, 10%, is sent as 1000 together with the switch turned off, so it is
// still there when the deductions are switched on again.
void tst_SettingsPayHolidays::hiddenFieldsStillSent()
{
    SettingsHarness h;
    const AppSettings s = AppSettings::fromJson(settingsFixture());
    auto *payroll = new PayrollForm(h.container.get(), s);
    h.show(payroll, 800);
    typeText(payroll->pfRateField()->lineEdit(), u"10"_s);
    payroll->statutoryRow()->toggle()->click();
    QCOMPARE(payroll->statutoryRow()->subtitle(), u"Off: PF and ESI are 0 and hidden on the register and slips."_s);
    for (HrField *f :
         {payroll->pfRateField(), payroll->pfCeilingField(), payroll->esiRateField(), payroll->esiLimitField()})
        QVERIFY(!f->isVisible());
    // The overtime rate does not belong to the statutory deductions, so it stays in view.
    QVERIFY(payroll->otRateField()->isVisible());
    h.server.on("PUT", "/api/settings/payroll", settingsReply(settingsFixture()));
    payroll->save();
    QTRY_VERIFY(!payroll->isBusy());
    const QJsonObject sent = putBody(h, u"/api/settings/payroll"_s);
    QCOMPARE(sent["statutoryDeductions"].toBool(), false);
    QCOMPARE(sent["pfRateBp"].toInteger(), 1000);
    // This field was never touched and is hidden, yet its 21,000 rupees still go out as 2100000
    // paise.
    QCOMPARE(sent["esiWageLimitPaise"].toInteger(), 2100000);
}

// Saving one card makes the page read the settings again. Those fresh settings must update the
// saved card and leave unsaved typing in the other card alone.
void tst_SettingsPayHolidays::otherCardKeepsItsEdits()
{
    SettingsHarness h;
    // Set before the screen is built, so that it opens on the pay tab.
    h.container->notifier(settingsTabIntent).set(u"pay"_s);
    auto *screen = new SettingsScreen(h.container.get());
    h.show(screen);
    QTRY_VERIFY(screen->tabContent() && screen->tabContent()->findChild<LeaveForm *>());
    auto *payroll = screen->tabContent()->findChild<PayrollForm *>();
    auto *leave = screen->tabContent()->findChild<LeaveForm *>();
    // Both cards are edited before either is saved, which leaves the leave card dirty while the
    // payroll card's answer and the reread come in.
    typeText(leave->perMonthField()->lineEdit(), u"2"_s);
    typeText(payroll->otRateField()->lineEdit(), u"1"_s);
    // The server has to hold the new rate in both its answers. If the read after the save still
    // gave the old rate, the payroll field would go back to it. The typed 1% is 100 here.
    QJsonObject saved = settingsFixture();
    QJsonObject section = saved["payroll"].toObject();
    section["otAutoRateBp"] = 100;
    saved["payroll"] = section;
    h.server.on("PUT", "/api/settings/payroll", settingsReply(saved));
    h.server.on("GET", "/api/settings", settingsReply(saved));
    payroll->save();
    // One read is the screen's first load and the second follows the save, so from here on the
    // fresh settings have been asked for.
    QTRY_COMPARE(h.requestsTo("GET", u"/api/settings"_s), 2);
    QTRY_VERIFY(!payroll->isDirty());
    QCOMPARE(payroll->otRateField()->text(), u"1"_s);
    QCOMPARE(leave->perMonthField()->text(), u"2"_s);
    // The pointers taken before the save are still in use, so the cards have to be updated in
    // place. Rebuilding them on a reread would lose the typed 2 and leave these pointers dangling.
    QVERIFY(leave->isDirty());
}

// The holiday year starts on 1 April, so 10 February 2026 belongs to 2025–26 and 2 April 2026 to
// 2026–27. The counts of 0, 1 and 5 cover both the singular and the plural wording.
void tst_SettingsPayHolidays::holidayHeader_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("February, none") << QDate(2026, 2, 10) << 0 << u"Holidays · 2025–26"_s
                                    << u"0 holidays · paid · counted as H in attendance"_s;
    QTest::newRow("April, one") << QDate(2026, 4, 2) << 1 << u"Holidays · 2026–27"_s
                                << u"1 holiday · paid · counted as H in attendance"_s;
    QTest::newRow("April, five") << QDate(2026, 4, 2) << 5 << u"Holidays · 2026–27"_s
                                 << u"5 holidays · paid · counted as H in attendance"_s;
}

// Checks the title and the count for the year the clock gives, then how far the stepper goes: one
// year past the current one and no further, with earlier years open.
void tst_SettingsPayHolidays::holidayHeader()
{
    QFETCH(QDate, today);
    QFETCH(int, count);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    SettingsHarness h;
    at(h, today);
    QJsonArray some;
    // The dates stay in 2025–26 even in the rows whose header shows 2026–27. The tab counts what
    // the server sends for the year and does not filter by date.
    for (int i = 0; i < count; ++i)
        some.append(holidayList().at(i));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", some}}));
    auto *tab = new HolidaysTab(h.container.get());
    // Before the list has arrived the subtitle leaves the number out, so that it doesn't claim 0
    // holidays while it is still loading.
    QCOMPARE(tab->subtitle(), u"Paid · counted as H in attendance"_s);
    h.show(tab, 900);
    QCOMPARE(tab->title(), title);
    QTRY_COMPARE(tab->subtitle(), subtitle);
    // The request names the year by the one it starts in. For 10 February 2026 the parameter is
    // 2025.
    QCOMPARE(h.server.last().query.queryItemValue(u"fy"_s), QString::number(vuv::fyStartYear(today)));
    if (count == 0)
        QVERIFY(tab->pane()->dataView()->findChild<HrEmpty *>() || tab->rows().isEmpty());
    QVERIFY(tab->stepper()->nextButton()->isEnabled());
    tab->stepper()->nextButton()->click();
    QCOMPARE(tab->fyStartYear(), vuv::fyStartYear(today) + 1);
    // The button may either be disabled or stay enabled without an action; both count as the end
    // of the range. The click that follows shows that the year really stays put.
    QVERIFY(!tab->stepper()->nextButton()->isEnabled() ||
            !static_cast<Pressable *>(tab->stepper()->nextButton())->hasAction());
    tab->stepper()->nextButton()->click();
    QCOMPARE(tab->fyStartYear(), vuv::fyStartYear(today) + 1);
    // Three steps back from the year after the current one end two years before it: from a start
    // in 2025 the tab goes to 2026, then back to 2023.
    for (int i = 0; i < 3; ++i)
        tab->stepper()->previousButton()->click();
    QCOMPARE(tab->fyStartYear(), vuv::fyStartYear(today) - 2);
    // Once the tab is back inside the range, the next button has to work again.
    QVERIFY(static_cast<Pressable *>(tab->stepper()->nextButton())->hasAction());
}

// Covers the order of the rows, the status of each against today, the fading of past rows and the
// layout at three widths.
void tst_SettingsPayHolidays::holidayRows()
{
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 900);
    QTRY_COMPARE(tab->rows().size(), 5);
    QStringList order, status;
    for (HolidayRow *r : tab->rows()) {
        order << r->holiday().date;
        status << r->statusText();
    }
    // Sorted by date, whatever order the server used: the ids run 1, 5, 2, 4, 3.
    QCOMPARE(order, (QStringList{u"2026-01-26"_s, u"2026-02-09"_s, u"2026-02-10"_s, u"2026-02-11"_s, u"2026-03-04"_s}));
    // A holiday on today's date still counts as upcoming. With the clock at 10 February, the 9th
    // is past and the 10th is not.
    QCOMPARE(status, (QStringList{u"Past"_s, u"Past"_s, u"Upcoming"_s, u"Upcoming"_s, u"Upcoming"_s}));
    // The lookup goes by holiday id and not by position. Id 2 is Founders Day, which stands third
    // in the list.
    QCOMPARE(tab->row(2)->dateText(), u"Tuesday, 10 Feb 2026"_s);
    // A past row's menu button fades with the row: its icon is drawn lighter.
    const auto darkest = [](QWidget *w) {
        // Finds the darkest grey in a picture of the widget, which is where the icon is strongest.
        // It starts from 255, white, and can only go down, so a faded icon gives a higher result
        // than a full one.
        const QImage image = w->grab().toImage();
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    const QList<HolidayRow *> rows = tab->rows();
    const int past = darkest(rows.first()->menuButton());
    const int upcoming = darkest(rows.last()->menuButton());
    // The gap of 60 out of 255 keeps small differences in smoothing from passing as a fade. The
    // message gives both values when it fails.
    QVERIFY2(past > upcoming + 60, qPrintable(u"%1 vs %2"_s.arg(past).arg(upcoming)));

    // Narrow, the status goes under the date rather than cut the name or
    // the date; wide, it stands beside them in a row of the usual height.
    for (int width : {300, 340, 900}) {
        h.window->resize(width, 900);
        h.settle();
        for (HolidayRow *r : tab->rows()) {
            // Comparing with the full strings catches a name or date that was shortened to fit.
            QCOMPARE(r->shownTexts(), (QStringList{r->holiday().name, r->dateText()}));
            // The row's actual height has to be the one it asks for at its width. A layout that
            // gave it less would cut off the stacked status line.
            QCOMPARE(r->height(), r->heightForWidth(r->width()));
            // Ties the two facts together: a row is taller than the usual 68 exactly when its
            // status is stacked.
            QCOMPARE(r->height() > 68, r->isStacked(r->width()));
        }
        // All rows alike: stacked together or not at all.
        for (HolidayRow *r : tab->rows())
            QVERIFY2(r->isStacked(r->width()) == (width < 900),
                     qPrintable(u"%1 at %2"_s.arg(r->holiday().name).arg(width)));
        VUV_VERIFY_NOTHING_SPILLS(tab);
    }
}

// Every scale is tried at both widths, giving six rows. The narrow ones force the long names to
// wrap.
void tst_SettingsPayHolidays::holidayRowsAtLargerText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("width");
    for (const qreal scale : {1.0, 1.25, 1.5})
        for (const int width : {300, 900})
            QTest::addRow("%g at %d", scale, width) << scale << width;
}

// The year's holidays under the long names companies give them, at the
// desktop's larger text: each row paints its name and date whole (wrapped
// where narrow), the day over the month in its tile, no line of the row into
// another and all of them inside the row.
void tst_SettingsPayHolidays::holidayRowsAtLargerText()
{
    QFETCH(qreal, scale);
    QFETCH(int, width);
    // A failed check returns from the function at once, so the scale is restored by a guard and
    // not by a last line. The guard is declared before the harness and therefore runs after the
    // harness and its widgets are gone.
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
    });
    // Set before the tab is built, so that the rows are measured at the larger text from the
    // start.
    setTextScale(scale);
    emit theme().changed();
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays",
                Reply::json(200, QJsonDocument::fromJson(R"({"holidays": [
      {"id": 1, "date": "2025-04-14", "name": "Dr. B. R. Ambedkar Jayanti"},
      {"id": 2, "date": "2025-10-20", "name": "Diwali (Deepavali) / Lakshmi Puja"},
      {"id": 3, "date": "2026-03-04", "name": "Holi"}]})")
                                     .object()));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, width);
    QTRY_COMPARE(tab->rows().size(), 3);
    h.settle();
    for (HolidayRow *r : tab->rows()) {
        const QString name = r->holiday().name;
        QCOMPARE(r->height(), r->heightForWidth(r->width()));
        // The log has to exist before the row is grabbed, because the grab paints the row and the
        // log collects the texts drawn meanwhile.
        PaintedTextLog log;
        r->grab();
        QStringList shown;
        const QList<PaintedText> texts = log.texts();
        // Both loops go over the same list, so comparing addresses is enough to keep a text from
        // being checked against itself. Two equal texts in different places still get compared.
        for (const PaintedText &t : texts) {
            if (t.widget != r)
                continue;
            shown << t.shown;
            // Half a pixel of slack on each side allows for smoothing at the glyph edges.
            QVERIFY2(QRectF(r->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.inked),
                     qPrintable(u"%1: \"%2\" reaches out of the row"_s.arg(name, t.shown)));
            for (const PaintedText &other : texts)
                if (&other != &t && other.widget == r) {
                    // Two texts collide only if their inked areas overlap by more than one pixel
                    // in both directions. An overlap of 40 by 1 passes, and one of 40 by 3 fails.
                    const QRectF both = t.inked.intersected(other.inked);
                    QVERIFY2(both.width() <= 1 || both.height() <= 1,
                             qPrintable(u"%1: \"%2\" runs into \"%3\" by %4 px"_s.arg(name, t.shown, other.shown)
                                            .arg(both.height())));
                }
        }
        // The painted text must equal the whole name, so a shortened one fails even when it fits
        // neatly in the row.
        QVERIFY2(shown.contains(name), qPrintable(shown.join(u" | "_s)));
        QVERIFY2(shown.contains(r->dateText()), qPrintable(shown.join(u" | "_s)));
    }
}

// The tab opens on 2025–26. After an add or an edit it must move to the year of the holiday's new
// date, and only an add may mark the row.
void tst_SettingsPayHolidays::addAndEditFollowTheYear()
{
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 900);
    QTRY_COMPARE(tab->rows().size(), 5);

    // The list with the new holiday replaces the first answer only after the five rows are up, so
    // row 9 can come only from a read made after the add.
    QJsonArray withNew = holidayList();
    withNew.append(QJsonObject{{"id", 9}, {"date", "2026-08-15"}, {"name", "Independence Day"}});
    h.server.on("POST", "/api/holidays", Reply::json(200, QJsonObject{{"holiday", withNew.last().toObject()}}));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", withNew}}));
    tab->addButton()->click();
    h.settle();
    auto *dialog = h.dialog<HolidayDialog>();
    QVERIFY(dialog);
    dialog->setDate(u"2026-08-15"_s);
    // The name is typed with spaces around it. The request and the toast must both carry it
    // trimmed.
    typeText(dialog->nameField()->lineEdit(), u"  Independence Day "_s);
    dialog->confirm();
    // 15 August 2026 lies after 1 April, so the tab moves on from 2025 to 2026.
    QTRY_COMPARE(tab->fyStartYear(), 2026);
    QTRY_COMPARE(h.lastToast(), u"Independence Day added · 15 Aug 2026"_s);
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "POST")
            QCOMPARE(r.json().toObject(), (QJsonObject{{"date", "2026-08-15"}, {"name", "Independence Day"}}));
    QTRY_VERIFY(tab->row(9));
    QVERIFY(tab->row(9)->isJustAdded());
    QVERIFY(tab->row(9)->dateText().endsWith(u" · just added"_s));
    // Only the added row carries the mark; the others loaded by the same read do not.
    QVERIFY(!tab->row(1)->isJustAdded());

    // Editing into the year before: followed, not marked.
    h.server.on(
        "PATCH", "/api/holidays/3",
        Reply::json(200, QJsonObject{{"holiday", QJsonObject{{"id", 3}, {"date", "2025-03-14"}, {"name", "Holi"}}}}));
    // Called with a holiday, this opens the dialog for editing with the values filled in. Called
    // with nothing, as other tests do, it opens the dialog for adding.
    tab->edit(Holiday{3, u"2026-03-04"_s, u"Holi"_s});
    h.settle();
    dialog = h.dialog<HolidayDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->nameField()->text(), u"Holi"_s);
    dialog->setDate(u"2025-03-14"_s);
    dialog->confirm();
    // 14 March 2025 is before 1 April 2025, so it belongs to the year that starts in 2024.
    QTRY_COMPARE(tab->fyStartYear(), 2024);
    QTRY_COMPARE(h.lastToast(), u"Holiday updated"_s);
    // The edit neither takes over the mark nor clears it: the holiday added before is still the
    // marked one.
    QCOMPARE(tab->justAdded(), std::optional<qint64>(9));
}

// Goes through the actions that must leave the list as it was, a refused add, a closed menu and a
// cancelled delete, and ends with a delete whose answer arrives after the tab has moved to another
// year.
void tst_SettingsPayHolidays::failedAddAndQuietCancels()
{
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 900);
    QTRY_COMPARE(tab->rows().size(), 5);
    const int before = h.server.count();

    h.server.on("POST", "/api/holidays", Reply::json(409, QJsonObject{{"error", "That day is already a holiday"}}));
    tab->edit(std::nullopt);
    h.settle();
    // The date lies in 2026–27, outside the year shown. If a refused add moved the tab anyway, the
    // later check for 2025 would fail.
    h.dialog<HolidayDialog>()->setDate(u"2027-01-01"_s);
    typeText(h.dialog<HolidayDialog>()->nameField()->lineEdit(), u"New Year"_s);
    h.dialog<HolidayDialog>()->confirm();
    // The refusal shows in the dialog, which stays with what was typed.
    QTRY_COMPARE(h.dialog<HolidayDialog>()->nameField()->error(),
                 std::optional<QString>(u"That day is already a holiday"_s));
    QCOMPARE(h.dialog<HolidayDialog>()->nameField()->text(), u"New Year"_s);
    QCOMPARE(tab->fyStartYear(), 2025);
    QVERIFY(!tab->justAdded());
    h.dialog<HolidayDialog>()->cancelButton()->click();
    h.settle();
    QVERIFY(!h.dialog<HolidayDialog>());
    // The refusal is shown in the dialog only, so no toast may repeat it.
    QCOMPARE(h.lastToast(), QString());
    QCOMPARE(h.requestsTo("POST", u"/api/holidays"_s), 1);
    QCOMPARE(tab->fyStartYear(), 2025);

    // A dismissed menu and a cancelled delete send nothing.
    QTRY_VERIFY(h.container->read(holidaysProvider(2025)).hasValue() &&
                !h.container->read(holidaysProvider(2025)).isLoading());
    // The refused add was a conflict, and after one the year is read again. The count is taken
    // once that read is over, or it would look like a request sent by the menu or the cancelled
    // delete.
    const int afterAdd = h.server.count();
    QVERIFY(afterAdd > before);
    // Held in a guarded pointer because the closed menu may be deleted while the test goes on.
    QPointer<PopupMenu> menu = tab->openMenu(tab->rows().first()->holiday());
    menu->close();
    h.settle();
    menu = tab->openMenu(tab->rows().first()->holiday());
    QTRY_VERIFY(menu->isVisible());
    // The keyboard step below picks the entry by index, so its label is checked first. Another
    // entry added above it would otherwise be chosen unnoticed.
    QCOMPARE(menu->entries().at(1).label, u"Delete"_s);
    menu->setHighlighted(1);
    QTest::keyClick(menu, Qt::Key_Return);
    h.settle();
    auto *confirm = h.dialog<ConfirmDialog>();
    QVERIFY(confirm);
    // The rows are sorted by date, so the first one is Republic Day on 26 January and not Holi,
    // which heads the server's list.
    QCOMPARE(confirm->options().title, u"Delete Republic Day?"_s);
    confirm->cancelButton()->click();
    h.settle();
    QCOMPARE(h.server.count(), afterAdd);

    // A confirmed delete refreshes the year of the holiday's own date, even
    // when the tab has moved on before the answer.
    QObject watcher;
    // Counts how often the 2025 list arrives with a result. Loading states are left out, so one
    // refresh adds one.
    int loads2025 = 0;
    h.container->watch(&watcher, holidaysProvider(2025), [&](const AsyncValue<QList<Holiday>> &v) {
        if (!v.isLoading())
            ++loads2025;
    });
    // The first result has to be counted before the delete starts, so that the second can come
    // only from the refresh after it.
    QTRY_COMPARE(loads2025, 1);
    // The delay keeps the answer back long enough for the tab to be moved to 2023 first.
    Reply slowDelete = Reply::json(200, QJsonObject{});
    slowDelete.delayMs = 100;
    h.server.on("DELETE", "/api/holidays/1", slowDelete);
    tab->remove(tab->row(1)->holiday());
    h.settle();
    h.dialog<ConfirmDialog>()->confirmButton()->click();
    tab->setFyStartYear(2023);
    QTRY_COMPARE(h.lastToast(), u"Holiday deleted"_s);
    // Republic Day 2026 belongs to the 2025 year, so that is the list to refresh, not the 2023 one
    // on show by then.
    QTRY_COMPARE(loads2025, 2);
}

// The ids follow the dates. After the first or the middle row is deleted, the next one takes its
// place; after the last, nothing follows and the focus goes to the one before.
void tst_SettingsPayHolidays::deletionLeavesFocusOnTheNeighbour_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("focused"); // the holiday whose ⋮ has the focus after
    QTest::newRow("first") << 1 << 2;
    QTest::newRow("middle") << 2 << 3;
    QTest::newRow("last") << 3 << 2;
}

// Deleted by keyboard (⋮, Delete, confirm), a holiday's row goes and the
// keyboard lands on the ⋮ of the row that takes its place.
void tst_SettingsPayHolidays::deletionLeavesFocusOnTheNeighbour()
{
    QFETCH(int, deleted);
    QFETCH(int, focused);
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    // Builds the server's list of three holidays on 8, 15 and 22 March 2026, with one left out by
    // id. No holiday has id 0, so passing 0 gives all three.
    const auto list = [](int without) {
        QJsonArray holidays;
        for (int i = 1; i <= 3; ++i) {
            if (i != without)
                holidays.append(QJsonObject{{"id", i},
                                            {"date", QDate(2026, 3, 1).addDays(7 * i).toString(Qt::ISODate)},
                                            {"name", u"Holiday %1"_s.arg(i)}});
        }
        return QJsonObject{{"holidays", holidays}};
    };
    h.server.on("GET", "/api/holidays", Reply::json(200, list(0)));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 1280, 820);
    h.window->activateWindow();
    // Qt reports a focused widget only while one of the program's windows is active, so the final
    // check could not pass without this.
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    QTRY_COMPARE(tab->rows().size(), 3);
    h.settle();
    QWidget *button = tab->row(deleted)->menuButton();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    QPointer<PopupMenu> menu;
    // The menu may hang under the tab or under the window, so both are searched. The assignment
    // sits inside the condition so that each retry looks again.
    QTRY_VERIFY((menu = tab->findChild<PopupMenu *>()) || (menu = h.window->findChild<PopupMenu *>()));
    QTRY_VERIFY(menu->isVisible());
    menu->setHighlighted(1);
    QTest::keyClick(menu, Qt::Key_Return);
    h.settle();
    ConfirmDialog *confirm = nullptr;
    QTRY_VERIFY((confirm = h.dialog<ConfirmDialog>()));
    // The closed pop-up hands the activation back, as the window system does.
    h.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    // Both replies are in place before the confirmation: the delete, and the list without the
    // deleted holiday for the read that follows it.
    h.server.on("DELETE", "/api/holidays/" + QByteArray::number(deleted), Reply::json(200, QJsonObject{}));
    h.server.on("GET", "/api/holidays", Reply::json(200, list(deleted)));
    confirm->confirmButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm->confirmButton(), Qt::Key_Return);
    QTRY_COMPARE(h.lastToast(), u"Holiday deleted"_s);
    QTRY_COMPARE(tab->rows().size(), 2);
    h.settle();
    // Return was pressed on three widgets in turn, and still only one delete may go out.
    QCOMPARE(h.requestsTo("DELETE", u"/api/holidays/%1"_s.arg(deleted)), 1);
    // The row is looked up again on each retry, because the reread may rebuild the rows and the
    // focus may arrive a little later.
    QTRY_COMPARE(QApplication::focusWidget(), tab->row(focused)->menuButton());
}

// The narrow window leaves far less room beside the button, so the menu's placement is tested on
// both axes.
void tst_SettingsPayHolidays::rowMenuOpensInsideTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280 x 820") << QSize(1280, 820);
    QTest::newRow("360 x 640") << QSize(360, 640);
}

// The last row's ⋮, scrolled to the window's foot at its right: the design
// system's menu opens upwards and leftwards from it, inside the window.
void tst_SettingsPayHolidays::rowMenuOpensInsideTheWindow()
{
    QFETCH(QSize, window);
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    QJsonArray many;
    // Sixteen weekly holidays make the list longer than either window, so the last row has to be
    // scrolled into view. The dates run from 5 January to 20 April 2026.
    for (int i = 0; i < 16; ++i)
        many.append(QJsonObject{{"id", i + 1},
                                {"date", QDate(2026, 1, 5).addDays(7 * i).toString(Qt::ISODate)},
                                {"name", u"Holiday %1"_s.arg(i + 1)}});
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", many}}));
    auto *tab = new HolidaysTab(h.container.get());
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(tab);
    h.show(scroll, window.width(), window.height());
    QTRY_COMPARE(tab->rows().size(), 16);
    h.settle();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    h.settle();
    QWidget *button = tab->rows().last()->menuButton();
    // The menu is a window of its own and gives its geometry in screen coordinates, so the window
    // and the button are mapped to the screen as well before they are compared.
    const QRect frame(h.window->mapToGlobal(QPoint(0, 0)), h.window->size());
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Checks the test's own setup: with less than 112 pixels below the button, the menu has to
    // open upwards.
    QVERIFY2(frame.bottom() - anchor.bottom() < 112, "the last row must sit at the window's foot");

    QPointer<PopupMenu> menu = tab->openMenu(tab->rows().last()->holiday());
    QTRY_VERIFY(menu && menu->isVisible());
    QVERIFY(menu->isWindow());
    const QRect box = menu->geometry();
    QVERIFY2(frame.contains(box), qPrintable(u"menu at %1,%2 %3×%4 in a window at %5,%6 %7×%8"_s.arg(box.x())
                                                 .arg(box.y())
                                                 .arg(box.width())
                                                 .arg(box.height())
                                                 .arg(frame.x())
                                                 .arg(frame.y())
                                                 .arg(frame.width())
                                                 .arg(frame.height())));
    // Above its anchor, touching it, and ending at its right edge.
    QCOMPARE(box.bottom() + 1, anchor.top());
    // The right edges are compared directly because both are counted the same way. The bottom
    // above needs the extra 1, since QRect's bottom is the last row of pixels inside the
    // rectangle.
    QCOMPARE(box.right(), anchor.right());
    QCOMPARE(menu->count(), 2);

    // Its entries do what the row's menu does.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(1).center());
    h.settle();
    auto *confirm = h.dialog<ConfirmDialog>();
    QVERIFY(confirm);
    // The row with the latest date is last, so the menu belongs to Holiday 16. A menu opened for
    // another row would show a different name here.
    QCOMPARE(confirm->options().title, u"Delete Holiday 16?"_s);
    confirm->cancelButton()->click();
    h.settle();
}

// Covers a refusal with a message of its own and a server error whose body is a web page, which
// must not appear in the dialog as it stands.
void tst_SettingsPayHolidays::failedSaveKeepsTheDialog_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error");
    // Read again afterwards: the server may hold the holiday after all.
    QTest::addColumn<bool>("reread");
    const Reply html = Reply::raw(500, "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>");
    // The expected text is made by the application's own error function, so the test doesn't break
    // when the wording changes.
    const QString unreadable = staffErrorText(std::make_exception_ptr(ApiError::unexpectedResponse(500)));
    const Reply conflict = Reply::json(409, QJsonObject{{"error", "That day is already a holiday"}});
    // Only the conflict asks for a new read: it says that the server holds something the list on
    // screen may lack.
    QTest::newRow("add, HTML 500") << false << html << unreadable << false;
    QTest::newRow("add, conflict") << false << conflict << u"That day is already a holiday"_s << true;
    QTest::newRow("edit, HTML 500") << true << html << unreadable << false;
}

// Saves once with a failing reply and once more with a good one, in the same dialog. The first try
// must keep all that was entered, and the second must finish as a normal save does.
void tst_SettingsPayHolidays::failedSaveKeepsTheDialog()
{
    QFETCH(bool, editing);
    QFETCH(Reply, reply);
    QFETCH(QString, error);
    QFETCH(bool, reread);
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 900);
    QTRY_COMPARE(tab->rows().size(), 5);
    h.server.on(editing ? "PATCH" : "POST", editing ? "/api/holidays/3" : "/api/holidays", reply);
    // Later checks compare with this count, so that the first load of the list is not taken for a
    // reread.
    const int readsBefore = h.requestsTo("GET", u"/api/holidays"_s);
    tab->edit(editing ? std::optional(Holiday{3, u"2026-03-04"_s, u"Holi"_s}) : std::nullopt);
    h.settle();
    // A guarded pointer turns null when the dialog is deleted. The checks that it stays open, and
    // at the end that it closes, depend on that.
    QPointer<HolidayDialog> dialog = h.dialog<HolidayDialog>();
    QVERIFY(dialog);
    dialog->setDate(u"2026-08-15"_s);
    // The edit case starts with Holi already in the field, so it is cleared to give both cases the
    // same final name.
    dialog->nameField()->setText(QString());
    typeText(dialog->nameField()->lineEdit(), u"Independence Day"_s);
    dialog->confirm();
    // Checked with no waiting in between, so the dialog has to become busy within the confirm call
    // itself.
    QVERIFY(dialog->isBusy());
    // While it is on its way, Escape does not close it.
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Escape);
    h.settle();
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->isBusy());
    h.settle();
    QVERIFY(dialog);
    // The same dialog has to be the open one. A new one opened with the old values would not do.
    QCOMPARE(h.dialog<HolidayDialog>(), dialog.data());
    QCOMPARE(dialog->nameField()->text(), u"Independence Day"_s);
    QCOMPARE(dialog->dateField()->valueText(), u"Saturday, 15 Aug 2026"_s);
    QCOMPARE(dialog->nameField()->error(), std::optional<QString>(error));
    QCOMPARE(h.lastToast(), QString());
    // The date typed lies in 2026–27, so a tab still on 2025 shows that the failed save did not
    // move it.
    QCOMPARE(tab->fyStartYear(), 2025);
    if (reread)
        QTRY_VERIFY(h.requestsTo("GET", u"/api/holidays"_s) > readsBefore);
    else
        QCOMPARE(h.requestsTo("GET", u"/api/holidays"_s), readsBefore);
    // Typing clears nothing that was typed; a second try that succeeds closes it.
    const QJsonObject saved{{"id", editing ? 3 : 9}, {"date", "2026-08-15"}, {"name", "Independence Day"}};
    // The good reply takes the failing one's place on the same route. The second confirm uses the
    // entries left in the dialog, so they are what gets saved.
    h.server.on(editing ? "PATCH" : "POST", editing ? "/api/holidays/3" : "/api/holidays",
                Reply::json(200, QJsonObject{{"holiday", saved}}));
    dialog->confirm();
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(tab->fyStartYear(), 2026);
    QCOMPARE(h.lastToast(), editing ? u"Holiday updated"_s : u"Independence Day added · 15 Aug 2026"_s);
}

// A plain refusal leaves the holiday where it was, while a conflict says the server's list differs
// from the one on screen.
void tst_SettingsPayHolidays::failedDeleteReadsAgainWhenUnsure_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("reread");
    QTest::newRow("refused") << Reply::json(403, QJsonObject{{"error", "Not allowed"}}) << u"Not allowed"_s << false;
    QTest::newRow("conflict") << Reply::json(409, QJsonObject{{"error", "Already deleted"}}) << u"Already deleted"_s
                              << true;
}

// A failed delete has no dialog left to show its message in, so the server's text appears as an
// error toast. Whether the year is read again depends on the kind of failure.
void tst_SettingsPayHolidays::failedDeleteReadsAgainWhenUnsure()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, reread);
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 900);
    QTRY_COMPARE(tab->rows().size(), 5);
    h.server.on("DELETE", "/api/holidays/1", reply);
    const int reads = h.requestsTo("GET", u"/api/holidays"_s);
    tab->remove(tab->row(1)->holiday());
    h.settle();
    h.dialog<ConfirmDialog>()->confirmButton()->click();
    QTRY_COMPARE(h.lastToast(), toast);
    QVERIFY(h.lastToastIsError());
    // After a conflict the server may no longer hold it: the year is read
    // again; a plain refusal changes nothing.
    if (reread) {
        QTRY_VERIFY(h.requestsTo("GET", u"/api/holidays"_s) > reads);
    } else {
        // Settling first gives an unwanted read the chance to show up before the counts are
        // compared.
        h.settle();
        QCOMPARE(h.requestsTo("GET", u"/api/holidays"_s), reads);
    }
}

// The delays fall into three groups. With kLateBy the write lands while the page is still
// checking, 95000 lands after it has given up but before the retry, and 400000 does not land by
// itself within the test.
void tst_SettingsPayHolidays::lateHolidayWrites_data()
{
    QTest::addColumn<QString>("write");   // "add", "edit", "delete"
    QTest::addColumn<int>("lateMs");      // after the client gave up, the server does it
    QTest::addColumn<bool>("retry");      // the person tries again once the page gave up checking
    QTest::addColumn<bool>("done");       // the page ends showing the write done
    QTest::addColumn<bool>("builtAgain"); // the tab is left during the check and built again
    QTest::newRow("add, done late") << u"add"_s << kLateBy << false << true << false;
    QTest::newRow("add, retry while still pending: the date is mine") << u"add"_s << 400000 << true << true << false;
    QTest::newRow("add, never done") << u"add"_s << 400000 << false << false << false;
    QTest::newRow("edit, done late") << u"edit"_s << kLateBy << false << true << false;
    QTest::newRow("edit, done after the bound, retry reads first") << u"edit"_s << 95000 << true << true << false;
    QTest::newRow("delete, done late") << u"delete"_s << kLateBy << false << true << false;
    QTest::newRow("delete, done after the bound, retry reads first") << u"delete"_s << 95000 << true << true << false;
    QTest::newRow("delete, done late, the tab built again during the check")
        << u"delete"_s << kLateBy << false << true << true;
    QTest::newRow("delete, never done") << u"delete"_s << 400000 << false << false << false;
}

// A holiday write whose answer was lost: the dialog (or, for a deletion, a
// toast) says the page checks, nothing is sent again, and the year is read
// on the schedule until it shows the holiday added, changed or gone; then the
// page goes on as if the answer had come. A retry reads first; "That day is
// already a holiday" after the person's own lost add is that add. The server
// does each write once.
void tst_SettingsPayHolidays::lateHolidayWrites()
{
    // The steps are to send, lose the answer, watch the page check, perhaps retry, and compare the
    // end state. The checks after the retry are shared by all rows, so a new row has to fit the
    // done and request-count rules there.
    QFETCH(QString, write);
    QFETCH(int, lateMs);
    QFETCH(bool, retry);
    QFETCH(bool, done);
    QFETCH(bool, builtAgain);
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    at(h, QDate(2026, 2, 10));
    // This is what the server holds. Each reply is built from it at the moment it is served, so
    // the list has to be served again after a change before a read can see it.
    QJsonArray held = holidayList();
    const auto serve = [&] { h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", held}})); };
    serve();
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 900);
    // In the app the tab lives on the settings page, whose writes are the session's.
    if (builtAgain)
        h.container->attachTo(h.window.get());
    QTRY_COMPARE(tab->rows().size(), 5);
    // Whatever is neither add nor edit counts as a delete, here and in the path below.
    const QByteArray method = write == u"add"_s ? "POST" : write == u"edit"_s ? "PATCH" : "DELETE";
    const QByteArray path = write == u"add"_s    ? "/api/holidays"
                            : write == u"edit"_s ? "/api/holidays/3"
                                                 : "/api/holidays/1";
    // The new date stays in 2025–26, so the tab keeps its year and the row counts at the end can
    // be compared with the first five. The delete rows don't use this object.
    const QJsonObject holiday{{"id", write == u"add"_s ? 9 : 3}, {"date", "2026-03-06"}, {"name", "Holi (moved)"}};
    h.server.onWrite(
        method, path,
        lateWrite(
            [&] {
                // The positions are those of the server's own list, not of the sorted rows: index
                // 0 is Holi, the one edited, and index 1 is Republic Day, the one deleted.
                if (write == u"add"_s)
                    held.append(holiday);
                else if (write == u"edit"_s)
                    held[0] = holiday;
                else
                    held.removeAt(1);
                serve();
            },
            lateMs, write == u"add"_s ? std::optional(alreadyDone(u"That day is already a holiday"_s)) : std::nullopt));
    // Created before the first press, so that the note shown during the check is recorded too.
    ShownToasts shown;
    QPointer<HolidayDialog> dialog;
    // Does one full attempt. A dialog still open from the first attempt is confirmed again as it
    // stands, so a retry sends what the person entered before. A deletion has no dialog to come
    // back to and goes through its confirmation again.
    const auto press = [&] {
        if (write == u"delete"_s) {
            tab->remove(tab->row(1)->holiday());
            h.settle();
            h.dialog<ConfirmDialog>()->confirmButton()->click();
            return;
        }
        if (!dialog) {
            tab->edit(write == u"edit"_s ? std::optional(Holiday{3, u"2026-03-04"_s, u"Holi"_s}) : std::nullopt);
            h.settle();
            dialog = h.dialog<HolidayDialog>();
            QVERIFY(dialog);
            dialog->setDate(u"2026-03-06"_s);
            dialog->nameField()->setText(u"Holi (moved)"_s);
        }
        dialog->confirm();
    };
    press();
    QVERIFY(waitForLoss(h.server, method, path));
    if (dialog) {
        QVERIFY(dialog->isBusy());
        // The note stands where an error would, but it must not be one, since the outcome is still
        // unknown.
        QCOMPARE(dialog->nameField()->messageWidget()->text(), writeCheckingText());
        QVERIFY(!dialog->nameField()->error());
    } else {
        QCOMPARE(shown.texts, QStringList{deleteCheckingText()});
        // The row shows its deletion under way, its options out of reach, and
        // the note is a pending one that stays past a result's time.
        h.stage.clock.advance(3000);
        QVERIFY(waitForChecks());
        // After these three seconds of checking the write has not landed, so what the row shows
        // next belongs to the waiting and not to the result.
        QCOMPARE(h.server.applied(method, path), 0);
        QCOMPARE(shown.tones, QStringList{u"pending"_s});
        QCOMPARE(pendingToasts(tab->window()), 1);
        QVERIFY(tab->row(1)->isBusy());
        QVERIFY(!tab->row(1)->menuButton()->isVisibleTo(tab));
        // A second deletion meanwhile sends nothing and says nothing new.
        press();
        QCOMPARE(shown.texts, QStringList{deleteCheckingText()});
    }
    if (builtAgain) {
        // The old tab goes with its window; the new one finds the deletion
        // still checked: the row held, the pending note, no second send.
        tab = new HolidaysTab(h.container.get());
        h.show(tab, 900);
        // The tab has been shown in a new window, so the container is attached to that one.
        h.container->attachTo(h.window.get());
        QTRY_COMPARE(tab->rows().size(), 5);
        h.settle();
        QVERIFY(tab->isDeleting(1));
        QVERIFY(tab->row(1)->isBusy());
        QVERIFY(!tab->row(1)->menuButton()->isVisibleTo(tab));
        QCOMPARE(pendingToasts(tab->window()), 1);
        // The same text is recorded a second time, because the new window has to show the pending
        // note for itself. Only one note is pending there.
        QCOMPARE(shown.texts, (QStringList{deleteCheckingText(), deleteCheckingText()}));
        tab->remove(tab->row(1)->holiday());
        h.settle();
        QVERIFY(!h.dialog<ConfirmDialog>());
        // The new tab learned of the deletion from state that outlives a tab, not by sending it
        // again.
        QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    }
    const bool inDialog = write != u"delete"_s;
    // Says when the page has finished checking, for better or worse. An add or edit is over when
    // the dialog has closed or is no longer busy, and a delete when one of its two closing toasts
    // has appeared.
    const auto settled = [&] {
        return inDialog ? !dialog || !dialog->isBusy()
                        : shown.texts.contains(u"Holiday deleted"_s) || shown.texts.contains(writeUnconfirmedText());
    };
    QVERIFY(checkUntil(h.stage.clock, settled));
    // Whatever the outcome, the checking itself only reads. The write has been sent once so far.
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    if (retry) {
        const QString unconfirmed = writeUnconfirmedText();
        // A retry makes sense only after the page has given up, so the row must have reached the
        // unconfirmed message first.
        QVERIFY(inDialog ? dialog && dialog->nameField()->error() == unconfirmed : shown.texts.contains(unconfirmed));
        // With 95000 the test waits until the server has carried out the write, so the retry finds
        // it done. With 400000 it goes on at once and retries while the first write is still
        // pending.
        if (lateMs < 100000)
            QVERIFY(checkUntil(h.stage.clock, [&] { return h.server.applied(method, path) == 1; }));
        h.stage.clock.advance(1000);
        // Cleared so that any toast seen from here on belongs to the retry. The condition below
        // takes the first one as the end of a deletion.
        shown.texts.clear();
        press();
        QVERIFY(checkUntil(h.stage.clock,
                           [&] { return inDialog ? !dialog || !dialog->isBusy() : !shown.texts.isEmpty(); }));
    }
    QCOMPARE(h.server.applied(method, path), done ? 1 : 0);
    // A second write goes out only if the retry's read doesn't find the first one done. For the
    // edit at 95000 the read shows the new date and the count stays at 1; for the add at 400000
    // the list still lacks the holiday, so the count becomes 2.
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), retry && lateMs > 100000 ? 2 : 1);
    QVERIFY(!shown.texts.contains(u"That day is already a holiday"_s));
    if (!inDialog) {
        // The outcome's own toast took the pending one's place.
        QCOMPARE(shown.lastTone(), done ? u"done"_s : u"error"_s);
        QCOMPARE(pendingToasts(tab->window()), 0);
        // After a successful delete the row is gone. Otherwise it has to be usable again, with its
        // menu button back.
        QTRY_VERIFY(!tab->row(1) || (!tab->row(1)->isBusy() && tab->row(1)->menuButton()->isVisibleTo(tab)));
    }
    if (!done) {
        if (inDialog)
            QCOMPARE(dialog->nameField()->error(), std::optional(writeUnconfirmedText()));
        else
            QCOMPARE(shown.lastText(), writeUnconfirmedText());
        // Nothing was applied, so all five holidays are still listed.
        QTRY_COMPARE(tab->rows().size(), 5);
        return;
    }
    if (write == u"delete"_s) {
        QCOMPARE(shown.lastText(), u"Holiday deleted"_s);
        QTRY_COMPARE(tab->rows().size(), 4);
        QVERIFY(!tab->row(1));
        return;
    }
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(shown.lastText(), write == u"edit"_s ? u"Holiday updated"_s : u"Holi (moved) added · 6 Mar 2026"_s);
    // An edit changes one of the five rows, and an add makes it six.
    QTRY_COMPARE(tab->rows().size(), write == u"edit"_s ? 5 : 6);
    QTRY_VERIFY(tab->row(holiday["id"].toInteger()) &&
                tab->row(holiday["id"].toInteger())->holiday().date == u"2026-03-06"_s);
    if (write == u"add"_s)
        QCOMPARE(tab->justAdded(), std::optional<qint64>(9));
}

// Crosses both buttons with three timings of the first answer: done, refused, or still on its way
// when the second click comes.
void tst_SettingsPayHolidays::holidayDoubleClicks_data()
{
    QTest::addColumn<QString>("control"); // "add", "delete"
    QTest::addColumn<QString>("first");   // the first click's answer: "done", "refused", "slow"
    for (const char *control : {"add", "delete"})
        for (const char *first : {"done", "refused", "slow"})
            QTest::addRow("%s, %s", control, first) << QString::fromLatin1(control) << QString::fromLatin1(first);
}

// A person's double click on the dialog's "Add holiday" or the deletion's
// "Delete": one request, whether the first click's answer came (done or
// refused) before the second click or not. The window fits the offscreen
// screen, so the second click lands on whatever stands there by then.
void tst_SettingsPayHolidays::holidayDoubleClicks()
{
    QFETCH(QString, control);
    QFETCH(QString, first);
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    const bool add = control == u"add"_s;
    const QByteArray method = add ? "POST" : "DELETE";
    const QByteArray path = add ? "/api/holidays" : "/api/holidays/1";
    Reply answer =
        first == u"refused"_s
            ? Reply::json(422, QJsonObject{{"error", "Not now"}})
            : Reply::json(200,
                          add ? QJsonObject{{"holiday",
                                             QJsonObject{{"id", 9}, {"date", "2026-03-06"}, {"name", "Dhulivandan"}}}}
                              : QJsonObject{});
    // Late enough for the second click to land while the first request is still open.
    if (first == u"slow"_s)
        answer.delayMs = 600;
    h.server.on(method, path, answer);
    auto *tab = new HolidaysTab(h.container.get());
    h.show(tab, 780, 760);
    QTRY_COMPARE(tab->rows().size(), 5);
    // The button is found once and clicked twice at the same spot, even if the dialog under it has
    // closed by the second click.
    QWidget *target = nullptr;
    if (add) {
        tab->edit(std::nullopt);
        h.settle();
        QVERIFY(h.dialog<HolidayDialog>());
        h.dialog<HolidayDialog>()->setDate(u"2026-03-06"_s);
        typeText(h.dialog<HolidayDialog>()->nameField()->lineEdit(), u"Dhulivandan"_s);
        target = h.dialog<HolidayDialog>()->confirmButton();
    } else {
        tab->remove(tab->row(1)->holiday());
        h.settle();
        QVERIFY(h.dialog<ConfirmDialog>());
        target = h.dialog<ConfirmDialog>()->confirmButton();
    }
    h.settle();
    // Set up before the clicks, since the toast may appear between them.
    ShownToasts shown;
    // An answer shows up in different places: a success and a refused delete as a toast, a refused
    // add as an error in its dialog.
    const auto answered = [&] {
        return !shown.texts.isEmpty() ||
               (add && h.dialog<HolidayDialog>() && h.dialog<HolidayDialog>()->nameField()->error());
    };
    // The last argument runs between the two clicks. It waits until the first request has reached
    // the server and, unless the answer is slow, until the result is on screen, which fixes the
    // state that the second click meets.
    doubleClickOn(target, target->rect().center(), 250, h.stage.clock, [&] {
        QTRY_COMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
        if (first != u"slow"_s)
            QTRY_VERIFY(answered());
        h.settle();
    });
    QTRY_VERIFY(answered());
    // Looks again after the answer has come, because a second request could also be sent late.
    QVERIFY(noMoreRequests(h.server, method, QString::fromLatin1(path), 1));
}

// Tests the dialog on its own, with no tab and no server reply. It reports through its signal, so
// counting the signals shows whether a confirmation was accepted.
void tst_SettingsPayHolidays::dialogValidation()
{
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    auto *dialog = new HolidayDialog(std::nullopt, 2025);
    h.show(dialog, 420);
    std::optional<HolidayDialog::Result> answer;
    int answers = 0;
    connect(dialog, &HolidayDialog::answered, dialog, [&](const std::optional<HolidayDialog::Result> &r) {
        answer = r;
        ++answers;
    });
    QCOMPARE(dialog->dateField()->valueText(), u"Choose a date"_s);
    typeText(dialog->nameField()->lineEdit(), u"Diwali"_s);
    dialog->confirm();
    // A name without a date is not enough: the dialog shows its message and emits nothing.
    QCOMPARE(answers, 0);
    QCOMPARE(dialog->nameField()->error(), std::optional<QString>(u"Choose a date and enter a name."_s));
    dialog->setDate(u"2025-10-20"_s);
    // Now the date is there but the name is only spaces, which counts as empty.
    typeText(dialog->nameField()->lineEdit(), u"   "_s);
    dialog->confirm();
    QCOMPARE(answers, 0);
    typeText(dialog->nameField()->lineEdit(), u"  Diwali  "_s);
    dialog->confirm();
    QCOMPARE(answers, 1);
    // The answer carries the name without its outer spaces and the date in the form it was set in.
    QCOMPARE(answer, std::optional<HolidayDialog::Result>(HolidayDialog::Result{u"2025-10-20"_s, u"Diwali"_s}));
    QCOMPARE(dialog->dateField()->valueText(), u"Monday, 20 Oct 2025"_s);
}

// A chosen day comes first. Without one the picker opens on today, but not before 1 April of the
// year shown and not after the last day it offers. For 2023 that last day is 31 March 2025, so a
// today in February 2026 is pulled back to it.
void tst_SettingsPayHolidays::pickerBoundsAndOpeningDay_data()
{
    QTest::addColumn<int>("fy");
    QTest::addColumn<QDate>("chosen");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("opening");
    QTest::newRow("chosen day") << 2025 << QDate(2025, 11, 1) << QDate(2026, 2, 10) << QDate(2025, 11, 1);
    QTest::newRow("after 1 April") << 2025 << QDate() << QDate(2026, 2, 10) << QDate(2026, 2, 10);
    QTest::newRow("before it") << 2026 << QDate() << QDate(2026, 2, 10) << QDate(2026, 4, 1);
    QTest::newRow("two years back") << 2023 << QDate() << QDate(2026, 2, 10) << QDate(2025, 3, 31);
}

// Checks the two calculations directly, then opens the real picker from the dialog to see that it
// receives the same values.
void tst_SettingsPayHolidays::pickerBoundsAndOpeningDay()
{
    QFETCH(int, fy);
    QFETCH(QDate, chosen);
    QFETCH(QDate, today);
    QFETCH(QDate, opening);
    const auto [first, last] = HolidayDialog::pickerBounds(fy);
    // The range covers the year shown and one more on either side: for 2025 it runs from 1 April
    // 2024 to 31 March 2027.
    QCOMPARE(first, QDate(fy - 1, 4, 1));
    QCOMPARE(last, QDate(fy + 2, 3, 31));
    // An invalid date in the row stands for no choice and is handed over as an empty optional.
    QCOMPARE(HolidayDialog::pickerOpeningDay(chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt, today, fy),
             opening);
    // The dialog hands these to the real picker.
    SettingsHarness h;
    at(h, today);
    auto *host = new QWidget;
    h.show(host, 900);
    // The dialog is given a host widget inside the harness window, so the picker it opens can be
    // found there.
    auto *dialog = new HolidayDialog(std::nullopt, fy, host);
    if (chosen.isValid())
        dialog->setDate(formatDay(chosen));
    dialog->dateField()->box()->click();
    h.settle();
    auto *picker = h.dialog<DatePicker>();
    QVERIFY(picker);
    QCOMPARE(picker->selected(), opening);
    QCOMPARE(picker->first(), first);
    QCOMPARE(picker->last(), last);
    picker->cancelButton()->click();
    h.settle();
    // Cancelling the picker must not take over the day it opened on. The field keeps the earlier
    // choice, or its prompt when there was none.
    QCOMPARE(dialog->dateField()->valueText(), chosen.isValid() ? dateLong(chosen) : u"Choose a date"_s);
}

void tst_SettingsPayHolidays::wheelOverTheListScrollsThePage_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1280") << 1280;
    QTest::newRow("560") << 560;
    QTest::newRow("400") << 400;
}

// The list sits inside the page and must let wheel turns through to it, wherever on the list the
// pointer is.
void tst_SettingsPayHolidays::wheelOverTheListScrollsThePage()
{
    QFETCH(int, width);
    SettingsHarness h;
    at(h, QDate(2026, 2, 10));
    h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
    h.container->notifier(settingsTabIntent).set(u"holidays"_s);
    auto *screen = new SettingsScreen(h.container.get());
    // The height is kept small so that the page is longer than the window and has something to
    // scroll.
    h.show(screen, width, 420);
    HolidaysTab *tab = screen->findChild<HolidaysTab *>();
    QVERIFY(tab);
    QTRY_COMPARE(tab->rows().size(), 5);
    h.settle();
    QScrollArea *page = nullptr;
    // Climbs from the tab to the nearest scroll area around it, which is the page. Searching
    // downwards from the screen could find some other scroll area.
    for (QWidget *w = tab; w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    QVERIFY(page);
    QScrollBar *bar = page->verticalScrollBar();
    // Without room to scroll, the checks below would fail for the wrong reason.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    // Over a holiday, and then over whatever lies in the middle of the window.
    HolidayRow *row = tab->rows().constFirst();
    // The pointer events are sent to the window, so the middle of the row is given in the window's
    // coordinates.
    const QPoint overRow = row->mapTo(h.window.get(), row->rect().center());
    // Hovered first, as a pointer that came to turn the wheel would be.
    QTest::mouseMove(h.window.get(), overRow);
    h.settle();
    turnWheel(h.window.get(), overRow);
    QVERIFY2(bar->value() > 0, "the wheel over a holiday did not scroll the page");
    const int after = bar->value();
    turnWheel(h.window.get(), h.window->rect().center());
    // The first turn may already have reached the end of the page, and then standing still is
    // right.
    QVERIFY(bar->value() > after || bar->value() == bar->maximum());
}

// Goes through both appearances and shows the pay tab and then the holidays tab in each. Apart
// from one stored picture in light, it checks facts that must hold in any state, above all that
// nothing spills out of its place.
void tst_SettingsPayHolidays::render()
{
    for (bool dark : {false, true}) {
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        {
            SettingsHarness h;
            h.container->notifier(settingsTabIntent).set(u"pay"_s);
            auto *screen = new SettingsScreen(h.container.get());
            h.show(screen, 1280, 820);
            QTRY_VERIFY(screen->tabContent() && screen->tabContent()->findChild<PayrollForm *>());
            h.settle();
            // Running animations are brought to their end between two settles, so the picture
            // doesn't depend on timing.
            finishMotion();
            h.settle();
            // The tab's one reference; the other states get facts.
            if (!dark)
                VUV_EXPECT_PICTURE(u"pay-1280-light"_s, *h.window);
            VUV_VERIFY_NOTHING_SPILLS(screen);
            // The point lies two pixels from the bottom of a window 820 high, so the page's
            // surface colour has to reach right down into the corner.
            QVERIFY(showsAt(h.window->grab().toImage(), QPoint(2, 818), theme().colors().surface));
            // The switches' slide runs to its end before the picture.
            ManualAnimationDriver driver;
            screen->tabContent()->findChild<PayrollForm *>()->statutoryRow()->toggle()->click();
            screen->tabContent()->findChild<LeaveForm *>()->carryRow()->toggle()->click();
            // The forms set the switches on a later turn.
            h.settle();
            // The animation runs only as far as the driver is advanced, so the switches are moved
            // on by hand.
            driver.advance(400);
            h.settle();
            VUV_VERIFY_NOTHING_SPILLS(screen);
        }
        {
            SettingsHarness h;
            at(h, QDate(2026, 2, 10));
            // Holds the usual five holidays and the one about to be added. Its date, 20 March
            // 2026, is still in 2025–26, so the tab doesn't change year.
            QJsonArray list = holidayList();
            list.append(QJsonObject{{"id", 9}, {"date", "2026-03-20"}, {"name", "Gudi Padwa"}});
            h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", holidayList()}}));
            h.server.on("POST", "/api/holidays", Reply::json(200, QJsonObject{{"holiday", list.last().toObject()}}));
            h.container->notifier(settingsTabIntent).set(u"holidays"_s);
            auto *screen = new SettingsScreen(h.container.get());
            h.show(screen, 1280, 900);
            auto *tab = screen->tabContent()->findChild<HolidaysTab *>();
            // A child search doesn't look at the widget it starts from, so the tab content itself
            // is tried when no holidays tab is found below it.
            QVERIFY(tab || (tab = qobject_cast<HolidaysTab *>(screen->tabContent())));
            QTRY_COMPARE(tab->rows().size(), 5);
            // Swapped in only after the five rows are up, so the sixth row shows that the list was
            // read again after the add.
            h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", list}}));
            tab->edit(std::nullopt);
            h.settle();
            h.dialog<HolidayDialog>()->setDate(u"2026-03-20"_s);
            typeText(h.dialog<HolidayDialog>()->nameField()->lineEdit(), u"Gudi Padwa"_s);
            h.settle();
            finishMotion();
            h.settle();
            {
                auto *dialog = h.dialog<HolidayDialog>();
                VUV_VERIFY_NOTHING_SPILLS(dialog);
                // The dialog's rectangle is moved into the window's coordinates, so that one
                // containment check covers all four edges.
                const QRect shown(dialog->mapTo(h.window.get(), QPoint()), dialog->size());
                QVERIFY(h.window->rect().contains(shown));
            }
            h.dialog<HolidayDialog>()->confirm();
            QTRY_VERIFY(tab->row(9));
            h.stage.clock.advance(5000);
            h.settle();
            VUV_VERIFY_NOTHING_SPILLS(screen);
            // The empty list is for the year opened next, which brings up the empty state of the
            // tab.
            h.server.on("GET", "/api/holidays", Reply::json(200, QJsonObject{{"holidays", QJsonArray{}}}));
            tab->setFyStartYear(2024);
            QTRY_VERIFY(tab->rows().isEmpty() && tab->subtitle().startsWith(u"0 holidays"_s));
            h.settle();
            VUV_VERIFY_NOTHING_SPILLS(screen);
        }
    }
    // The appearance belongs to the shared theme, so it is set back to light.
    theme().setAppearance(Appearance::light);
}

// Provides the program's main function with a QApplication, which the widgets need. The include
// that follows it is required because a class with Q_OBJECT defined in a source file has its
// generated code compiled into that same file.
QTEST_MAIN(tst_SettingsPayHolidays)
#include "tst_settings_pay_holidays.moc"
