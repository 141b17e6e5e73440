// The lock and the fields as a screen reader finds them: read over the
// desktop's accessibility bus, walked from the registry down as a reader's
// object navigation walks, hidden nodes included.
#include "AtspiReader.h"

#include "../../app/employee/EmployeeApp.h"
#include "../../layout/StaffScenes.h"

#include "AsyncTest.h"

#include "features/device/biometric/BiometricService.h"
#include "features/lock/AppLock.h"
#include "features/lock/AppLockHooks.h"
#include "features/lock/LockScreen.h"
#include "features/shell/NavItem.h"
#include "features/shell/Sidebar.h"
#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/HrAttendanceScreen.h"
#include "features/staff/attendance_screen/MonthGrid.h"
#include "features/staff/attendance_screen/MonthView.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/Toast.h"
#include "platform/router/PageFocus.h"
#include "platform/router/RouterView.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Pressable.h"
#include "ui/Snack.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kLocked = u"Vozivida is locked."_s;
const QString kSnack = u"17 Dec report sent"_s;
const QString kTyped = u"kept words"_s;

// The nodes whose name or text holds `words`.
QList<int> nodesSaying(const atspi::Tree &tree, const QString &words)
{
    QList<int> found;
    for (int i = 0; i < tree.size(); ++i)
        if (tree.at(i).name.contains(words) || tree.at(i).text.contains(words))
            found << i;
    return found;
}

// Where the bridge lists `widget`: the path of its interface.
QString pathOf(QWidget *widget)
{
    return u"/org/a11y/atspi/accessible/"_s +
           QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
}

int nodeAt(const atspi::Tree &tree, const QString &path)
{
    for (int i = 0; i < tree.size(); ++i)
        if (tree.at(i).path == path)
            return i;
    return -1;
}

bool isUnder(const atspi::Tree &tree, int node, int ancestor)
{
    for (int at = node; at >= 0; at = tree.at(at).parent)
        if (at == ancestor)
            return true;
    return false;
}

// Every word the page lets a reader hear, one entry per name and per text.
QSet<QString> wordsOf(const atspi::Tree &tree)
{
    QSet<QString> words;
    for (const atspi::Node &node : tree) {
        if (node.parent < 0) // the program itself
            continue;
        if (node.name.size() > 2)
            words.insert(node.name);
        if (node.text.size() > 2)
            words.insert(node.text);
    }
    return words;
}

QPlainTextEdit *shownEditorNamed(QWidget *window, const QString &name)
{
    for (QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>())
        if (edit->isVisible() && edit->accessibleName() == name)
            return edit;
    return nullptr;
}

// The focus events' paths as `key` goes once round the window, from the
// focus that stands now back to it: what a reader speaks, stop by stop.
QStringList roundOf(atspi::FocusListener &ears, const QString &start, int key, Qt::KeyboardModifiers modifiers,
                    const std::function<void()> &settle, QString *fault)
{
    QStringList paths{start};
    for (int press = 0; press < 250; ++press) {
        QWidget *at = QApplication::focusWidget();
        if (!at) {
            *fault = u"no focus after "_s + QString::number(press) + u" presses"_s;
            return paths;
        }
        const qsizetype heard = ears.events.size();
        QTest::keyClick(at, Qt::Key(key), modifiers);
        settle();
        const auto focusHeard = [&] {
            for (qsizetype i = heard; i < ears.events.size(); ++i)
                if (ears.events.at(i).focused)
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(focusHeard, 3000)) {
            *fault = u"no focus event after "_s + QString::number(press + 1) + u" presses, from "_s +
                     QString::fromLatin1(at->metaObject()->className()) + u" "_s + at->accessibleName();
            return paths;
        }
        QString path;
        for (qsizetype i = heard; i < ears.events.size(); ++i)
            if (ears.events.at(i).focused)
                path = ears.events.at(i).path;
        if (path == start)
            return paths;
        paths << path;
    }
    *fault = u"the focus never came round"_s;
    return paths;
}

// One of the two areas started at a size and opened where a test looks: a
// location, or a staff scene by its name. The window is active before the
// page opens, so what an overlay gives the focus back to on closing is what
// had it as it opened.
struct Running
{
    std::unique_ptr<EmployeeApp> employee;
    std::unique_ptr<StaffConsole> staff;
    QWidget *window = nullptr;
    Router *router = nullptr;

    void settle()
    {
        if (employee)
            employee->settle();
        else
            staff->settle();
    }

