/*
 * Saves the workbook's bytes to a temporary file and answers each query by extracting and parsing
 * the needed parts anew; no parsed result is kept between calls. sheet() looks up the sheet's path
 * with sheets(), loads the shared strings and cell styles, then streams through the sheet's XML
 * into an XlsxSheetData that no longer depends on the file. Failures do not throw: the result
 * comes back empty or partial, and those that are noted leave a message for error(). Check error()
 * after a query whose result looks too small.
 */
#pragma once

// Reads a workbook back the way any consumer would: the parts are taken out of
// the zip with `unzip -p` and the XML is parsed, shared strings and styles
// resolved. Only what the exports use is understood.

#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace vuv::test {

struct XlsxCell
{
    // "s" (shared text), "n" (number), "inlineStr", "str" or "" (number).
    QString type;
    // The text, or the number as written in the XML.
    QString value;
    bool bold = false;
    // The cell's number format code: "General" unless its style sets one
    // ("#,##0.00" for the built-in format 4).
    QString numberFormat = QStringLiteral("General");

    // Also true for the default cell that XlsxSheetData::cell() returns where nothing is stored,
    // so ask has() first when absence matters.
    bool isNumber() const { return type.isEmpty() || type == u"n"; }
};

// Row and column from 1, as in "A1".
struct XlsxSheetData
{
    // Sparse: a row or column has an entry only if the sheet's XML stores a cell there. The maps
    // are sorted, which lets lastKey() give the highest number.
    QMap<int, QMap<int, XlsxCell>> rows;
    // Rows and columns held in view by a frozen pane (0 when none).
    int frozenRows = 0;
    int frozenColumns = 0;
    // The extent the sheet states for its cells ("A1:AE502").
    QString dimension;

    // The number of the last stored row, not how many there are: cells in rows 1 and 5 alone give
    // 5.
    int rowCount() const { return rows.isEmpty() ? 0 : rows.lastKey(); }
    // The column of the row's last stored cell; 0 for an empty row.
    int lastColumn(int row) const { return rows.value(row).isEmpty() ? 0 : rows.value(row).lastKey(); }
    // value() is used rather than operator[] so that asking for an absent cell adds no entry and
    // yields a default one.
    XlsxCell cell(int row, int col) const { return rows.value(row).value(col); }
    bool has(int row, int col) const { return rows.value(row).contains(col); }
    // The texts of a row from column 1 up to its last cell.
    QStringList texts(int row) const
    {
        // Gaps become empty strings, which keeps index c - 1 in step with column c: cells in
        // columns 1 and 3 give three texts, the middle one empty.
        QStringList out;
        for (int c = 1; c <= lastColumn(row); ++c)
            out << cell(row, c).value;
        return out;
    }
    // The column (from 1) of the header title in row 1; 0 when absent.
    int column(const QString &title) const
    {
        // value() returns a copy, kept alive by this reference, so both iterators belong to the
        // same map. With a repeated title the leftmost column is returned.
        const auto &header = rows.value(1);
        for (auto it = header.begin(); it != header.end(); ++it)
            if (it->value == title)
                return it.key();
        return 0;
    }
};

