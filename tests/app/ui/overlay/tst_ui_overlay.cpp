/*
 * Drives snack bars, pending notes, confirm dialogs and sheets in a real window with synthetic
 * mouse and key events, and checks what is on screen, what has the focus and what answer comes
 * back. Each test row gets a fresh window and stage from init(), and cleanup() takes them down in
 * the opposite order. Lifetimes are tested by advancing the stage's clock, not by waiting. What
 * settles through the event loop is polled with the QTRY macros, while plain comparisons mark what
 * must already hold when the call returns. Dialogs and sheets hand back a task, which a test keeps
 * while it acts on the overlay and then awaits.
 */
#include "AsyncTest.h"
#include "QuietStage.h"
#include "Settle.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/async/RunDetached.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/FootBar.h"
#include "ui/OverlayHost.h"
#include "ui/PendingNote.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSheet.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// The search goes through the whole tree below the window, so a bar that has been replaced but is
// still on screen counts too. Tests that expect one bar or none therefore poll this size rather
// than read it once.
QList<SnackBar *> visibleSnacks(QWidget *window)
{
    QList<SnackBar *> out;
    for (SnackBar *bar : window->findChildren<SnackBar *>()) {
        if (bar->isVisible())
            out.append(bar);
    }
    return out;
}

// A control of the page that answers Escape itself (a page going back, a
// field clearing its text).
class EscapeTaker : public QLineEdit
{
public:
    // Counts the Escape presses that got as far as this field. It must stay 0 whenever the snack
    // is meant to take the key first.
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            ++taken;
            // Accepting the event stops it from travelling on to the parent widgets, and the base
            // class never sees this key.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

ConfirmDialogOptions deleteQuestion()
{
    return {.icon = 0xE872,
            .title = u"Delete draft?"_s,
            .message = u"This cannot be undone."_s,
            .confirmLabel = u"Delete"_s,
            .destructive = true};
}

// Returns null once the dialog object is gone, so the tests that poll for null wait for its
// deletion and not merely for it to be hidden.
ConfirmDialog *openDialog(QWidget *window)
{
    return window->findChild<ConfirmDialog *>();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. init() and cleanup() run around every row, initTestCase() once before them all, so
// no row may count on a window or a snack left by another.
class tst_UiOverlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void init();
    void cleanup();

    void secondSnackReplacesFirst();
    void snackLifetime_data();
    void snackLifetime();
    void pendingSnackLooksPending_data();
    void pendingSnackLooksPending();
    void pendingNoteEndsWithItsCheck_data();
    void pendingNoteEndsWithItsCheck();
    void snackActionRunsOnceAndCloses();
    void snackSwipedDown();
    void snackLeavesPageClickable();
    void snackShownBeforeItsWindow();
    void snackStandsAboveActionBar_data();
    void snackStandsAboveActionBar();
    void actionSnackClosedFromTheDesktop_data();
    void actionSnackClosedFromTheDesktop();
    void snackTakesClicksOnlyWhereDrawn();
    void snackLeavesAFieldItsClick_data();
    void snackLeavesAFieldItsClick();
    void snackMessageTakesThreeLinesAtMost_data();
    void snackMessageTakesThreeLinesAtMost();
    void escapeClosesSnackFromAnywhere_data();
    void escapeClosesSnackFromAnywhere();

    void confirmAnswers_data();
    void confirmAnswers();
    void confirmWithAnimations();
    void focusStaysInsideDialog();
    void callerDestroyedWhileOpen();
    void windowDestroyedWhileOpen();

    void sheetResults_data();
    void sheetResults();

private:
    // Made before the window and reset after it, so widgets can still reach the stage's clock and
    // settings while they are being destroyed.
    std::unique_ptr<test::QuietStage> m_stage;
    // Has no parent, so cleanup() deletes it. A test that deletes the window itself must set this
    // to null, or it would be deleted twice.
    QWidget *m_window = nullptr;
    // Belongs to m_window through its layout and dies with it, so it must not be touched after the
    // window is deleted.
    QLineEdit *m_pageField = nullptr;
};

void tst_UiOverlay::init()
{
    // Most cases run without motion so every step lands at once; one case
    // below runs the real animations.
    m_stage = std::make_unique<test::QuietStage>();
    m_window = new QWidget;
    m_window->resize(800, 600);
    auto *layout = new QVBoxLayout(m_window);
    m_pageField = new QLineEdit;
    layout->addWidget(m_pageField);
    layout->addStretch(1);
    m_window->show();
    // QApplication::focusWidget() is only meaningful while the window is active, and many cases
    // compare against it. The wait comes before setFocus() so that the page field really holds the
    // focus when a test starts.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_pageField->setFocus();
}

void tst_UiOverlay::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // Objects handed to deleteLater() would otherwise wait for an event loop and could live on
    // into the next row. They are flushed here while the stage still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_stage.reset();
}

