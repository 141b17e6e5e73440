#include "ui/StripFade.h"

#include "theme/Theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace vuv {
namespace {

constexpr char kStripFadeName[] = "vuvStripFade";
// How far in from a cut edge the strip fades from nothing to whole.
constexpr int kStripFadeWidth = 28;

QColor pageGround()
{
    return theme().colors().surface;
}

int fadeWidthIn(int room)
{
    return std::max(1, std::min(kStripFadeWidth, room / 4));
}

bool isSideways(const QScrollArea *strip)
{
    return strip->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

// The selected items of `strip` showing in it, in reading order.
QList<QWidget *> selectedItems(const QScrollArea *strip)
{
    QList<QWidget *> items;
    QWidget *content = strip->widget();
    if (!content)
        return items;
    for (QWidget *w : content->findChildren<QWidget *>())
        if (w->isVisibleTo(content) && isStripSelected(w))
            items << w;
    const bool rtl = strip->layoutDirection() == Qt::RightToLeft;
    std::stable_sort(items.begin(), items.end(), [content, rtl](const QWidget *a, const QWidget *b) {
        const int xa = a->mapTo(content, QPoint(0, 0)).x();
        const int xb = b->mapTo(content, QPoint(0, 0)).x();
        return rtl ? xa + a->width() > xb + b->width() : xa < xb;
    });
    return items;
}

// Where `item` lies across the viewport of `strip`.
QRect acrossViewport(const QScrollArea *strip, const QWidget *item)
{
    return QRect(item->mapTo(strip->viewport(), QPoint(0, 0)), item->size());
}

// How far the content of `strip` moves right (left when negative) to show
// all of `item` clear of the fades; nothing when it shows so now.
int shiftToShow(const QScrollArea *strip, const QWidget *item)
{
    const QWidget *content = strip->widget();
    const int room = strip->viewport()->width();
    if (!content || room <= 0)
        return 0;
    const int fade = fadeWidthIn(room);
    const QRect box = acrossViewport(strip, item);
    const QRect laid = content->geometry();
    const int left = laid.left() < 0 ? fade : 0;
    const int right = laid.right() > room - 1 ? room - fade : room;
    if (box.left() >= left && box.right() < right)
        return 0;
    int shift = box.left() < left || box.width() > room - 2 * fade ? fade - box.left() : room - fade - box.right() - 1;
    // No further than the content's ends.
    const int x = std::clamp(laid.left() + shift, std::min(0, room - laid.width()), 0);
    return x - laid.left();
}

// Moves the content of `strip` right by `shift` px through its scroll bar.
void shiftContent(QScrollArea *strip, int shift)
{
    QScrollBar *bar = strip->horizontalScrollBar();
    const bool rtl = strip->layoutDirection() == Qt::RightToLeft;
    bar->setValue(bar->value() + (rtl ? shift : -shift));
}

// The strip at its start, then as far as its first selected item needs.
void settle(QScrollArea *strip)
{
    if (!strip->widget() || !isSideways(strip))
        return;
    QScrollBar *bar = strip->horizontalScrollBar();
    bar->setValue(bar->minimum());
    const QList<QWidget *> selected = selectedItems(strip);
    if (!selected.isEmpty())
        shiftContent(strip, shiftToShow(strip, selected.first()));
}

// A layer over one cut edge of the strip's viewport, painting the ground the
// strip lies on from whole at the edge to nothing further in. Painted rather
// than an opacity mask on the viewport: the mask's cached picture outlived a
// change of theme.
class StripFadeEdge : public QWidget
{
public:
    StripFadeEdge(Qt::Edge edge, std::function<QColor()> ground, QWidget *parent)
        : QWidget(parent), m_edge(edge), m_ground(std::move(ground))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setProperty(kFadesStripEdge, true);
        followTheme(this);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor whole = m_ground();
        QColor none = whole;
        none.setAlpha(0);
        QLinearGradient fade(0, 0, width(), 0);
        fade.setColorAt(0, m_edge == Qt::LeftEdge ? whole : none);
        fade.setColorAt(1, m_edge == Qt::LeftEdge ? none : whole);
        QPainter(this).fillRect(rect(), fade);
    }

private:
    Qt::Edge m_edge;
    std::function<QColor()> m_ground;
};

// Lives on the strip and keeps its two edge layers over the viewport's cut
// sides.
class StripFade : public QObject
{
public:
    StripFade(QScrollArea *strip, std::function<QColor()> ground)
        : QObject(strip), m_strip(strip), m_viewport(strip->viewport()),
          m_left(new StripFadeEdge(Qt::LeftEdge, ground, strip)),
          m_right(new StripFadeEdge(Qt::RightEdge, ground, strip))
    {
        setObjectName(QString::fromLatin1(kStripFadeName));
        strip->viewport()->installEventFilter(this);
        strip->installEventFilter(this);
        update();
        if (strip->isVisible())
            open();
    }

