/*
 * Exercises the staff widgets through QTest: tone colours, tag labels, error texts, the loading
 * pane, toasts, the confirm dialog, the unsaved-changes bar and the admins-only notice. Each test
 * function, and each row of a data-driven one, gets a new stage and a new 800 by 600 window, which
 * the helpers use to find or create the overlay host. Time limits such as the 300 ms reveal and
 * the toast lifetimes are checked by advancing the stage's clock by hand, while layout, entry and
 * exit are waited for with the QTRY macros. Confirm tests start a task, act on the dialog it
 * opened, and then await the task for its bool answer.
 */
#include "Errors.h"
#include "QuietStage.h"
#include "data/api/ApiError.h"
#include "features/staff/widgets/AdminsOnly.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/CodeTag.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/SmallSpinner.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"

#include "AsyncTest.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

// The metatype declarations let the enum and the exception pointer travel through QTest data
// columns, which store their values as variants.
Q_DECLARE_METATYPE(AttendanceCode)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Finds the dialog that can still be answered. One that is marked transparent for the mouse does
// not count, so null means either that no dialog exists or that the remaining ones have stopped
// taking input. Tests can therefore wait for null without caring whether the widget has been
// deleted yet.
HrConfirmDialog *openConfirm(QWidget *window)
{
    const auto dialogs = window->findChildren<HrConfirmDialog *>();
    for (HrConfirmDialog *d : dialogs) {
        if (!d->testAttribute(Qt::WA_TransparentForMouseEvents))
            return d;
    }
    return nullptr;
}

// Builds the options shared by the confirm tests. The acknowledgement is what gives the dialog its
// tick row, and the default empty rows leave the rows panel out. The designated initialisers have
// to stay in the order in which the struct declares its members.
HrConfirmOptions finalise(QList<QPair<QString, QString>> rows = {})
{
    return {.acknowledgement = u"I have checked attendance and adjustments"_s,
            .message = u"Slips are generated and the month is locked."_s,
            .confirmLabel = u"Finalise and lock"_s,
            .icon = 0xE897,
            .rows = std::move(rows),
            .title = u"Finalise March 2025?"_s};
}

} // namespace

// QTest finds the private slots by name. A slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once per row with init() before it and
// cleanup() after it. The two names must therefore be changed together.
class tst_StaffKit : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so that text is measured with the registered fonts wherever
    // a test compares widths, line heights or wrapping.
    void initTestCase() { registerFonts(); }
    void init();
    void cleanup();

    void dirtyTone_data();
    void dirtyTone();
    void codeTagLabels_data();
    void codeTagLabels();
    void staffErrorTexts_data();
    void staffErrorTexts();
    void tableSkeletonShares();

    void paneRevealsPlaceholderOnlyAfter300_data();
    void paneRevealsPlaceholderOnlyAfter300();
    void paneStates();

    void toastWidths_data();
    void toastWidths();
    void toastAndSnackReplaceEachOther();
    void toastCloses_data();
    void toastCloses();

    void confirmNeedsTheTick();
    void confirmAnswersFalse_data();
    void confirmAnswersFalse();
    void confirmEntry();
    void unsavedBarWhileSaving();
    void unsavedBarGoesWithTheFocus();
    void unsavedBarFitsItsMessage_data();
    void unsavedBarFitsItsMessage();
    void confirmRowsKeepLabelsWhole();
    void confirmScrollsWhenTallerThanTheWindow();
    void confirmFollowsTheTheme();
    void adminsOnlyScrollsOnlyWhenItMust_data();
    void adminsOnlyScrollsOnlyWhenItMust();

private:
    // Owns the hand-driven clock and the accessibility settings that the tests change. It is
    // created before the window and released after it, so widgets never outlive it.
    std::unique_ptr<test::QuietStage> m_stage;
    QWidget *m_window = nullptr;
};

// The window has to be active before a test starts, because focus and key tests read
// QApplication::focusWidget(), which is null while no window of the application is active.
void tst_StaffKit::init()
{
    m_stage = std::make_unique<test::QuietStage>();
    m_window = new QWidget;
    m_window->resize(800, 600);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// Deleting the window takes its child widgets and overlays with it. This happens before the stage
// is reset, so their destructors still run with the stage in place.
void tst_StaffKit::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_stage.reset();
}

