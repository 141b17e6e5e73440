#include "ui/OverlayHost.h"

#include "platform/accessibility/AccessibleTree.h"
#include "ui/FootBar.h"
#include "ui/SnackRoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

// The host's bar slot: which snack or toast shows, waits or is held under
// the lock, where it stands, the room it takes from the page, and the clicks
// and keys it takes or hands on.

namespace vuv {

namespace {

constexpr int kSnackBottom = 10;
constexpr int kSnackRise = 12;

bool insideOf(const QWidget *widget, const QWidget *ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// The text field `widget` belongs to (itself, the editor it proxies, or the
// field around it), when it takes typing; null otherwise.
QWidget *typingFieldOf(QWidget *widget, const QWidget *stop)
{
    for (QWidget *w = widget; w && w != stop; w = w->parentWidget()) {
        QWidget *editor = w->focusProxy() ? w->focusProxy() : w;
        if (!editor->isEnabled())
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && !line->isReadOnly())
            return line;
        if (auto *plain = qobject_cast<QPlainTextEdit *>(editor); plain && !plain->isReadOnly())
            return plain;
        if (auto *rich = qobject_cast<QTextEdit *>(editor); rich && !rich->isReadOnly())
            return rich;
    }
    return nullptr;
}

// Puts the text cursor of `field` where `at` (in the field's coordinates) is,
// as a click there would.
void placeCursorAt(QWidget *field, QPoint at)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setCursorPosition(line->cursorPositionAt(at));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->setTextCursor(plain->cursorForPosition(plain->viewport()->mapFrom(plain, at)));
    } else if (auto *rich = qobject_cast<QTextEdit *>(field)) {
        rich->setTextCursor(rich->cursorForPosition(rich->viewport()->mapFrom(rich, at)));
    }
}

// A bar not on screen, waiting for its turn or for the lock to go, is not
// there for a screen reader either, and its action cannot be pressed.
void setWaiting(FloatingBar *bar, bool waiting)
{
    accessibleTree::setInTree(bar, !waiting);
    bar->setEnabled(!waiting);
}
} // namespace

void OverlayHost::showBar(FloatingBar *bar)
{
    bar->setParent(this);
    bar->hide();
    setWaiting(bar, true);
    connect(bar, &FloatingBar::moved, this, [this] { placeSnack(); });
    connect(bar, &FloatingBar::gone, this, [this, bar] { snackGone(bar); });
    // A press on the bar where a text field lies under it is the field's.
    bar->installEventFilter(this);
    if (isHeld(bar)) {
        if (m_heldBar)
            m_heldBar->deleteLater();
        m_heldBar = bar;
        return;
    }
    queueBar(bar);
}

void OverlayHost::queueBar(FloatingBar *bar)
{
    if (m_nextSnack)
        m_nextSnack->deleteLater();
    m_nextSnack = bar;
    if (m_snack && !m_snack->isLeaving())
        m_snack->dismiss();
    if (!m_snack)
        snackGone(nullptr);
}

FloatingBar *OverlayHost::bar() const
{
    if (m_snack && !m_snack->isLeaving())
        return m_snack;
    return nullptr;
}

void OverlayHost::withdrawBar(FloatingBar *bar)
{
    if (!bar)
        return;
    if (bar == m_nextSnack || bar == m_heldBar) {
        if (bar == m_nextSnack)
            m_nextSnack = nullptr;
        else
            m_heldBar = nullptr;
        bar->deleteLater();
    } else if (bar == m_snack && !bar->isLeaving()) {
        bar->dismiss();
    }
}

bool OverlayHost::isHeld(const FloatingBar *bar) const
{
    if (!m_covered)
        return false;
    QWidget *origin = bar->origin();
    return !origin || origin == m_covered || m_covered->isAncestorOf(origin);
}

