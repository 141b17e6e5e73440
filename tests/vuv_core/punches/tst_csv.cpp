/*
 * Checks parseCsv, toCsv and the CsvTable that parseCsv returns. Tables of data rows fix the exact
 * result for one case at a time: reading, bounds, writing, and writing then reading back. A
 * second, deliberately simple reader serves as the yardstick for random texts, so a change to the
 * reading rules has to be made in plainReading as well as in parseCsv. A further test measures the
 * memory a large sparse table takes, using the process's peak, which never falls.
 */
#include "punches/Csv.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace vuv;
using namespace Qt::StringLiterals;

using Rows = QList<QStringList>;

namespace {

// The reading spelled out step by step, one string per cell, with none of
// the reader's shortcuts (in-place unquoting, wide compares, offsets).
Rows plainReading(QString text)
{
    // Only one mark goes. A second one is cell text, and trimming leaves it, since U+FEFF is not
    // white space.
    if (text.startsWith(u'\xFEFF'))
        text.remove(0, 1);
    // CR LF has to be replaced first. Turning each CR into LF beforehand would make two line ends
    // of one, and a quoted "one\r\ntwo" would gain an empty line.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // The first of the first 64 lines with a delimiter outside quotes (a
    // quote may run over lines) decides; a TAB as frequent as the others wins.
    QChar delimiter = u',';
    // Declared outside the loop so that the state carries from line to line. For "a\nb;c;d",e the
    // second line starts inside quotes, its semicolons do not count, and the one comma decides.
    bool inQuotes = false;
    const QStringList lines = text.split(u'\n');
    // Blank lines and lines inside a quoted cell count towards the 64. If none of them has a
    // delimiter outside quotes, the comma stays.
    for (qsizetype l = 0; l < std::min<qsizetype>(lines.size(), 64); ++l) {
        qsizetype commas = 0, semicolons = 0, tabs = 0;
        for (const QChar ch : lines.at(l)) {
            if (ch == u'"')
                inQuotes = !inQuotes;
            else if (!inQuotes && ch == u',')
                ++commas;
            else if (!inQuotes && ch == u';')
                ++semicolons;
            else if (!inQuotes && ch == u'\t')
                ++tabs;
        }
        if (commas + semicolons + tabs == 0)
            continue;
        // Ties go to TAB, then comma, then semicolon: a,b;c has one of each of the last two and is
        // split at the comma. Later lines have no say.
        delimiter = tabs >= commas && tabs >= semicolons ? u'\t' : commas >= semicolons ? u',' : u';';
        break;
    }
    Rows rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Trimming happens after the quotes are gone, so spaces inside quotes are lost too: "  b "
    // gives b.
    auto endCell = [&] {
        row << cell.trimmed();
        cell.clear();
    };
    auto endRow = [&] {
        // A row is dropped when every cell is empty after trimming, as with ",,". One filled cell
        // keeps the whole row, empty cells included, so "1," gives two cells.
        if (std::any_of(row.cbegin(), row.cend(), [](const QString &c) { return !c.isEmpty(); }))
            rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // This test must come before the plain quote below, which would otherwise close and reopen
        // the quotes and lose the character. In "say ""hi""" the pair before hi adds one quote,
        // the next pair another, and the last quote closes the cell.
        if (quoted && c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
            cell += c;
            ++i;
        } else if (c == u'"') {
            // A quote switches the state wherever it stands in a cell, not only at its start:
            // ab"c,d"e is the single cell abc,de.
            quoted = !quoted;
        } else if (!quoted && c == delimiter) {
            endCell();
        } else if (!quoted && c == u'\n') {
            endCell();
            endRow();
        } else {
            cell += c;
        }
    }
    // Takes in a last line without a line end. For "a," the cell is empty but the row already
    // holds a, so the empty second cell is still added. After a final LF both are empty and
    // nothing is added.
    if (!cell.isEmpty() || !row.isEmpty()) {
        endCell();
        endRow();
    }
    return rows;
}

// Peak resident memory of this process, in bytes.
qint64 peakResidentBytes()
{
    // This file exists on Linux; where it cannot be opened the result is 0, meaning unknown.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The kernel gives the value in kB: "VmHWM:  5120 kB" is cut to "5120 kB", then to 5120, and
    // times 1024 gives 5242880 bytes.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

} // namespace

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    // Bounds stop the reading at the first row or cell past them and keep
    // only the whole rows before it; at the bound the text reads as without.
    void limits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("rowsKept");
        using S = CsvRead::Stop;
        const auto row = [](int cells) { return QStringList(cells, u"c"_s).join(u','); };
        QTest::newRow("8 columns") << row(8) + u"\n"_s + row(8) << int(S::none) << 2;
        QTest::newRow("9 columns in the second row")
            << row(8) + u"\n"_s + row(9) + u"\n"_s + row(2) << int(S::tooManyColumns) << 1;
        // The digit 1 and eight commas make nine cells, one over the bound, although eight of them
        // are empty.
        QTest::newRow("empty cells count")
            << u"a,b\n1"_s + QString(8, u',') + u"\nx,y"_s << int(S::tooManyColumns) << 1;
        QTest::newRow("16 characters") << u"id\n"_s + QString(16, u'x') << int(S::none) << 2;
        QTest::newRow("17 characters") << u"id\n"_s + QString(17, u'x') + u",a"_s << int(S::cellTooLong) << 1;
        QTest::newRow("17 characters last in the text") << u"id\n"_s + QString(17, u'x') << int(S::cellTooLong) << 1;
        // The bound applies to the text before unquoting: more than 16 characters are written
        // here, yet only 11 would remain in the cell.
        QTest::newRow("quotes count as written")
            << u"id\n\"\"\"\"\"\"\"\"\"\""_s + QString(7, u'x') + u"\""_s << int(S::cellTooLong) << 1;
        QTest::newRow("quoted 16") << u"id\n\""_s + QString(14, u'x') + u"\""_s << int(S::none) << 2;
        // The open quote turns the commas into text, so this is one cell of 20 characters and not
        // ten columns. The length bound is what ends a runaway quote.
        QTest::newRow("unclosed quote runs long") << u"id\n\"a,b,c,d,e,f,g,h,i,j"_s << int(S::cellTooLong) << 1;
    }
    void limits()
    {
        QFETCH(QString, text);
        QFETCH(int, stop);
        QFETCH(int, rowsKept);
        QList<qsizetype> heard;
        const CsvRead read = parseCsv(text, {.maxColumns = 8, .maxCellLength = 16},
                                      [&](qsizetype done, qsizetype) { heard.append(done); });
        QCOMPARE(int(read.stop), stop);
        QCOMPARE(read.table.rowCount(), rowsKept);
        QVERIFY(!heard.isEmpty());
        // The last progress report must equal the place where reading ended, also when a bound
        // stopped it.
        QCOMPARE(heard.last(), read.readTo);
        if (read.stop == CsvRead::Stop::none) {
            QCOMPARE(read.readTo, text.size());
            QCOMPARE(read.table.rows(), parseCsv(text).rows());
        } else {
            // A stop normally leaves text unread. The exception is a cell that is too long and
            // also the last in the text, where reading may have reached the end.
            QVERIFY(read.readTo < text.size() || stop == int(CsvRead::Stop::cellTooLong));
        }
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("empty") << u""_s << Rows{};
        QTest::newRow("blank lines") << u"\n  \r\n\t\r \u00A0\n"_s << Rows{};
        QTest::newRow("BOM only") << u"\uFEFF"_s << Rows{};
        QTest::newRow("BOM dropped once") << u"\uFEFF\uFEFFa,b"_s << Rows{{u"\uFEFFa"_s, u"b"_s}};
        QTest::newRow("plain") << u"id,date\n7,2024-01-05\n"_s << Rows{{u"id"_s, u"date"_s}, {u"7"_s, u"2024-01-05"_s}};
        QTest::newRow("no final line end")
            << u"id,date\n7,2024-01-05"_s << Rows{{u"id"_s, u"date"_s}, {u"7"_s, u"2024-01-05"_s}};
        QTest::newRow("CR LF and lone CR")
            << u"a,b\r\nc,d\re,f\r\n"_s << Rows{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}, {u"e"_s, u"f"_s}};
        QTest::newRow("semicolon only") << u"a;b;c\n1;2,5;3"_s
                                        << Rows{{u"a"_s, u"b"_s, u"c"_s}, {u"1"_s, u"2,5"_s, u"3"_s}};
        // The first line has two semicolons against one comma, so its comma stays inside the cell
        // a,b.
        QTest::newRow("one comma, two semicolons")
            << u"a,b;c;d\n1;2"_s << Rows{{u"a,b"_s, u"c"_s, u"d"_s}, {u"1"_s, u"2"_s}};
        QTest::newRow("tie goes to comma") << u"a,b;c\n1;2,3"_s << Rows{{u"a"_s, u"b;c"_s}, {u"1;2"_s, u"3"_s}};
        QTest::newRow("TAB") << u"id\tin time\tout\n7\t09:00\t18:00"_s
                             << Rows{{u"id"_s, u"in time"_s, u"out"_s}, {u"7"_s, u"09:00"_s, u"18:00"_s}};
        // A comma file whose quoted header holds semicolons stays a comma file.
        QTest::newRow("quoted delimiters do not count")
            << u"\"a;b;c\",d\n1;2"_s << Rows{{u"a;b;c"_s, u"d"_s}, {u"1;2"_s}};
        QTest::newRow("first non-blank line decides")
            << u"\n  \na;b\nc,d;e\n"_s << Rows{{u"a"_s, u"b"_s}, {u"c,d"_s, u"e"_s}};
        QTest::newRow("no delimiter: one cell per line")
            << u"alpha beta\ngamma"_s << Rows{{u"alpha beta"_s}, {u"gamma"_s}};
        QTest::newRow("delimiter-only lines dropped")
            << u"a,b\n,,\n , \t,\n1,\n"_s << Rows{{u"a"_s, u"b"_s}, {u"1"_s, u""_s}};
        QTest::newRow("filled cell keeps its empty cells")
            << u"a,b,c\n,x,\n"_s << Rows{{u"a"_s, u"b"_s, u"c"_s}, {u""_s, u"x"_s, u""_s}};
        QTest::newRow("quoted comma") << u"a,\"b,c\",d"_s << Rows{{u"a"_s, u"b,c"_s, u"d"_s}};
        QTest::newRow("doubled quotes") << u"\"say \"\"hi\"\"\",x"_s << Rows{{u"say \"hi\""_s, u"x"_s}};
        QTest::newRow("quoted CR LF kept as LF")
            << u"\"one\r\ntwo\",3\r\n4,5\r\n"_s << Rows{{u"one\ntwo"_s, u"3"_s}, {u"4"_s, u"5"_s}};
        QTest::newRow("quoted lone CR kept as LF") << u"\"one\rtwo\",3"_s << Rows{{u"one\ntwo"_s, u"3"_s}};
        QTest::newRow("trimmed inside and outside quotes")
            << u"  a  ,\"  b \", \u00A0c\u2003\n"_s << Rows{{u"a"_s, u"b"_s, u"c"_s}};
        QTest::newRow("mid-cell quote") << u"ab\"c,d\"e,f"_s << Rows{{u"abc,de"_s, u"f"_s}};
        QTest::newRow("empty quotes") << u"\"\",x"_s << Rows{{u""_s, u"x"_s}};
        QTest::newRow("unclosed quote runs to the end") << u"a,\"b,c\nd,e"_s << Rows{{u"a"_s, u"b,c\nd,e"_s}};
        QTest::newRow("quote then text before delimiter") << u"\"a\"b,c\n"_s << Rows{{u"ab"_s, u"c"_s}};
        QTest::newRow("ragged rows") << u"a,b,c\n1\n2,3"_s
                                     << Rows{{u"a"_s, u"b"_s, u"c"_s}, {u"1"_s}, {u"2"_s, u"3"_s}};
        QTest::newRow("final delimiter gives an empty cell") << u"a,"_s << Rows{{u"a"_s, u""_s}};
        // Lengths from 255 on are written in more room than one byte.
        const QString x254(254, u'x'), y255(255, u'y'), z70000(70000, u'z');
        QTest::newRow("long cells around short ones")
            << u"a,"_s + x254 + u",b\n"_s + y255 + u",\"  "_s + z70000 + u"\",c\n,"_s + y255 + u"\nd"_s
            << Rows{{u"a"_s, x254, u"b"_s}, {y255, z70000, u"c"_s}, {u""_s, y255}, {u"d"_s}};
        // The 300 spaces trim to nothing and the row is dropped. The row after it must still read
        // correctly, with nothing left over from the long cell.
        QTest::newRow("long cells in a dropped row")
            << u"a,b\n"_s + QString(300, u' ') + u",\n1,2"_s << Rows{{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        const CsvTable table = parseCsv(text);
        QCOMPARE(table.rows(), rows);
        QCOMPARE(table.rowCount(), rows.size());
        QCOMPARE(table.isEmpty(), rows.isEmpty());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QCOMPARE(table.cellCount(r), rows[r].size());
            // The index one past a row's last cell must read as empty, which matters for ragged
            // rows.
            QCOMPARE(table.cellView(r, rows[r].size()), QStringView());
        }
        // Past the last row reads as empty.
        QCOMPARE(table.cell(rows.size(), 0), QString());
    }

    // Random short texts over the characters that matter read as the plain
    // step-by-step reading does; long runs exercise the wide compares.
    void matchesPlainReading()
    {
        const QString alphabet = u"ab ,;\t\"\r\n\u00A0\uFEFF"_s;
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20240105);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // The upper limit is exclusive: lengths run from 0 to 39, and to 199 in every tenth
            // round. Length 0 covers the empty text.
            const int length = random.bounded(round % 10 == 0 ? 200 : 40);
            for (int k = 0; k < length; ++k)
                text += alphabet[random.bounded(int(alphabet.size()))];
            QCOMPARE(parseCsv(text).rows(), plainReading(text));
        }
    }

    // A wide file of empty cells (256 columns, four of them filled, about
    // 8 M characters) costs the table little more than its text: the table
    // once kept two offsets per cell, eight bytes for each character here.
    void emptyCellsCostLittle()
    {
        // The row has 28 characters of data, 252 commas and a line end, 281 in all. Its 255 commas
        // make 256 cells, and 30000 rows make 8,430,000 characters.
        const QString row = u"E1001,01/01/2025,09:00,18:00"_s + QString(252, u',') + u'\n';
        QString text;
        // Room for the whole text is set aside at once. Growing it step by step could need old and
        // new buffers together, raising the peak before it is first measured and hiding part of
        // the table's cost.
        text.reserve(row.size() * 30000);
        for (int r = 0; r < 30000; ++r)
            text += row;
        // Taken before the text is moved away below, after which its size can no longer be relied
        // on.
        const qsizetype characters = text.size();
        const qint64 before = peakResidentBytes();

        // Moving leaves no second holder of the text here. A QString that is still shared is
        // copied when written to, and that copy would count as growth.
        const CsvTable table = parseCsv(std::move(text));

        QCOMPARE(table.rowCount(), 30000);
        QCOMPARE(table.cellCount(29999), 256);
        QCOMPARE(table.cellView(29999, 3), u"18:00");
        QCOMPARE(table.cellView(29999, 255), QStringView());
        const qint64 growth = peakResidentBytes() - before;
        // A QChar takes two bytes, so the growth must stay below the size of one more copy of the
        // text, here 16,860,000 bytes.
        QVERIFY2(growth < 2 * characters,
                 QByteArray::number(growth) + " bytes for " + QByteArray::number(characters) + " characters");
    }

    void callersTextUnchanged()
    {
        const QString text = u"\"a\"\"b\",c"_s;
        const QString copy = text;
        const CsvTable table = parseCsv(text);
        QCOMPARE(table.cell(0, 0), u"a\"b"_s);
        QCOMPARE(text, copy);
        // The text holds a single row, at index 0, so rows(1) has nothing to give.
        QCOMPARE(table.rows(1), Rows{});
    }

    void write_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("text");

        QTest::newRow("none") << Rows{} << u""_s;
        QTest::newRow("plain") << Rows{{u"id"_s, u"date"_s}, {u"7"_s, u""_s}} << u"id,date\n7,"_s;
        QTest::newRow("comma quotes only its cell") << Rows{{u"a"_s, u"b,c"_s, u"d"_s}} << u"a,\"b,c\",d"_s;
        QTest::newRow("quote doubled") << Rows{{u"say \"hi\""_s}} << u"\"say \"\"hi\"\"\""_s;
        QTest::newRow("LF") << Rows{{u"one\ntwo"_s}} << u"\"one\ntwo\""_s;
        QTest::newRow("CR") << Rows{{u"one\rtwo"_s, u"x"_s}} << u"\"one\rtwo\",x"_s;
        // Written without quotes because quoting would not help: the reader trims inside quotes as
        // well.
        QTest::newRow("spaces not quoted") << Rows{{u" e "_s, u"f"_s}} << u" e ,f"_s;
        // Quoted, so that the reader, which counts only what stands outside
        // quotes, still chooses the comma.
        QTest::newRow("semicolon and TAB quoted")
            << Rows{{u"a;b"_s, u"c\td"_s}, {u"1"_s, u"2;3"_s}} << u"\"a;b\",\"c\td\"\n1,\"2;3\""_s;
    }

    void write()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, text);
        QCOMPARE(toCsv(rows), text);
    }

    // What toCsv writes reads back as the same rows; a CR inside a cell comes
    // back as the LF every line end is read as, and end spaces are lost.
    void roundTrip_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Rows>("expected");

        const Rows mixed{
            {u"id"_s, u"date"_s, u"in"_s, u"out"_s, u"reason"_s},
            {u"E-1"_s, u"2024-01-05"_s, u"09:00"_s, u""_s, u"unmatched"_s},
            {u"say \"hi\", then"_s, u"two\nlines"_s, u"cr\rhere"_s, u"a;b"_s, u" padded "_s},
            {u""_s, u"x"_s},
        };
        // Just two cells may differ after the round trip: the CR read back as LF, and the padding
        // trimmed.
        Rows mixedRead = mixed;
        mixedRead[2][2] = u"cr\nhere"_s;
        mixedRead[2][4] = u"padded"_s;
        QTest::newRow("mixed cells") << mixed << mixedRead;
        // Cells full of the other delimiters, in the first row and after.
        const Rows semicolons{{u"a;b;c"_s}, {u"1,5"_s, u"2;3"_s}};
        // The first line is written as one quoted cell with no delimiter outside it, so the second
        // line decides, by the comma between its two quoted cells.
        QTest::newRow("first row with more semicolons") << semicolons << semicolons;
        const Rows tabs{{u"a\tb"_s, u"c"_s}, {u"1;2"_s, u"3\t4"_s}};
        QTest::newRow("first row with more TABs") << tabs << tabs;
        const Rows semicolonsAfterLineEnd{{u"a\nb;c;d"_s, u"e"_s}};
        QTest::newRow("semicolons after a line end in the first cell")
            << semicolonsAfterLineEnd << semicolonsAfterLineEnd;
        const Rows bom{{u"\uFEFFid"_s, u"x"_s}, {u"\uFEFF"_s}};
        // The reader drops one mark at the start of a text, so the writer has to keep the cell's
        // own mark from being taken for it.
        QTest::newRow("leading byte-order mark") << bom << bom;
        // Found by fuzz_punches: a semicolon file whose cells hold a quote.
        const Rows found =
            parseCsv(
                u"Encompannrol\"\uFFFDorol\"compannrol\"\uFFFDo\003\000\001\006User ID;Punch Date Tl\"compannrol\"\uFFFDo\003\000\001\006User ID;Punch Date Time\n7;01/02/2024 09:00\n7;01/0date24 18:05\n8;01/13/2024 9:15 AM\n8;0y\"cit\"024 6:45 PM\n7;12/31/2024 08:00\n9;2024-01-ime\n7;01/02/2024 09:00\n7;01/0date24 18:05\n8;01/13/2024 9:15 AM\n8;0y\"cit 024 6:45 PM\n7;12/31/2024 08:00\n9;2024-01-05T10:00\n"_s)
                .rows();
        // These rows have already been through the reader, so they are trimmed and hold no CR.
        // They must therefore come back unchanged.
        QTest::newRow("fuzz: semicolon file with quotes") << found << found;
    }

    void roundTrip()
    {
        QFETCH(Rows, rows);
        QFETCH(Rows, expected);
        QCOMPARE(parseCsv(toCsv(rows)).rows(), expected);
    }
};

// Runs without an application object, so a test added here cannot count on an event loop. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestCsv)
#include "tst_csv.moc"
