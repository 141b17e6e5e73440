// Every kind of overlay, opened on a real X window (Xvfb): it must be mapped,
// on screen and painted there (not only in a widget's own rendering, which is
// all the offscreen platform can check), and take the keyboard.

#include "QuietStage.h"

#include "features/employee/widgets/StickyBar.h"
#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"
#include "features/staff/inbox/ReportActions.h"
#include "features/staff/payroll_screen/AdjustmentDrawer.h"
#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/settings_screen/HolidayDialog.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/Toast.h"
#include "models/DprReport.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "theme/Fonts.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/Snack.h"
#include "ui/TimePicker.h"
#include "ui/VuvButton.h"
#include "ui/VuvSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <type_traits>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Opens overlays over a shown window and checks, by comparing screen grabs with each widget's own
// rendering, that X really displays them before keys are sent. Each test builds a Desk and waits
// until it is ready, because focus and key delivery need an active window. An overlay that returns
// a task is wrapped by record or recordVoid, which file its outcome in a shared Answer while the
// test polls with the event loop running. Order matters: painted first, then focused, then typed
// into, then closed. Waits given this limit, in milliseconds, end as soon as their condition
// holds.
constexpr int kWait = 20000;

// What an awaited overlay answered, once it did.
struct Answer
{
    // Set after value, so a test that sees it true can read value at once. It is needed besides
    // value because an overlay left without a choice also finishes with an invalid QVariant.
    bool done = false;
    QVariant value;
};

// Awaits the task and files its result. Both parameters are taken by value, so they live in the
// coroutine's own frame, and the shared pointer keeps the Answer alive whichever of the test and
// the coroutine ends first.
template<typename T>
QCoro::Task<void> record(QCoro::Task<T> task, std::shared_ptr<Answer> answer)
{
    const T value = co_await std::move(task);
    // QVariant and bool are stored as they are; anything else is treated like an optional. A bool
    // must not reach the last branch, where *value would not compile. There a filled optional is
    // unwrapped, so the date picker's answer reads back as a plain QDate, and an empty one becomes
    // an invalid QVariant. A refused bool dialog therefore gives a valid QVariant(false), not an
    // invalid one.
    if constexpr (std::is_same_v<T, QVariant>)
        answer->value = value;
    else if constexpr (std::is_same_v<T, bool>)
        answer->value = value;
    else
        answer->value = value ? QVariant::fromValue(*value) : QVariant();
    answer->done = true;
}

// Separate from record because a void result cannot be held in a variable. The value stays
// invalid, and done alone tells that the overlay has closed.
QCoro::Task<void> recordVoid(QCoro::Task<void> task, std::shared_ptr<Answer> answer)
{
    co_await std::move(task);
    answer->done = true;
}

// The share of sample points inside `widget` where the X server shows what
// the widget renders itself: near 1 when it is on screen and painted, low
// when it is missing, empty or dimmed under a scrim.
double shownOnScreen(QWidget *widget)
{
    // Unfit states give 0 instead of a failure, so painted can keep polling until the widget is
    // ready.
    if (!widget || !widget->isVisible() || widget->width() < 4 || widget->height() < 4)
        return 0;
    QWidget *window = widget->window();
    // The box is in the window's coordinates, as the grab is. For a widget that is a window
    // itself, such as the popup menu, it starts at 0,0.
    const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // A widget that sticks out of its window counts as not shown at all. One that is still sliding
    // in from outside thus scores 0 until it stands whole inside.
    if (!window->rect().contains(box))
        return 0;
    // The first image is what the X server shows, including anything lying over the widget; the
    // second is rendered by the widget and its children alone. A scrim or another widget on top
    // appears only in the first, and that difference lowers the share.
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage().copy(box);
    const QImage own = widget->grab().toImage();
    // The same x and y index both images, so the sizes must agree. At a device pixel ratio above 1
    // the widget's own grab has more pixels than the copied box, and the result is 0.
    if (screen.size() != own.size())
        return 0;
    // Samples form a grid over the middle three fifths. A 500×300 widget is read at x = 100, 120 …
    // 380 and y = 60, 72 … 228, which makes 15 × 15 = 225 points. The step is at least 1, so the
    // loops also end for sizes under 25.
    int same = 0;
    int all = 0;
    // The middle of the widget: its corners may be rounded over what lies behind.
    for (int y = box.height() / 5; y < box.height() * 4 / 5; y += std::max(1, box.height() / 25)) {
        for (int x = box.width() / 5; x < box.width() * 4 / 5; x += std::max(1, box.width() / 25)) {
            const QColor a = screen.pixelColor(x, y);
            const QColor b = own.pixelColor(x, y);
            ++all;
            // Each channel may differ by up to 6: 200 against 206 still matches, 200 against 207
            // does not. The bool adds 1 or 0.
            same += std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
                    std::abs(a.blue() - b.blue()) <= 6;
        }
    }
    // The cast keeps the fraction, which integer division would cut to 0 for every partial match.
    return all ? double(same) / all : 0;
}