void tst_UiOverlay::secondSnackReplacesFirst()
{
    showSnack(m_window, u"Draft saved"_s);
    // The second call comes before the event loop has run again, so this covers a bar replaced at
    // once. The third message below covers one replaced after it has settled.
    showSnack(m_window, u"Report filed"_s, {.kind = SnackKind::success});
    QTRY_COMPARE(visibleSnacks(m_window).size(), 1);
    QCOMPARE(visibleSnacks(m_window).first()->message(), u"Report filed"_s);
    QCOMPARE(OverlayHost::of(m_window)->snackBar()->message(), u"Report filed"_s);
    // A third one while the second is showing: still one bar.
    showSnack(m_window, u"Offline"_s, {.kind = SnackKind::error});
    // The host may have no bar for a moment, so null is read as an empty string and the polling
    // goes on instead of dereferencing it.
    QTRY_COMPARE(OverlayHost::of(m_window)->snackBar() ? OverlayHost::of(m_window)->snackBar()->message() : QString(),
                 u"Offline"_s);
    QTRY_COMPARE(visibleSnacks(m_window).size(), 1);
}

void tst_UiOverlay::snackLifetime_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("held"); // "pointer": the pointer rests on its message ("pointer on action": on
                                       // its action); "focus": its action has the focus; "pointer gone": rested
                                       // on it, then left
    QTest::addColumn<int>("advanceMs");
    QTest::addColumn<bool>("stillThere");
    // These two rows lie 1 ms either side of the limit: at 3999 the bar must stand, at 4000 it
    // must go. The 7999 and 8000 rows below do the same for a bar with an action.
    QTest::newRow("plain, just before 4 s") << QString() << QString() << 3999 << true;
    QTest::newRow("plain, at 4 s") << QString() << QString() << 4000 << false;
    QTest::newRow("plain, the pointer on it, a minute later") << QString() << u"pointer"_s << 60000 << true;
    // A bar from another page does not stand over the next one for long.
    QTest::newRow("with an action, just before 8 s") << u"Undo"_s << QString() << 7999 << true;
    QTest::newRow("with an action, at 8 s") << u"Undo"_s << QString() << 8000 << false;
    QTest::newRow("with an action, the pointer on it, a minute later") << u"Undo"_s << u"pointer"_s << 60000 << true;
    QTest::newRow("with an action, the pointer on the action, a minute later")
        << u"Undo"_s << u"pointer on action"_s << 60000 << true;
    QTest::newRow("with an action, its action focused, a minute later") << u"Undo"_s << u"focus"_s << 60000 << true;
    // The time starts again once the pointer left: a full 8 s from then.
    QTest::newRow("with an action, the pointer gone, just before 8 s")
        << u"Undo"_s << u"pointer gone"_s << 7999 << true;
    QTest::newRow("with an action, the pointer gone, 8 s later") << u"Undo"_s << u"pointer gone"_s << 8000 << false;
    // A mouse left still where the bar comes up does not hold it.
    QTest::newRow("with an action, under a still pointer, 8 s later") << u"Undo"_s << u"still"_s << 8000 << false;
    // The page typed in goes (Back) and the focus moves on to the bar, next
    // in the Tab chain: the person did not bring it there.
    QTest::newRow("with an action, focus pushed on from a page gone, 8 s later")
        << u"Undo"_s << u"pushed"_s << 8000 << false;
}

void tst_UiOverlay::pendingSnackLooksPending_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// A result still awaited is neither good nor bad news: its mark is drawn in
// the text's colour, never the success green, and it stays until replaced.
void tst_UiOverlay::pendingSnackLooksPending()
{
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    // The theme is shared by the whole program. The guard puts it back to light even when a failed
    // check returns early, so a dark row cannot colour the tests after it.
    const auto restore = qScopeGuard([] { theme().setAppearance(Appearance::light); });
    showSnack(m_window, u"No answer yet. Checking whether it was saved…"_s, {.kind = SnackKind::pending});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QCOMPARE(bar->kind(), SnackKind::pending);
    // A minute is far beyond the 4 s and 8 s after which other bars leave. Comparing the pointer
    // then proves that it is the same bar, not a new one with the same text.
    m_stage->clock.advance(60000);
    QCoreApplication::processEvents();
    QCOMPARE(OverlayHost::of(m_window)->snackBar(), bar);
    // The positions below are image pixels, so they match the bar's layout at a device pixel ratio
    // of 1. The saved copy is there to be looked at; no check reads it.
    const QImage shot = bar->grab().toImage();
    shot.save(QDir::temp().filePath(dark ? u"vuv-pending-snack-dark.png"_s : u"vuv-pending-snack-light.png"_s));
    // The mark: 16 px from the left, 20 px square, centred in height.
    const QColor green = theme().vuv().status(TaskStatus::completed).strong;
    const QColor ink = theme().colors().onInverseSurface;
    int inked = 0;
    // For a bar 48 px high the rows run from (48 - 20) / 2 = 14 up to but not including (48 + 20)
    // / 2 = 34, which gives 20 rows of 20 pixels, 400 in all.
    for (int y = (shot.height() - 20) / 2; y < (shot.height() + 20) / 2; ++y)
        for (int x = 16; x < 36; ++x) {
            const QColor px = shot.pixelColor(x, y);
            // Adds up the differences of the three channels and allows less than 40. A pixel off
            // by 13 in each gives 39 and still counts as the colour; one more step in any channel
            // gives 40 and does not. Smoothed edges thus need not match exactly.
            const auto near = [&px](const QColor &c) {
                return std::abs(px.red() - c.red()) + std::abs(px.green() - c.green()) +
                           std::abs(px.blue() - c.blue()) <
                       40;
            };
            QVERIFY2(!near(green), "a pending mark drawn in the success colour");
            inked += near(ink);
        }
    // The mark is a thin shape on a 400 pixel square, so a little over 20 matching pixels is
    // enough to prove that it was drawn.
    QVERIFY2(inked > 20, "no mark in the text's colour");
}

