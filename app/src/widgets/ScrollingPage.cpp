#include "widgets/ScrollingPage.h"

#include "ui/OverlayHost.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vuv {
namespace {

constexpr int kSnackRoomMargin = 8;

// Lengthens a scrolling page by what a snack covers of its viewport's
// bottom, while one shows, so that its last row can still be scrolled into
// sight above it. The room goes to the column's own contents margins, on top
// of whatever the page set there.
class SnackRoom : public QObject
{
public:
    explicit SnackRoom(QScrollArea *area) : QObject(area), m_area(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::ParentChange:
                attach();
                update();
                break;
            case QEvent::Resize:
            case QEvent::Move:
                update();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void attach()
    {
        if (!m_area || !m_area->isVisible())
            return;
        OverlayHost *host = OverlayHost::of(m_area);
        if (host == m_host)
            return;
        if (m_host)
            disconnect(m_host, nullptr, this, nullptr);
        m_host = host;
        if (host)
            connect(host, &OverlayHost::barCoverChanged, this, [this] { update(); });
    }

    int wantedRoom() const
    {
        if (!m_host || !m_area || !m_area->isVisible() || m_host->barCover() <= 0)
            return 0;
        FloatingBar *bar = m_host->bar();
        QWidget *root = m_host->parentWidget();
        if (!bar || !root || !root->isAncestorOf(m_area))
            return 0;
        const int snackTop = m_host->height() - m_host->barCover();
        const QRect viewport(m_area->viewport()->mapTo(root, QPoint(0, 0)), m_area->viewport()->size());
        const QRect snack(bar->x(), snackTop, bar->width(), m_host->barCover());
        if (!viewport.intersects(snack))
            return 0;
        return viewport.bottom() + 1 - snackTop + kSnackRoomMargin;
    }

    void update()
    {
        QWidget *column = m_area ? m_area->widget() : nullptr;
        if (!column)
            return;
        const int room = wantedRoom();
        if (room == m_room)
            return;
        QMargins margins = column->contentsMargins();
        margins.setBottom(margins.bottom() - m_room + room);
        m_room = room;
        column->setContentsMargins(margins);
        m_area->setProperty("vuvSnackRoom", room);
    }

    QPointer<QScrollArea> m_area;
    QPointer<OverlayHost> m_host;
    int m_room = 0;
};

} // namespace

QSize ScrollColumn::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    if (layout() && layout()->hasHeightForWidth())
        hint.setHeight(0);
    return hint;
}

QScrollArea *scrollingPage(QWidget *owner, QWidget *column)
{
    auto *scroll = new QScrollArea(owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(column);
    // setWidget() turns the fill on; the owner's background shows through.
    column->setAutoFillBackground(false);
    new SnackRoom(scroll);
    return scroll;
}

QScrollArea *scrollingColumn(QWidget *owner, QWidget **list, QMargins margins, int spacing)
{
    *list = new ScrollColumn;
    auto *column = new QVBoxLayout(*list);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    column->addStretch(1);
    return scrollingPage(owner, *list);
}

} // namespace vuv