    bool start(const QString &area, const QString &where, QSize size)
    {
        if (area == u"employee"_s) {
            employee = std::make_unique<EmployeeApp>();
            if (!employee->start(size.width(), size.height()))
                return false;
            window = &employee->window;
            router = employee->router;
        } else {
            staff = std::make_unique<StaffConsole>();
            if (!staff->start(size.width(), size.height()))
                return false;
            window = &staff->window;
            router = staff->router;
        }
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        if (employee)
            return employee->open(where);
        if (where.startsWith(u'/'))
            return staff->open(where);
        QTemporaryDir dir;
        const auto scene = std::find_if(scenes().begin(), scenes().end(),
                                        [&](const Scene &s) { return where == QLatin1String(s.name); });
        return scene != scenes().end() && scene->open(*staff, dir);
    }
};

} // namespace

class tst_Atspi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lockOverPayroll();
    void lockOverTypedReply();
    void lockOverToday();
    void multiLineFieldIsOneNamedNode_data();
    void multiLineFieldIsOneNamedNode();
    void monthGridDayIsTheFocusedCell();
    void tabRoundAsTheBusTellsIt_data();
    void tabRoundAsTheBusTellsIt();
    void pressKeepsTheFocus_data();
    void pressKeepsTheFocus();
    void outcomeIsAnAlertHeardOnce_data();
    void outcomeIsAnAlertHeardOnce();

private:
    atspi::Tree read();
    // Locks `program` showing `page`, raises a snack with an action from the
    // page under the lock, reads the window, unlocks and reads it again.
    template<class Program>
    // `ticking`: words of the page that the lock's minutes move on (a
    // running count of the hours worked), not looked for again.
    void lockAndUnlock(Program &program, const QStringList &known, QWidget *focused, const QStringList &ticking = {});

    std::optional<atspi::Reader> m_reader;
};