void tst_UiOverlay::pendingNoteEndsWithItsCheck_data()
{
    QTest::addColumn<QString>("how"); // how the check ends
    QTest::newRow("ends with nothing to say") << u"end"_s;
    QTest::newRow("the outcome replaces it") << u"outcome"_s;
    QTest::newRow("its page goes") << u"page gone"_s;
}

// The pending note never outlives its check, and never takes the outcome's
// message away with it.
void tst_UiOverlay::pendingNoteEndsWithItsCheck()
{
    QFETCH(QString, how);
    auto *page = new QWidget(m_window);
    {
        // The block stands for the running check: leaving it destroys the note. In the "end" row
        // nothing else happens, so the destructor alone has to take the bar away.
        PendingNote note;
        note.hold(showSnack(m_window, u"Checking…"_s, {.kind = SnackKind::pending}), page);
        QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
        QCOMPARE(OverlayHost::of(m_window)->snackBar()->kind(), SnackKind::pending);
        if (how == u"outcome"_s)
            showSnack(m_window, u"Saved"_s, {.kind = SnackKind::success});
        // Here the page dies while the note is still alive, so the bar must go because of the page
        // and not because of the note's destructor. The destructor then runs with both already
        // gone.
        if (how == u"page gone"_s) {
            delete page;
            QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
        }
    }
    QCoreApplication::processEvents();
    // One second is less than the 4 s a plain bar stays, so a bar that has gone by now did not
    // simply run out of time, and the outcome's message must still be up.
    m_stage->clock.advance(1000);
    const auto shown = [this] {
        SnackBar *bar = OverlayHost::of(m_window)->snackBar();
        return bar ? bar->message() : QString();
    };
    if (how == u"outcome"_s) {
        QTRY_COMPARE(shown(), u"Saved"_s);
    } else {
        QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
    }
    // Looks at every bar left in the window, not only the host's current one: a pending bar may
    // still be on its way out, but none may be standing.
    for (SnackBar *bar : m_window->findChildren<SnackBar *>())
        QVERIFY(bar->kind() != SnackKind::pending || bar->isLeaving());
}

void tst_UiOverlay::snackLifetime()
{
    QFETCH(QString, action);
    QFETCH(QString, held);
    QFETCH(int, advanceMs);
    QFETCH(bool, stillThere);
    // In the 800 by 600 window this is the point (400, 570). The pointer is put there before the
    // snack is shown, so the bar comes up under it without any movement; a check below makes sure
    // that it really lies inside the bar.
    const QPoint still(m_window->width() / 2, m_window->height() - 30);
    if (held == u"still"_s)
        QTest::mouseMove(m_window, still);
    QPointer<QWidget> page;
    if (held == u"pushed"_s) {
        page = new QWidget(m_window);
        // The page covers the top 200 px and its field takes the focus. Hiding the page later
        // makes Qt move the focus on to the next widget by itself.
        page->setGeometry(0, 0, 800, 200);
        auto *field = new QLineEdit(page);
        page->show();
        field->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), field);
    }
    // The handler is passed even in the plain rows, where the label is empty. Those rows expect
    // the 4 s limit, so a handler without a label must not make the bar count as one with an
    // action.
    showSnack(m_window, u"Task removed"_s, {.action = action, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QTRY_COMPARE(bar->presence(), 1.0);
    if (held == u"still"_s)
        QVERIFY(QRect(bar->mapTo(m_window, QPoint(0, 0)), bar->size()).contains(still));
    if (held.startsWith(u"pointer"_s)) {
        // Most of the time passes first with the pointer moved across the
        // window onto the bar's message (or its action), as a mouse goes.
        QWidget *part = held == u"pointer on action"_s ? bar->actionButton() : bar->findChild<VuvLabel *>();
        QVERIFY(part);
        // Two moves, first 4 px above the centre and then onto it, so the bar sees a pointer that
        // travels. A single jump could look like the still mouse of the "still" row.
        QTest::mouseMove(m_window, part->mapTo(m_window, part->rect().center() - QPoint(0, 4)));
        QTest::mouseMove(m_window, part->mapTo(m_window, part->rect().center()));
        // Makes sure that the part itself lies under the pointer and is not covered, otherwise the
        // row would pass or fail for the wrong reason.
        QCOMPARE(QApplication::widgetAt(part->mapToGlobal(part->rect().center())), part);
        // 30 s is past both limits, so the bar can only still be there because the pointer holds
        // it.
        m_stage->clock.advance(30000);
        QCoreApplication::processEvents();
        QVERIFY(!bar->isLeaving());
        if (held == u"pointer gone"_s) {
            // The leave event is sent straight to the bar, so the release does not depend on how
            // the platform reports a moved cursor.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(bar, &leave);
        }
    } else if (held == u"focus"_s) {
        bar->actionButton()->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), bar->actionButton());
    } else if (held == u"pushed"_s) {
        // The focus lands inside the bar although no key or click put it there. The next line
        // confirms that it did, since otherwise the row would test nothing.
        page->hide();
        QVERIFY(bar->isAncestorOf(QApplication::focusWidget()));
    }
    // In the pointer rows this comes on top of the 30 s above. With the pointer gone, 30000 + 7999
    // ms have passed in all and the bar must still stand, which holds only if the full 8 s are
    // counted anew from the leave.
    m_stage->clock.advance(advanceMs);
    QCoreApplication::processEvents();
    if (stillThere) {
        QVERIFY(OverlayHost::of(m_window)->snackBar());
        QCOMPARE(visibleSnacks(m_window).size(), 1);
    } else {
        QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
    }
}

