#include "ui/PopupMenu.h"

#include "ui/Compositing.h"
#include "ui/PaintedText.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/PointerActivation.h"
#include "ui/VuvIcon.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace vuv {

namespace {

constexpr qreal kPopupMenuRadius = 12;
constexpr int kSidePadding = 16;

constexpr qreal kPopupMenuIconSize = 20;
constexpr qreal kPopupMenuLeadGap = 10;

TextStyle entryStyle(bool current, bool mono)
{
    return vuvText(14, {.weight = current ? 800 : 500, .mono = mono});
}

// The room taken ahead of an entry's label, gap included.
qreal popupLeadRoom(const PopupMenu::Entry &e)
{
    if (e.lead)
        return e.leadWidth + kPopupMenuLeadGap;
    return e.icon ? kPopupMenuIconSize + kPopupMenuLeadGap : 0;
}

} // namespace

PopupMenu::PopupMenu(QList<Entry> entries, QWidget *parent)
    : QWidget(parent), m_entries(std::move(entries)), m_entry(new AnimatedValue(this, 1))
{
    followTheme(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Menu"));
    for (int i = 0; i < count(); ++i)
        if (m_entries[i].current) {
            m_highlight = i;
            break;
        }
    resize(sizeHint());
}

void PopupMenu::setMono(bool mono)
{
    m_mono = mono;
    resize(sizeHint());
    update();
}

int PopupMenu::contentHeight() const
{
    return count() * rowHeight + 2 * verticalPadding;
}

QSize PopupMenu::sizeHint() const
{
    qreal widest = 0;
    for (const Entry &e : m_entries)
        widest = std::max(widest,
                          popupLeadRoom(e) + QFontMetricsF(entryStyle(true, m_mono).font()).horizontalAdvance(e.label));
    const int width = std::max(m_minWidth, int(std::ceil(widest)) + 2 * kSidePadding);
    // A long list shows whole rows only, its height a number of rows (8 under
    // the cap of 420): scrolled row by row, no entry shows half hidden.
    const int rows = (maxHeight - 2 * verticalPadding) / rowHeight;
    return {std::min(width, 560), std::min(contentHeight(), rows * rowHeight + 2 * verticalPadding)};
}

QRect PopupMenu::placement(const QRect &anchor, const QSize &menu, const QRect &screen, const QRect &window)
{
    // The menu belongs to its window: it opens inside it, upwards from a
    // control near the window's foot and leftwards from one at its right
    // (a ⋮ at a row's end) rather than over the desktop beside it.
    const QRect bounds = window.isValid() && window.intersects(screen) ? window.intersected(screen) : screen;
    QRect r(QPoint(anchor.left(), anchor.bottom() + 1), menu);
    if (r.bottom() > bounds.bottom()) {
        const QRect above(QPoint(anchor.left(), anchor.top() - menu.height()), menu);
        // Above when it fits there; otherwise wherever more of it shows.
        if (above.top() >= bounds.top() || anchor.top() - bounds.top() > bounds.bottom() - anchor.bottom())
            r = above;
    }
    if (r.right() > bounds.right())
        r.moveRight(std::min(anchor.right(), bounds.right()));
    if (r.left() < bounds.left())
        r.moveLeft(bounds.left());
    // Room on neither side: it covers its anchor rather than leave the window.
    if (r.bottom() > bounds.bottom())
        r.moveBottom(bounds.bottom());
    if (r.top() < bounds.top())
        r.moveTop(bounds.top());
    return r;
}

void PopupMenu::popup(QWidget *anchor)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Where no compositor blends windows, the see-through corners of a
    // translucent window come out black: the menu is opaque there and its
    // rounded shape is cut by a mask instead.
    m_opaque = !translucentWindowsShow(QGuiApplication::screenAt(anchor->mapToGlobal(anchor->rect().center())));
    setAttribute(Qt::WA_TranslucentBackground, !m_opaque);
    m_minWidth = std::max(m_minWidth, anchor->width());
    const QSize size = sizeHint();
    const QRect anchorGlobal(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QWidget *window = anchor->window();
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    // The screen the anchor is on (a window may span two); where no screen
    // holds it, the window alone bounds the menu.
    QScreen *screen = QGuiApplication::screenAt(anchorGlobal.center());
    setGeometry(placement(anchorGlobal, size, screen ? screen->availableGeometry() : frame, frame));
    cutCorners();
    if (m_highlight >= 0)
        ensureVisible(m_highlight);
    m_entry->jumpTo(0);
    show();
    m_entry->animateTo(1, motion::stateMs, standardEasing());
    setFocus(Qt::PopupFocusReason);
}

void PopupMenu::setHighlighted(int index)
{
    if (count() == 0)
        return;
    m_highlight = std::clamp(index, 0, count() - 1);
    ensureVisible(m_highlight);
    update();
}

QRect PopupMenu::entryRect(int index) const
{
    return QRect(0, verticalPadding + index * rowHeight - m_scroll, width(), rowHeight);
}

int PopupMenu::indexAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return -1;
    const int y = pos.y() + m_scroll - verticalPadding;
    const int index = y < 0 ? -1 : y / rowHeight;
    return index < count() ? index : -1;
}