// Polls while events run, so an animation can finish. The share must exceed 0.8: of 225 points,
// 180 are not enough and 181 are. The widget must outlive the wait, since the lambda holds a bare
// pointer; null simply times out as false.
bool painted(QWidget *widget)
{
    return QTest::qWaitFor([widget] { return shownOnScreen(widget) > 0.8; }, kWait);
}

// A window with a page, the way the program shows one.
struct Desk
{
    // Declared before the window, so it is constructed first and destroyed last.
    QuietStage quiet;
    QWidget window;
    // Page and anchor belong to the window once the layout has taken them, and are deleted with
    // it.
    QWidget *page;
    VuvButton *anchor;

    Desk()
    {
        QPalette pal = window.palette();
        // popupMenu expects this same colour at the menu's corners, so change both together.
        pal.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xEA));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&window);
        page = new QWidget;
        anchor = new VuvButton(u"Menu"_s, VuvButtonVariant::primary, VuvButtonSize::small);
        column->addWidget(anchor, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(page, 1);
        // The host must be in place before a test opens anything, because topPanel uses host()
        // without a null check.
        OverlayHost::install(&window);
        window.resize(1280, 820);
        window.show();
        window.activateWindow();
    }
    // Activation is awaited only after exposure succeeded. Without an active window there is no
    // focus widget, and the later focus checks would time out.
    bool ready() { return QTest::qWaitForWindowExposed(&window, kWait) && QTest::qWaitForWindowActive(&window, kWait); }
    OverlayHost *host() { return OverlayHost::of(&window); }
    QWidget *topPanel()
    {
        OverlayRoute *top = host()->topRoute();
        return top ? top->panel() : nullptr;
    }
    // Keys as the window system delivers them: to the window, then to its focus.
    void type(const QString &text)
    {
        // The target is looked up once for the whole text, so every character goes to the same
        // window even if focus moves meanwhile. The Desk's own window steps in when no window of
        // the program has the focus. Characters outside Latin-1 cannot be typed this way.
        QWindow *focus = QApplication::focusWindow();
        for (const QChar ch : text)
            QTest::keyClick(focus ? focus : window.windowHandle(), ch.toLatin1());
    }
    void key(Qt::Key key)
    {
        // Looked up again for each key, so a key pressed after a popup took the focus goes to the
        // popup.
        QWindow *focus = QApplication::focusWindow();
        QTest::keyClick(focus ? focus : window.windowHandle(), key);
    }
};

bool focusInside(QWidget *panel)
{
    QWidget *focus = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, so a panel that holds the focus directly needs
    // its own comparison.
    return panel && focus && (focus == panel || panel->isAncestorOf(focus));
}

DprReport someReport()
{
    DprReport r;
    r.id = 7;
    r.employeeName = u"Asha Rao"_s;
    r.reportDate = u"2026-02-10"_s;
    return r;
}

// Three days and two days make the 5 that dialogs() passes to unmarkedTitle; keep the two in step.
QList<UnmarkedEmployee> unmarked()
{
    UnmarkedEmployee a;
    a.name = u"Asha Rao"_s;
    a.code = u"VUV001"_s;
    a.days = {u"2026-02-02"_s, u"2026-02-03"_s, u"2026-02-04"_s};
    UnmarkedEmployee b;
    b.name = u"Ravi Kumar"_s;
    b.code = u"VUV002"_s;
    b.days = {u"2026-02-09"_s, u"2026-02-10"_s};
    return {a, b};
}

