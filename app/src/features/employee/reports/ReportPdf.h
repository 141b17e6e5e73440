#pragma once

#include "documents/PdfFonts.h"
#include "models/DprReport.h"

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;

namespace vuv::employee {

// The employee's report as a document: title, day line, employee line, the
// task table (its header row repeated on every page it reaches), roadblocks,
// plan and, when there are any, the comments, on A4 pages whose footers read
// "Vozivida · page n of m". The one routine behind the saved PDF; any paged
// device takes it.
//
// Throws FormatError when the report's day is not a day key, and the font
// loader's errors (StateError, FormatError) when a face cannot be read.
void paintReportPdf(QPagedPaintDevice &device, const DprReport &report, const FontReader &fonts = {});

// The PDF bytes, titled "DPR <day>" with the employee as author. Throws as
// paintReportPdf does; a failure leaves no partial document.
QByteArray reportPdf(const DprReport &report, const FontReader &fonts = {});

// "DPR-<code>-<day>.pdf", made safe for the file system: the code comes from
// the server. The document itself keeps the code as it was sent.
QString reportPdfFileName(const DprReport &report);

} // namespace vuv::employee