void PopupMenu::scrollTo(int offset)
{
    // By whole rows: the first row shown starts at the top padding.
    const int rows = (offset + rowHeight - 1) / rowHeight;
    m_scroll = std::clamp(std::max(0, rows) * rowHeight, 0, std::max(0, contentHeight() - height()));
    update();
}

void PopupMenu::ensureVisible(int index)
{
    const QRect r = entryRect(index);
    if (r.top() < 0)
        scrollTo(m_scroll + r.top() - verticalPadding);
    else if (r.bottom() >= height())
        scrollTo(m_scroll + r.bottom() - height() + 1 + verticalPadding);
}

void PopupMenu::choose(int index)
{
    if (m_done)
        return;
    m_done = true;
    auto onChosen = m_onChosen;
    close();
    if (onChosen)
        onChosen(index);
}

void PopupMenu::cutCorners()
{
    if (!m_opaque) {
        clearMask();
        return;
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    setMask(QRegion(roundedPath(box, Corners(kPopupMenuRadius)).toFillPolygon().toPolygon()));
}

void PopupMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    cutCorners();
}

void PopupMenu::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An opaque menu fading in would fade in from black.
    p.setOpacity(m_opaque ? 1 : 0.35 + 0.65 * m_entry->value());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = theme().isDark() ? c.surfaceContainerHigh : c.surfaceContainerLowest;
    if (m_opaque)
        p.fillRect(rect(), fill); // what the mask leaves of the corners
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, kPopupMenuRadius, kPopupMenuRadius);
    p.setClipPath(roundedPath(box, Corners(kPopupMenuRadius)));
    for (int i = 0; i < count(); ++i) {
        const QRect r = entryRect(i);
        if (r.bottom() < 0 || r.top() > height())
            continue;
        if (i == m_highlight)
            p.fillRect(r, withAlpha(c.onSurface, 0.08));
        const Entry &e = m_entries[i];
        const qreal lead = popupLeadRoom(e);
        if (e.lead) {
            p.save();
            e.lead(p, QRectF(r.left() + kSidePadding, r.top(), e.leadWidth, r.height()));
            p.restore();
        } else if (e.icon) {
            VuvIcon::paint(p, QRectF(r.left() + kSidePadding, r.top(), kPopupMenuIconSize, r.height()), e.icon,
                           kPopupMenuIconSize, c.onSurfaceVariant);
        }
        const TextStyle style = entryStyle(e.current, m_mono);
        p.setFont(style.font());
        p.setPen(c.onSurface);
        const QRect text = r.adjusted(kSidePadding + int(std::ceil(lead)), 0, -kSidePadding, 0);
        drawReportedText(p, text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         QFontMetrics(p.font()).elidedText(m_entries[i].label, Qt::ElideRight, text.width()),
                         m_entries[i].label);
    }
    if (contentHeight() > height()) {
        // A thin scroll indicator, so a long list reads as one.
        const qreal track = height() - 2 * kPopupMenuRadius;
        const qreal thumb = std::max<qreal>(24, track * height() / contentHeight());
        const qreal y = kPopupMenuRadius + (track - thumb) * m_scroll / (contentHeight() - height());
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c.onSurfaceVariant, 0.4));
        p.drawRoundedRect(QRectF(width() - 6, y, 3, thumb), 1.5, 1.5);
    }
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        setHighlighted(m_highlight < 0 ? 0 : m_highlight + 1);
        break;
    case Qt::Key_Up:
        setHighlighted(m_highlight < 0 ? count() - 1 : m_highlight - 1);
        break;
    case Qt::Key_Home:
        setHighlighted(0);
        break;
    case Qt::Key_End:
        setHighlighted(count() - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_highlight >= 0)
            choose(m_highlight);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PopupMenu::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index >= 0 && index != m_highlight) {
        m_highlight = index;
        update();
    }
}

void PopupMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    // A menu that opened under the pointer takes no choice from the second
    // click of the double click that opened it.
    if (index >= 0 && admitPointerActivation(this, quint64(index), *event))
        choose(index);
}

void PopupMenu::wheelEvent(QWheelEvent *event)
{
    scrollTo(m_scroll - event->angleDelta().y() / 120 * rowHeight);
    event->accept();
}

void PopupMenu::leaveEvent(QEvent *)
{
    update();
}

void PopupMenu::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_done && isWindow()) {
        m_done = true;
        emit dismissed();
    }
}

} // namespace vuv
