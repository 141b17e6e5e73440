#pragma once

#include <QString>

#include <optional>

namespace vuv {

// What the print server says of one of its queues.
struct QueueState
{
    // Whether it takes new jobs at all; a queue set to refuse them answers
    // every job with an error and keeps nothing.
    bool accepting = true;
    // Stopped by its administrator: it takes jobs and holds them, printing
    // nothing until it is resumed.
    bool paused = false;
};

// Asks the print server named by the environment (the desktop's own, or
// CUPS_SERVER) for the state of `queue` (a queue's name, with or without
// "/instance"). None when it cannot be asked: no server, no such queue, no
// answer in a few seconds. Waits for the server: never called on the window's
// thread.
std::optional<QueueState> askQueueState(const QString &queue);

// Why the print server did not take the document last sent to it from the
// calling thread, in words that name `queue`; none when it took it. Reads
// what the print library kept of that exchange, without asking again.
std::optional<QString> refusalOfLastPrint(const QString &queue);

// "The printer <queue> is not accepting jobs".
QString notAcceptingText(const QString &queue);

} // namespace vuv