// The second accent in each appearance shows whether the dirty tone depends on the accent: the
// dark result has to change with it, the light one has to stay the same.
void tst_StaffKit::dirtyTone_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("accent");
    QTest::newRow("light, own accent") << false << VuvTokens::light().colors.accent;
    QTest::newRow("light, other accent") << false << QColor(0x00, 0xA0, 0x60);
    QTest::newRow("dark, own accent") << true << VuvTokens::dark().colors.accent;
    QTest::newRow("dark, other accent") << true << QColor(0x00, 0xA0, 0x60);
}

void tst_StaffKit::dirtyTone()
{
    QFETCH(bool, dark);
    QFETCH(QColor, accent);
    VuvTokenSet tokens = dark ? VuvTokens::dark() : VuvTokens::light();
    // Replaced before the scheme is built, so that the scheme and the tones are both derived from
    // the same accent.
    tokens.colors.accent = accent;
    const ColorRoles scheme = AppTheme::scheme(tokens, dark ? Appearance::dark : Appearance::light);
    const HrTones tones = HrTones::of(scheme, tokens, dark);
    if (dark)
        QCOMPARE(tones.dirty, mix(scheme.surfaceContainer, accent, 0.08));
    else
        QCOMPARE(tones.dirty, QColor::fromRgba(0xFFFFFBF4));
    // The tones follow the scheme they are given, not the theme in effect.
    QCOMPARE(tones.line, scheme.surfaceContainerHigh);
    QCOMPARE(tones.inputFill, dark ? scheme.surfaceContainerHigh : scheme.surfaceContainerLow);
    // In the dark, the selected tone is the fill of the inProgress status. In the light it is a
    // fixed colour that no token influences.
    QCOMPARE(tones.selected, dark ? tokens.statusByKey(u"inProgress").fill : QColor::fromRgba(0xFFF3F0FF));
}

// An absent optional means that the code's own short label is used. An optional that holds a
// string wins even when the string is empty, so the last row expects no text at all rather than
// the label for present.
void tst_StaffKit::codeTagLabels_data()
{
    QTest::addColumn<AttendanceCode>("code");
    QTest::addColumn<std::optional<QString>>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("half-day wfh") << AttendanceCode::wfhHalf << std::optional<QString>() << u"WFH½"_s;
    QTest::newRow("absent") << AttendanceCode::absent << std::optional<QString>() << u"A"_s;
    QTest::newRow("weekly off") << AttendanceCode::weeklyOff << std::optional<QString>() << u"WO"_s;
    QTest::newRow("label wins") << AttendanceCode::wfhHalf << std::optional<QString>(u"Half"_s) << u"Half"_s;
    QTest::newRow("empty label wins") << AttendanceCode::present << std::optional<QString>(QString()) << QString();
}

// Checks the static lookup and a constructed tag against the same expectation, so the two cannot
// drift apart.
void tst_StaffKit::codeTagLabels()
{
    QFETCH(AttendanceCode, code);
    QFETCH(std::optional<QString>, label);
    QFETCH(QString, shown);
    QCOMPARE(CodeTag::labelFor(code, label), shown);
    CodeTag tag(code, 22, 34, 11, 6, label);
    QCOMPARE(tag.label(), shown);
    // The 34 given to the constructor is a lower bound for the width hint. It has to hold for the
    // empty label too, where the text itself adds nothing.
    QVERIFY(tag.sizeHint().width() >= 34);
}

// Server refusals, unreadable answers and network errors carry wording meant for the person and
// pass through unchanged. Format errors, state errors, foreign exceptions and a null pointer all
// fall back to one generic sentence, so internal text such as "Unknown role: boss" is not shown.
void tst_StaffKit::staffErrorTexts_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    const QString generic = u"Something went wrong. Try again."_s;
    QTest::newRow("refusal") << std::make_exception_ptr(ApiError(409, u"Month is locked."_s)) << u"Month is locked."_s;
    QTest::newRow("unreadable answer") << std::make_exception_ptr(ApiError::unexpectedResponse(200))
                                       << u"The server sent an unexpected response."_s;
    QTest::newRow("network") << std::make_exception_ptr(
                                    NetworkError(u"Can't reach the server. Check your connection."_s))
                             << u"Can't reach the server. Check your connection."_s;
    QTest::newRow("format") << std::make_exception_ptr(FormatError(u"Unknown role: boss"_s)) << generic;
    QTest::newRow("no server") << std::make_exception_ptr(StateError(u"Not connected to a server"_s)) << generic;
    QTest::newRow("anything else") << std::make_exception_ptr(std::runtime_error("boom")) << generic;
    QTest::newRow("nothing") << std::exception_ptr() << generic;
}

