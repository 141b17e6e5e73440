/*
 * Shapes what assistive technology sees of the widgets and which of their events it hears. Callers
 * mark widgets with dynamic properties; the factory that install() registers reads the marks when
 * an interface is made, and so picks its class and role then, while the out-of-tree and
 * focus-wrapper marks are read again at each question. Muting works apart from that: a
 * process-wide pointer names the one widget that may speak, and an update handler drops events
 * from elsewhere. The handler is put in and taken out by speakOnlyFrom(), but a pointer gone null
 * already lets everything through.
 */
#include "platform/accessibility/AccessibleTree.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

namespace vuv::accessibleTree {

namespace {

// The marks live on the widgets as dynamic properties, so they go when the widget goes. One that
// was never set reads as an invalid QVariant, and its toBool() gives false.
const char *const kFilters = "vuvFiltersAccessibleChildren";
const char *const kOutOfTree = "vuvOutOfAccessibleTree";
const char *const kFocusWrapper = "vuvAccessibleFocusWrapper";
const char *const kAlert = "vuvAccessibleAlert";
const char *const kDialog = "vuvAccessibleDialog";

// An alert mark wins over a dialog mark. The role is handed to the base class at construction, so
// a mark set later needs a new interface to show.
QAccessible::Role roleOf(const QWidget *widget)
{
    if (widget->property(kAlert).toBool())
        return QAccessible::AlertMessage;
    if (widget->property(kDialog).toBool())
        return QAccessible::Dialog;
    return QAccessible::Client;
}

// A plain widget's interface: its children are those of the default one,
// less the widgets taken out of the tree; a focus wrapper never reports the
// focus its field has.
class TreeAccessible final : public QAccessibleWidget
{
public:
    explicit TreeAccessible(QWidget *widget) : QAccessibleWidget(widget, roleOf(widget)) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->property(kFocusWrapper).toBool()) {
            s.focusable = false;
            s.focused = false;
        }
        return s;
    }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        // Indexes count only the children kept: of three children with the second taken out,
        // childCount() is 2 and child(1) is the third.
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The cast only matches the list's element type. A child left out of the tree gives -1, in
        // step with child().
        return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> list;
        // The base class is named on purpose: the overrides of childCount() and child() call this
        // method, so unqualified calls would recurse without end.
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (!child)
                continue;
            // Children that are not widgets cannot carry the mark and stay in the list.
            if (auto *widget = qobject_cast<const QWidget *>(child->object()); widget && !isInTree(widget))
                continue;
            list.append(child);
        }
        return list;
    }
};

