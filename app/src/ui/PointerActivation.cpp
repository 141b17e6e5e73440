/*
 * Decides whether a pointer click may act by comparing it with the last admitted one, kept in a
 * single record for the whole application.
 */
#include "ui/PointerActivation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSinglePointEvent>
#include <QStyleHints>

namespace vuv {
namespace {

struct LastActivation
{
    // Clears itself when the target is destroyed, so a new object at the same address cannot pass
    // for it.
    QPointer<const QObject> target;
    quint64 meaning = 0;
    QPointF global;
    quint64 timestamp = 0;
    bool valid = false;
};

LastActivation &lastActivation()
{
    static LastActivation last;
    return last;
}

} // namespace

bool admitPointerActivation(const QObject *target, quint64 meaning, const QSinglePointEvent &event)
{
    LastActivation &last = lastActivation();
    const quint64 at = event.timestamp();
    const QPointF global = event.globalPosition();
    const QStyleHints *hints = QGuiApplication::styleHints();
    // The timestamps are unsigned, so an earlier one is ruled out before subtracting, which would
    // wrap.
    const bool sameDoubleClick = last.valid && at >= last.timestamp &&
                                 at - last.timestamp < quint64(hints->mouseDoubleClickInterval()) &&
                                 (global - last.global).manhattanLength() <= hints->mouseDoubleClickDistance();
    // A destroyed first target reads as null: whatever is there now is new.
    if (sameDoubleClick && (!last.target || last.target != target || last.meaning != meaning))
        return false;
    // A refused click never gets here: with a 400 ms interval, after one admitted at 0 and one
    // refused at 300, a click at 450 is admitted.
    last.target = target;
    last.meaning = meaning;
    last.global = global;
    last.timestamp = at;
    last.valid = true;
    return true;
}

} // namespace vuv