void tst_Atspi::initTestCase()
{
    if (const QByteArray why = qgetenv("VUV_ATSPI_UNAVAILABLE"); !why.isEmpty())
        QSKIP(qPrintable(u"no accessibility bus: "_s + QString::fromUtf8(why)));
    QVERIFY(registerFonts());
    QString why;
    const std::optional<QString> address = atspi::Reader::busAddress(&why);
    QVERIFY2(address, qPrintable(why));
    m_reader.emplace(*address);
    // The toolkit's bridge finds the bus after start-up, in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

atspi::Tree tst_Atspi::read()
{
    QString error;
    atspi::Tree tree;
    // The program joins the registry's list a moment after the bridge starts.
    for (int attempt = 0; attempt < 50; ++attempt) {
        tree = m_reader->read(QGuiApplication::applicationDisplayName(), &error);
        if (error.isEmpty())
            break;
        QTest::qWait(100);
    }
    if (!error.isEmpty())
        qWarning().noquote() << error;
    return tree;
}

template<class Program>
void tst_Atspi::lockAndUnlock(Program &p, const QStringList &known, QWidget *focused, const QStringList &ticking)
{
    attachAppLock(*p.app, p.container());
    await(p.container().notifier(biometricPrefProvider).set(true));
    const QString location = p.router->location();
    QWidget *page = p.router->currentPage();
    QVERIFY(page);

    const atspi::Tree open = read();
    for (const QString &words : known)
        QVERIFY2(!nodesSaying(open, words).isEmpty(), qPrintable(words + u"\n"_s + atspi::dump(open)));
    // The pages' part of the tree: everything under the router's pages.
    const QString pages = pathOf(qobject_cast<RouterView *>(p.router->view())->content());
    const int pagesNode = nodeAt(open, pages);
    QVERIFY(pagesNode >= 0);
    atspi::Tree pageNodes;
    for (int i = 0; i < open.size(); ++i)
        if (isUnder(open, i, pagesNode))
            pageNodes << open.at(i);
    const QSet<QString> pageWords = wordsOf(pageNodes);
    for (const QString &words : known)
        QVERIFY(std::any_of(pageWords.begin(), pageWords.end(), [&](const QString &w) { return w.contains(words); }));
    QVERIFY(focused->hasFocus());
    auto *control = qobject_cast<Pressable *>(focused);
    const bool ringShown = control && control->isFocusShown();
    QScrollBar *scroll = nullptr;
    for (QScrollArea *area : page->findChildren<QScrollArea *>())
        if (area->isVisible() && area->verticalScrollBar()->maximum() > 40) {
            scroll = area->verticalScrollBar();
            break;
        }
    QVERIFY(scroll);
    scroll->setValue(40);

    // What a client kept from earlier events or walks: the focused control
    // and the page.
    const QString service = open.constFirst().service;
    const QStringList kept{pathOf(focused), pathOf(page)};
    for (const atspi::Node &node : m_reader->nodes(service, kept))
        QVERIFY2(!node.role.isEmpty(), qPrintable(node.path));
    // A reader listening for every kind of event, heard to be listening.
    atspi::EventListener ears(m_reader->address());
    const QString description = p.window.accessibleDescription();
    QVERIFY(QTest::qWaitFor(
        [&] {
            p.window.setAccessibleDescription(description + u" "_s);
            p.window.setAccessibleDescription(description);
            QTest::qWait(50);
            return !ears.events.isEmpty();
        },
        15000));
    p.container().notifier(appLockProvider).paused();
    p.h.clock.advance(AppLock::backgroundLimitMs + 1000);
    // What the page said of the minute passed reaches the reader first.
    QTest::qWait(200);
    const qsizetype heardBefore = ears.events.size();
    p.container().notifier(appLockProvider).resumed();
    p.settle();
    QVERIFY(qobject_cast<LockScreen *>(p.app->lockScreen()));
    // A report delivered meanwhile says so from the page under the lock.
    bool acted = false;
    showSnack(page, kSnack, {.kind = SnackKind::success, .action = u"View"_s, .onAction = [&] {
                                 acted = true;
                                 p.router->go(u"/hr"_s);
                             }});
    p.settle();

    const atspi::Tree locked = read();
    const QString seen = atspi::dump(locked);
    const QList<int> lockLines = nodesSaying(locked, kLocked);
    QVERIFY2(lockLines.size() == 1, qPrintable(seen));
    QVERIFY2(nodeAt(locked, pages) < 0, qPrintable(seen));
    const int lock = locked.at(lockLines.first()).parent;
    // Nothing the page said is there, nor the snack waiting for the person:
    // outside the lock, no node says what a node of the page said.
    for (const QString &words : known + QStringList{kSnack})
        QVERIFY2(nodesSaying(locked, words).isEmpty(), qPrintable(words + u"\n"_s + seen));
    for (int i = 0; i < locked.size(); ++i) {
        if (isUnder(locked, i, lock))
            continue;
        const QSet<QString> said = wordsOf({locked.at(i)}) & pageWords;
        QVERIFY2(said.isEmpty(), qPrintable(QStringList(said.begin(), said.end()).join(u", "_s) + u"\n"_s + seen));
    }
    // Only the lock can be acted on, nor the snack held for later, which a
    // reader cannot reach from the tree.
    for (int i = 0; i < locked.size(); ++i)
        QVERIFY2(!locked.at(i).actsNow() || isUnder(locked, i, lock),
                 qPrintable(locked.at(i).words() + u"\n"_s + seen));
    FloatingBar *held = OverlayHost::of(page)->heldBar();
    QVERIFY(held);
    QStringList heldParts{pathOf(held)};
    for (QWidget *part : held->findChildren<QWidget *>())
        heldParts << pathOf(part);
    for (const atspi::Node &node : m_reader->nodes(service, heldParts))
        QVERIFY2(!node.actsNow(), qPrintable(u"held, yet acts: "_s + node.words()));
    // What the client kept answers nothing: no role, no name, no text, no
    // way on to the rest of the page.
    for (const atspi::Node &node : m_reader->nodes(service, kept))
        QVERIFY2(node.role.isEmpty() && node.words().trimmed().isEmpty() && node.actions.isEmpty(),
                 qPrintable(node.path + u" answers ["_s + node.role + u"] "_s + node.words()));
    // Nothing was heard from outside the lock since it came: only the lock
    // and the widgets it lies in speak. (The bridge itself says that the
    // focus left the object it last reported focused: a path, no words.)
    QTest::qWait(300);
    QSet<QString> voices;
    for (int i = 0; i < locked.size(); ++i)
        if (isUnder(locked, i, lock) || isUnder(locked, lock, i))
            voices.insert(locked.at(i).path);
    QStringList strays;
    for (qsizetype i = heardBefore; i < ears.events.size(); ++i) {
        const atspi::EventListener::Event &e = ears.events.at(i);
        if (e.service != service || voices.contains(e.path) || (e.detail == u"focused"_s && e.value == 0))
            continue;
        // An object of the lock not in the tree as read (the bridge named
        // it afresh since) is the lock's all the same.
        QString who;
        bool ofTheLock = false;
        if (QAccessibleInterface *iface = QAccessible::accessibleInterface(e.path.section(u'/', -1).toUInt()))
            for (QObject *o = iface->object(); o; o = o->parent()) {
                who += u" < "_s + QString::fromLatin1(o->metaObject()->className());
                ofTheLock = ofTheLock || o == p.app->lockScreen();
            }
        if (!ofTheLock)
            strays << atspi::EventListener::say(e) + who;
    }
    QVERIFY2(heardBefore < ears.events.size(), "the lock's arrival was not heard");
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(u"\n"_s) + u"\n"_s + seen));

    // Back, everything is where it was; the snack waited and now acts.
    p.container().notifier(appLockProvider).unlock();
    p.settle();
    QVERIFY(!p.app->lockScreen());
    const atspi::Tree back = read();
    for (const QString &words : known)
        QVERIFY2(!nodesSaying(back, words).isEmpty(), qPrintable(words + u"\n"_s + atspi::dump(back)));
    {
        QSet<QString> gone = pageWords - wordsOf(back);
        gone.removeIf([&](const QString &w) {
            return std::any_of(ticking.begin(), ticking.end(), [&](const QString &t) { return w.contains(t); });
        });
        QVERIFY2(gone.isEmpty(), qPrintable(QStringList(gone.begin(), gone.end()).join(u" | "_s)));
    }
    const QList<int> snack = nodesSaying(back, kSnack);
    QVERIFY2(!snack.isEmpty(), qPrintable(atspi::dump(back)));
    bool viewActs = false;
    for (int i = 0; i < back.size(); ++i)
        viewActs = viewActs || (back.at(i).name == u"View"_s && back.at(i).actsNow());
    QVERIFY(viewActs);
    QVERIFY(focused->hasFocus());
    if (control)
        QCOMPARE(control->isFocusShown(), ringShown);
    QCOMPARE(scroll->value(), 40);
    QCOMPARE(p.router->location(), location);
    QVERIFY(!acted);
}