// A multi-line field as one node. Offsets count the document's characters,
// a line break as one, as the plain text reads.
class PlainTextAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface
{
public:
    explicit PlainTextAccessible(QPlainTextEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Each interface is cast to its own base before it becomes a void pointer, because with
    // several bases their addresses differ. Editing is offered only while the field is writable,
    // asked anew at each call.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface && !edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        return s;
    }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return plain();
        return QAccessibleWidget::text(type);
    }
    // Replaces the whole document and, as setPlainText() does, resets its undo history, unlike
    // replaceText(), which edits through a cursor.
    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Value && !edit()->isReadOnly())
            edit()->setPlainText(text);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Selection and caret.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // Start is the lower offset whichever way the selection was made; without a selection, or
        // for an index other than 0, both stay 0.
        const QTextCursor c = edit()->textCursor();
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    // The field has one selection at most, so adding one replaces what was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor c = edit()->textCursor();
        c.clearSelection();
        edit()->setTextCursor(c);
    }
    // The anchor goes to `start` and the caret to `end`. Both are bounded first, because
    // QTextCursor refuses a position outside the document: in a text of 5 characters, 2 to 99
    // selects 2 to 5.
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        QTextCursor c = edit()->textCursor();
        c.setPosition(bound(start));
        c.setPosition(bound(end), QTextCursor::KeepAnchor);
        edit()->setTextCursor(c);
    }
    int cursorPosition() const override { return edit()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = edit()->textCursor();
        c.setPosition(bound(position));
        edit()->setTextCursor(c);
    }

    // Text and geometry.
    QString text(int start, int end) const override
    {
        // A negative end means the end of the text, and start is clamped first because it is the
        // lower bound for end. With "hello", (1, -1) gives "ello" and (4, 2) gives an empty
        // string.
        const QString all = plain();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    // The document counts its final paragraph separator too, so an empty one reports 1. Taking it
    // off makes this the length of plain() and the last valid caret position.
    int characterCount() const override { return edit()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override
    {
        // A cursor of its own leaves the user's caret alone. cursorRect() is only as wide as the
        // caret, so it is widened to the character's advance, except at a line break or the end of
        // the text, and then moved from viewport to screen coordinates.
        QTextCursor c(edit()->document());
        c.setPosition(bound(offset));
        QRect rect = edit()->cursorRect(c);
        const QString all = plain();
        if (offset >= 0 && offset < all.size() && all.at(offset) != QLatin1Char('\n'))
            rect.setWidth(edit()->fontMetrics().horizontalAdvance(all.at(offset)));
        rect.moveTopLeft(edit()->viewport()->mapToGlobal(rect.topLeft()));
        return rect;
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->viewport()->mapFromGlobal(point);
        if (!edit()->viewport()->rect().contains(local))
            return -1;
        return edit()->cursorForPosition(local).position();
    }
    // The caret goes to the start of the text, which the field keeps in view.
    void scrollToSubstring(int start, int) override
    {
        setCursorPosition(start);
        edit()->ensureCursorVisible();
    }
    // No formatting is reported: the whole text is one run with empty attributes, whatever the
    // offset.
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editing, as typing would, within the field's own rules (a reply's
    // limit follows its text as it changes).
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    // Equal offsets select nothing, so replaceText() removes nothing before it inserts.
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // Inserting over a cursor's selection replaces it in one call: on "hello", (1, 3, "a") gives
    // "halo". The read-only check is needed here because edits through a document cursor bypass
    // the widget's own.
    void replaceText(int start, int end, const QString &text) override
    {
        if (edit()->isReadOnly())
            return;
        QTextCursor c(edit()->document());
        c.setPosition(bound(start));
        c.setPosition(bound(end), QTextCursor::KeepAnchor);
        c.insertText(text);
    }

private:
    // The cast holds because the constructor accepts nothing but a QPlainTextEdit.
    QPlainTextEdit *edit() const { return static_cast<QPlainTextEdit *>(widget()); }
    QString plain() const { return edit()->document()->toPlainText(); }
    int bound(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// Text fields are tested first, so one that also carries a mark still becomes a text node. Null
// leaves the object to the toolkit's other factories and defaults.
QAccessibleInterface *treeFactory(const QString &, QObject *object)
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object))
        return new PlainTextAccessible(edit);
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && (widget->property(kFilters).toBool() || widget->property(kFocusWrapper).toBool() ||
                   widget->property(kAlert).toBool() || widget->property(kDialog).toBool()))
        return new TreeAccessible(widget);
    return nullptr;
}

// A QPointer, so that a voice deleted without speakOnlyFrom(nullptr) reads as null and the filter
// stops muting.
QPointer<QWidget> &voice()
{
    static QPointer<QWidget> only;
    return only;
}

QAccessible::UpdateHandler &previousHandler()
{
    static QAccessible::UpdateHandler previous = nullptr;
    return previous;
}

// Kept apart from previousHandler(), where null is a valid value: it means no handler was there
// before.
bool handlerInstalled = false;

void filterUpdate(QAccessibleEvent *event);

// The walk starts at the object itself, so a root is within itself; a null object is within
// nothing.
bool isWithin(const QObject *object, const QWidget *root)
{
    for (; object; object = object->parent())
        if (object == root)
            return true;
    return false;
}

