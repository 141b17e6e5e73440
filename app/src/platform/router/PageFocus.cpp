#include "platform/router/PageFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>

namespace vuv::focus {

namespace {

bool takesTab(const QWidget *w)
{
    // A scroll area is only the frame of what scrolls: its content is the stop.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
           !qobject_cast<const QScrollArea *>(w);
}

QList<QWidget *> controlsOf(QWidget *root)
{
    QList<QWidget *> out;
    if (takesTab(root))
        out.append(root);
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && takesTab(w) && !out.contains(w))
            out.append(w);
    }
    return out;
}

QList<QWidget *> rowsOf(QWidget *list)
{
    QList<QWidget *> rows;
    if (QLayout *layout = list->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget *w = layout->itemAt(i)->widget(); w && !w->isHidden())
                rows.append(w);
        }
    }
    return rows;
}

// The focus's memory of one page; dies with it.
class FocusMemo : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWidget> focus;
};

FocusMemo *memoOf(QWidget *page)
{
    for (QObject *child : page->children()) {
        if (auto *memo = dynamic_cast<FocusMemo *>(child))
            return memo;
    }
    return nullptr;
}

} // namespace

QWidget *firstIn(QWidget *root)
{
    if (!root)
        return nullptr;
    const QList<QWidget *> controls = controlsOf(root);
    return controls.isEmpty() ? nullptr : controls.first();
}

QWidget *firstFieldIn(QWidget *root)
{
    if (!root)
        return nullptr;
    for (QWidget *w : controlsOf(root)) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) ||
            qobject_cast<QAbstractSpinBox *>(w))
            return w;
    }
    return nullptr;
}

int indexIn(QWidget *root, QWidget *control)
{
    return root && control ? int(controlsOf(root).indexOf(control)) : -1;
}

QWidget *nthIn(QWidget *root, int at)
{
    if (!root)
        return nullptr;
    const QList<QWidget *> controls = controlsOf(root);
    if (controls.isEmpty())
        return nullptr;
    return controls.value(std::clamp(at, 0, int(controls.size()) - 1));
}

void give(QWidget *to)
{
    if (to)
        to->setFocus(Qt::ShortcutFocusReason);
}

FocusSpot FocusSpot::take(QWidget *list)
{
    FocusSpot spot;
    // The window's own focus: a pop-up menu over it holds the application's.
    QWidget *focus = list ? list->window()->focusWidget() : nullptr;
    if (!list || !focus || !list->isAncestorOf(focus))
        return spot;
    spot.m_list = list;
    const QList<QWidget *> rows = rowsOf(list);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i] == focus || rows[i]->isAncestorOf(focus)) {
            spot.m_row = i;
            spot.m_control = std::max(0, int(controlsOf(rows[i]).indexOf(focus)));
            break;
        }
    }
    return spot;
}

void FocusSpot::restore(QWidget *otherwise) const
{
    if (!m_list)
        return;
    // New rows show on the next turn of the event loop (a layout shows the
    // widgets added to it then); the focus goes once they are there.
    QMetaObject::invokeMethod(
        m_list, [spot = *this, otherwise = QPointer<QWidget>(otherwise)] { spot.restoreNow(otherwise); },
        Qt::QueuedConnection);
}

void FocusSpot::restoreNow(QWidget *otherwise) const
{
    if (!m_list)
        return;
    // A dialog or another window took the focus meanwhile: it stays there.
    if (QWidget *now = QApplication::focusWidget(); now && now->window() != m_list->window())
        return;
    const QList<QWidget *> rows = rowsOf(m_list);
    // From the row at the old place on down, then upwards: the neighbour.
    QList<QWidget *> order;
    if (m_row >= 0) {
        for (int i = std::min(m_row, int(rows.size()) - 1); i < rows.size() && i >= 0; ++i)
            order.append(rows[i]);
        for (int i = std::min(m_row, int(rows.size())) - 1; i >= 0; --i)
            order.append(rows[i]);
    }
    for (QWidget *row : std::as_const(order)) {
        const QList<QWidget *> controls = controlsOf(row);
        if (!controls.isEmpty()) {
            give(controls.value(std::min(m_control, int(controls.size()) - 1)));
            return;
        }
    }
    QWidget *first = firstIn(m_list);
    give(first ? first : otherwise && takesTab(otherwise) ? otherwise : firstIn(otherwise));
}

void remember(QWidget *page, QWidget *focus)
{
    if (!page)
        return;
    FocusMemo *memo = memoOf(page);
    if (!memo)
        memo = new FocusMemo(page);
    memo->focus = focus;
}

QWidget *remembered(QWidget *page)
{
    FocusMemo *memo = page ? memoOf(page) : nullptr;
    QWidget *focus = memo ? memo->focus.data() : nullptr;
    if (memo)
        memo->focus = nullptr;
    return focus && page->isAncestorOf(focus) && takesTab(focus) ? focus : nullptr;
}

} // namespace vuv::focus