void OverlayHost::holdBarsFrom(QWidget *covered)
{
    m_covered = covered;
    if (!covered)
        return;
    if (m_nextSnack && isHeld(m_nextSnack)) {
        if (m_heldBar)
            m_heldBar->deleteLater();
        m_heldBar = m_nextSnack;
        m_nextSnack = nullptr;
    }
    // Seen already, and no time for a leaving animation: gone at once.
    if (m_snack && isHeld(m_snack)) {
        m_snack->hide();
        m_snack->deleteLater();
        m_snack = nullptr;
        snackGone(nullptr);
    }
}

void OverlayHost::releaseBars(bool show)
{
    m_covered = nullptr;
    FloatingBar *held = m_heldBar;
    m_heldBar = nullptr;
    if (!held)
        return;
    if (show)
        queueBar(held);
    else
        held->deleteLater();
}

void OverlayHost::snackGone(FloatingBar *bar)
{
    if (bar) {
        if (bar != m_snack)
            return;
        bar->hide();
        bar->deleteLater();
        m_snack = nullptr;
    }
    if (m_nextSnack) {
        m_snack = m_nextSnack;
        m_nextSnack = nullptr;
        setWaiting(m_snack, false);
        updateLayer();
        m_snack->show();
        accessibleTree::announce(m_snack);
        placeSnack();
        m_snack->enter();
        // Escape closes the bar wherever the focus is in the window.
        qApp->installEventFilter(this);
        return;
    }
    if (!m_snack)
        qApp->removeEventFilter(this);
    updateLayer();
}

bool OverlayHost::closesBarOnEscape(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    // A dialog, sheet, menu or window of its own takes its Escape first.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!m_snack || m_snack->isLeaving() || !m_routes.isEmpty() || !insideOf(target, m_window) ||
        QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key comes as a key press then, not as a shortcut of the page
        // (Escape as "back" would leave the page under the bar).
        event->accept();
        return true;
    }
    // The page had the focus before; it gets it back, not the next control.
    if (m_snack->isAncestorOf(QApplication::focusWidget()))
        m_window->setFocus(Qt::OtherFocusReason);
    m_snack->dismiss();
    return true;
}

void OverlayHost::updateInputRegion()
{
    if (!m_routes.isEmpty()) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        clearMask();
        return;
    }
    // A leaving bar is still drawn, fading, but no longer there to be pressed.
    const bool taking = m_snack && !m_snack->isHidden() && !m_snack->isLeaving();
    setAttribute(Qt::WA_TransparentForMouseEvents, !taking);
    if (!taking) {
        setMask(QRegion(0, 0, 1, 1));
        return;
    }
    setMask(QRegion(m_snack->shape().translated(m_snack->pos()).toFillPolygon().toPolygon()));
}

int OverlayHost::barCover() const
{
    return m_cover;
}

void OverlayHost::reportCover()
{
    // Where the bar stands once it is in, not along its rise: the page's
    // room should not follow the animation.
    int cover = 0;
    if (m_snack && !m_snack->isHidden() && !m_snack->isLeaving()) {
        const int w = m_snack->barWidth(width());
        // Not lifted over what counts as a foot: the room a page leaves for
        // the bar would move that foot, which the bar follows.
        const int h = m_snack->heightForWidth(w);
        cover = std::max(0, height() - (barSlotBottom(w, h, false) - h));
    }
    if (cover == m_cover)
        return;
    // Every scroll area of the window, not only the pages built to expect a
    // snack, leaves room for it at its end.
    if ((cover > 0) != (m_cover > 0))
        keepSnackRoomWhileCovered(m_window, cover > 0);
    m_cover = cover;
    emit barCoverChanged(cover);
}

void OverlayHost::placeBarAgain()
{
    placeSnack();
}

