#pragma once

#include <QAbstractItemView>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace vuv::test {

// The bottom of what `area` shows at its end, in `window`'s coordinates:
// the lowest row of a list view, or the lowest widget of a scroll area's
// column. -1 when it holds nothing.
inline int contentBottom(QAbstractScrollArea *area, QWidget *window)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        QAbstractItemModel *model = view->model();
        if (!model || model->rowCount(view->rootIndex()) == 0)
            return -1;
        const QModelIndex last = model->index(model->rowCount(view->rootIndex()) - 1, 0, view->rootIndex());
        const QRect rect = view->visualRect(last);
        return view->viewport()->mapTo(window, rect.bottomLeft()).y();
    }
    auto *scroll = qobject_cast<QScrollArea *>(area);
    QWidget *column = scroll ? scroll->widget() : nullptr;
    if (!column)
        return -1;
    int bottom = -1;
    for (QWidget *child : column->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(column) || child->isWindow() || child->height() <= 0)
            continue;
        // What a scroll area inside the column holds is that area's own.
        bool nested = false;
        for (QWidget *w = child->parentWidget(); w && w != column && !nested; w = w->parentWidget())
            nested = qobject_cast<QAbstractScrollArea *>(w);
        if (!nested)
            bottom = std::max(bottom, child->mapTo(window, QPoint(0, child->height() - 1)).y());
    }
    return bottom;
}

} // namespace vuv::test