// A full month without deductions: all 28 days of February 2026 are paid, so the earned amount
// equals the monthly salary, 3000000 paise or 30000 rupees.
PayrollLine someLine()
{
    PayrollLine line;
    line.employeeId = u"e1"_s;
    line.employeeCode = u"VUV001"_s;
    line.employeeName = u"Asha Rao"_s;
    line.monthlySalaryPaise = 3000000;
    line.totalDays = 28;
    line.employedDays = 28;
    line.present = 20;
    line.paidDays = 28;
    line.earnedPaise = 3000000;
    return line;
}

} // namespace

class tst_OverlaysOnX : public QObject
{
    Q_OBJECT

private slots:
    // A failure here keeps Qt Test from running the other tests. The platform is checked because
    // on another one the grabs would say nothing about an X server.
    void initTestCase()
    {
        QVERIFY(registerFonts());
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    }
    void dialogs_data();
    void dialogs();
    void pickersTakeEnter_data();
    void pickersTakeEnter();
    void sheetTakesTyping();
    void adjustmentDrawer();
    void popupMenu();
    void barsStandAboveScrimsAndActionBars_data();
    void barsStandAboveScrimsAndActionBars();
};

// Each kind must match a branch in dialogs() letter for letter. An unknown kind opens nothing, and
// the test then fails on the missing panel.
void tst_OverlaysOnX::dialogs_data()
{
    QTest::addColumn<QString>("kind");
    // Typed into the dialog's field; empty: it has none.
    QTest::addColumn<bool>("field");
    QTest::newRow("holiday, add") << u"holiday add"_s << true;
    QTest::newRow("holiday, edit") << u"holiday edit"_s << true;
    QTest::newRow("confirm") << u"confirm"_s << false;
    QTest::newRow("unmarked days") << u"unmarked"_s << false;
    QTest::newRow("send back") << u"send back"_s << true;
    QTest::newRow("hr confirm") << u"hr confirm"_s << false;
    QTest::newRow("temporary password") << u"password"_s << false;
}

void tst_OverlaysOnX::dialogs()
{
    QFETCH(QString, kind);
    QFETCH(bool, field);
    Desk desk;
    QVERIFY(desk.ready());
    auto answer = std::make_shared<Answer>();
    // An optional lets whichever branch applies start the task, which then stays in scope for the
    // rest of the test.
    std::optional<QCoro::Task<void>> running;
    QWidget *context = desk.page;
    if (kind == u"holiday add")
        running.emplace(record(staff::settings::showHolidayDialog(context, std::nullopt, 2025), answer));
    else if (kind == u"holiday edit")
        running.emplace(
            record(staff::settings::showHolidayDialog(context, Holiday{3, u"2026-03-04"_s, u"Holi"_s}, 2025), answer));
    else if (kind == u"confirm")
        running.emplace(record(showConfirmDialog(context, {.icon = 0xE002,
                                                           .title = u"Discard changes?"_s,
                                                           .message = u"Your edits are lost."_s,
                                                           .confirmLabel = u"Discard"_s,
                                                           .destructive = true}),
                               answer));
    else if (kind == u"unmarked")
        running.emplace(record(showConfirmDialog(context, {.icon = 0xE614,
                                                           .title = staff::payroll::unmarkedTitle(5),
                                                           .message = staff::payroll::unmarkedDialogMessage(unmarked()),
                                                           .confirmLabel = u"Open daily attendance"_s}),
                               answer));
    else if (kind == u"send back")
        running.emplace(recordVoid(staff::sendBack(context, nullptr, someReport()), answer));
    else if (kind == u"hr confirm")
        running.emplace(record(staff::showHrConfirm(context, {.acknowledgement = u"I checked the totals"_s,
                                                              .message = u"Payslips go out to everyone."_s,
                                                              .confirmLabel = u"Lock month"_s,
                                                              .title = u"Lock February?"_s}),
                               answer));
    else if (kind == u"password")
        running.emplace(recordVoid(
            staff::EmployeeProfileScreen::showPassword(context, u"Asha Rao"_s, u"VUV001"_s, u"kite-4821"_s), answer));

    // Read without a turn of the event loop: a QCoro task starts running when it is called, so the
    // overlay must already be open when the call returns.
    QWidget *panel = desk.topPanel();
    QVERIFY(panel);
    // A null window handle means the panel has no native window of its own and is drawn inside the
    // Desk's window.
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && panel->windowHandle() == nullptr, kWait);
    // A collapsed panel could still match its own rendering, so the size is checked apart from the
    // painting.
    QVERIFY2(panel->height() > 40 && panel->width() > 200,
             qPrintable(u"%1×%2"_s.arg(panel->width()).arg(panel->height())));
    QVERIFY(desk.window.rect().contains(QRect(panel->mapTo(&desk.window, QPoint(0, 0)), panel->size())));
    QVERIFY2(painted(panel), qPrintable(QString::number(shownOnScreen(panel))));
    QTRY_VERIFY_WITH_TIMEOUT(focusInside(panel), kWait);

    if (field) {
        QWidget *editor = nullptr;
        if (auto *f = panel->findChild<staff::HrField *>())
            editor = f->editor();
        QVERIFY(editor);
        editor->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editor, kWait);
        desk.type(u"Diwali"_s);
        // The editor may be a single-line or a multi-line one; any other kind leaves the text
        // empty and fails. Only the end is compared, as a field may hold text beforehand: the edit
        // row passes in "Holi".
        const QString text = qobject_cast<QLineEdit *>(editor) ? qobject_cast<QLineEdit *>(editor)->text()
                             : qobject_cast<QPlainTextEdit *>(editor)
                                 ? qobject_cast<QPlainTextEdit *>(editor)->toPlainText()
                                 : QString();
        QVERIFY2(text.endsWith(u"Diwali"_s), qPrintable(text));
    }

    if (kind == u"password") {
        // Shown only once, so only "Done" closes it: not Escape.
        desk.key(Qt::Key_Escape);
        // Lets queued events run, so that a close set off by Escape would show before the checks
        // that nothing has closed.
        QCoreApplication::processEvents();
        QVERIFY(!answer->done);
        QCOMPARE(desk.topPanel(), panel);
        VuvButton *done = nullptr;
        for (VuvButton *b : panel->findChildren<VuvButton *>())
            if (b->label() == u"Done"_s)
                done = b;
        QVERIFY(done);
        done->setFocus(Qt::TabFocusReason);
        desk.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(answer->done, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(desk.host()->routes().isEmpty(), kWait);
        return;
    }

    // Escape leaves without an answer, from wherever the focus is inside.
    desk.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(answer->done, kWait);
    // Both forms mean no: bool dialogs answer false, while optional and void ones leave the value
    // invalid. A true or a filled value fails.
    QVERIFY(!answer->value.isValid() || answer->value == QVariant(false));
    QTRY_VERIFY_WITH_TIMEOUT(desk.host()->routes().isEmpty(), kWait);
}

