#include "ui/StripFade.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vuv {
namespace {

constexpr char kStripFadeName[] = "vuvStripFade";
// How far in from a cut edge the strip fades from nothing to whole.
constexpr int kStripFadeWidth = 28;

// Lives on the strip; the fade is an opacity mask on its viewport, so it
// fades whatever the strip holds over whatever lies behind it.
class StripFade : public QObject
{
public:
    explicit StripFade(QScrollArea *strip) : QObject(strip), m_strip(strip), m_effect(new QGraphicsOpacityEffect)
    {
        setObjectName(QString::fromLatin1(kStripFadeName));
        m_effect->setOpacity(1);
        m_effect->setEnabled(false);
        strip->viewport()->setGraphicsEffect(m_effect);
        strip->viewport()->installEventFilter(this);
        strip->installEventFilter(this);
        update();
    }

    Qt::Edges edges() const { return m_edges; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::LayoutDirectionChange:
            if (watched == m_content || watched == parent() || (m_strip && watched == m_strip->viewport()))
                update();
            break;
        default:
            break;
        }
        return false;
    }

private:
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
        const int room = m_strip->viewport()->width();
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
        if (edges == m_edges && room == m_room)
            return;
        m_edges = edges;
        m_room = room;
        m_effect->setEnabled(edges != Qt::Edges());
        if (!edges)
            return;
        const qreal fade = std::min<qreal>(kStripFadeWidth, room / 4.0) / room;
        QLinearGradient mask(0, 0, room, 0);
        mask.setColorAt(0, edges & Qt::LeftEdge ? Qt::transparent : Qt::black);
        mask.setColorAt(fade, Qt::black);
        mask.setColorAt(1 - fade, Qt::black);
        mask.setColorAt(1, edges & Qt::RightEdge ? Qt::transparent : Qt::black);
        m_effect->setOpacityMask(mask);
    }

    QPointer<QScrollArea> m_strip;
    QPointer<QWidget> m_content;
    QGraphicsOpacityEffect *m_effect; // owned by the viewport
    Qt::Edges m_edges;
    int m_room = -1;
};

StripFade *fadeOf(const QScrollArea *strip)
{
    return strip ? strip->findChild<StripFade *>(QString::fromLatin1(kStripFadeName), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

} // namespace

void fadeStripEdges(QScrollArea *strip)
{
    if (strip && !fadeOf(strip))
        new StripFade(strip);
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
        if (strip->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return; // a page that scrolls up and down, not a strip
        const QRect box(item->mapTo(strip->widget(), QPoint(0, 0)), item->size());
        // The fade's room beside it, so none of it shows faded.
        strip->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + kStripFadeWidth, 0);
        return;
    }
}

} // namespace vuv
