/*
 * Sets a PDF's title and builds the XMP packet stored with it. Title and author first go through
 * xmlText(), which drops forbidden control characters and turns markup characters into entities,
 * and only then into the fixed XML template.
 */
#include "features/staff/widgets/documents/PdfMetadata.h"

#include <QByteArray>
#include <QPdfWriter>

namespace vuv {

namespace {

QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Control characters other than tab and line ends are not allowed in XML 1.0 at all.
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        out += c;
    }
    return out.toHtmlEscaped();
}

} // namespace

QByteArray pdfXmpMetadata(const QString &title, const QString &author)
{
    const QString packet =
        QStringLiteral("<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                       "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
                       "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
                       "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                       "</rdf:Description>\n"
                       "</rdf:RDF>\n"
                       "</x:xmpmeta>\n"
                       "<?xpacket end='w'?>");
    // Both values go in with one arg() call, which replaces %1 and %2 in a single pass. With two
    // chained calls, a title containing "%2" would get the author written into it.
    return packet.arg(xmlText(title), xmlText(author)).toUtf8();
}

void setPdfMetadata(QPdfWriter &writer, const QString &title, const QString &author)
{
    writer.setTitle(title);
    writer.setDocumentXmpMetadata(pdfXmpMetadata(title, author));
}

} // namespace vuv