void tst_StaffKit::staffErrorTexts()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QCOMPARE(staffErrorText(error), text);
}

// The shares repeat after six rows: index 6 gives 0.7 like index 0, and index 7 gives 0.5 like
// index 1.
void tst_StaffKit::tableSkeletonShares()
{
    const QList<qreal> expected{0.7, 0.5, 0.64, 0.44, 0.58, 0.48, 0.7, 0.5};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(TableSkeleton::firstBarShare(i), expected[i]);
}

void tst_StaffKit::paneRevealsPlaceholderOnlyAfter300_data()
{
    QTest::addColumn<int>("answerAt");
    QTest::addColumn<bool>("placeholderSeen");
    QTest::newRow("250 ms") << 250 << false;
    QTest::newRow("299 ms") << 299 << false;
    QTest::newRow("400 ms") << 400 << true;
}

// Follows one load from start to answer. The placeholder is the pane's current state from the
// first moment, but it stays unseen until 300 ms have passed, so that a quick answer causes no
// flicker.
void tst_StaffKit::paneRevealsPlaceholderOnlyAfter300()
{
    QFETCH(int, answerAt);
    QFETCH(bool, placeholderSeen);
    // The pane starts without a parent and is owned by the window once the layout has taken it.
    // The empty second argument means that no function for updating an existing view in place is
    // supplied.
    auto *pane = new AsyncPane<QString>([](const QString &s) { return new VuvLabel(s); }, {},
                                        [] { return new TableSkeleton(4); }, u"Couldn't load this page"_s, {});
    auto *layout = new QVBoxLayout(m_window);
    layout->addWidget(pane);
    pane->show();
    pane->setValue(AsyncValue<QString>::loading());
    // showing() reports the chosen state and isShown() whether the delay has run out. The two
    // differ on purpose during the first 300 ms.
    QCOMPARE(pane->showing(), AsyncPaneBase::Showing::placeholder);
    QVERIFY(!pane->placeholder()->isShown());
    bool revealed = false;
    connect(pane->placeholder(), &DelayedReveal::revealed, this, [&] { revealed = true; });
    m_stage->clock.advance(299);
    QVERIFY(!revealed);
    // The 400 ms row advances by 299, 1 and 100, which pins the reveal to the single step from 299
    // to 300. The 299 ms row adds a step of 0, so its answer arrives just before the limit.
    if (answerAt > 299) {
        m_stage->clock.advance(1);
        QVERIFY(revealed);
        m_stage->clock.advance(answerAt - 300);
    } else {
        m_stage->clock.advance(answerAt - 299);
    }
    pane->setValue(AsyncValue<QString>::data(u"ready"_s));
    QCOMPARE(pane->showing(), AsyncPaneBase::Showing::data);
    // Goes well past the limit after the answer. A reveal timer left running by the data would
    // fire here and set the flag in a row that expects no placeholder.
    m_stage->clock.advance(1000);
    QCOMPARE(revealed, placeholderSeen);
    QCOMPARE(static_cast<VuvLabel *>(pane->dataView())->text(), u"ready"_s);
}

