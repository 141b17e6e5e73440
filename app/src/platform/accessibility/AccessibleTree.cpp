#include "platform/accessibility/AccessibleTree.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace vuv::accessibleTree {

namespace {

const char *const kFilters = "vuvFiltersAccessibleChildren";
const char *const kOutOfTree = "vuvOutOfAccessibleTree";
const char *const kFocusWrapper = "vuvAccessibleFocusWrapper";

// A plain widget's interface: its children are those of the default one,
// less the widgets taken out of the tree; a focus wrapper never reports the
// focus its field has.
class TreeAccessible final : public QAccessibleWidget
{
public:
    explicit TreeAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Client) {}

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
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> list;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (!child)
                continue;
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
        const QTextCursor c = edit()->textCursor();
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor c = edit()->textCursor();
        c.clearSelection();
        edit()->setTextCursor(c);
    }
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
        const QString all = plain();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return edit()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override
    {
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
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editing, as typing would, within the field's own rules (a reply's
    // limit follows its text as it changes).
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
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
    QPlainTextEdit *edit() const { return static_cast<QPlainTextEdit *>(widget()); }
    QString plain() const { return edit()->document()->toPlainText(); }
    int bound(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

QAccessibleInterface *treeFactory(const QString &, QObject *object)
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object))
        return new PlainTextAccessible(edit);
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && (widget->property(kFilters).toBool() || widget->property(kFocusWrapper).toBool()))
        return new TreeAccessible(widget);
    return nullptr;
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
    if (isInTree(child) == inTree)
        return;
    child->setProperty(kOutOfTree, inTree ? QVariant() : QVariant(true));
    // Clients that listed the parent's children before are told to look again.
    if (QWidget *parent = child->parentWidget(); parent && QAccessible::isActive()) {
        QAccessibleEvent event(parent, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

bool isInTree(const QWidget *child)
{
    return child && !child->property(kOutOfTree).toBool();
}

void markFocusWrapper(QWidget *wrapper)
{
    install();
    wrapper->setProperty(kFocusWrapper, true);
}

} // namespace vuv::accessibleTree
