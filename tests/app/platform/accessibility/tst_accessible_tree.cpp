// What an assistive technology finds of the widgets the program shapes its
// tree for: children taken out, boxes around fields, multi-line fields.
#include "platform/accessibility/AccessibleTree.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// Lists the objects behind a node's children in the order the node reports them, so one comparison
// checks count, order and identity.
QList<QObject *> childObjects(QAccessibleInterface *node)
{
    QList<QObject *> list;
    for (int i = 0; i < node->childCount(); ++i)
        list << node->child(i)->object();
    return list;
}

} // namespace

// Each test builds real widgets and then asks QAccessible for their nodes, so what is checked is
// the tree a screen reader would walk, not the widgets' own state.
class tst_AccessibleTree : public QObject
{
    Q_OBJECT

private slots:
    // Comes before any node is asked for: QAccessible keeps the interface it first makes for an
    // object, so a widget queried earlier would keep its stock one.
    void initTestCase() { accessibleTree::install(); }
    void childrenLeaveAndComeBack();
    void boxAroundFieldNeverHasTheFocus();
    void multiLineFieldIsOneNode();
    void multiLineFieldReadsAndEdits_data();
    void multiLineFieldReadsAndEdits();
    void multiLineFieldGeometry();
};

// A child taken out is neither listed, nor found by position, nor given an
// index; put back, it is where it was.
void tst_AccessibleTree::childrenLeaveAndComeBack()
{
    QWidget parent;
    // Marked before the node is first queried, for the same reason.
    accessibleTree::filterChildrenOf(&parent);
    auto *layout = new QVBoxLayout(&parent);
    auto *first = new QLineEdit(u"first"_s);
    auto *pages = new QWidget;
    auto *last = new QLineEdit(u"last"_s);
    // The element type is spelled out because the list mixes QLineEdit and QWidget pointers, from
    // which none could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{first, pages, last}) {
        // A bare QWidget has no size hint; the minimum gives the middle one an area that a point
        // can hit.
        w->setMinimumHeight(40);
        layout->addWidget(w);
    }
    parent.resize(300, 200);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&parent);
    QAccessibleInterface *pagesNode = QAccessible::queryAccessibleInterface(pages);
    QCOMPARE(childObjects(node), (QList<QObject *>{first, pages, last}));

    // The widget itself stays visible, so only the tree changes here.
    accessibleTree::setInTree(pages, false);
    QVERIFY(!accessibleTree::isInTree(pages));
    QCOMPARE(childObjects(node), (QList<QObject *>{first, last}));
    QCOMPARE(node->indexOfChild(pagesNode), -1);
    // Later siblings close the gap: the last field moves from index 2 to 1.
    QCOMPARE(node->indexOfChild(QAccessible::queryAccessibleInterface(last)), 1);
    // Taken while the widget is still shown and laid out, and used again once it is back in the
    // tree.
    const QPoint middle = pages->mapToGlobal(pages->rect().center());
    // The spot gives no child at all, not a neighbour.
    QVERIFY(!node->childAt(middle.x(), middle.y()));
    // Hidden as well as out, or only out: either way not there.
    pages->hide();
    QCOMPARE(childObjects(node), (QList<QObject *>{first, last}));

    pages->show();
    accessibleTree::setInTree(pages, true);
    QCOMPARE(childObjects(node), (QList<QObject *>{first, pages, last}));
    QCOMPARE(node->indexOfChild(pagesNode), 1);
    QCOMPARE(node->childAt(middle.x(), middle.y()), pagesNode);
}