// Walks one pane through error, retry, data and a failed reload, counting how often the view is
// built and the retry callback is called. The order matters: the error must come first, while the
// pane holds no value, because an error over held data is treated differently.
void tst_StaffKit::paneStates()
{
    int retries = 0;
    int builds = 0;
    auto *pane = new AsyncPane<QString>(
        [&](const QString &s) {
            ++builds;
            return new VuvLabel(s);
        },
        [](QWidget *w, const QString &s) { static_cast<VuvLabel *>(w)->setText(s); },
        [] { return new TableSkeleton(4); }, u"Couldn't load this page"_s, [&] { ++retries; });
    auto *layout = new QVBoxLayout(m_window);
    layout->addWidget(pane);

    // An error with nothing held: the card with the staff text and a retry.
    const auto format = std::make_exception_ptr(FormatError(u"Unknown task status: x"_s));
    pane->setValue(AsyncValue<QString>::error(format));
    QCOMPARE(pane->showing(), AsyncPaneBase::Showing::error);
    QVERIFY(pane->errorCard()->findChildren<VuvLabel *>().size() >= 2);
    QStringList texts;
    // The text is collected from all labels on the card, so the check does not depend on which
    // label holds the title and which the explanation.
    for (VuvLabel *l : pane->errorCard()->findChildren<VuvLabel *>())
        texts << l->text();
    QVERIFY2(texts.contains(u"Something went wrong. Try again."_s), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(u"Couldn't load this page"_s));
    QTest::mouseClick(pane->errorCard()->retryButton(), Qt::LeftButton);
    QCOMPARE(retries, 1);
    // The retried load keeps the card until its answer arrives.
    pane->setValue(AsyncValue<QString>::loading());
    QCOMPARE(pane->showing(), AsyncPaneBase::Showing::error);

    pane->setValue(AsyncValue<QString>::data(u"first"_s));
    QCOMPARE(pane->showing(), AsyncPaneBase::Showing::data);
    // A failed reload over held data keeps showing the data, updated in place.
    const auto down = std::make_exception_ptr(NetworkError(u"Can't reach the server."_s));
    // This value carries both data and an error. The data wins, and the new text reaches the
    // existing label through the update function, so the build count stays at 1 although two
    // values were shown.
    pane->setValue(AsyncValue<QString>::data(u"second"_s).withError(down));
    QCOMPARE(pane->showing(), AsyncPaneBase::Showing::data);
    QCOMPARE(static_cast<VuvLabel *>(pane->dataView())->text(), u"second"_s);
    QCOMPARE(builds, 1);

    // A held empty optional counts as no data.
    auto *optional = new AsyncPane<QString>([](const QString &s) { return new VuvLabel(s); }, {},
                                            [] { return new TableSkeleton(4); }, u"Couldn't load"_s, {});
    layout->addWidget(optional);
    // The pane is typed for QString but also accepts a value of optional QString. nullopt leaves
    // it on the placeholder, while a held string is unwrapped and handed to the builder.
    optional->setValue(AsyncValue<std::optional<QString>>::data(std::nullopt));
    QCOMPARE(optional->showing(), AsyncPaneBase::Showing::placeholder);
    optional->setValue(AsyncValue<std::optional<QString>>::data(u"logo"_s));
    QCOMPARE(optional->showing(), AsyncPaneBase::Showing::data);
}

// A toast is at least 160 wide and at most the window width less 32, and the upper limit wins when
// the two conflict. A 500 window caps the long text at 500 - 32 = 468, and a 180 window gives 180
// - 32 = 148, although that is below the minimum.
void tst_StaffKit::toastWidths_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("one word") << 800 << u"Saved"_s << 160;
    QTest::newRow("long text") << 500 << QString(u"Couldn't export: "_s + QString(200, u'x')) << 468;
    QTest::newRow("window too narrow for the minimum") << 180 << u"Saved"_s << 148;
}

// Compares the computed width first and then the width of a real bar, which is only reached once
// the layout has run, hence the retrying comparison.
void tst_StaffKit::toastWidths()
{
    QFETCH(int, window);
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(Toast::widthFor(text, window), width);
    m_window->resize(window, 600);
    toast(m_window, text);
    FloatingBar *bar = OverlayHost::of(m_window)->bar();
    QVERIFY(qobject_cast<Toast *>(bar));
    QTRY_COMPARE(bar->width(), width);
    // A long text wraps inside the bar instead of widening it.
    QVERIFY(bar->height() >= 48);
}

// Toasts and snacks share the host's single bar slot, so showing either one displaces whatever is
// there. bar() returns the current bar of either kind, while snackBar() is null when that bar is a
// toast.
void tst_StaffKit::toastAndSnackReplaceEachOther()
{
    OverlayHost *host = OverlayHost::of(m_window);
    showSnack(m_window, u"Draft saved"_s);
    QTRY_VERIFY(host->snackBar());
    toast(m_window, u"Employee added"_s);
    QTRY_VERIFY(qobject_cast<Toast *>(host->bar()) && host->bar()->isVisible());
    QVERIFY(!host->snackBar());
    // The slot changes hands at once, but the old widget may stay a child of the window for a
    // while, so its removal is waited for rather than checked directly.
    QTRY_COMPARE(m_window->findChildren<SnackBar *>().size(), 0);
    // A toast also replaces another toast: the slot ends up with the new text and the window with
    // exactly one Toast widget instead of a queue.
    toast(m_window, u"Couldn't save"_s, true);
    QTRY_COMPARE(qobject_cast<Toast *>(host->bar())->text(), u"Couldn't save"_s);
    QTRY_COMPARE(m_window->findChildren<Toast *>().size(), 1);
    showSnack(m_window, u"Back online"_s);
    QTRY_VERIFY(host->snackBar() && host->snackBar()->isVisible());
    QTRY_COMPARE(m_window->findChildren<Toast *>().size(), 0);
}

