#pragma once

#include "platform/services/FileDialogs.h"
#include "platform/services/Printing.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace vuv::staff {

// What a staff page says once the print dialog has sent a document: a queue
// is named, a file is named with a way to open its folder, so that a page
// written into a file is never reported as printed.

// The queue's name, or "the printer" when the dialog gave none.
QString queueName(const PrintedTo &to);
// "Saved to <file name> in <folder name>".
QString savedToText(const PrintedTo &to);
// For a queue that holds the job, why and until when: paused by hand, or
// stopped by the server with the server's reason. Empty when it prints.
QString heldText(const PrintedTo &to);

// Shows `sentText` (which names the queue) for a printer, followed for a
// paused or stopped queue by heldText; or savedToText with the action "Open
// folder" for a file, in the window of `context`.
void showPrinted(QWidget *context, const PrintedTo &to, const QString &sentText, QPointer<Printing> printing);

// Says why printing failed: "Couldn't print: " and the reason. A print server
// that does not answer is said as such, with the action "Save as PDF": `pdf`
// builds the document's bytes, the save dialog proposes `pdfName`, and what
// was saved is told as a file printed to is.
void showPrintFailed(QWidget *context, const std::exception_ptr &error, const QString &pdfName,
                     std::function<QByteArray()> pdf, QPointer<FileDialogs> dialogs, QPointer<Printing> printing);

} // namespace vuv::staff