void tst_UiOverlay::snackActionRunsOnceAndCloses()
{
    int undone = 0;
    showSnack(m_window, u"Task removed"_s, {.action = u"Undo"_s, .onAction = [&undone] { ++undone; }});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QCOMPARE(bar->actionLabel(), u"Undo"_s);
    // The second call reaches a bar that has already been used. The handler must have run once by
    // then, with no event loop in between.
    bar->triggerAction();
    bar->triggerAction();
    QCOMPARE(undone, 1);
    QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
}

void tst_UiOverlay::snackSwipedDown()
{
    showSnack(m_window, u"Task removed"_s, {.action = u"Undo"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    // Near the left end and at half height, away from the buttons, so that the press starts a drag
    // and does not land on a control.
    const QPoint start(20, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    // A move event names no button of its own, so the held left button goes into the buttons
    // argument; without it the bar would see a hover and not a drag. A drag of 10 px must settle
    // back and one of 60 px must dismiss, so the threshold has to lie between them.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 10)),
                     bar->mapToGlobal(QPointF(start + QPoint(0, 10))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(0, 10));
    QVERIFY2(!bar->isLeaving(), "a short drag settles back");

    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QMouseEvent far(QEvent::MouseMove, QPointF(start + QPoint(0, 60)), bar->mapToGlobal(QPointF(start + QPoint(0, 60))),
                    Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &far);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(0, 60));
    QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
}

void tst_UiOverlay::snackLeavesPageClickable()
{
    showSnack(m_window, u"Saved"_s);
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    const QPoint onField = m_pageField->mapTo(m_window, m_pageField->rect().center());
    // childAt() gives the topmost widget that would take the mouse there. It must be the field
    // itself, so nothing the overlay adds may cover the free part of the page.
    QCOMPARE(m_window->childAt(onField), m_pageField);
}

void tst_UiOverlay::snackStandsAboveActionBar_data()
{
    // What happens after the snack showed on a page without an action bar.
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("barShows");
    QTest::newRow("a page with an action bar opens") << u"page"_s << true;
    QTest::newRow("the page's bar appears") << u"show"_s << true;
    QTest::newRow("the bar grows taller") << u"grow"_s << true;
    QTest::newRow("back to the page without a bar") << u"back"_s << false;
}

void tst_UiOverlay::snackStandsAboveActionBar()
{
    QFETCH(QString, then);
    QFETCH(bool, barShows);
    QWidget window;
    window.resize(800, 600);
    auto *pages = new QStackedWidget;
    auto *plain = new QWidget;
    auto *withBar = new QWidget;
    auto *column = new QVBoxLayout(withBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    // Any foot bar, without being named to the host.
    auto *bar = new FootBar;
    bar->setFixedHeight(72);
    column->addWidget(bar);
    pages->addWidget(plain);
    pages->addWidget(withBar);
    (new QVBoxLayout(&window))->addWidget(pages);
    window.layout()->setContentsMargins(0, 0, 0, 0);
    // The rows start differently: "back" and "grow" with the foot bar in view, "show" on its page
    // but with the bar hidden, and "page" on the plain page.
    if (then == u"back" || then == u"show" || then == u"grow")
        pages->setCurrentWidget(withBar);
    if (then == u"show")
        bar->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // "16 Dec report sent · View" stays until acted on.
    showSnack(&window, u"16 Dec report sent"_s, {.kind = SnackKind::success, .action = u"View"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(&window)->snackBar());
    SnackBar *snack = OverlayHost::of(&window)->snackBar();
    QTRY_COMPARE(snack->presence(), 1.0);

    if (then == u"page")
        pages->setCurrentWidget(withBar);
    else if (then == u"show")
        bar->show();
    else if (then == u"grow")
        bar->setFixedHeight(140);
    else
        pages->setCurrentWidget(plain);
    // Showing, resizing or switching posts layout requests. They have to be delivered before the
    // boxes are measured, or the old geometry would be compared.
    QCoreApplication::processEvents();

    const QRect onScreen(snack->mapTo(&window, QPoint(0, 0)), snack->size());
    if (barShows) {
        const QRect barBox(bar->mapTo(&window, QPoint(0, 0)), bar->size());
        QVERIFY(bar->isVisible());
        // bottom() is the last row inside a rectangle, so touching is allowed. In a window 600 px
        // high a 72 px bar starts at 528 and the snack may end at 527; grown to 140 px it starts
        // at 460 and the limit is 459.
        QVERIFY2(onScreen.bottom() < barBox.top(),
                 qPrintable(u"snack ends at %1, bar starts at %2"_s.arg(onScreen.bottom()).arg(barBox.top())));
    } else {
        // Without a foot bar the snack keeps 10 px from the window's edge: at 600 px its last row
        // is 589, and 589 + 1 = 600 - 10.
        QCOMPARE(onScreen.bottom() + 1, window.height() - 10);
    }
}

void tst_UiOverlay::actionSnackClosedFromTheDesktop_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close button clicked") << u"click"_s;
    QTest::newRow("Escape on the action") << u"escape on action"_s;
    QTest::newRow("Escape on the close button") << u"escape on close"_s;
}

void tst_UiOverlay::actionSnackClosedFromTheDesktop()
{
    QFETCH(QString, how);
    int viewed = 0;
    showSnack(m_window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [&viewed] { ++viewed; }});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    VuvIconButton *close = bar->closeButton();
    QVERIFY(close);
    QVERIFY(close->isVisible());
    QCOMPARE(close->toolTip(), u"Close"_s);
    QVERIFY(bar->rect().contains(QRect(close->pos(), close->size())));
    if (how == u"click") {
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    } else {
        QWidget *focus = close;
        if (how == u"escape on action") {
            for (Pressable *p : bar->findChildren<Pressable *>())
                if (p != close && p->text() == u"View"_s)
                    focus = p;
        }
        // The loop above leaves the focus on the close button when it finds no "View". This check
        // turns that into a failure, so the action row cannot silently repeat the other one.
        QVERIFY(focus != close || how == u"escape on close");
        focus->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    QVERIFY(bar->isLeaving());
    QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
    // Closing is not acting: neither the close button nor Escape on the action may run its
    // handler.
    QCOMPARE(viewed, 0);
    // A plain bar leaves by itself and carries no close button.
    showSnack(m_window, u"Draft saved"_s);
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    QVERIFY(!OverlayHost::of(m_window)->snackBar()->closeButton());
}

// The pointer reaches the page wherever no snack is drawn: past its rounded
// corners, and anywhere once it is leaving.
void tst_UiOverlay::snackTakesClicksOnlyWhereDrawn()
{
    // Fills the whole window and is shown before the snack, so the snack stacks above it. Any
    // point where the snack lets the mouse through then reports this widget.
    auto *under = new QWidget(m_window);
    under->setGeometry(m_window->rect());
    under->show();
    showSnack(m_window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QTRY_COMPARE(bar->presence(), 1.0);
    const QPoint origin = bar->mapTo(m_window, QPoint(0, 0));
    const QPoint middle = origin + QPoint(bar->width() / 2, bar->height() / 2);
    // One pixel in from the corner is inside the bar's rectangle but outside its rounded outline,
    // so a hit test by rectangle alone would fail here.
    const QPoint corner = origin + QPoint(1, 1);
    QVERIFY(bar->isAncestorOf(m_window->childAt(middle)) || m_window->childAt(middle) == bar);
    QCOMPARE(m_window->childAt(corner), under);
    bar->dismiss();
    QVERIFY(bar->isVisible() || !visibleSnacks(m_window).contains(bar));
    // No event has been processed since dismiss(), so the bar must let clicks through from that
    // call on, even while it is still fading.
    QCOMPARE(m_window->childAt(middle), under);
}

void tst_UiOverlay::snackLeavesAFieldItsClick_data()
{
    QTest::addColumn<bool>("lines"); // the field has several lines, else one
    QTest::addColumn<QString>("action");
    for (const bool lines : {false, true}) {
        QTest::addRow("%s, a plain bar", lines ? "lines" : "line") << lines << QString();
        QTest::addRow("%s, a bar with an action", lines ? "lines" : "line") << lines << u"Open"_s;
    }
}

// A lasting bar from another page stands where the person clicks into a
// field ("Plan for tomorrow"): the click is the field's, the words typed
// go into it, and the bar moves clear of the field they type in.
void tst_UiOverlay::snackLeavesAFieldItsClick()
{
    QFETCH(bool, lines);
    QFETCH(QString, action);
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    QWidget *field = nullptr;
    if (lines) {
        plain = new QPlainTextEdit(u"Plan"_s, m_window);
        field = plain;
        // Both fields reach into the strip where the bar stands. The bar ends at row 589 of 600,
        // and this field covers rows 480 to 589, the single line below 550 to 585.
        plain->setGeometry(20, 480, 760, 110);
    } else {
        line = new QLineEdit(u"Plan"_s, m_window);
        field = line;
        line->setGeometry(20, 550, 760, 36);
    }
    field->show();
    showSnack(m_window, u"Reply sent"_s, {.action = action, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QTRY_COMPARE(bar->presence(), 1.0);
    const QRect fieldBox(field->mapTo(m_window, QPoint(0, 0)), field->size());
    // A function and not a stored rectangle, because the bar moves later and the polling has to
    // read its place afresh each time. The field's box stays put.
    const auto barBox = [&] { return QRect(bar->mapTo(m_window, QPoint(0, 0)), bar->size()); };
    QVERIFY2(barBox().intersects(fieldBox), "the bar should stand over the field to begin with");
    // On the bar's message, well right of the field's text.
    const QPoint onBar(bar->width() / 3, bar->height() / 2);
    QVERIFY(fieldBox.contains(bar->mapTo(m_window, onBar)));
    // The click goes to the bar itself, so the field gets the focus only if the bar passes the
    // click on.
    QTest::mouseClick(bar, Qt::LeftButton, {}, onBar);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, u" for tomorrow"_s);
    // The position must be passed on as well as the focus. A new QPlainTextEdit has its caret
    // before its text, so the words land behind "Plan" only if the click to the right of it moved
    // the caret there.
    QCOMPARE(lines ? plain->toPlainText() : line->text(), u"Plan for tomorrow"_s);
    QVERIFY(!bar->isLeaving());
    QTRY_VERIFY2(!barBox().intersects(fieldBox), "the bar still stands over the field typed in");
    // The row's name becomes part of the file name with its spaces turned into dashes, such as
    // "lines,-a-plain-bar", so the rows do not overwrite each other's picture.
    m_window->grab().save(
        QDir::temp().filePath(u"vuv-snack-clear-of-field-%1.png"_s.arg(QTest::currentDataTag()).replace(u' ', u'-')));
    // Its own button keeps its click.
    if (!action.isEmpty()) {
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton, {}, bar->closeButton()->rect().center());
        QVERIFY(bar->isLeaving());
    }
}

void tst_UiOverlay::snackMessageTakesThreeLinesAtMost_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cut");
    const QString server = u"The server could not save the report. "_s.repeated(80); // about 3,000 characters
    QTest::newRow("short at 360") << 360 << u"16 Dec report sent"_s << false;
    QTest::newRow("3,000 characters at 360") << 360 << server << true;
    QTest::newRow("3,000 characters at 1280") << 1280 << server << true;
}

// A server's long error text must not climb up the window: three lines at
// most, the last ending with "…", the whole text kept for assistive technology.
void tst_UiOverlay::snackMessageTakesThreeLinesAtMost()
{
    QFETCH(int, width);
    QFETCH(QString, message);
    QFETCH(bool, cut);
    // Set before the snack is shown, so that the message is wrapped for this width from the start.
    m_window->resize(width, 700);
    showSnack(m_window, message, {.kind = SnackKind::error, .action = u"Retry"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QTRY_COMPARE(bar->presence(), 1.0);
    auto *label = bar->findChild<VuvLabel *>();
    QVERIFY(label);
    const qreal line = QFontMetricsF(label->textStyle().font()).lineSpacing();
    const QString shown = label->shownText();
    // The two checks work both ways: a cut text must end with the ellipsis and differ from the
    // message, a short one must be shown whole and without it.
    QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
    QCOMPARE(shown == message, !cut);
    // Three lines and the bar's paddings (6 + 8 above and below).
    QVERIFY2(bar->height() <= int(std::ceil(3 * line)) + 28,
             qPrintable(u"%1 px high, a line is %2"_s.arg(bar->height()).arg(line)));
    // The label must be as tall as its own wrapped text needs, give or take 1 px of rounding.
    // Otherwise the height limit above could be met by clipping the last line.
    QVERIFY(label->height() + 1 >= label->heightForWidth(label->width()));
    QCOMPARE(bar->accessibleName(), message);
}

void tst_UiOverlay::escapeClosesSnackFromAnywhere_data()
{
    // Where the keyboard is when Escape is pressed.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a field of the page") << u"field"_s << true;
    QTest::newRow("no focus widget") << u"none"_s << true;
    QTest::newRow("a control answering Escape itself") << u"taker"_s << true;
    QTest::newRow("the snack's action") << u"action"_s << true;
    QTest::newRow("a dialog is open") << u"dialog"_s << false;
}

// Escape closes the snack wherever the focus is in its window, before the
// page's own Escape (back) runs; an open dialog takes its Escape first.
void tst_UiOverlay::escapeClosesSnackFromAnywhere()
{
    QFETCH(QString, focus);
    QFETCH(bool, closes);
    // A page's Escape for "back" (a dialog has none over it).
    int wentBack = 0;
    if (closes) {
        auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
        // Qt offers a key to shortcuts before the focus widget gets it as a key press. A count
        // that stays 0 therefore means that the snack took Escape even earlier than that.
        connect(back, &QShortcut::activated, m_window, [&wentBack] { ++wentBack; });
    }
    showSnack(m_window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
    QTRY_VERIFY(OverlayHost::of(m_window)->snackBar());
    SnackBar *bar = OverlayHost::of(m_window)->snackBar();
    QTRY_COMPARE(bar->presence(), 1.0);
    QWidget *target = m_pageField;
    // Added in every row, not only in the one that focuses it, because the check on its count runs
    // in all rows where the snack closes.
    auto *taker = new EscapeTaker;
    m_window->layout()->addWidget(taker);
    if (focus == u"taker") {
        taker->setFocus(Qt::TabFocusReason);
        target = taker;
    } else if (focus == u"none") {
        // With no focus widget the key goes to the window itself, so the snack cannot rely on some
        // child passing Escape up to it.
        QApplication::focusWidget()->clearFocus();
        target = m_window;
    } else if (focus == u"action") {
        for (Pressable *p : bar->findChildren<Pressable *>())
            if (p->text() == u"View"_s)
                target = p;
        target->setFocus(Qt::TabFocusReason);
    }
    // Only the dialog row asks a question. The task is kept here so that its answer can be read
    // after Escape has been pressed.
    std::optional<QCoro::Task<bool>> asked;
    if (focus == u"dialog") {
        asked.emplace(showConfirmDialog(m_pageField, deleteQuestion()));
        QTRY_VERIFY(openDialog(m_window) && openDialog(m_window)->isVisible());
        target = QApplication::focusWidget();
    }
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Escape);
    // Read straight after the key, without polling: the snack starts to leave during the key
    // press, or, under a dialog, is not touched at all.
    QCOMPARE(bar->isLeaving(), closes);
    if (closes) {
        QCOMPARE(wentBack, 0);
        QCOMPARE(taker->taken, 0);
        QTRY_COMPARE(visibleSnacks(m_window).size(), 0);
        // The focus stays in the page, not in the bar that went.
        QVERIFY(!QApplication::focusWidget() || m_window->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == m_window);
    } else {
        // The same Escape must have answered the dialog with no, and the snack must still be
        // standing afterwards.
        QCOMPARE(test::await(std::move(*asked)), false);
        QCOMPARE(visibleSnacks(m_window).size(), 1);
    }
}

// A bar placed while its window is still hidden must still take its own clicks.
void tst_UiOverlay::snackShownBeforeItsWindow()
{
    QWidget window;
    window.resize(400, 300);
    showSnack(&window, u"Saved"_s, {.action = u"Undo"_s, .onAction = [] {}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SnackBar *bar = OverlayHost::of(&window)->snackBar();
    QVERIFY(bar && bar->isVisible());
    // A bar that worked out its clickable area while the window was hidden could end up with none.
    // The centre has to hit the bar or something inside it.
    QWidget *hit = window.childAt(bar->mapTo(&window, bar->rect().center()));
    QVERIFY(hit == bar || bar->isAncestorOf(hit));
}

void tst_UiOverlay::confirmAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirm button") << u"confirm"_s << true;
    QTest::newRow("cancel button") << u"cancel"_s << false;
    QTest::newRow("escape") << u"escape"_s << false;
    QTest::newRow("barrier click") << u"barrier"_s << false;
    QTest::newRow("confirm by keyboard") << u"enter"_s << true;
}

void tst_UiOverlay::confirmAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    auto task = showConfirmDialog(m_pageField, deleteQuestion());
    // Found without running the event loop, so the dialog must exist as soon as
    // showConfirmDialog() returns. It is looked up from the window although the call was given the
    // page field.
    ConfirmDialog *dialog = openDialog(m_window);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog);

    if (how == u"confirm")
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else if (how == u"cancel")
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == u"enter") {
        // The focus is set explicitly, so this row does not depend on which button the dialog
        // focuses when it opens.
        dialog->confirmButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->confirmButton(), Qt::Key_Return);
    } else {
        // The corner of the window lies outside the centred dialog.
        QWidget *under = m_window->childAt(QPoint(5, 5));
        QVERIFY(under && !dialog->isAncestorOf(under) && under != m_pageField);
        // mouseClick() takes a position in the target's own coordinates, so the window's corner
        // point is mapped into whichever widget lies there.
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(m_window, QPoint(5, 5)));
    }
    QCOMPARE(test::await(std::move(task)), answer);
    QTRY_VERIFY(!openDialog(m_window));
    // The page field had the focus before the question, and every way of answering must give it
    // back.
    QCOMPARE(QApplication::focusWidget(), m_pageField);
}

void tst_UiOverlay::confirmWithAnimations()
{
    // Turns motion back on for this test alone; the stage is made anew for the next one. It must
    // come before the dialog is shown.
    m_stage->a11y.setReducedMotionSetting(false);
    auto task = showConfirmDialog(m_window, deleteQuestion());
    ConfirmDialog *dialog = openDialog(m_window);
    // The cast is unchecked and relies on the dialog carrying exactly this effect. The scale is
    // read before any event is processed, since after a wait it could already have reached 1.
    auto *effect = static_cast<ScaleFadeEffect *>(dialog->graphicsEffect());
    QVERIFY(effect->scale() < 1);
    QTRY_COMPARE(effect->scale(), 1.0);
    QCOMPARE(effect->opacity(), 1.0);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QCOMPARE(test::await(std::move(task)), true);
    QTRY_VERIFY(!openDialog(m_window));
}

void tst_UiOverlay::focusStaysInsideDialog()
{
    auto task = showConfirmDialog(m_window, deleteQuestion());
    ConfirmDialog *dialog = openDialog(m_window);
    QTRY_VERIFY(dialog->isVisible());
    QSet<QWidget *> visited;
    // Backtab on even turns and Tab on odd ones, so the focus steps to a neighbour and back three
    // times. Two visited widgets show that the keys do move the focus and that it returns to where
    // it was.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(dialog->isAncestorOf(focus), "Tab left the dialog");
        visited.insert(focus);
    }
    QCOMPARE(visited.size(), 2);
    // A page that grabs focus meanwhile does not get it.
    m_pageField->setFocus();
    QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(test::await(std::move(task)), false);
}