// Errors stay up longer than results, 4000 ms against 2600 ms.
void tst_StaffKit::toastCloses_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("ms");
    QTest::newRow("result") << false << 2600;
    QTest::newRow("error") << true << 4000;
}

void tst_StaffKit::toastCloses()
{
    QFETCH(bool, error);
    QFETCH(int, ms);
    OverlayHost *host = OverlayHost::of(m_window);
    toast(m_window, u"Exported VUV_Mar2025.xlsx"_s, error);
    // The clock is left alone until the toast has fully appeared. From there it must survive ms -
    // 1 and go with the last millisecond, for example still present at 2599 and leaving at 2600.
    QTRY_VERIFY(host->bar() && host->bar()->presence() >= 1);
    m_stage->clock.advance(ms - 1);
    QVERIFY(host->bar());
    m_stage->clock.advance(1);
    QTRY_VERIFY(!host->bar());
}

// The confirm button follows the tick in both directions. The tick row is clicked three times, so
// the button is enabled, disabled and enabled again before the click that answers true.
void tst_StaffKit::confirmNeedsTheTick()
{
    auto task = showHrConfirm(m_window, finalise({{u"Employees"_s, u"12"_s}, {u"Net pay"_s, u"₹4,20,000"_s}}));
    HrConfirmDialog *dialog = openConfirm(m_window);
    QVERIFY(dialog);
    QVERIFY(dialog->rowsPanel());
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(!dialog->isTicked());
    QVERIFY(!dialog->confirmButton()->isEnabled());
    // A click on the disabled button must not answer the task, so the dialog has to be open still.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QVERIFY(openConfirm(m_window));
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    QVERIFY(dialog->isTicked());
    QVERIFY(dialog->confirmButton()->isEnabled());
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    QVERIFY(!dialog->isTicked());
    QVERIFY(!dialog->confirmButton()->isEnabled());
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The answer arrives through the task, which is moved into await. The dialog may take a little
    // longer to leave the window, so its absence is polled for.
    QCOMPARE(test::await(std::move(task)), true);
    QTRY_VERIFY(!openConfirm(m_window));

    // Every opening starts unticked; no rows, no panel.
    auto again = showHrConfirm(m_window, finalise());
    HrConfirmDialog *second = openConfirm(m_window);
    QVERIFY(second && !second->isTicked() && !second->rowsPanel());
    QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(again)), false);
}

void tst_StaffKit::confirmAnswersFalse_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << u"cancel"_s;
    QTest::newRow("scrim") << u"scrim"_s;
    QTest::newRow("escape") << u"escape"_s;
}

// Cancel, a click on the scrim and Escape must each answer false, even when the tick would have
// allowed a confirmation.
void tst_StaffKit::confirmAnswersFalse()
{
    QFETCH(QString, how);
    auto task = showHrConfirm(m_window, finalise());
    HrConfirmDialog *dialog = openConfirm(m_window);
    QTRY_VERIFY(dialog->isVisible());
    // Ticked, so only the way out decides.
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    if (how == u"cancel") {
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    } else if (how == u"escape") {
        // The key goes to the focused widget, as a real key press would, and to the dialog itself
        // when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
    } else {
        // The point (5, 5) lies in the window's corner, outside the dialog. Whatever widget covers
        // it is clicked at the matching local position. The ancestor check makes sure that this
        // widget is not part of the dialog, since then the click would prove nothing about the
        // scrim.
        QWidget *under = m_window->childAt(QPoint(5, 5));
        QVERIFY(under && !dialog->isAncestorOf(under));
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(m_window, QPoint(5, 5)));
    }
    QCOMPARE(test::await(std::move(task)), false);
}

