#pragma once

// A person with the keyboard alone on a page: Tab from wherever the focus
// stands until it comes round again, and at each stop inside the page what
// they and a screen reader perceive:
//  - a mark: the stop's pixels (and those just around it, where a ring
//    outside its edge stands) differ from the same stop without the focus,
//    and some of them contrast 3:1 with what they replace;
//  - the stop is in view once the focus stands on it;
//  - a name a screen reader speaks (its accessible interface's name);
//  - the order runs down the screen: within a line from left to right, then
//    down; going back up only to start the next column, beside everything of
//    the column that is finished;
//  - Tab moves on (a field that keeps it is a trap);
// and, after the round, every action the page offers a mouse (a button, a
// field, a list, a table's rows, a month's grid) was a stop or lies inside
// one. Round the whole window, the same holds for what stands beside the
// page (the navigation, the account): Tab reaches every action of the
// window, and Shift+Tab walks the same round back, stop by stop.

#include "Contrast.h"

#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/FrozenTableParts.h"
#include "ui/Pressable.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace vuv::test {

// The widget in words for a fault: its class, object name or text.
inline QString stopName(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    QString said;
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w)))
        said = iface->text(QAccessible::Name);
    if (said.isEmpty())
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            said = b->text();
    if (said.isEmpty() && !w->objectName().isEmpty())
        said = w->objectName();
    if (said.isEmpty())
        if (const QWidget *p = w->parentWidget())
            return name + QStringLiteral(" in ") + QString::fromLatin1(p->metaObject()->className());
    return said.isEmpty() ? name : name + QStringLiteral(" \"") + said.left(40) + QLatin1Char('"');
}

// Where `w` lies in `page` with every scroll area between them at its start:
// the place on the page, not on the screen, that reading order is about.
inline QRect placeOnPage(const QWidget *w, const QWidget *page)
{
    QPoint at;
    for (const QWidget *p = w; p && p != page; p = p->parentWidget()) {
        at += p->pos();
        const QWidget *viewport = p->parentWidget();
        if (auto *area = viewport ? qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
            area && area->viewport() == viewport)
            at += QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return QRect(at, w->size());
}

// The part of `w` the window shows: its rectangle cut by every ancestor's.
inline QRect shownInWindow(const QWidget *w, const QWidget *window)
{
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return shown & window->rect();
}

// Whether `a` comes after `b` when a page is read: the later line, or the
// same line further right. Two boxes share a line when they overlap by half
// the shorter one's height.
inline bool readsBefore(const QRect &next, const QRect &prev)
{
    const int overlap = std::min(next.bottom(), prev.bottom()) - std::max(next.top(), prev.top()) + 1;
    if (overlap * 2 >= std::min(next.height(), prev.height()))
        return next.center().x() < prev.center().x() - 4;
    return next.center().y() < prev.center().y();
}

// How the focus shows on a stop: how many pixels around it changed, and the
// best contrast of one of them with what it replaced.
struct FocusMark
{
    int changed = 0;
    double contrast = 1;
};

inline FocusMark markBetween(const QImage &focused, const QImage &unfocused)
{
    FocusMark mark;
    const QImage a = focused.convertToFormat(QImage::Format_RGB32);
    const QImage b = unfocused.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return mark;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) <= 24)
                continue;
            ++mark.changed;
            mark.contrast = std::max(mark.contrast, contrastRatio(QColor::fromRgb(p), QColor::fromRgb(q)));
        }
    return mark;
}

// What counts as an action a mouse can take on the page: a control with
// something to do, a field to type in, a list to pick from, the painted rows
// of a table (the payroll register, the month's attendance) to move through.
inline bool isAction(const QWidget *w)
{
    if (auto *p = qobject_cast<const Pressable *>(w))
        return p->hasAction();
    if (auto *body = qobject_cast<const staff::FrozenBody *>(w))
        return body->table()->params().rowCount > 0;
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
        return true;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(w))
        return !edit->isReadOnly();
    if (auto *edit = qobject_cast<const QTextEdit *>(w))
        return !edit->isReadOnly();
    return false;
}

// The innermost area under `page` that scrolls `w` up and down; null when
// `w` stands still as the page scrolls (a bar at the page's foot).
inline const QAbstractScrollArea *scrollerOf(const QWidget *w, const QWidget *page)
{
    for (const QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p); area && area->verticalScrollBar()->maximum() > 0)
            return area;
    return nullptr;
}

struct KeyStop
{
    QPointer<QWidget> widget;
    QRect place; // on the page, see placeOnPage()
    QRect shown; // in the window, while it had the focus
    const QAbstractScrollArea *scroller = nullptr;
};