// The field in a box says it has the focus; the box, whose focus goes to
// the field, says nothing of it.
void tst_AccessibleTree::boxAroundFieldNeverHasTheFocus()
{
    QWidget window;
    auto *box = new QWidget(&window);
    // Without the mark the box would report focus as well, since hasFocus() on a widget with a
    // focus proxy answers for the proxy.
    accessibleTree::markFocusWrapper(box);
    auto *field = new QLineEdit(box);
    field->setAccessibleName(u"Bonus / incentive"_s);
    box->setFocusProxy(field);
    box->setFocusPolicy(Qt::StrongFocus);
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    // Keyboard focus is only real in an active window, so the checks below need more than an
    // exposed one.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    QVERIFY(box->hasFocus()); // as Qt answers for a focus proxy
    const QAccessible::State boxState = QAccessible::queryAccessibleInterface(box)->state();
    QVERIFY(!boxState.focused);
    QVERIFY(!boxState.focusable);
    const QAccessible::State fieldState = QAccessible::queryAccessibleInterface(field)->state();
    QVERIFY(fieldState.focused);
    QVERIFY(fieldState.focusable);
}

// No viewport, no scroll bars under it: one text node, named, multi-line,
// its whole text its value.
void tst_AccessibleTree::multiLineFieldIsOneNode()
{
    QPlainTextEdit edit;
    edit.setAccessibleName(u"Note on slip"_s);
    edit.setPlainText(u"one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten"_s);
    edit.resize(200, 60);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Proves there is a scroll bar to leave out; otherwise the childCount() of 0 below would show
    // less.
    QVERIFY(edit.verticalScrollBar()->isVisible());
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&edit);
    QCOMPARE(node->role(), QAccessible::EditableText);
    QCOMPARE(node->text(QAccessible::Name), u"Note on slip"_s);
    QCOMPARE(node->text(QAccessible::Value), edit.toPlainText());
    QCOMPARE(node->childCount(), 0);
    QVERIFY(node->state().multiLine);
    QVERIFY(node->state().editable);
    QVERIFY(node->textInterface());
    QVERIFY(node->editableTextInterface());
    // The same node is asked again, so its state and interfaces must follow the widget as it
    // changes rather than be fixed when the node is made.
    edit.setReadOnly(true);
    QVERIFY(node->state().readOnly);
    QVERIFY(!node->state().editable);
    QVERIFY(!node->editableTextInterface());
}

// All rows start from "kept words\nnext line", 20 characters: the break is at offset 10 and "next"
// starts at 11. Ends are exclusive, so replacing 5 to 15 removes "words\nnext" and leaves "kept -
// line". The caret column is compared for the select and caret rows.
void tst_AccessibleTree::multiLineFieldReadsAndEdits_data()
{
    QTest::addColumn<QString>("edit"); // insert, replace, delete, select, caret
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caret");
    const QString before = u"kept words\nnext line"_s;
    QTest::newRow("insert at the end") << u"insert"_s << 20 << 20 << u"!"_s << before + u"!"_s << QString() << 21;
    QTest::newRow("insert after the line break")
        << u"insert"_s << 11 << 11 << u"the "_s << u"kept words\nthe next line"_s << QString() << 15;
    QTest::newRow("replace across the break")
        << u"replace"_s << 5 << 15 << u"-"_s << u"kept - line"_s << QString() << 6;
    QTest::newRow("delete a word") << u"delete"_s << 0 << 5 << QString() << u"words\nnext line"_s << QString() << 0;
    // 99 is clamped to 20, so the text is appended rather than refused.
    QTest::newRow("offsets past the end are the end")
        << u"insert"_s << 99 << 99 << u"."_s << before + u"."_s << QString() << 21;
    QTest::newRow("select the second line") << u"select"_s << 11 << 20 << QString() << before << u"next line"_s << 20;
    // The caret lands on the second offset given, so 10 to 5 selects "words" with the caret at 5.
    QTest::newRow("select backwards") << u"select"_s << 10 << 5 << QString() << before << u"words"_s << 5;
    QTest::newRow("caret") << u"caret"_s << 7 << 7 << QString() << before << QString() << 7;
}