void tst_StaffKit::confirmEntry()
{
    // With motion: it grows from 0.92 over 300 ms; reduced motion keeps only the fade.
    m_stage->a11y.setReducedMotionSetting(false);
    auto task = showHrConfirm(m_window, finalise());
    HrConfirmDialog *dialog = openConfirm(m_window);
    OverlayRoute *route = OverlayHost::of(m_window)->topRoute();
    QCOMPARE(route->entry().durationMs, 300);
    // Read before the event loop has run the entry. The limit is slightly above the starting scale
    // of 0.92, so a small first step of the animation does not fail the test.
    QVERIFY(route->shownScale() <= 0.93);
    QTRY_COMPARE(route->progress(), 1.0);
    QCOMPARE(route->shownScale(), 1.0);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(task)), false);
    QTRY_VERIFY(!openConfirm(m_window));

    m_stage->a11y.setReducedMotionSetting(true);
    auto reduced = showHrConfirm(m_window, finalise());
    OverlayRoute *second = OverlayHost::of(m_window)->topRoute();
    // With reduced motion the scale is final from the start, while the opacity still begins below
    // 1 and has to reach it.
    QCOMPARE(second->shownScale(), 1.0);
    QVERIFY(second->shownOpacity() < 1);
    QTRY_COMPARE(second->shownOpacity(), 1.0);
    // Closing the route directly with false settles the task just as a button would, without going
    // through the dialog.
    second->close(false);
    QCOMPARE(test::await(std::move(reduced)), false);
}

// Both callbacks work before saving, are blocked during it and work again afterwards. The counts
// stay at 1 while saving and the save count reaches 2 at the end, which shows that the block is
// lifted.
void tst_StaffKit::unsavedBarWhileSaving()
{
    int discards = 0;
    int saves = 0;
    auto *bar = new UnsavedBar(
        u"3 unsaved changes"_s, u"Save attendance"_s, [&] { ++discards; }, [&] { ++saves; }, m_window);
    bar->resize(bar->sizeHint());
    bar->show();
    QTest::mouseClick(bar->discardButton(), Qt::LeftButton);
    QTest::mouseClick(bar->saveButton(), Qt::LeftButton);
    QCOMPARE(discards, 1);
    QCOMPARE(saves, 1);
    bar->setSaving(true);
    QTest::mouseClick(bar->discardButton(), Qt::LeftButton);
    QTest::mouseClick(bar->saveButton(), Qt::LeftButton);
    // click() reaches the button without a mouse event, so the block has to hold for programmatic
    // activation as well as for the pointer.
    bar->discardButton()->click();
    bar->saveButton()->click();
    QCOMPARE(discards, 1);
    QCOMPARE(saves, 1);
    QVERIFY(bar->saveButton()->spinner()->isVisible());
    bar->setSaving(false);
    QVERIFY(!bar->saveButton()->spinner()->isVisible());
    QTest::mouseClick(bar->saveButton(), Qt::LeftButton);
    QCOMPARE(saves, 2);
}

// Saved by keys, the bar goes with the focus on its button: the focus goes
// back to the control the person came from, not on along the chain to the
// first control of the page (far above, out of view).
void tst_StaffKit::unsavedBarGoesWithTheFocus()
{
    // Created first, so it comes first in the window's focus chain. This is where the focus would
    // land if hiding the bar merely passed it along.
    auto *first = new QPushButton(u"Daily"_s, m_window);
    auto *row = new QPushButton(u"Mark all present"_s, m_window);
    row->move(0, 300);
    auto *bar = new UnsavedBar(u"3 unsaved changes"_s, u"Save attendance"_s, {}, {}, m_window);
    bar->resize(bar->sizeHint());
    bar->move(0, 400);
    first->show();
    row->show();
    bar->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The focus has to visit the row before it enters the bar, because that is the control it must
    // return to.
    row->setFocus(Qt::TabFocusReason);
    bar->saveButton()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), bar->saveButton());
    // Qt takes the focus away from a widget that gets disabled, so the save button has to refuse
    // clicks while saving without losing the focus. Otherwise the origin would be lost before the
    // bar is hidden.
    bar->setSaving(true);
    QCOMPARE(QApplication::focusWidget(), bar->saveButton());
    bar->hide();
    QCOMPARE(QApplication::focusWidget(), row);
}

void tst_StaffKit::unsavedBarFitsItsMessage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whole"); // else cut with an ellipsis
    QTest::newRow("wide") << 800 << u"3 unsaved changes"_s << true;
    QTest::newRow("phone") << 400 << u"3 unsaved changes"_s << true;
    QTest::newRow("long, wide")
        << 800
        << u"12 unsaved changes across Asha, Rohan, Meera, Kabir, Ishaan, Farah, Vikram, Sunita, Devika, Arjun, Nisha, "
           u"Kavya, Mohan, Lakshmi, Harish, Anjali, Pooja, Rahul, Sneha, Tarun "
           u"and four more people"_s
        << false;
}

