#include "ui/StripFade.h"

#include "theme/Theme.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vuv {
namespace {

constexpr char kStripFadeName[] = "vuvStripFade";
// How far in from a cut edge the strip fades from nothing to whole.
constexpr int kStripFadeWidth = 28;

QColor pageGround()
{
    return theme().colors().surface;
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
        : QObject(strip), m_strip(strip), m_left(new StripFadeEdge(Qt::LeftEdge, ground, strip)),
          m_right(new StripFadeEdge(Qt::RightEdge, ground, strip))
    {
        setObjectName(QString::fromLatin1(kStripFadeName));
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
        const int fade = std::max(1, std::min(kStripFadeWidth, room / 4));
        m_left->setGeometry(port.left(), port.top(), fade, port.height());
        m_right->setGeometry(port.right() + 1 - fade, port.top(), fade, port.height());
        for (auto [layer, edge] : {std::pair{m_left, Qt::LeftEdge}, std::pair{m_right, Qt::RightEdge}}) {
            layer->setVisible(edges & edge);
            layer->raise();
        }
    }

    QPointer<QScrollArea> m_strip;
    QPointer<QWidget> m_content;
    StripFadeEdge *m_left; // owned by the strip
    StripFadeEdge *m_right;
    Qt::Edges m_edges;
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
        if (strip->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return; // a page that scrolls up and down, not a strip
        const QRect box(item->mapTo(strip->widget(), QPoint(0, 0)), item->size());
        // The fade's room beside it, so none of it shows faded.
        strip->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + kStripFadeWidth, 0);
        return;
    }
}

} // namespace vuv
