/*
 * Arranges child widgets in a grid whose column count follows the width. place() does both
 * measuring and positioning, so the height reported to the parent layout and the geometry given to
 * the children come from the same arithmetic. Resizes place at once; changes seen in a child
 * through the event filter are gathered into one queued relayout().
 */
#include "features/staff/widgets/FlowGrid.h"

#include <QEvent>

#include <algorithm>

namespace vuv::staff {

namespace {
int heightOf(const QWidget *child, int width)
{
    const int hint = child->sizeHint().height();
    return child->hasHeightForWidth() ? std::max(hint, child->heightForWidth(width)) : hint;
}
} // namespace

// The grid becomes the Qt parent of the children and keeps plain pointers to them, so they must
// live as long as it does. `metrics.columnsFor` must be set, since calling an empty std::function
// throws.
FlowGrid::FlowGrid(QList<QWidget *> children, Metrics metrics, QWidget *parent)
    : QWidget(parent), m_children(std::move(children)), m_metrics(std::move(metrics))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget *child : std::as_const(m_children)) {
        child->setParent(this);
        child->installEventFilter(this);
    }
}

bool FlowGrid::hiddenByForm(const QWidget *child)
{
    // Qt marks a child hidden until its parent is shown, so the hidden state alone is not enough;
    // the explicit flag tells that show or hide was called on the child itself.
    return child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->testAttribute(Qt::WA_WState_Hidden);
}

int FlowGrid::columns() const
{
    return std::max(1, m_metrics.columnsFor(width()));
}

int FlowGrid::place(int width, bool apply) const
{
    const int gap = m_metrics.gap;
    const int columns = std::max(1, m_metrics.columnsFor(width));
    // Three columns in 480 px with gaps of 12 give (480 - 24) / 3 = 152 px cells, at x = 0, 164
    // and 328. Pixels left over by the division stay free at the right.
    const int cell = std::max(0, (width - (columns - 1) * gap) / columns);
    QList<QWidget *> shown;
    for (QWidget *child : m_children)
        if (!hiddenByForm(child))
            shown.append(child);
    int y = 0;
    for (int start = 0; start < shown.size(); start += columns) {
        const int end = std::min<int>(start + columns, shown.size());
        int rowHeight = 0;
        for (int i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, heightOf(shown[i], cell));
        if (apply)
            for (int i = start; i < end; ++i)
                shown[i]->setGeometry((i - start) * (cell + gap), y, cell,
                                      m_metrics.equalHeights ? rowHeight : heightOf(shown[i], cell));
        y += rowHeight + gap;
    }
    // Each row adds a gap below it, so the last one comes off: rows of 40 and 60 with a gap of 12
    // take 112.
    return shown.isEmpty() ? 0 : y - gap;
}

int FlowGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize FlowGrid::sizeHint() const
{
    return {m_metrics.preferredWidth, place(m_metrics.preferredWidth, false)};
}

QSize FlowGrid::minimumSizeHint() const
{
    return {m_metrics.minimumWidth, 0};
}

void FlowGrid::relayout()
{
    place(width(), true);
    updateGeometry();
}

void FlowGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
    // Fewer columns can need more height than the parent gave. Asking only on a mismatch spares a
    // layout request when the height already fits.
    if (place(width(), false) != height())
        updateGeometry();
}

bool FlowGrid::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        // Placed now with the hints as they stand, and once more on a later turn.
        relayout();
        childChanged();
    }
    return QWidget::event(event);
}

bool FlowGrid::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        childChanged();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FlowGrid::childChanged()
{
    // Hints settle on a later turn (polish, fonts; a hidden parent gets no
    // layout requests): place again then.
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before placing, so that a change caused by relayout() itself can queue
            // another pass.
            m_pending = false;
            relayout();
        },
        Qt::QueuedConnection);
}

} // namespace vuv::staff