// The month's register under the lock: its totals and names.
void tst_Atspi::lockOverPayroll()
{
    StaffConsole console;
    QVERIFY(console.start(1280, 480));
    QVERIFY(console.open(u"/hr/payroll"_s));
    console.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&console.window));
    QWidget *focused = nullptr;
    for (QAbstractButton *button : console.router->currentPage()->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus)) {
            focused = button;
            break;
        }
    QVERIFY(focused);
    focused->setFocus(Qt::TabFocusReason);
    QVERIFY(qobject_cast<Pressable *>(focused)->isFocusShown());
    lockAndUnlock(console, {u"Net payable, ₹2,15,527.82"_s, u"Venkatesh Ramakrishnan, net ₹92,460.08"_s}, focused);
}

// Words typed in a reply, not sent yet, under the lock.
void tst_Atspi::lockOverTypedReply()
{
    EmployeeApp app;
    QVERIFY(app.start(1280, 480));
    QVERIFY(app.open(u"/reports/2025-06-06"_s));
    app.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app.window));
    QPlainTextEdit *reply = shownEditorNamed(&app.window, u"Reply"_s);
    QVERIFY(reply);
    reply->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(reply, kTyped);
    QCOMPARE(reply->toPlainText(), kTyped);
    lockAndUnlock(app, {kTyped, QString::fromUtf8(kEmployeeReviewNote).left(30)}, reply);
    QCOMPARE(reply->toPlainText(), kTyped);
}

// The employee's first page under the lock: the day's card and its news.
void tst_Atspi::lockOverToday()
{
    EmployeeApp app;
    QVERIFY(app.start(1280, 480));
    app.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app.window));
    QWidget *first = focus::firstIn(app.router->currentPage());
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    lockAndUnlock(app, {u"File today's DPR"_s, u"Meera watered your plant"_s}, first, {u"0h 30m"_s});
}

void tst_Atspi::multiLineFieldIsOneNamedNode_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("where"); // a location, or a scene over the console
    QTest::addColumn<QString>("field");
    QTest::newRow("report reply") << u"employee"_s << u"/reports/2025-06-06"_s << u"Reply"_s;
    QTest::newRow("report comment") << u"staff"_s << u"/hr/inbox/41"_s << u"Write a comment for Venkatesh…"_s;
    QTest::newRow("report plan") << u"employee"_s << u"/dpr/2025-06-09"_s << u"Plan for tomorrow · required"_s;
    QTest::newRow("note on slip") << u"staff"_s << u"adjustment drawer"_s << u"Note on slip"_s;
}

