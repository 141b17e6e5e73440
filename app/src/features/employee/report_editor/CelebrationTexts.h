#pragma once

#include <QString>

class QWidget;

namespace vuv::employee {

class CelebrationView;

// The filed line in a small pill over the title ("Filed 18 Dec · 6:30 PM").
QWidget *filedPill(bool queued, const QString &line);
// The streak under the stage, its number rolling over from `before` to
// `after` on the view's timeline. Named "streakPill".
QWidget *streakPill(const CelebrationView *view, int before, int after);

} // namespace vuv::employee