// The message keeps to two lines at most and gives up its room first: the
// bar stays 56 high and both buttons whole at any width.
void tst_StaffKit::unsavedBarFitsItsMessage()
{
    QFETCH(int, width);
    QFETCH(QString, message);
    QFETCH(bool, whole);
    m_window->resize(width, 240);
    auto *bar = new UnsavedBar(message, u"Save attendance"_s, {}, {}, m_window);
    // Placed as a page places its overlay: the width it has, the height it asks for.
    bar->setGeometry(0, 0, width, bar->sizeHint().height());
    bar->show();
    const int height = bar->sizeHint().height();
    // The trailing space makes the text differ for a moment, so the message really changes twice.
    // Setting it again on a bar that already has its width must not alter the height it asks for.
    bar->setMessage(message + u" "_s);
    bar->setMessage(message);
    QCOMPARE(bar->sizeHint().height(), height);
    VuvLabel *shown = nullptr;
    for (VuvLabel *label : bar->findChildren<VuvLabel *>())
        if (label->text() == message)
            shown = label;
    QVERIFY(shown);
    // The geometry is compared only after the entry has finished, when the positions are final.
    QTRY_COMPARE(bar->entry(), 1.0);
    const qreal line = shown->textStyle().lineHeight();
    // Allows for rounding while still excluding a third line: at a line height of 20, two lines
    // take 40 and pass, and three take 60 and fail.
    QVERIFY2(shown->height() < 3 * line, qPrintable(QString::number(shown->height())));
    QVERIFY(shown->shownText().count(u'\n') <= 1);
    if (whole)
        QCOMPARE(shown->shownText(), message);
    else
        QVERIFY2(shown->shownText().endsWith(u"…"_s), qPrintable(shown->shownText()));
    // The buttons keep their whole width, on the message's row, inside the
    // bar and clear of the message.
    for (QWidget *button : std::initializer_list<QWidget *>{bar->discardButton(), bar->saveButton()}) {
        QCOMPARE(button->width(), button->sizeHint().width());
        QVERIFY(bar->rect().contains(button->geometry()));
        QVERIFY(!button->geometry().intersects(shown->geometry()));
        // One pixel of difference is accepted, because the centre of a rectangle with integer
        // coordinates is rounded when its height is even.
        QVERIFY(qAbs(button->geometry().center().y() - shown->geometry().center().y()) <= 1);
    }
}

// Uses a large window and values that are long for their column, so that any cut text comes from
// the panel's own column layout rather than from a lack of space.
void tst_StaffKit::confirmRowsKeepLabelsWhole()
{
    m_window->resize(1280, 900);
    auto task = showHrConfirm(m_window, finalise({{u"Employees"_s, u"12 → 10 · Asha Kulkarni, Rohan Mehta removed"_s},
                                                  {u"Attendance"_s, u"4 entries after the backup removed"_s},
                                                  {u"DPRs"_s, u"2 reports after the backup removed"_s},
                                                  {u"Payroll"_s, u"No status changes"_s}}));
    HrConfirmDialog *dialog = openConfirm(m_window);
    QVERIFY(dialog && dialog->rowsPanel());
    QTRY_COMPARE(OverlayHost::of(m_window)->topRoute()->progress(), 1.0);
    const QList<VuvLabel *> labels = dialog->rowsPanel()->findChildren<VuvLabel *>();
    // Four rows with a label and a value each give eight labels. The count also keeps the loop
    // below from passing on an empty list.
    QCOMPARE(labels.size(), 8);
    for (VuvLabel *label : labels) {
        // Every label and value shows all of its text inside the panel.
        QVERIFY2(label->shownText() == label->text(), qPrintable(label->text()));
        // Measures the full text at the width the label was given. If the wrapped text needs more
        // height than the label has, its last line would be clipped even though shownText() is
        // complete.
        const qreal needed = TextBlock::measure(label->text(), label->textStyle(), label->width(), true).height();
        QVERIFY2(needed <= label->height(), qPrintable(label->text()));
        QVERIFY(dialog->rowsPanel()->rect().contains(label->geometry()));
    }
    // A short label stays on one line.
    for (const QString &name : {u"Employees"_s, u"Attendance"_s})
        for (VuvLabel *label : labels)
            if (label->text() == name)
                QCOMPARE(label->height(), qCeil(label->textStyle().lineHeight()));
    dialog->cancelButton()->click();
    QCOMPARE(test::await(std::move(task)), false);
}