// A multi-line field is one node: a text named as the person reads it, with
// nothing inside it; with the focus in it, it alone says it has the focus.
// Every text field on the way is named.
void tst_Atspi::multiLineFieldIsOneNamedNode()
{
    QFETCH(QString, area);
    QFETCH(QString, where);
    QFETCH(QString, field);
    Running app;
    QVERIFY(app.start(area, where, area == u"employee"_s ? QSize(1280, 800) : QSize(1280, 820)));
    QWidget *window = app.window;
    QPlainTextEdit *edit = shownEditorNamed(window, field);
    QVERIFY(edit);
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());

    const atspi::Tree tree = read();
    const QString seen = atspi::dump(tree);
    QList<int> focused;
    for (int i = 0; i < tree.size(); ++i) {
        const atspi::Node &node = tree.at(i);
        if (node.has(atspi::Focused))
            focused << i;
        if (node.role == u"text"_s)
            QVERIFY2(!node.name.isEmpty(), qPrintable(seen));
        if (node.parent >= 0 && tree.at(node.parent).role == u"text"_s)
            QVERIFY2(false, qPrintable(u"inside the field "_s + tree.at(node.parent).name + u"\n"_s + seen));
    }
    QVERIFY2(focused.size() == 1, qPrintable(seen));
    const atspi::Node &node = tree.at(focused.first());
    QCOMPARE(node.role, u"text"_s);
    QCOMPARE(node.name, field);
    QVERIFY(node.has(atspi::MultiLine));
    QVERIFY(node.has(atspi::Editable));
    // A field of a drawer or dialog lies in a dialog to a reader, named.
    if (OverlayHost::of(window)->isAncestorOf(edit)) {
        int dialog = tree.at(focused.first()).parent;
        while (dialog >= 0 && tree.at(dialog).role != u"dialog"_s)
            dialog = tree.at(dialog).parent;
        QVERIFY2(dialog >= 0 && !tree.at(dialog).name.trimmed().isEmpty(), qPrintable(seen));
    }
}

// The month grid by keyboard: the day the arrows stand on is the focused
// cell, named with whose day it is and what was marked, as the line under
// the grid tells it.
void tst_Atspi::monthGridDayIsTheFocusedCell()
{
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    QVERIFY(console.open(u"/hr/attendance"_s));
    auto *page = console.window.findChild<staff::HrAttendanceScreen *>();
    QVERIFY(page && page->toolbar());
    page->toolbar()->tabs()->buttons().at(1)->click();
    QTRY_VERIFY(page->monthView() && page->monthView()->grid()->table());
    console.settle();
    console.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&console.window));
    staff::MonthGrid *grid = page->monthView()->grid();
    QWidget *body = grid->table()->body();
    body->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(body->hasFocus());
    QTest::keyClick(body, Qt::Key_Right);
    QTest::keyClick(body, Qt::Key_Down);
    console.settle();
    QCOMPARE(grid->table()->currentRow(), 1);
    QCOMPARE(grid->table()->currentPart(), 1);
    const QString detail = grid->detailAt(1, 2);
    QVERIFY(detail.contains(u" · 2 Dec · Present · 09:30–18:30"_s));
    QCOMPARE(grid->detailLine()->text(), detail);

    const atspi::Tree tree = read();
    const QString seen = atspi::dump(tree);
    QList<int> cells;
    for (int i = 0; i < tree.size(); ++i)
        if (tree.at(i).has(atspi::Focused) && tree.at(i).role.endsWith(u"cell"_s)) // "cell", "table cell"
            cells << i;
    QVERIFY2(cells.size() == 1, qPrintable(seen));
    QCOMPARE(tree.at(cells.first()).name, detail);
    QVERIFY(tree.at(cells.first()).has(atspi::Focusable));
}

void tst_Atspi::tabRoundAsTheBusTellsIt_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("width");
    for (const int width : {1280, 360}) {
        const QString w = QString::number(width);
        for (const QString &where :
             {u"/hr"_s, u"/hr/payroll"_s, u"/hr/attendance"_s, u"/hr/inbox"_s, u"/hr/inbox/41"_s})
            QTest::newRow(qPrintable(where + u" "_s + w)) << u"staff"_s << where << width;
        for (const QString &where : {u"/today"_s, u"/reports"_s, u"/reports/2025-06-06"_s, u"/attendance"_s})
            QTest::newRow(qPrintable(where + u" "_s + w)) << u"employee"_s << where << width;
    }
}

