#pragma once

#include <QString>

class QPdfWriter;

namespace vuv {

// Gives a PDF its title and author. Qt 6.4 writes the title into the document
// information but has no setter for the author, so both also go into the XMP
// packet (dc:title, dc:creator), where readers look first. The texts may come
// from the server: they are XML-escaped.
void setPdfMetadata(QPdfWriter &writer, const QString &title, const QString &author);

// The XMP packet that setPdfMetadata() stores.
QByteArray pdfXmpMetadata(const QString &title, const QString &author);

} // namespace vuv