// Where `a` and `b` stand for reading order: on the page when the same area
// scrolls both, else as the window showed each (a bar at the page's foot
// comes after the page's last field, whatever the page's length).
inline std::pair<QRect, QRect> placesToCompare(const KeyStop &a, const KeyStop &b)
{
    if (a.scroller == b.scroller)
        return {a.place, b.place};
    return {a.shown, b.shown};
}

// Tabs once round `window`, as described at the top, and gives the faults of
// the stops inside `page`. `settle` lets motion run to its end (the ring
// fades in). `stops`, when given, receives the stops in their order.
// `trapped`: `page` is a dialog, drawer or sheet over the window, walked from
// where it put the focus on opening; Tab must stay inside it, and Shift+Tab
// must walk the same stops back.
inline QStringList walkByKeyboard(QWidget &window, QWidget *page, const std::function<void()> &settle,
                                  QList<KeyStop> *stops = nullptr, bool trapped = false)
{
    QStringList faults;
    QList<KeyStop> seen;
    QWidget *first = nullptr;
    // Qt moves the focus to the next stop when one is shown or hidden: keys
    // are sent to the widget that has it, as a person's would be.
    const int most = 600;
    QWidget *last = QApplication::focusWidget();
    int outside = 0;
    // The stops of the column being read, since it began; those with a place
    // of their own, in their order.
    QList<KeyStop> column;
    QList<KeyStop> ordered;
    struct FocusTrace : QObject
    {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn && o->isWidgetType())
                qInfo().noquote() << "  focus in" << stopName(static_cast<QWidget *>(o))
                                  << static_cast<QFocusEvent *>(e)->reason();
            return false;
        }
    } trace;
    if (qEnvironmentVariableIsSet("VUV_KEYBOARD_TRACE"))
        qApp->installEventFilter(&trace);
    // From no focus at all, as a window opened anew: the first Tab is the
    // window's, and one that enters the page enters at its first stop. A
    // dialog is met where it stands: it has the focus from its first moment.
    // A dialog's control that has the focus as it opens (the date picker's
    // grid of days) must stay in its Tab cycle: one Tab away, and a person
    // could not come back to it.
    const QPointer<QWidget> opensOn = trapped ? QApplication::focusWidget() : nullptr;
    if (trapped) {
        QWidget *f = QApplication::focusWidget();
        if (!f || (f != page && !page->isAncestorOf(f)))
            faults << QStringLiteral("opens with the focus outside it, on %1")
                          .arg(f ? stopName(f) : QStringLiteral("nothing"));
    } else if (QWidget *f = QApplication::focusWidget()) {
        f->clearFocus();
    }
    settle();
    // A dialog's Tab goes round and round: it is read from its first stop on
    // the screen, the walk starting just before it.
    if (trapped && QApplication::focusWidget()) {
        QList<QWidget *> ring;
        for (int press = 0; press < most; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            QWidget *f = QApplication::focusWidget();
            if (!f || (f != page && !page->isAncestorOf(f)) || ring.contains(f))
                break;
            ring << f;
        }
        qsizetype start = -1;
        for (qsizetype i = 0; i < ring.size(); ++i)
            if (ring[i] != page &&
                (start < 0 || readsBefore(placeOnPage(ring[i], page), placeOnPage(ring[start], page))))
                start = i;
        if (start >= 0)
            ring[(start + ring.size() - 1) % ring.size()]->setFocus(Qt::TabFocusReason);
        else if (opensOn)
            opensOn->setFocus(Qt::OtherFocusReason);
        settle();
    }
    last = nullptr;
    bool leftPage = false;
    // The window's round from the page's first stop, page and all around it,
    // when Tab came back to where it began.
    QList<QPointer<QWidget>> round;
    bool roundWhole = false;
    for (int press = 0; press < most; ++press) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, Qt::Key_Tab);
        settle();
        QWidget *focus = QApplication::focusWidget();
        if (!focus) {
            faults << QStringLiteral("Tab left the focus nowhere after %1").arg(last ? stopName(last) : QString());
            break;
        }
        if (focus == last) {
            faults << QStringLiteral("Tab stays in %1").arg(stopName(focus));
            break;
        }
        last = focus;
        if (focus == first) {
            roundWhole = true;
            break;
        }
        if (!page->isAncestorOf(focus) && focus != page && trapped) {
            faults << QStringLiteral("Tab leaves it for %1 under it").arg(stopName(focus));
            break;
        }
        if (!page->isAncestorOf(focus) && focus != page) {
            // Round the rest of the window (the sidebar, a bar at the foot),
            // which its own page's walk does not judge; a page no Tab enters
            // ends here.
            // A snack's stops, placed right after the control that had the
            // focus as it came, stand within the page's round.
            auto *origin = qobject_cast<QWidget *>(focus->property("vuvTabsAfter").value<QObject *>());
            if (!origin || !(page == origin || page->isAncestorOf(origin)))
                leftPage = first != nullptr;
            if (first)
                round << focus;
            if (++outside > 200 && !first) {
                faults << QStringLiteral("no Tab reaches the page");
                break;
            }
            continue;
        }
        if (!first)
            first = focus;
        if (leftPage) {
            // Round the window and back into the page: at its first stop.
            if (focus != first)
                faults << QStringLiteral("Tab enters the page at %1, not at %2 where it entered first")
                              .arg(stopName(focus), stopName(first));
            break;
        }
        if (std::any_of(seen.cbegin(), seen.cend(), [&](const KeyStop &s) { return s.widget == focus; })) {
            // Round again within the page before coming back to the first:
            // some stops form a loop the others never reach.
            faults << QStringLiteral("Tab goes round to %1 again before it returns to %2")
                          .arg(stopName(focus), stopName(first));
            break;
        }
        round << focus;
        const QString name = stopName(focus);
        // VUV_KEYBOARD_TRACE=1: each stop as the walk meets it.
        if (qEnvironmentVariableIsSet("VUV_KEYBOARD_TRACE"))
            qInfo().noquote() << "stop" << name << placeOnPage(focus, page);
        // In view.
        const QRect shown = shownInWindow(focus, &window);
        if (shown.width() < std::min(focus->width(), 8) || shown.height() < std::min(focus->height(), 8))
            faults << QStringLiteral("%1 takes the focus out of view").arg(name);
        // A mark: the focused stop against itself without the focus, with room
        // around it for a ring drawn outside its edge.
        const QRect around = shown.adjusted(-6, -6, 6, 6) & window.rect();
        const QImage focused = window.grab(around).toImage();
        focus->clearFocus();
        settle();
        const QImage unfocused = window.grab(around).toImage();
        focus->setFocus(Qt::TabFocusReason);
        settle();
        if (QApplication::focusWidget() != focus) {
            faults << QStringLiteral("%1 does not take the focus back").arg(name);
            break;
        }
        const FocusMark mark = markBetween(focused, unfocused);
        // VUV_KEYBOARD_PNG=<part of a stop's name>: its two pictures, to look at.
        if (const QString wanted = qEnvironmentVariable("VUV_KEYBOARD_PNG");
            !wanted.isEmpty() && name.contains(wanted)) {
            focused.save(QStringLiteral("keyboard-focused.png"));
            unfocused.save(QStringLiteral("keyboard-unfocused.png"));
            focus->setFocus(Qt::TabFocusReason);
            settle();
            window.grab(around.adjusted(-40, -40, 40, 40)).save(QStringLiteral("keyboard-around.png"));
        }
        if (mark.changed < 8)
            faults << QStringLiteral("%1 shows no mark of the focus").arg(name);
        else if (mark.contrast < 3)
            faults << QStringLiteral("%1 shows the focus at %2:1 against what it covers")
                          .arg(name)
                          .arg(mark.contrast, 0, 'f', 1);
        // A name.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focus);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("%1 has no accessible name").arg(name);
        // The order. A dialog that is a stop itself (the date picker's grid of
        // days) holds the others, and stands nowhere in particular among them.
        const KeyStop stop{focus, placeOnPage(focus, page), shownInWindow(focus, &window), scrollerOf(focus, page)};
        if (focus == page) {
            seen << stop;
            continue;
        }
        if (!ordered.isEmpty() && readsBefore(placesToCompare(stop, ordered.constLast()).first,
                                              placesToCompare(stop, ordered.constLast()).second)) {
            // The next column: right of what of the column just read stands
            // beside it or below it.
            const auto [here, before] = placesToCompare(stop, ordered.constLast());
            bool nextColumn = here.center().y() < before.top();
            for (const KeyStop &s : std::as_const(column)) {
                const auto [at, other] = placesToCompare(stop, s);
                if (other.bottom() > at.top() + 4 && other.right() > at.left() + 4)
                    nextColumn = false;
            }
            if (nextColumn)
                column.clear();
            else
                faults << QStringLiteral("%1 comes after %2, which stands below it or right of it on its line")
                              .arg(name, stopName(ordered.constLast().widget));
        }
        column << stop;
        ordered << stop;
        seen << stop;
    }
    // Names that say which: several stops that a screen reader calls the same
    // ("Open report", "Holiday options") leave the person guessing.
    QHash<QString, int> named;
    for (const KeyStop &s : std::as_const(seen))
        if (QAccessibleInterface *iface = s.widget ? QAccessible::queryAccessibleInterface(s.widget) : nullptr)
            if (const QString n = iface->text(QAccessible::Name).trimmed(); !n.isEmpty())
                ++named[n];
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        if (it.value() > 1)
            faults << QStringLiteral("%1 stops are all named \"%2\"").arg(it.value()).arg(it.key());
    if (trapped && seen.isEmpty() && faults.isEmpty())
        faults << QStringLiteral("no Tab stop in it");
    if (opensOn && (opensOn->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && opensOn->isVisible() &&
        std::none_of(seen.cbegin(), seen.cend(), [&](const KeyStop &s) { return s.widget == opensOn; }))
        faults << QStringLiteral("%1, where it opens with the focus, is out of its Tab cycle").arg(stopName(opensOn));
    // A dialog or sheet of choices (the reminder's times) opens on the one
    // chosen now, where the arrows go on from.
    if (trapped) {
        QList<QAbstractButton *> chosen;
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(page) && b->isCheckable() && b->isChecked() && b->isEnabled() &&
                (b->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                if (QAccessibleInterface *said = QAccessible::queryAccessibleInterface(b);
                    said && said->role() == QAccessible::RadioButton)
                    chosen << b;
        if (chosen.size() == 1 && opensOn != chosen.constFirst())
            faults << QStringLiteral("opens with the focus on %1, not on %2 chosen in it")
                          .arg(opensOn ? stopName(opensOn) : QStringLiteral("nothing"), stopName(chosen.constFirst()));
    }
    // Back the other way: from the first stop, Shift+Tab walks the same cycle
    // in reverse, never leaving the dialog, and is back where it began after
    // as many presses as there are stops.
    if (trapped && seen.size() > 1 && faults.isEmpty()) {
        const qsizetype n = seen.size();
        QWidget *at = seen.constFirst().widget;
        at->setFocus(Qt::TabFocusReason);
        settle();
        for (qsizetype press = 1; press <= n && at; ++press) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : at, Qt::Key_Backtab,
                            Qt::ShiftModifier);
            settle();
            QWidget *f = QApplication::focusWidget();
            QWidget *want = seen.at(n - press).widget;
            if (!f || (f != page && !page->isAncestorOf(f))) {
                faults << QStringLiteral("Shift+Tab from %1 leaves it for %2 under it")
                              .arg(stopName(at), f ? stopName(f) : QStringLiteral("nothing"));
                break;
            }
            if (f != want) {
                faults << QStringLiteral("Shift+Tab from %1 goes to %2, not back to %3")
                              .arg(stopName(at), stopName(f), want ? stopName(want) : QStringLiteral("nothing"));
                break;
            }
            at = f;
        }
    }
    // Round the window: every action beside the page is a stop of the round
    // too (the navigation, the account, a bar at the foot), and Shift+Tab
    // from the page's first stop walks the round back, stop by stop.
    if (!trapped && roundWhole) {
        for (QWidget *w : window.findChildren<QWidget *>()) {
            if (w == page || page->isAncestorOf(w) || !w->isVisibleTo(&window) || !w->isEnabled() || !isAction(w))
                continue;
            const bool reached = std::any_of(round.cbegin(), round.cend(), [&](const QPointer<QWidget> &s) {
                return s && (s == w || s->isAncestorOf(w) || w->focusProxy() == s);
            });
            if (!reached)
                faults << QStringLiteral("%1 beside the page is never reached by Tab").arg(stopName(w));
        }
        const qsizetype n = round.size();
        QWidget *at = first;
        at->setFocus(Qt::TabFocusReason);
        settle();
        for (qsizetype press = 1; press <= n && at; ++press) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : at, Qt::Key_Backtab,
                            Qt::ShiftModifier);
            settle();
            QWidget *f = QApplication::focusWidget();
            QWidget *want = round.at((n - press) % n);
            if (f != want) {
                faults << QStringLiteral("Shift+Tab from %1 goes to %2, not back to %3 as Tab came")
                              .arg(stopName(at), f ? stopName(f) : QStringLiteral("nothing"),
                                   want ? stopName(want) : QStringLiteral("nothing"));
                break;
            }
            at = f;
        }
    }
    if (stops)
        *stops = seen;
    // Every action reached.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || !w->isEnabled() || !isAction(w))
            continue;
        // A row of a list that the arrows travel is reached when the list's
        // stop was.
        QObject *const rows = w->property("vuvRowKeys").value<QObject *>();
        const bool reached = std::any_of(seen.cbegin(), seen.cend(), [&](const KeyStop &s) {
            return s.widget && (s.widget == w || s.widget->isAncestorOf(w) || w->focusProxy() == s.widget ||
                                (rows && s.widget->property("vuvRowKeys").value<QObject *>() == rows));
        });
        if (!reached)
            faults << QStringLiteral("%1 is never reached by Tab").arg(stopName(w));
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace vuv::test
