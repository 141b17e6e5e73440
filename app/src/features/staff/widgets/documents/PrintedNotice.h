#pragma once

#include "platform/services/Printing.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace vuv::staff {

// What a staff page says once the print dialog has sent a document: a queue
// is named, a file is named with a way to open its folder, so that a page
// written into a file is never reported as printed.

// The queue's name, or "the printer" when the dialog gave none.
QString queueName(const PrintedTo &to);
// "Saved to <file name>".
QString savedToText(const PrintedTo &to);

// Shows `sentText` (which names the queue) for a printer, followed for a
// paused queue by the printer's name and that the job waits; or savedToText with
// the action "Open folder" for a file, in the window of `context`.
void showPrinted(QWidget *context, const PrintedTo &to, const QString &sentText, QPointer<Printing> printing);

} // namespace vuv::staff
