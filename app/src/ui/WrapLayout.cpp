/*
 * Flows items into runs with a single routine, arrange(), that either measures or places.
 * heightForWidth() calls it without applying to learn the height, and setGeometry() calls it with
 * applying to move the items, so both break lines at the same points. The three alignment flags
 * only shift items within a finished run and never change where it breaks.
 */
#include "ui/WrapLayout.h"

#include <QWidget>

#include <algorithm>

namespace vuv {

WrapLayout::WrapLayout(int spacing, int runSpacing, QWidget *parent)
    : QLayout(parent), m_spacing(spacing), m_runSpacing(runSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    // The layout owns its items; takeAt() removes each one from the list and returns null once it
    // is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::setSpread(bool spread)
{
    m_spread = spread;
    invalidate();
}

void WrapLayout::setCentred(bool centred)
{
    m_centred = centred;
    invalidate();
}

void WrapLayout::setTrailing(bool trailing)
{
    m_trailing = trailing;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrapLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The zero height is harmless: arrange() reads only the position and width of the rectangle.
    return arrange(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

// The preferred size puts everything on one run: widths 60 and 80 with spacing 10 ask for 150 plus
// margins.
QSize WrapLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? m_spacing : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

// As narrow as the widest single item, since the others can wrap below it.
QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    struct Placed
    {
        QLayoutItem *item;
        QSize size;
        int x;
    };
    QList<Placed> run;
    int y = rect.y();
    int runHeight = 0;
    int x = rect.x();
    const auto flush = [&] {
        if (apply) {
            const qsizetype gaps = run.size() - 1;
            // Space after the last item: in a width of 200, items of 60 and 80 with spacing 10 end
            // at 150 and leave 50.
            const int room = run.isEmpty() ? 0 : rect.x() + rect.width() - (run.last().x + run.last().size.width());
            for (qsizetype i = 0; i < run.size(); ++i) {
                const Placed &p = run[i];
                // Shares the room out by index, so the first item stays and the last reaches the
                // end: room 50 over three items shifts them 0, 25 and 50. A lone item does not
                // move. Centred overrides spread, and trailing overrides both.
                int shift = m_spread && gaps > 0 && room > 0 ? int(room * i / gaps) : 0;
                if (m_centred && room > 0)
                    shift = room / 2;
                if (m_trailing && room > 0)
                    shift = room;
                p.item->setGeometry(QRect(QPoint(p.x + shift, y + (runHeight - p.size.height()) / 2), p.size));
            }
        }
        run.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the layout is cut to its width, and the height is then asked for at
        // that cut width.
        QSize size = item->sizeHint().boundedTo(QSize(std::max(rect.width(), 1), QWIDGETSIZE_MAX));
        if (item->hasHeightForWidth())
            size.setHeight(item->heightForWidth(size.width()));
        // The first item of a run is taken without this test, so no run is empty; x already
        // includes the spacing before this item.
        if (!run.isEmpty() && x + size.width() > rect.x() + rect.width()) {
            // Must come before y and runHeight change, because flush reads both by reference.
            flush();
            y += runHeight + m_runSpacing;
            runHeight = 0;
            x = rect.x();
        }
        run.append({item, size, x});
        x += size.width() + m_spacing;
        runHeight = std::max(runHeight, size.height());
    }
    // The loop flushes a run only when another follows, so the last one is placed here.
    flush();
    return y + runHeight - rect.y();
}

} // namespace vuv