void tst_UiOverlay::callerDestroyedWhileOpen()
{
    // A widget of its own, so that it can be deleted while the window and the dialog in it live
    // on.
    auto *caller = new QWidget(m_window);
    caller->show();
    bool called = false;
    runDetached(caller, showConfirmDialog(caller, deleteQuestion()),
                std::function<void(bool)>([&called](bool) { called = true; }));
    ConfirmDialog *dialog = openDialog(m_window);
    QVERIFY(dialog);
    delete caller;
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!openDialog(m_window));
    // A callback may still be queued when the dialog has gone. It is given the chance to run
    // first, or the check that it was not called would prove nothing.
    test::deliverQueued();
    QVERIFY(!called);
}

void tst_UiOverlay::windowDestroyedWhileOpen()
{
    auto task = showConfirmDialog(m_window, deleteQuestion());
    auto sheet = showVuvSheet(m_window, u"Notifications"_s, nullptr);
    // Both tasks are still pending here. Destroying the window must finish them with the same
    // results as a dismissal, no for the dialog and an invalid value for the sheet, or the awaits
    // below would never get their answer.
    delete m_window;
    m_window = nullptr;
    QCOMPARE(test::await(std::move(task)), false);
    QVERIFY(!test::await(std::move(sheet)).isValid());
}