void tst_OverlaysOnX::pickersTakeEnter_data()
{
    QTest::addColumn<bool>("date");
    QTest::newRow("date picker") << true;
    QTest::newRow("time picker") << false;
}

void tst_OverlaysOnX::pickersTakeEnter()
{
    QFETCH(bool, date);
    Desk desk;
    QVERIFY(desk.ready());
    auto answer = std::make_shared<Answer>();
    std::optional<QCoro::Task<void>> running;
    if (date)
        running.emplace(
            record(showDatePicker(desk.page, QDate(2026, 2, 10), QDate(2025, 4, 1), QDate(2027, 3, 31)), answer));
    else
        running.emplace(record(showTimePicker(desk.page, 9 * 60 + 30), answer));
    QWidget *panel = desk.topPanel();
    QVERIFY(panel);
    QVERIFY2(painted(panel), qPrintable(QString::number(shownOnScreen(panel))));
    QTRY_VERIFY_WITH_TIMEOUT(focusInside(panel), kWait);

    // Enter takes what is chosen.
    desk.key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(answer->done, kWait);
    // The answer must equal the value the picker was opened with, since nothing else was pressed.
    // The time counts minutes from midnight: 9 × 60 + 30 = 570.
    if (date)
        QCOMPARE(answer->value.value<QDate>(), QDate(2026, 2, 10));
    else
        QCOMPARE(answer->value.toInt(), 9 * 60 + 30);
}