// Whether a reader may hear `object` while `only` alone speaks: `only` and
// what it holds, and the widgets it lies in (they name nothing of the rest:
// a reader told they changed finds only `only` under them).
bool mayspeak(const QObject *object, const QWidget *only)
{
    if (!object)
        return false;
    if (object == qApp || isWithin(object, only))
        return true;
    // The window handle is compared separately because a QWindow is not among the widget's QObject
    // parents.
    for (const QWidget *around = only->parentWidget(); around; around = around->parentWidget())
        if (object == around || object == static_cast<const QObject *>(around->windowHandle()))
            return true;
    return false;
}

void forward(QAccessibleEvent *event)
{
    if (QAccessible::UpdateHandler previous = previousHandler()) {
        previous(event);
        return;
    }
    // The toolkit hands an event to its platform bridge only when no handler
    // is installed: step aside for this one.
    QAccessible::installUpdateHandler(nullptr);
    // With the filter still installed this call would come straight back to filterUpdate() and
    // recurse.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&filterUpdate);
}

void filterUpdate(QAccessibleEvent *event)
{
    const QWidget *only = voice();
    if (only && !mayspeak(event->object(), only))
        return;
    forward(event);
}

// Every object a reader may hold outside `only` goes, so a kept one answers
// nothing. (Asking for an interface makes one: made and dropped, no reader
// ever saw it.)
void forgetAllBut(const QWidget *only)
{
    QWidget *window = only->window();
    if (!window)
        return;
    // Ids are gathered first and looked up again before each deletion, so an interface that has
    // gone in the meantime is skipped.
    QList<QAccessible::Id> ids;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (isWithin(widget, only) || widget->isAncestorOf(only))
            continue;
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget))
            ids << QAccessible::uniqueId(iface);
    }
    for (const QAccessible::Id id : std::as_const(ids))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(treeFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void filterChildrenOf(QWidget *parent)
{
    install();
    parent->setProperty(kFilters, true);
}

void setInTree(QWidget *child, bool inTree)
{
    // Without a change there is no event, so repeated calls do not make readers walk the children
    // again.
    if (isInTree(child) == inTree)
        return;
    // Setting an invalid QVariant removes a dynamic property, so bringing a child back leaves no
    // trace of the mark.
    child->setProperty(kOutOfTree, inTree ? QVariant() : QVariant(true));
    // Clients that listed the parent's children before are told to look again.
    if (QWidget *parent = child->parentWidget(); parent && QAccessible::isActive()) {
        QAccessibleEvent event(parent, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

// Only the child's own mark counts, not its ancestors'; null is not in the tree.
bool isInTree(const QWidget *child)
{
    return child && !child->property(kOutOfTree).toBool();
}

void markFocusWrapper(QWidget *wrapper)
{
    install();
    wrapper->setProperty(kFocusWrapper, true);
}

void speakOnlyFrom(QWidget *only)
{
    voice() = only;
    // A second voice only replaces the pointer. Installing again would store filterUpdate() as its
    // own previous handler, and forward() would then call it endlessly.
    if (only && !handlerInstalled) {
        previousHandler() = QAccessible::installUpdateHandler(&filterUpdate);
        handlerInstalled = true;
    } else if (!only && handlerInstalled) {
        QAccessible::installUpdateHandler(previousHandler());
        previousHandler() = nullptr;
        handlerInstalled = false;
    }
    // Comes after the filter is in place, so events raised while interfaces are dropped are
    // filtered too.
    if (only && QAccessible::isActive())
        forgetAllBut(only);
}

QWidget *onlyVoice()
{
    return voice();
}

void markAlert(QWidget *widget)
{
    install();
    widget->setProperty(kAlert, true);
}

void markDialog(QWidget *panel)
{
    install();
    // A repeated call must not drop an interface that already has the dialog role, as a reader may
    // be holding it.
    if (panel->property(kDialog).toBool())
        return;
    panel->setProperty(kDialog, true);
    // An interface asked for before (as the panel was built) had the plain
    // role: the next one asked for is the dialog's.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(panel)));
}

void announce(QWidget *widget)
{
    // Passes through the update handler like other events, so an alert outside the current voice
    // is not heard.
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace vuv::accessibleTree
