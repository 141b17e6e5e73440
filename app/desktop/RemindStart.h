#pragma once

#include <optional>

namespace vuv::host {

// The start of the program by a reminder's timer (`--remind <id> --due=…
// --title=… --body=…`): shows the reminder, opens no window, and returns the
// program's exit status once it is done. None when the arguments ask for no
// reminder: the program starts as usual.
std::optional<int> runRemindStart(int &argc, char **argv);

} // namespace vuv::host
