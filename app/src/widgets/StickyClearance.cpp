#include "widgets/StickyClearance.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace vuv {

StickyClearance::StickyClearance(QWidget *bar, QWidget *content) : QObject(bar), m_bar(bar), m_content(content)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now)
            return;
        clear(now);
        // A scroll area moves the widget Tab reached after the focus changed
        // (to its own margins): look again once it has.
        QTimer::singleShot(0, this, [this, focused = QPointer<QWidget>(now)] {
            if (focused && focused->hasFocus())
                clear(focused);
        });
    });
}

bool StickyClearance::clear(QWidget *focused)
{
    if (!m_bar || !m_content || !focused || !m_bar->isVisible() || !m_content->isAncestorOf(focused) ||
        m_bar->isAncestorOf(focused))
        return false;
    const QRect bar(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size());
    bool scrolled = false;
    for (QWidget *w = focused->parentWidget(); w && w != m_content->parentWidget(); w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(focused))
            continue;
        const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        // Only a bar over this viewport's bottom or top edge hides anything.
        if (!bar.intersects(view))
            continue;
        const QRect field(focused->mapToGlobal(QPoint(0, 0)), focused->size());
        if (!field.intersects(view) && field.bottom() < view.top())
            continue;
        const bool barAtBottom = bar.center().y() > view.center().y();
        int delta = 0;
        if (barAtBottom && field.bottom() + margin > bar.top())
            delta = field.bottom() + margin - bar.top() + 1;
        else if (!barAtBottom && field.top() - margin < bar.bottom())
            delta = field.top() - margin - bar.bottom() - 1;
        // A field taller than the room left keeps its top in view.
        if (barAtBottom && field.top() - delta < view.top())
            delta = std::max(0, field.top() - view.top());
        if (delta == 0)
            continue;
        QScrollBar *scroll = area->verticalScrollBar();
        const int before = scroll->value();
        scroll->setValue(before + delta);
        scrolled = scrolled || scroll->value() != before;
    }
    return scrolled;
}

} // namespace vuv