    Qt::Edges edges() const { return m_edges; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The viewport is compared as kept, never read through the strip:
        // while the strip is being destroyed its children's events still
        // come here, and it is no scroll area any more.
        const bool port = m_viewport && watched == m_viewport;
        if (port) {
            if (event->type() == QEvent::Wheel)
                return turned(static_cast<QWheelEvent *>(event));
            if (event->type() == QEvent::Resize && m_opened &&
                static_cast<QResizeEvent *>(event)->oldSize().width() != m_viewport->width())
                settle(m_strip);
        }
        if (watched == parent() && event->type() == QEvent::Show && !m_opened)
            open();
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::LayoutDirectionChange:
            if (watched == m_content || watched == parent() || port)
                update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void open()
    {
        m_opened = true;
        update();
        settle(m_strip);
    }

    // Either wheel moves the strip sideways; what it cannot take any more
    // (at an end, or nothing to scroll) goes on to the page.
    bool turned(QWheelEvent *event)
    {
        if (!isSideways(m_strip))
            return false;
        const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = m_strip->horizontalScrollBar();
        const int before = bar->value();
        bar->setValue(before - step);
        const bool moved = bar->value() != before;
        event->setAccepted(moved);
        return moved;
    }

    void update()
    {
        if (!m_strip)
            return;
        QWidget *content = m_strip->widget();
        if (content != m_content) {
            if (m_content)
                m_content->removeEventFilter(this);
            m_content = content;
            if (content)
                content->installEventFilter(this);
        }
        const QRect port = m_strip->viewport()->geometry();
        const int room = port.width();
        Qt::Edges edges;
        if (content && room > 0) {
            // Where the content lies in the viewport says which side is cut,
            // whatever the reading direction.
            const QRect box = content->geometry();
            if (box.left() < 0)
                edges |= Qt::LeftEdge;
            if (box.right() > room - 1)
                edges |= Qt::RightEdge;
        }
        m_edges = edges;
        const int fade = fadeWidthIn(room);
        m_left->setGeometry(port.left(), port.top(), fade, port.height());
        m_right->setGeometry(port.right() + 1 - fade, port.top(), fade, port.height());
        for (auto [layer, edge] : {std::pair{m_left, Qt::LeftEdge}, std::pair{m_right, Qt::RightEdge}}) {
            layer->setVisible(edges & edge);
            layer->raise();
        }
    }

    QPointer<QScrollArea> m_strip;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_content;
    StripFadeEdge *m_left; // owned by the strip
    StripFadeEdge *m_right;
    Qt::Edges m_edges;
    bool m_opened = false;
};

StripFade *fadeOf(const QScrollArea *strip)
{
    return strip ? strip->findChild<StripFade *>(QString::fromLatin1(kStripFadeName), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

} // namespace

void fadeStripEdges(QScrollArea *strip, std::function<QColor()> ground)
{
    if (strip && !fadeOf(strip))
        new StripFade(strip, ground ? std::move(ground) : pageGround);
}

Qt::Edges fadedStripEdges(const QScrollArea *strip)
{
    const StripFade *fade = fadeOf(strip);
    return fade ? fade->edges() : Qt::Edges();
}

void bringIntoStripView(QWidget *item)
{
    for (QWidget *p = item ? item->parentWidget() : nullptr; p; p = p->parentWidget()) {
        auto *strip = qobject_cast<QScrollArea *>(p);
        if (!strip || !strip->widget() || !strip->widget()->isAncestorOf(item))
            continue;
        if (!isSideways(strip))
            return; // a page that scrolls up and down, not a strip
        const int shift = shiftToShow(strip, item);
        if (shift == 0)
            return;
        const int room = strip->viewport()->width();
        for (const QWidget *other : selectedItems(strip)) {
            if (other == item || other->isAncestorOf(item) || item->isAncestorOf(other))
                continue;
            const QRect box = acrossViewport(strip, other);
            const bool shows = box.left() >= 0 && box.right() < room;
            const QRect moved = box.translated(shift, 0);
            if (shows && (moved.left() < 0 || moved.right() >= room))
                return;
        }
        shiftContent(strip, shift);
        return;
    }
}

void markStripSelected(QWidget *item, bool selected)
{
    if (item)
        item->setProperty(kStripSelected, selected);
}

bool isStripSelected(const QWidget *item)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(item); button && button->isChecked())
        return true;
    return item->property(kStripSelected).toBool();
}

} // namespace vuv