// Tab once round the window and Shift+Tab once back, hearing the focus as a
// reader hears it: the focus events on the bus. The two rounds are the same
// stops in reverse, through the navigation; every stop is a shown, named
// control with a role a reader can speak (no bare group or filler), and the
// focus is never lost on the way.
void tst_Atspi::tabRoundAsTheBusTellsIt()
{
    QFETCH(QString, area);
    QFETCH(QString, where);
    QFETCH(int, width);
    Running app;
    QVERIFY(app.start(area, where, QSize(width, 800)));
    QWidget *window = app.window;
    Router *router = app.router;
    const std::function<void()> settle = [&] { app.settle(); };
    QWidget *first = focus::firstIn(router->currentPage());
    QVERIFY(first);
    atspi::FocusListener ears(m_reader->address());
    // The bridge learns of the listener in its own time.
    QString start;
    QVERIFY(QTest::qWaitFor(
        [&] {
            first->clearFocus();
            settle();
            first->setFocus(Qt::TabFocusReason);
            settle();
            QTest::qWait(50);
            for (const auto &e : ears.events)
                if (e.focused)
                    start = e.path;
            return !start.isEmpty();
        },
        15000));
    const QString service = ears.events.constLast().service;
    QString fault;
    const QStringList forward = roundOf(ears, start, Qt::Key_Tab, Qt::NoModifier, settle, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QStringList back = roundOf(ears, start, Qt::Key_Backtab, Qt::ShiftModifier, settle, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QStringList unique = forward;
    for (const QString &p : back)
        if (!unique.contains(p))
            unique << p;
    const atspi::Tree nodes = m_reader->nodes(service, unique);
    QHash<QString, atspi::Node> byPath;
    for (const atspi::Node &n : nodes)
        byPath.insert(n.path, n);
    const auto say = [&](const QStringList &paths) {
        QStringList lines;
        for (const QString &p : paths)
            lines << u"["_s + byPath.value(p).role + u"] "_s + byPath.value(p).name;
        return lines.join(u"\n"_s);
    };
    QStringList reversed{start};
    for (qsizetype i = back.size() - 1; i > 0; --i)
        reversed << back.at(i);
    QVERIFY2(reversed == forward,
             qPrintable(u"Tab:\n"_s + say(forward) + u"\nShift+Tab reversed:\n"_s + say(reversed)));
    for (const QString &p : unique) {
        const atspi::Node n = byPath.value(p);
        const QString line = u"["_s + n.role + u"] "_s + n.name + u" "_s + p;
        QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(u"unnamed: "_s + line));
        QVERIFY2(
            !QStringList({u"filler"_s, u"panel"_s, u"unknown"_s, u"redundant object"_s, u"invalid"_s}).contains(n.role),
            qPrintable(u"role: "_s + line));
        QVERIFY2(n.has(atspi::Showing) && n.has(atspi::Visible), qPrintable(u"not shown: "_s + line));
        // A list or table is heard by the row or cell the arrows stand on.
        QVERIFY2(!QStringList({u"list"_s, u"table"_s, u"tree"_s, u"tree table"_s}).contains(n.role),
                 qPrintable(u"heard as a whole: "_s + line));
        QVERIFY2(n.has(atspi::Focusable), qPrintable(u"not focusable: "_s + line));
    }
    // Off the Tab round too: whatever can take the focus (a page holding
    // it for its keys after a click on its background) is named.
    for (const atspi::Node &n : read())
        if (n.has(atspi::Focusable) && n.has(atspi::Showing))
            QVERIFY2(!n.name.trimmed().isEmpty(),
                     qPrintable(u"unnamed, can take the focus: ["_s + n.role + u"] "_s + n.path));
    QStringList names;
    for (const atspi::Node &n : nodes)
        names << n.name;
    for (auto *item : window->findChildren<Pressable *>())
        if (item->isVisible() && (qobject_cast<SidebarItem *>(item) || qobject_cast<NavItem *>(item))) {
            const QString name = QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name);
            QVERIFY2(names.contains(name), qPrintable(u"navigation not reached: "_s + name));
        }
}

void tst_Atspi::pressKeepsTheFocus_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("where"); // a location, or a scene over the console
    QTest::addColumn<int>("width");
    // Names of the controls pressed by Return, in turn; "…*" a name's start.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("field");   // a field typed in first
    QTest::addColumn<QString>("focused"); // words the focused node's name holds after the last press
    for (const int width : {1280, 360}) {
        const QString w = u" "_s + QString::number(width);
        QTest::newRow(qPrintable(u"send reply"_s + w)) << u"employee"_s << u"/reports/2025-06-06"_s << width
                                                       << QStringList{u"Send reply"_s} << u"Reply"_s << u"Reply"_s;
        // The server here takes nothing: the changes stay, and so does the
        // focus on the button pressed.
        QTest::newRow(qPrintable(u"save attendance"_s + w))
            << u"staff"_s << u"/hr/attendance"_s << width << QStringList{u"Mark all present"_s, u"Save attendance"_s}
            << QString() << u"Save attendance"_s;
        QTest::newRow(qPrintable(u"attendance day"_s + w))
            << u"staff"_s << u"/hr/attendance"_s << width << QStringList{u"Fri, 12 Dec 2025"_s} << QString() << u"12"_s;
        // Closed, the drawer hands the focus back to the row that opened it.
        QTest::newRow(qPrintable(u"adjustment drawer"_s + w))
            << u"staff"_s << u"adjustment drawer"_s << width << QStringList{u"Done"_s} << QString()
            << u"Venkatesh Ramakrishnan, net"_s;
    }
    for (const int width : {1280, 360})
        QTest::newRow(qPrintable(u"reminder time "_s + QString::number(width)))
            << u"employee"_s << u"/me"_s << width << QStringList{u"Reminder time *"_s} << QString() << u":"_s;
    QTest::newRow("settings time 1280") << u"staff"_s << u"time picker"_s << 1280 << QStringList() << QString()
                                        << u"9"_s;
    QTest::newRow("mark reviewed 1280") << u"staff"_s << u"/hr/inbox/41"_s << 1280 << QStringList{u"Mark reviewed"_s}
                                        << QString() << QString();
    QTest::newRow("reviewed 360") << u"staff"_s << u"/hr/inbox/41"_s << 360 << QStringList{u"Reviewed"_s} << QString()
                                  << QString();
    QTest::newRow("inbox day 1280") << u"staff"_s << u"/hr/inbox"_s << 1280 << QStringList{u"12 Dec 2025"_s}
                                    << QString() << u"12"_s;
}

