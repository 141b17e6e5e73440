/*
 * Builds a PDF's XMP packet from fixed XML and the filtered title and author, then hands it to the
 * writer along with the unfiltered title and the creator name.
 */
#include "documents/PdfMetadata.h"

#include <QPdfWriter>

namespace vuv {

namespace {

// XML 1.0 holds no control characters but tab, line feed and carriage return.
QString xmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        // XML 1.0 also excludes these two code units; surrogate pairs pass through unit by unit,
        // so characters beyond U+FFFF survive.
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        kept.append(c);
    }
    // This escapes double quotes but not apostrophes, so the result fits element content, not the
    // single-quoted attributes used in the packet below.
    return kept.toHtmlEscaped();
}

} // namespace

QByteArray pdfXmpMetadata(const PdfMetadata &metadata)
{
    const QString title = xmlText(metadata.title);
    const QString author = xmlText(metadata.author);
    QString xmp;
    xmp += QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                          "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                          "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                          "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                          " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n");
    // A single arg call fills the title in, so a "%1" inside the title itself stays as typed.
    xmp +=
        QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n").arg(title);
    // Tested after filtering: an author made only of dropped characters gets no creator element
    // either.
    if (!author.isEmpty())
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n").arg(author);
    xmp += QStringLiteral("<xmp:CreatorTool>Vozivida</xmp:CreatorTool>\n"
                          "</rdf:Description>\n"
                          "</rdf:RDF>\n"
                          "</x:xmpmeta>\n"
                          "<?xpacket end='w'?>");
    return xmp.toUtf8();
}

void applyPdfMetadata(QPdfWriter &writer, const PdfMetadata &metadata)
{
    writer.setTitle(metadata.title);
    writer.setCreator(QStringLiteral("Vozivida"));
    // The writer embeds this packet in place of the one it would compose itself.
    writer.setDocumentXmpMetadata(pdfXmpMetadata(metadata));
}

} // namespace vuv
