#pragma once

#include "models/DprReport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPagedPaintDevice;

namespace vuv {
class FileDialogs;
}

namespace vuv::staff {

// One filed report as the inbox exports it: a heading with the brand mark,
// the task table (its header row repeated on every page it reaches), the
// roadblocks, the plan and the comments, flowing over A4 pages. The one
// routine behind the bytes; throws FormatError for a report date that is not
// a day, and the font loader's and painter's errors.
void paintReportPdf(QPagedPaintDevice &device, const DprReport &report);
QByteArray buildReportPdf(const DprReport &report);

// "DPR_<code>_<date>.pdf", made safe for a file system: the code is typed by
// staff, so separators, ".." and control characters never reach the dialog.
QString reportPdfName(const DprReport &report);

// Builds the PDF and offers it to the save dialog. "Report exported as PDF"
// once saved; nothing on a cancel; "Couldn't export: <why>" for any failure,
// which leaves no file. Toasts only while `context` is still there.
QCoro::Task<void> exportReportPdf(QPointer<QWidget> context, FileDialogs *dialogs, DprReport report);

} // namespace vuv::staff
