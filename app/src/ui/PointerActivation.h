#pragma once

#include <QtGlobal>

class QObject;
class QSinglePointEvent;

namespace vuv {

// The person's last activation by the pointer, across every control and
// window of the application: what it activated, where, and when (the event's
// own time). A second click that lands within the desktop's double-click
// interval and distance of it, on something else there (a control that
// appeared at that place since, or one whose action changed), belongs to the
// double click that was aimed at the first: it activates nothing.
//
// `target` and `meaning` say what the click would do (a control and its
// meaning counter, a menu and its entry). Returns whether the click may
// act; an admitted click becomes the last activation.
bool admitPointerActivation(const QObject *target, quint64 meaning, const QSinglePointEvent &event);

} // namespace vuv