void tst_OverlaysOnX::sheetTakesTyping()
{
    Desk desk;
    QVERIFY(desk.ready());
    auto answer = std::make_shared<Answer>();
    // Filled by the builder lambda, so finding it set right after the call shows that the content
    // was built. It turns null if the sheet deletes the field.
    QPointer<QLineEdit> line;
    auto running = record(showVuvSheet(desk.page, u"Note"_s,
                                       [&line](VuvSheet *) {
                                           auto *content = new QWidget;
                                           auto *column = new QVBoxLayout(content);
                                           line = new QLineEdit;
                                           column->addWidget(line);
                                           column->addSpacing(120);
                                           return content;
                                       }),
                          answer);
    QWidget *panel = desk.topPanel();
    QVERIFY(panel && line);
    QVERIFY2(painted(panel), qPrintable(QString::number(shownOnScreen(panel))));
    line->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), line.data(), kWait);
    desk.type(u"late bus"_s);
    QCOMPARE(line->text(), u"late bus"_s);
    desk.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(answer->done, kWait);
}

void tst_OverlaysOnX::adjustmentDrawer()
{
    Desk desk;
    QVERIFY(desk.ready());
    // No server: the drawer's balance tile is only a hint and stays empty.
    ProviderContainer container({apiProvider.overrideWithValue(nullptr)});
    PayrollRegister reg;
    reg.yearMonth = u"2026-02"_s;
    reg.lines = {someLine()};
    auto answer = std::make_shared<Answer>();
    auto running = record(staff::payroll::showAdjustmentDrawer(desk.page, container, someLine(), reg), answer);
    auto *drawer = qobject_cast<staff::payroll::AdjustmentDrawer *>(desk.topPanel());
    QVERIFY(drawer);
    // It slides in at the right edge and stands there, painted, whole.
    QTRY_VERIFY_WITH_TIMEOUT(drawer->isVisible() && drawer->windowHandle() == nullptr, kWait);
    QVERIFY2(painted(drawer), qPrintable(QString::number(shownOnScreen(drawer))));
    // Measured only after painted succeeded: until the drawer lies wholly inside the window its
    // share is 0, so a box taken earlier could catch it mid-slide.
    const QRect box(drawer->mapTo(&desk.window, QPoint(0, 0)), drawer->size());
    // QRect::right() is left + width − 1, so in a window 1280 wide both sides are 1279 when the
    // drawer is flush with the edge.
    QCOMPARE(box.right(), desk.window.rect().right());
    QTRY_VERIFY_WITH_TIMEOUT(focusInside(drawer), kWait);

    QWidget *bonus = drawer->bonusField()->editor();
    bonus->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), bonus, kWait);
    desk.type(u"1500"_s);
    // Typed rupees are read back as paise: 1500 × 100 = 150000. Comparing with an optional means a
    // field without a valid amount never matches.
    QTRY_VERIFY_WITH_TIMEOUT(drawer->bonusPaise() == std::optional<qint64>(150000), kWait);
    QVERIFY(drawer->isChanged());

    // Escape over a typed amount asks first; discarding leaves without saving.
    desk.key(Qt::Key_Escape);
    ConfirmDialog *ask = nullptr;
    // The assignment sits inside the condition so that each retry reads the top panel again; until
    // the question opens, the cast gives null.
    QTRY_VERIFY_WITH_TIMEOUT((ask = qobject_cast<ConfirmDialog *>(desk.topPanel())), kWait);
    QCOMPARE(ask->options().title, u"Discard changes?"_s);
    QVERIFY(!answer->done);
    ask->confirmButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(answer->done, kWait);
    QCOMPARE(answer->value, QVariant(false));
    QTRY_VERIFY_WITH_TIMEOUT(desk.host()->routes().isEmpty(), kWait);
}