// The page's main buttons pressed by the keyboard, the server answering:
// afterwards one node has the focus as the bus tells it, shown and named
// (on the button, the field it cleared, or the chosen item of what it
// opened), never none.
void tst_Atspi::pressKeepsTheFocus()
{
    QFETCH(QString, area);
    QFETCH(QString, where);
    QFETCH(int, width);
    QFETCH(QStringList, presses);
    QFETCH(QString, field);
    QFETCH(QString, focused);
    Running app;
    QVERIFY(app.start(area, where, QSize(width, 800)));
    QWidget *window = app.window;
    const std::function<void()> settle = [&] { app.settle(); };
    const auto named = [&](const QString &name) -> QWidget * {
        QWidget *found = nullptr;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
                    i && (i->text(QAccessible::Name) == name ||
                          (name.endsWith(u'*') && i->text(QAccessible::Name).startsWith(name.chopped(1)))))
                    found = w;
        return found;
    };
    // A reader hearing the focus move, heard to be listening.
    atspi::FocusListener ears(m_reader->address());
    QVERIFY(QTest::qWaitFor(
        [&] {
            QWidget *at = QApplication::focusWidget();
            if (!at)
                at = focus::firstIn(app.router->currentPage());
            if (!at)
                return false;
            at->clearFocus();
            at->setFocus(Qt::TabFocusReason);
            QTest::qWait(50);
            return !ears.events.isEmpty();
        },
        15000));
    if (!field.isEmpty()) {
        QWidget *edit = nullptr;
        QTRY_VERIFY2((edit = named(field)), qPrintable(field));
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, u"Added the photographs"_s);
        settle();
    }
    qsizetype lastPress = 0;
    for (const QString &name : presses) {
        QWidget *control = nullptr;
        QTRY_VERIFY2((control = named(name)), qPrintable(name));
        control->setFocus(Qt::TabFocusReason);
        settle();
        QTest::qWait(50);
        lastPress = ears.events.size();
        QTest::keyClick(control, Qt::Key_Return);
        settle();
    }
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(20);
        settle();
    }

    const atspi::Tree tree = read();
    const QString seen = atspi::dump(tree);
    // A list or a grid has the focus with its current row or cell: the
    // innermost is what the reader speaks.
    QList<int> holding;
    for (int i = 0; i < tree.size(); ++i)
        if (tree.at(i).has(atspi::Focused) && (holding.isEmpty() || !isUnder(tree, i, holding.constLast())))
            holding << i;
        else if (tree.at(i).has(atspi::Focused))
            holding.last() = i;
    QStringList said;
    for (const int i : holding)
        said << u"["_s + tree.at(i).role + u"] "_s + tree.at(i).name + u" "_s + tree.at(i).path;
    QVERIFY2(holding.size() == 1, qPrintable(u"focused: "_s + said.join(u", "_s)));
    const atspi::Node &node = tree.at(holding.first());
    QString line = u"["_s + node.role + u"] "_s + node.name;
    for (QObject *o = QApplication::focusWidget(); o; o = o->parent())
        line += u" < "_s + QString::fromLatin1(o->metaObject()->className());
    QVERIFY2(!node.name.trimmed().isEmpty(), qPrintable(line));
    QVERIFY2(node.has(atspi::Showing), qPrintable(line));
    QVERIFY2(node.name.contains(focused), qPrintable(line));
    QVERIFY2(node.role != u"filler"_s && node.role != u"panel"_s, qPrintable(line));
    // No stop on the way: after the last press a reader hears the focus
    // come to no other node first, but for what holds it (a dialog, a list
    // named before its row).
    QStringList stops;
    for (qsizetype i = lastPress; i < ears.events.size(); ++i)
        if (const QString &path = ears.events.at(i).path; ears.events.at(i).focused && path != node.path)
            if (const int at = nodeAt(tree, path); at < 0 || !isUnder(tree, holding.first(), at))
                stops << path;
    if (!stops.isEmpty()) {
        QStringList heard;
        for (const atspi::Node &n : m_reader->nodes(node.service, stops))
            heard << u"["_s + n.role + u"] "_s + n.name;
        QVERIFY2(false, qPrintable(u"heard on the way: "_s + heard.join(u", "_s) + u"; then "_s + line));
    }
    // And where the person looks: on screen, inside the window's view.
    QWidget *holder = QApplication::focusWidget();
    QVERIFY2(holder && !holder->visibleRegion().isEmpty(), qPrintable(u"out of view: "_s + line));
    const QRect place(holder->mapTo(window, QPoint(0, 0)), holder->size());
    QVERIFY2(window->rect().intersects(place),
             qPrintable(u"off the window at "_s + QString::number(place.y()) + u": "_s + line));
}

