#include "platform/router/RouterView.h"

#include "platform/accessibility/AccessibleTree.h"
#include "platform/router/PageFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace vuv {

RouterView::RouterView(QWidget *parent) : QWidget(parent), m_content(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    accessibleTree::filterChildrenOf(this);

    // The desktop's "back": Alt+Left. Escape stays with dialogs and fields.
    auto *back = new QShortcut(QKeySequence::Back, m_content);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &RouterView::backRequested);
}

void RouterView::setOverlay(QWidget *overlay)
{
    if (overlay == m_overlay)
        return;
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    m_overlay = overlay;
    if (!overlay) {
        accessibleTree::setInTree(m_content, true);
        m_content->setEnabled(true);
        m_content->show();
        QWidget *focus = std::exchange(m_focusBeforeOverlay, nullptr);
        QWidget *shown = m_content->currentWidget();
        if (focus && shown && shown->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled()) {
            // Back with its ring when the person goes by keyboard (the ring
            // decides that by their last input, as for any keyboard focus),
            // as the keyboard brings it, not as a Tab: a control arriving by
            // Tab brings itself into view (a table its current row), and the
            // pages stand as the person left them. A typing field comes back
            // with its caret and selection as they were: arriving by Tab
            // would select its whole text.
            const bool typing = qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus);
            focus->setFocus(typing ? Qt::OtherFocusReason : Qt::ShortcutFocusReason);
            return;
        }
        // The page changed under the overlay (a sign-out from the lock): the
        // one it covered waits to be deleted and must not take the focus with
        // it. The page now shown has the focus where it put it as it came,
        // else on its first control.
        if (!shown)
            return;
        if (QWidget *now = QApplication::focusWidget(); now && shown->isAncestorOf(now) && now->isVisible())
            return;
        if (QWidget *chosen = shown->focusWidget(); chosen && chosen->isVisible() && chosen->isEnabled()) {
            chosen->setFocus(Qt::OtherFocusReason);
            return;
        }
        focus::give(focus::firstIn(shown));
        return;
    }
    if (QWidget *focus = QApplication::focusWidget(); focus && m_content->isAncestorOf(focus))
        m_focusBeforeOverlay = focus;
    // Hidden, not only covered: the focus chain skips them; out of the
    // accessible tree, where hidden widgets would still be listed with their
    // texts; disabled as well, so no event sent straight to one of them acts.
    // They stay where they are in the widget tree with their state (typed
    // text, scroll position), so showing them again brings back what was
    // there.
    m_content->setEnabled(false);
    m_content->hide();
    accessibleTree::setInTree(m_content, false);
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->show();
    overlay->raise();
    QWidget *target = overlay;
    for (QWidget *child : overlay->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled()) {
            target = child;
            break;
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void RouterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

} // namespace vuv