class XlsxParts
{
public:
    explicit XlsxParts(const QByteArray &xlsx)
    {
        // The file is closed, and so flushed, when `f` goes out of scope here, before part() can
        // start unzip on it.
        m_path = m_dir.filePath(QStringLiteral("book.xlsx"));
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly))
            f.write(xlsx);
    }

    // `name` is the full path inside the zip, such as "xl/workbook.xml". Empty bytes come back on
    // failure.
    QByteArray part(const QString &name) const
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), m_path, name});
        // waitForFinished() is also false when unzip could not be started, so a machine without it
        // ends up here as well as one where it takes over ten seconds.
        if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0) {
            m_error =
                QStringLiteral("unzip failed for %1: %2").arg(name, QString::fromUtf8(unzip.readAllStandardError()));
            return {};
        }
        return unzip.readAllStandardOutput();
    }

    QString error() const { return m_error; }

    // Sheet names in workbook order.
    QStringList sheetNames() const
    {
        QStringList names;
        for (const auto &s : sheets())
            names << s.first;
        return names;
    }

    XlsxSheetData sheet(const QString &name) const
    {
        QString target;
        for (const auto &s : sheets())
            if (s.first == name)
                target = s.second;
        XlsxSheetData data;
        // Reached for an unknown name and also for a listed sheet whose relationship id had no
        // target.
        if (target.isEmpty()) {
            m_error = QStringLiteral("no sheet ") + name;
            return data;
        }
        // Both tables are loaded before the loop because cells refer to them by index only.
        const QStringList strings = sharedStrings();
        const QList<CellStyle> cellStyles = styles();
        // The target is taken as relative to xl/, so "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml".
        QXmlStreamReader xml(part(QStringLiteral("xl/") + target));
        int row = 0, col = 0;
        XlsxCell cell;
        bool inCell = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"c") {
                    cellAddress(xml.attributes().value(QLatin1StringView("r")).toString(), row, col);
                    cell = XlsxCell{};
                    cell.type = xml.attributes().value(QLatin1StringView("t")).toString();
                    // A cell without the attribute reads as 0 and so takes the first style. An
                    // index beyond the table leaves the defaults of XlsxCell.
                    const int style = xml.attributes().value(QLatin1StringView("s")).toInt();
                    if (style < cellStyles.size()) {
                        cell.bold = cellStyles[style].bold;
                        cell.numberFormat = cellStyles[style].numberFormat;
                    }
                    inCell = true;
                } else if (xml.name() == u"dimension") {
                    data.dimension = xml.attributes().value(QLatin1StringView("ref")).toString();
                } else if (xml.name() == u"pane" &&
                           xml.attributes().value(QLatin1StringView("state")) == QLatin1StringView("frozen")) {
                    // Only in a frozen pane do these count rows and columns; in a merely split one
                    // they measure distance. A missing attribute reads as 0.
                    data.frozenRows = xml.attributes().value(QLatin1StringView("ySplit")).toInt();
                    data.frozenColumns = xml.attributes().value(QLatin1StringView("xSplit")).toInt();
                } else if (inCell && (xml.name() == u"v" || xml.name() == u"t")) {
                    // Appending joins the several runs an inline rich text may have. A formula's
                    // own text is not collected, so such a cell shows just its stored result.
                    cell.value += xml.readElementText();
                }
            } else if (xml.isEndElement() && xml.name() == u"c") {
                // Resolved only at the cell's end, when the index has been read: type "s" with
                // value "3" becomes the fourth shared string. An index out of range gives an empty
                // text.
                if (cell.type == u"s")
                    cell.value = strings.value(cell.value.toInt());
                // Cells without a value are stored too, so has() and lastColumn() count a cell
                // that carries nothing but a style.
                data.rows[row][col] = cell;
                inCell = false;
            }
        }
        // The cells read before the error are still returned.
        if (xml.hasError())
            m_error = QStringLiteral("sheet XML: ") + xml.errorString();
        return data;
    }

    // One entry for each si element, empty ones included, since cells point at entries by
    // position. The t runs inside one si are joined.
    QStringList sharedStrings() const
    {
        QStringList out;
        QXmlStreamReader xml(part(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                current.clear();
            else if (xml.isStartElement() && xml.name() == u"t")
                current += unescape(xml.readElementText());
            else if (xml.isEndElement() && xml.name() == u"si")
                out << current;
        }
        if (xml.hasError())
            m_error = QStringLiteral("shared strings XML: ") + xml.errorString();
        return out;
    }

private:
    // Characters XML cannot hold travel as "_xHHHH_", which spreadsheet programs decode.
    static QString unescape(const QString &text)
    {
        static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString out = text;
        QRegularExpressionMatch m;
        qsizetype from = 0;
        while ((m = escaped.match(out, from)).hasMatch()) {
            out.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUShort(nullptr, 16)));
            // Searching on past the decoded character keeps it from starting another escape:
            // "_x005F_x0041_" becomes "_x0041_" and stays so, rather than turning into "A".
            from = m.capturedStart() + 1;
        }
        return out;
    }

    // Letters are digits from 1 to 26 in base 26: for "AE502", A gives 1 and E gives 1 * 26 + 5 =
    // 31, with row 502. Expects upper-case letters and no "$" signs.
    static void cellAddress(const QString &ref, int &row, int &col)
    {
        col = 0;
        int i = 0;
        for (; i < ref.size() && ref[i].isLetter(); ++i)
            col = col * 26 + (ref[i].unicode() - 'A' + 1);
        row = ref.mid(i).toInt();
    }

    // (name, part path under xl/) in workbook order.
    QList<std::pair<QString, QString>> sheets() const
    {
        // The workbook names its sheets by relationship id, so the ids' targets have to be
        // collected first.
        QHash<QString, QString> targets;
        QXmlStreamReader rels(part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!rels.atEnd())
            if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship")
                targets.insert(rels.attributes().value(QLatin1StringView("Id")).toString(),
                               rels.attributes().value(QLatin1StringView("Target")).toString());
        QList<std::pair<QString, QString>> out;
        QXmlStreamReader xml(part(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
                out.append(std::pair<QString, QString>(
                    xml.attributes().value(QLatin1StringView("name")).toString(),
                    targets.value(xml.attributes().value(QLatin1StringView("r:id")).toString())));
        return out;
    }

    struct CellStyle
    {
        bool bold = false;
        QString numberFormat;
    };

    // For each cell style (cellXfs entry): whether its font is bold, and its
    // number format's code (built-in ones by their id).
    QList<CellStyle> styles() const
    {
        // The ids a workbook uses without declaring them; numFmt elements in the file add to these
        // or replace them.
        QHash<int, QString> formats{{0, QStringLiteral("General")},
                                    {1, QStringLiteral("0")},
                                    {2, QStringLiteral("0.00")},
                                    {3, QStringLiteral("#,##0")},
                                    {4, QStringLiteral("#,##0.00")}};
        QList<bool> boldFonts;
        QList<CellStyle> out;
        QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
        // Fonts and xf entries also occur in other sections of the styles part. Counting those
        // would shift the indexes by which cells and xf entries refer to the two lists. One pass
        // is enough because number formats and fonts come before cellXfs.
        bool inFonts = false, inXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"fonts")
                    inFonts = true;
                else if (xml.name() == u"cellXfs")
                    inXfs = true;
                else if (xml.name() == u"numFmt")
                    formats.insert(xml.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                                   xml.attributes().value(QLatin1StringView("formatCode")).toString());
                else if (inFonts && xml.name() == u"font")
                    boldFonts << false;
                else if (inFonts && xml.name() == u"b")
                    boldFonts.last() = true;
                else if (inXfs && xml.name() == u"xf")
                    out << CellStyle{boldFonts.value(xml.attributes().value(QLatin1StringView("fontId")).toInt()),
                                     formats.value(xml.attributes().value(QLatin1StringView("numFmtId")).toInt(),
                                                   QStringLiteral("?"))};
            } else if (xml.isEndElement()) {
                if (xml.name() == u"fonts")
                    inFonts = false;
                else if (xml.name() == u"cellXfs")
                    inXfs = false;
            }
        }
        return out;
    }

    QTemporaryDir m_dir;
    QString m_path;
    // Mutable because the const queries set it. It is never cleared, so it holds the latest
    // failure even after later successes.
    mutable QString m_error;
};

} // namespace vuv::test
