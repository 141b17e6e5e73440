#pragma once

#include "platform/services/PlatformService.h"

#include "Errors.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace vuv {

// Paints a document onto the device; called once per device (PDF or printer).
using PaintDocument = std::function<void(QPagedPaintDevice &)>;

// Where an accepted print dialog sent the document: a printer's queue, or a
// file (the dialog's "Print to File", also the only choice it offers when no
// print service runs).
struct PrintedTo
{
    enum class Kind { printer, file };
    Kind kind = Kind::printer;
    // The queue's name, or the file's absolute path.
    QString name;
    // The queue took the job but is paused: it waits there until the queue
    // is resumed.
    bool waits = false;
    // The queue took the job but stands stopped for `reason`, the server's
    // own words (after an error of its device, or as its administrator
    // said): the job waits there until the queue is started again.
    bool stopped = false;
    QString reason;

    bool isFile() const { return kind == Kind::file; }
    bool operator==(const PrintedTo &) const = default;
};

// The print server took the connection and gave no answer in time: no dialog
// was shown and nothing was printed; a PDF is what can be offered instead.
class PrintServerSilent final : public StateError
{
public:
    PrintServerSilent() : StateError(QStringLiteral("The print server isn't answering")) {}
};

// The system print dialog.
class Printing : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::Printing; }

    // Shows the print dialog; answers where the document went, none when the
    // dialog was cancelled and nothing was printed. Throws PrintServerSilent
    // when the print server does not answer.
    virtual QCoro::Task<std::optional<PrintedTo>> print(QString jobName, PaintDocument paint) = 0;
    // Opens the folder of a file the document was printed to, in the
    // desktop's file manager.
    virtual void showFolder(QString filePath) = 0;
};

} // namespace vuv