void tst_OverlaysOnX::popupMenu()
{
    Desk desk;
    QVERIFY(desk.ready());
    int chosen = -1;
    // The window is the parent, so it deletes the menu at the latest when the Desk goes.
    auto *menu = new PopupMenu({{u"Approve"_s}, {u"Send back"_s}, {u"Export PDF"_s}}, &desk.window);
    menu->setOnChosen([&chosen](int index) { chosen = index; });
    menu->popup(desk.anchor);
    // Unlike the dialogs, the menu is a native window of its own, so it must have a handle and be
    // exposed by X before its pixels can be read.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed(), kWait);
    QVERIFY2(QTest::qWaitFor([menu] { return shownOnScreen(menu) > 0.8; }, kWait),
             qPrintable(QString::number(shownOnScreen(menu))));
    // No compositing manager runs on this X server: the corners the menu's
    // rounding leaves show the window under it, not black squares.
    const QImage desktop = menu->screen()->grabWindow(0).toImage();
    const QPoint origin = menu->screen()->geometry().topLeft();
    const QColor page(0xF4, 0xF1, 0xEA);
    // The last pixel of a side is at width − 1 or height − 1: a menu 200 wide ends at x = 199.
    // Subtracting the screen's origin turns global positions into image positions.
    for (const QPoint corner : {menu->mapToGlobal(QPoint(0, 0)), menu->mapToGlobal(QPoint(menu->width() - 1, 0)),
                                menu->mapToGlobal(QPoint(0, menu->height() - 1)),
                                menu->mapToGlobal(QPoint(menu->width() - 1, menu->height() - 1))}) {
        const QColor shown = desktop.pixelColor(corner - origin);
        QVERIFY2(std::abs(shown.red() - page.red()) <= 8 && std::abs(shown.green() - page.green()) <= 8 &&
                     std::abs(shown.blue() - page.blue()) <= 8,
                 qPrintable(u"the corner at %1,%2 shows %3"_s.arg(corner.x()).arg(corner.y()).arg(shown.name())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(menu), kWait);
    desk.key(Qt::Key_Down);
    desk.key(Qt::Key_Return);
    // The index stays −1 until a row is chosen, so any row satisfies this check.
    QTRY_VERIFY_WITH_TIMEOUT(chosen >= 0, kWait);
}

void tst_OverlaysOnX::barsStandAboveScrimsAndActionBars_data()
{
    QTest::addColumn<bool>("toast");
    QTest::newRow("snack") << false;
    QTest::newRow("toast") << true;
}

void tst_OverlaysOnX::barsStandAboveScrimsAndActionBars()
{
    QFETCH(bool, toast);
    Desk desk;
    // A page whose main action sits in a sticky bar at the bottom.
    auto *save = new VuvButton(u"Save changes"_s, VuvButtonVariant::primary, VuvButtonSize::large);
    auto *sticky = new employee::StickyBar(save, 640);
    // Appended last, the sticky bar lands below the page, which takes the spare height and pushes
    // it to the bottom edge.
    desk.window.layout()->addWidget(sticky);
    QVERIFY(desk.ready());

    const auto showBar = [&](const QString &text) {
        if (toast)
            staff::toast(desk.page, text);
        else
            showSnack(desk.page, text, {.action = u"View"_s, .onAction = [] {}});
    };
    showBar(u"15 Dec report sent"_s);
    FloatingBar *bar = nullptr;
    // The bar is fetched anew on each try, as it may not exist yet. Its place is measured only
    // once presence has reached 1.
    QTRY_VERIFY_WITH_TIMEOUT((bar = desk.host()->bar()) && bar->presence() >= 1, kWait);
    QVERIFY2(painted(bar), qPrintable(QString::number(shownOnScreen(bar))));
    // The main action stays free: its middle is not under the bar.
    const QRect barBox(bar->mapTo(&desk.window, QPoint(0, 0)), bar->size());
    const QRect saveBox(save->mapTo(&desk.window, QPoint(0, 0)), save->size());
    QVERIFY2(!barBox.intersects(saveBox),
             qPrintable(u"bar at %1, button at %2"_s.arg(barBox.top()).arg(saveBox.top())));
    // childAt returns the topmost child at that point, so anything covering the button's middle
    // would be returned in its place.
    QCOMPARE(desk.window.childAt(saveBox.center()), static_cast<QWidget *>(save));

    // A dialog opens and the bar reports something meanwhile: it stands
    // above the scrim, painted as itself, never dimmed.
    auto answer = std::make_shared<Answer>();
    auto running = record(showConfirmDialog(desk.page, {.icon = 0xE002,
                                                        .title = u"Reset the password?"_s,
                                                        .message = u"A new one is made."_s,
                                                        .confirmLabel = u"Reset"_s}),
                          answer);
    QVERIFY(painted(desk.topPanel()));
    showBar(u"Copied to clipboard"_s);
    QTRY_VERIFY_WITH_TIMEOUT((bar = desk.host()->bar()) && bar->presence() >= 1, kWait);
    // The comparison is with the bar's undimmed rendering, so a scrim over it would shift the
    // colours and fail the check.
    QVERIFY2(painted(bar), qPrintable(QString::number(shownOnScreen(bar))));
    desk.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(answer->done, kWait);
}

QTEST_MAIN(tst_OverlaysOnX)
#include "tst_overlays_on_x.moc"