void tst_UiOverlay::sheetResults_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("result");
    // An invalid QVariant is the result of a sheet closed without a choice, so the three ways of
    // dismissing it must look alike to the caller.
    QTest::newRow("close button") << u"close"_s << QVariant();
    QTest::newRow("escape") << u"escape"_s << QVariant();
    QTest::newRow("barrier click") << u"barrier"_s << QVariant();
    QTest::newRow("content picks a value") << u"pick"_s << QVariant(u"report-id:42"_s);
}

void tst_UiOverlay::sheetResults()
{
    QFETCH(QString, how);
    QFETCH(QVariant, result);
    // The button is made inside the builder and goes away with the sheet. The guarded pointer
    // turns null then instead of dangling.
    QPointer<VuvButton> pick;
    auto task = showVuvSheet(m_window, u"Notifications"_s, [&pick](VuvSheet *sheet) {
        pick = new VuvButton(u"Open"_s, VuvButtonVariant::primary, VuvButtonSize::medium);
        // Holding the plain sheet pointer works because the button is part of that sheet's
        // content. The value given to close() is what the awaited task returns.
        pick->setOnPressed([sheet] { sheet->close(u"report-id:42"_s); });
        return pick.data();
    });
    auto *sheet = m_window->findChild<VuvSheet *>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    // bottom() is the last row inside the rectangle, so in a window 600 px high it must be 599:
    // the sheet stands flush on the lower edge.
    QCOMPARE(sheet->geometry().bottom(), m_window->height() - 1);
    QCOMPARE(sheet->title(), u"Notifications"_s);

    if (how == u"close")
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == u"pick")
        QTest::mouseClick(pick, Qt::LeftButton);
    else {
        QWidget *under = m_window->childAt(QPoint(5, 5));
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(m_window, QPoint(5, 5)));
    }
    QCOMPARE(test::await(std::move(task)), result);
    QTRY_VERIFY(!m_window->findChild<VuvSheet *>());
}

// Provides main() with a QApplication, which widgets need. The include after it brings in the
// generated code for Q_OBJECT, needed here because the class is declared in a source file and not
// in a header.
QTEST_MAIN(tst_UiOverlay)
#include "tst_ui_overlay.moc"
