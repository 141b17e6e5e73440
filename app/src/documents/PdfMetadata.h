#pragma once

#include <QByteArray>
#include <QString>

class QPdfWriter;

namespace vuv {

// What a document says about itself. The writer's info dictionary has no
// author, so the author travels in the XMP packet that PDF readers show as
// the document's metadata.
struct PdfMetadata
{
    QString title;
    QString author;
};

// The XMP packet of `metadata`. Texts are XML-escaped and stripped of the
// characters XML cannot hold, so a name with "&" or "<" cannot break the packet.
QByteArray pdfXmpMetadata(const PdfMetadata &metadata);

// Sets the title and the XMP packet on `writer`, before anything is painted.
void applyPdfMetadata(QPdfWriter &writer, const PdfMetadata &metadata);

} // namespace vuv