// Offsets count characters of the plain text, a line break as one; edits and
// the caret go to the field as typing would.
void tst_AccessibleTree::multiLineFieldReadsAndEdits()
{
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, selected);
    QFETCH(int, caret);
    QPlainTextEdit field;
    field.setPlainText(u"kept words\nnext line"_s);
    // The field is never shown; reading and editing text need no window.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(&field);
    QAccessibleTextInterface *reading = node->textInterface();
    QAccessibleEditableTextInterface *editing = node->editableTextInterface();
    QCOMPARE(reading->characterCount(), 20);
    QCOMPARE(reading->text(5, 15), u"words\nnext"_s);
    // An end of -1 stands for the end of the text.
    QCOMPARE(reading->text(0, -1), field.toPlainText());
    int wordStart = -1;
    int wordEnd = -1;
    // Offset 13 lies inside "next"; trimming lets the word come with or without the space after
    // it.
    QCOMPARE(reading->textAtOffset(13, QAccessible::WordBoundary, &wordStart, &wordEnd).trimmed(), u"next"_s);

    // Caret rows take the last branch and use only the start offset.
    if (edit == u"insert"_s)
        editing->insertText(start, text);
    else if (edit == u"replace"_s)
        editing->replaceText(start, end, text);
    else if (edit == u"delete"_s)
        editing->deleteText(start, end);
    else if (edit == u"select"_s)
        reading->setSelection(0, start, end);
    else
        reading->setCursorPosition(start);
    QCOMPARE(field.toPlainText(), after);
    QCOMPARE(reading->characterCount(), int(after.size()));
    // selectedText() gives a paragraph separator in place of a line break, so the select rows stay
    // within one line to compare directly.
    QCOMPARE(field.textCursor().selectedText(), selected);
    QCOMPARE(reading->selectionCount(), selected.isEmpty() ? 0 : 1);
    if (!selected.isEmpty()) {
        int from = -1;
        int to = -1;
        reading->selection(0, &from, &to);
        // Reading back through the reported offsets ties selection() to text(): both must count
        // alike, whichever way the selection was made.
        QCOMPARE(reading->text(from, to), selected);
        reading->removeSelection(0);
        QCOMPARE(reading->selectionCount(), 0);
    }
    if (edit == u"select"_s || edit == u"caret"_s)
        QCOMPARE(reading->cursorPosition(), caret);

    // A field only to read takes no edit.
    field.setReadOnly(true);
    // The interface was fetched while the field could still be edited, so the call itself has to
    // refuse, not only editableTextInterface().
    editing->insertText(0, u"x"_s);
    QCOMPARE(field.toPlainText(), after);
}

// Where a character is on the screen, and which character is at a point:
// the same place both ways.
void tst_AccessibleTree::multiLineFieldGeometry()
{
    QPlainTextEdit field;
    field.setPlainText(u"kept words\nnext line"_s);
    field.setGeometry(200, 150, 300, 120);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QAccessibleTextInterface *reading = QAccessible::queryAccessibleInterface(&field)->textInterface();
    // The viewport's area in screen coordinates, the system in which the interface takes and
    // returns positions.
    const QRect inside(field.viewport()->mapToGlobal(QPoint(0, 0)), field.viewport()->size());
    // Offsets 0 and 5 lie on the first line, 12 and 19 on the second; 19 is the last character.
    for (int offset : {0, 5, 12, 19}) {
        const QRect rect = reading->characterRect(offset);
        QVERIFY2(inside.contains(rect), qPrintable(QString::number(offset)));
        QVERIFY(rect.width() > 0);
        // Probes left of the centre, about a quarter of the way into the character. A hit test
        // that rounds to the nearest gap between characters then settles on this one and not the
        // next.
        QCOMPARE(reading->offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), offset);
    }
    // Two pixels of slack allow the rectangles of neighbouring lines to touch or overlap slightly.
    QVERIFY(reading->characterRect(12).top() > reading->characterRect(0).bottom() - 2);
    // Ten pixels up and left of the viewport there is no text, and the answer is -1 rather than
    // the nearest character.
    QCOMPARE(reading->offsetAtPoint(inside.topLeft() - QPoint(10, 10)), -1);
}

QTEST_MAIN(tst_AccessibleTree)
#include "tst_accessible_tree.moc"