void tst_Atspi::outcomeIsAnAlertHeardOnce_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("kind"); // "done", "error": a snack of that kind; "toast": the console's error toast
    QTest::addColumn<QString>("text");
    QTest::newRow("reply sent") << u"employee"_s << u"done"_s << u"Reply sent"_s;
    QTest::newRow("print failed") << u"employee"_s << u"error"_s << u"Couldn't print the payslip."_s;
    QTest::newRow("adjustment toast") << u"staff"_s << u"toast"_s << u"Couldn't save the adjustment."_s;
}

// A snack or toast is an alert: the program sends the alert's event for it
// once, as it comes up (what the bridge passes on of it), and a reader finds
// it on screen with the alert's role, named by its words.
void tst_Atspi::outcomeIsAnAlertHeardOnce()
{
    QFETCH(QString, area);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    Running app;
    QVERIFY(app.start(area, area == u"employee"_s ? u"/today"_s : u"/hr"_s, QSize(1280, 800)));
    QWidget *page = app.router->currentPage();
    static QList<QObject *> alerts;
    static QAccessible::UpdateHandler before = nullptr;
    alerts.clear();
    const auto listen = [](QAccessibleEvent *event) {
        if (event->type() == QAccessible::Alert)
            alerts << event->object();
        if (before) {
            before(event);
            return;
        }
        // On to the bridge, as without a handler.
        const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(self);
    };
    before = QAccessible::installUpdateHandler(listen);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(before); });
    // A reader speaks an alert as it comes to be shown: what it hears on the
    // bus, not what the program sent to its bridge, is what counts.
    atspi::EventListener ears(m_reader->address(), {u"object:state-changed:showing"_s});
    QLabel probe(u"probe"_s, page);
    QVERIFY(QTest::qWaitFor(
        [&] {
            probe.hide();
            probe.show();
            QTest::qWait(50);
            return !ears.events.isEmpty();
        },
        15000));
    probe.hide();
    app.settle();
    QTest::qWait(100);
    const qsizetype heardBefore = ears.events.size();
    if (kind == u"toast"_s)
        staff::toast(page, text, true);
    else
        showSnack(page, text, {.kind = kind == u"error"_s ? SnackKind::error : SnackKind::success});
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(30);
        app.settle();
    }
    FloatingBar *bar = OverlayHost::of(page)->bar();
    QVERIFY(bar);
    QCOMPARE(alerts, QList<QObject *>{bar});
    const atspi::Tree tree = read();
    QList<int> shown;
    for (const int i : nodesSaying(tree, text))
        if (tree.at(i).role.startsWith(u"alert"_s) && tree.at(i).name == text && tree.at(i).has(atspi::Showing))
            shown << i;
    QVERIFY2(shown.size() == 1, qPrintable(atspi::dump(tree)));
    const QString alertPath = tree.at(shown.first()).path;
    QStringList heard;
    int showings = 0;
    for (qsizetype i = heardBefore; i < ears.events.size(); ++i) {
        const atspi::EventListener::Event &e = ears.events.at(i);
        heard << atspi::EventListener::say(e);
        if (e.path == alertPath && e.detail == u"showing"_s && e.value == 1)
            ++showings;
    }
    QVERIFY2(showings == 1, qPrintable(alertPath + u" heard:\n"_s + heard.join(u"\n"_s)));
}

QTEST_MAIN(tst_Atspi)
#include "tst_atspi.moc"
