#include "ui/SnackRoom.h"

#include "ui/OverlayHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

namespace vuv {
namespace {

bool takesTyping(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->isReadOnly();
    return false;
}

constexpr int kSnackRoomMargin = 8;
constexpr char kSnackRoomName[] = "vuvSnackRoom";

class SnackRoom : public QObject
{
public:
    explicit SnackRoom(QScrollArea *area) : QObject(area), m_area(area)
    {
        setObjectName(QString::fromLatin1(kSnackRoomName));
        area->installEventFilter(this);
        attach();
        update();
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (m_room > 0)
                update();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared with the parent, not through m_area: while the area is
        // being destroyed it is no longer a QScrollArea, and the guarded
        // pointer's cast would read a widget of another type.
        if (watched == parent()) {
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

    // Whether a field of the column that takes typing shows where the bar
    // stands.
    bool fieldUnderBar() const
    {
        FloatingBar *bar = m_host ? m_host->bar() : nullptr;
        QWidget *root = m_host ? m_host->parentWidget() : nullptr;
        if (!bar || !root || !m_area || !m_area->widget())
            return false;
        const QRect viewport(m_area->viewport()->mapTo(root, QPoint(0, 0)), m_area->viewport()->size());
        const QRect snack(bar->x(), m_host->height() - m_host->barCover(), bar->width(), m_host->barCover());
        const QList<QWidget *> inside = m_area->widget()->findChildren<QWidget *>();
        return std::any_of(inside.begin(), inside.end(), [&](const QWidget *w) {
            return takesTyping(w) && (QRect(w->mapTo(root, QPoint(0, 0)), w->size()) & viewport).intersects(snack);
        });
    }

    void update()
    {
        QWidget *column = m_area ? m_area->widget() : nullptr;
        if (!column)
            return;
        QMargins margins = column->contentsMargins();
        // A page that set its column's margins since holds no room of ours
        // there any more.
        if (m_room != 0 && margins.bottom() != m_bottom)
            m_room = 0;
        int room = wantedRoom();
        QScrollBar *scroll = m_area->verticalScrollBar();
        // Room the person scrolled into stays while they are in it: taken
        // away, the page would drop under them as the bar leaves. It goes
        // as they scroll back up.
        if (room < m_room && m_area->isVisible()) {
            const int below = scroll->maximum() - scroll->value();
            room = std::max(room, m_room - below);
        }
        if (room == m_room)
            return;
        // The room only lengthens the column: a page read from its top, or
        // one that fits the window, stays where it is as a bar comes or
        // goes. One the person scrolled to its very end, with a field there
        // the bar would stand over, keeps showing its end: the field rises
        // clear of the bar instead of staying under it until scrolled by
        // hand. Anything else at the end stays where it is.
        const bool atEnd =
            room > m_room && scroll->maximum() > 0 && scroll->value() >= scroll->maximum() && fieldUnderBar();
        margins.setBottom(margins.bottom() - m_room + room);
        m_room = room;
        m_bottom = margins.bottom();
        column->setContentsMargins(margins);
        // A column the area does not size keeps its size otherwise.
        if (!m_area->widgetResizable())
            column->adjustSize();
        m_area->setProperty(kSnackRoomName, room);
        if (atEnd) {
            // The area learns of the column's new height on its next layout
            // pass; it is measured now so the end is the new one.
            QEvent measure(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(m_area, &measure);
            scroll->setValue(scroll->maximum());
        }
    }

    QPointer<QScrollArea> m_area;
    QPointer<OverlayHost> m_host;
    int m_room = 0;
    int m_bottom = 0; // the column's bottom margin as we set it
};

bool scrollsVertically(const QScrollArea *area)
{
    return area->widget() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

constexpr char kScoutName[] = "vuvSnackRoomScout";

// While a bar covers its window: a scroll area shown in the window (a page
// opened under the snack) gets its room as it shows. It lives as long as the
// window and is only switched on and off: the cover changes while the window
// shows or hides its children, and Qt walks a copy of the window's children
// then, where a scout deleted on the way would be read after it is gone.
class SnackRoomScout : public QObject
{
public:
    explicit SnackRoomScout(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kScoutName));
    }

    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        if (active)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_active && event->type() == QEvent::Show) {
            auto *area = qobject_cast<QScrollArea *>(watched);
            if (area && m_window && m_window->isAncestorOf(area) && scrollsVertically(area))
                keepSnackRoom(area);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_active = false;
};

} // namespace

void keepSnackRoom(QScrollArea *area)
{
    if (!area || area->findChild<QObject *>(QString::fromLatin1(kSnackRoomName), Qt::FindDirectChildrenOnly))
        return;
    new SnackRoom(area);
}

void keepSnackRoomWhileCovered(QWidget *window, bool covered)
{
    if (!window)
        return;
    auto *scout = static_cast<SnackRoomScout *>(
        window->findChild<QObject *>(QString::fromLatin1(kScoutName), Qt::FindDirectChildrenOnly));
    if (!covered) {
        if (scout)
            scout->setActive(false);
        return;
    }
    keepSnackRoomBelow(window);
    if (!scout)
        scout = new SnackRoomScout(window);
    scout->setActive(true);
}

void keepSnackRoomBelow(QWidget *root)
{
    if (!root)
        return;
    for (QScrollArea *area : root->findChildren<QScrollArea *>()) {
        if (scrollsVertically(area))
            keepSnackRoom(area);
    }
}

} // namespace vuv
