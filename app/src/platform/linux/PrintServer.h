#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <optional>

namespace vuv {

// What the print server says of one of its queues.
struct QueueState
{
    // Whether it takes new jobs at all; a queue set to refuse them answers
    // every job with an error and keeps nothing.
    bool accepting = true;
    // Stopped, by its administrator or by the server after an error: it takes
    // jobs and holds them, printing nothing until it is started again.
    bool paused = false;
    // Why it stopped, in the server's own words ("The printer configuration
    // is incorrect or the printer no longer exists."); empty when it gave
    // none beyond "Paused", or the queue prints.
    QString message;
};

// Where the print server is, as the print library finds it on the calling
// thread (CUPS_SERVER, the user's and the system's client settings). Read on
// the window's thread, without any network, so that a question asked from
// another thread goes to the very server the toolkit's dialog will ask.
struct PrintServerAddress
{
    QByteArray host;
    int port = 0;
    int encryption = 0;
};
// None when the print library cannot be loaded.
std::optional<PrintServerAddress> printServerAddress();

// How long the program waits for the print server before it says it is not
// answering: long enough for a server under load.
constexpr int kPrintServerLimitMs = 5000;

enum class PrintServerAnswer {
    // It answered with its destinations.
    answered,
    // Nothing listens there: the toolkit then offers printing to a file.
    absent,
    // It took the connection and did not answer in time.
    silent,
};

// Asks the server at `address` for its destinations, the question the
// toolkit's printer and dialog ask as they are built. Waits for the server:
// never called on the window's thread.
PrintServerAnswer askDestinations(const PrintServerAddress &address);

// Asks the server at `address` for the state of `queue` (a queue's name, with
// or without "/instance"). None when it cannot be asked: no server, no such
// queue, no answer in time. Waits for the server: never called on the
// window's thread.
std::optional<QueueState> askQueueState(const PrintServerAddress &address, const QString &queue);

// A document for one of the server's queues: the PDF as laid out, and the
// job options the dialog chose ("copies", "sides", "page-ranges", …).
struct PrintJob
{
    QString queue;
    QString title;
    QByteArray pdf;
    QList<QPair<QByteArray, QByteArray>> options;
};

// Sends `job` to the server at `address`: none when the server took it, else
// why not, in words that name the queue ("The printer PDF is not accepting
// jobs"). Once `abandoned` is set (the person was told the server does not
// answer), a job the server takes after all is cancelled there rather than
// printed unasked. Waits for the server: never called on the window's thread.
std::optional<QString> sendJob(const PrintServerAddress &address, const PrintJob &job,
                               const std::atomic<bool> &abandoned);

// "The printer <queue> is not accepting jobs".
QString notAcceptingText(const QString &queue);

} // namespace vuv
