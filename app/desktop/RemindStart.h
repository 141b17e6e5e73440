#pragma once

#include <QStringList>

#include <optional>

namespace vuv::host {

// The start of the program by a reminder's timer (`--remind <id> --due=…
// --title=… --body=…`): shows the reminder, opens no window, and returns the
// program's exit status once it is done. None when the arguments ask for no
// reminder: the program starts as usual.
std::optional<int> runRemindStart(int &argc, char **argv);

// A start made by a reminder's Open (ReminderPost::openArgument): it takes the
// application id's name on the session bus before any window exists, so that
// of two such starts close together only one opens. A start that finds the
// name taken (by one still starting or one running) asks its owner to open
// Today and ends with the status given; none: this start opens its window.
// Any other start goes on as always.
std::optional<int> joinRunningInstance(const QStringList &arguments);

} // namespace vuv::host