// Eight rows in a 420 by 300 window force the dialog to scroll, and it must still be possible to
// tick and confirm. The same rows in an 800 by 900 window must leave a scroll range of 0.
void tst_StaffKit::confirmScrollsWhenTallerThanTheWindow()
{
    m_window->resize(420, 300);
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 8; ++i)
        rows.append({u"Line %1"_s.arg(i), u"₹1,000"_s});
    auto task = showHrConfirm(m_window, finalise(rows));
    HrConfirmDialog *dialog = openConfirm(m_window);
    QTRY_VERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->height() <= m_window->height());
    auto *scroll = dialog->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QTRY_COMPARE(OverlayHost::of(m_window)->topRoute()->progress(), 1.0);
    // The buttons at the end can be reached: scrolled to, they lie inside the dialog.
    scroll->ensureWidgetVisible(dialog->confirmButton());
    // The button sits inside the scrolled content, so its position is mapped to the dialog before
    // it is compared with the dialog's rectangle.
    const QRect button(dialog->confirmButton()->mapTo(dialog, QPoint(0, 0)), dialog->confirmButton()->size());
    QVERIFY2(dialog->rect().contains(button), qPrintable(u"button at %1"_s.arg(button.bottom())));
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(task)), true);
    QTRY_VERIFY(!openConfirm(m_window));

    // With room to spare nothing scrolls.
    m_window->resize(800, 900);
    auto roomy = showHrConfirm(m_window, finalise(rows));
    HrConfirmDialog *second = openConfirm(m_window);
    QTRY_VERIFY(second && second->isVisible());
    QCOMPARE(second->findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(roomy)), false);
}

// Switches the theme while the dialog is open. The colours are read again from the labels after
// the switch, which shows that they follow the theme instead of keeping the values from when the
// dialog was built.
void tst_StaffKit::confirmFollowsTheTheme()
{
    theme().setAppearance(Appearance::light);
    auto task = showHrConfirm(m_window, finalise({{u"Employees"_s, u"12"_s}}));
    HrConfirmDialog *dialog = openConfirm(m_window);
    QTRY_VERIFY(dialog && dialog->isVisible());
    const auto bodyColours = [dialog] {
        QList<QColor> out;
        for (VuvLabel *label : dialog->findChildren<VuvLabel *>()) {
            if (label->text() == u"Slips are generated and the month is locked."_s || label->text() == u"Employees"_s)
                out.append(label->effectiveColor());
        }
        return out;
    };
    // Guards the loops below: if the two texts were not found, the list would be empty and the
    // colour checks would pass without comparing anything.
    QCOMPARE(bodyColours().size(), 2);
    for (const QColor &c : bodyColours())
        QCOMPARE(c, HrTonesX::hr().body);
    theme().setAppearance(Appearance::dark);
    for (const QColor &c : bodyColours())
        QCOMPARE(c, HrTonesX::hr().body);
    // The appearance belongs to the shared theme rather than to this window, so it is put back to
    // light before the test ends.
    theme().setAppearance(Appearance::light);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(task)), false);
}

// The two 420 wide rows differ only in height: 420 holds the full page and 200 does not. The
// compact form has to fit a 360 by 360 pane without scrolling.
void tst_StaffKit::adminsOnlyScrollsOnlyWhenItMust_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("page, roomy") << false << QSize(1000, 700) << false;
    QTest::newRow("page, just fits") << false << QSize(420, 420) << false;
    QTest::newRow("compact pane") << true << QSize(360, 360) << false;
    QTest::newRow("page, too short") << false << QSize(420, 200) << true;
}

void tst_StaffKit::adminsOnlyScrollsOnlyWhenItMust()
{
    QFETCH(bool, compact);
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);
    // The notice lives on the stack although it has a parent. It is destroyed when the function
    // returns, which removes it from the window before cleanup() deletes the window's children.
    AdminsOnly notice(u"Payroll"_s, compact, m_window);
    notice.resize(size);
    notice.show();
    QTRY_VERIFY(notice.isVisible());
    // Lets pending layout work finish, since the visibility of the scroll bars is settled only
    // after the notice has been laid out at its new size.
    QApplication::processEvents();
    QCOMPARE(notice.verticalScrollBar()->isVisible(), scrolls);
    QVERIFY(!notice.horizontalScrollBar()->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included at the end
// because the Q_OBJECT class is defined in a source file and must be complete by then.
QTEST_MAIN(tst_StaffKit)
#include "tst_staff_kit.moc"