int OverlayHost::barSlotBottom(int barWidth, int barHeight, bool overFeet) const
{
    int bottom = height() - kSnackBottom;
    if (!m_window)
        return bottom;
    const int left = (width() - barWidth) / 2;
    for (const FootBar *bar : m_window->findChildren<FootBar *>()) {
        if (!bar->isVisible())
            continue;
        const QRect box(mapFrom(m_window, bar->mapTo(m_window, QPoint(0, 0))), bar->size());
        if (box.right() < left || box.left() >= left + barWidth || box.top() >= height())
            continue;
        bottom = std::min(bottom, box.top() - kSnackBottom);
    }
    // What counts as a foot lifts the bar only where it shows, in part, in
    // the bar's way, and only while the bar still fits above it. So does the
    // text field being typed in: a bar never stands over the words typed.
    QList<QWidget *> feet = overFeet ? m_window->findChildren<QWidget *>() : QList<QWidget *>();
    feet.removeIf([](const QWidget *w) { return !countsAsFoot(w); });
    if (QWidget *typing = overFeet ? fieldTypedIn() : nullptr)
        feet.append(typing);
    // Feet stacked one above another (a comment just posted above its
    // composer) lift the bar over all of them: each lift may bring the next
    // one into the bar's way.
    QList<QRect> shownFeet;
    for (const QWidget *foot : std::as_const(feet)) {
        if (!foot->isVisible())
            continue;
        QRect shown(foot->mapTo(m_window, QPoint(0, 0)), foot->size());
        for (const QWidget *p = foot->parentWidget(); p && p != m_window; p = p->parentWidget())
            shown &= QRect(p->mapTo(m_window, QPoint(0, 0)), p->size());
        shown = QRect(mapFrom(m_window, shown.topLeft()), shown.size()) & rect();
        if (!shown.isEmpty() && shown.right() >= left && shown.left() < left + barWidth)
            shownFeet.append(shown);
    }
    for (bool lifted = true; lifted;) {
        lifted = false;
        for (const QRect &shown : std::as_const(shownFeet)) {
            if (shown.bottom() < bottom - barHeight || shown.top() - kSnackBottom - barHeight < 0 ||
                shown.top() - kSnackBottom >= bottom)
                continue;
            bottom = shown.top() - kSnackBottom;
            lifted = true;
        }
    }
    return bottom;
}

void OverlayHost::placeSnack()
{
    if (!m_snack) {
        reportCover();
        return;
    }
    const int w = m_snack->barWidth(width());
    const int h = m_snack->heightForWidth(w);
    const qreal rise = (1 - m_snack->presence()) * kSnackRise;
    const int y = int(std::round(barSlotBottom(w, h) - h + rise + m_snack->dragOffset()));
    m_snack->setGeometry((width() - w) / 2, y, w, h);
    updateInputRegion();
    reportCover();
}

QWidget *OverlayHost::fieldTypedIn() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !insideOf(focus, m_window) || (m_snack && insideOf(focus, m_snack)))
        return nullptr;
    return typingFieldOf(focus, m_window);
}

QWidget *OverlayHost::fieldUnder(QPoint at) const
{
    if (!m_window)
        return nullptr;
    QWidget *under = nullptr;
    if (OverlayRoute *top = topRoute()) {
        // Under a modal route only its panel is there to be clicked.
        QWidget *panel = top->panel();
        const QPoint inPanel = panel ? panel->mapFrom(this, at) : QPoint();
        if (!panel || !panel->rect().contains(inPanel))
            return nullptr;
        under = panel->childAt(inPanel);
    } else {
        // The page as it would take the click were the host not there.
        auto *self = const_cast<OverlayHost *>(this);
        const bool was = testAttribute(Qt::WA_TransparentForMouseEvents);
        self->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        under = m_window->childAt(mapTo(m_window, at));
        self->setAttribute(Qt::WA_TransparentForMouseEvents, was);
    }
    return typingFieldOf(under, m_window);
}

bool OverlayHost::handPressToField(QMouseEvent *press)
{
    if (!m_snack || press->button() != Qt::LeftButton)
        return false;
    const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
    QWidget *field = fieldUnder(at);
    if (!field)
        return false;
    // The person aimed at the field, not at a bar that came as they
    // clicked: the field takes the focus with the cursor where they clicked,
    // and the bar stands clear of it (placeSnack()).
    field->setFocus(Qt::MouseFocusReason);
    placeCursorAt(field, field->mapFromGlobal(press->globalPosition().toPoint()));
    placeSnack();
    return true;
}

} // namespace vuv
