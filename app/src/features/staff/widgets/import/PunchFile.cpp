#include "features/staff/widgets/import/PunchFile.h"

#include "punches/Csv.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace vuv::staff {

namespace {

// How much of a file's start is looked at for control characters.
constexpr qsizetype kPunchTextProbe = 64 * 1024;

bool controlCharacter(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\v') || c == 0x7F;
}

// Text that is mostly control characters is a binary file that happened to
// hold no NUL: a few stray ones are left to the reader.
bool looksBinary(QStringView text)
{
    const QStringView start = text.first(std::min(text.size(), kPunchTextProbe));
    if (start.contains(QChar(0)))
        return true;
    const auto controls =
        std::count_if(start.begin(), start.end(), [](QChar c) { return controlCharacter(c.unicode()); });
    return controls * 100 > start.size();
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves
// undefined keep their byte's value, as Windows reads them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t windows1252(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char16_t(b);
}

// UTF-8 with a few bytes that are not: a name typed in the device's software
// among names written by another program. Each whole UTF-8 character is read
// as UTF-8 (its names and its byte-order mark intact), each byte that starts
// none as Windows-1252. A file wholly in Windows-1252 reads as it would alone,
// bar a pair of its bytes that happens to make a UTF-8 character.
QString fromUtf8OrWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const auto follows = [&](qsizetype at) { return at < n && (b[at] & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        char32_t code = 0;
        int length = 0;
        if (c >= 0xC2 && c <= 0xDF && follows(i + 1)) {
            code = char32_t(c & 0x1F) << 6 | (b[i + 1] & 0x3F);
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF && follows(i + 1) && follows(i + 2)) {
            code = char32_t(c & 0x0F) << 12 | char32_t(b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F);
            length = code >= 0x800 && (code < 0xD800 || code > 0xDFFF) ? 3 : 0;
        } else if (c >= 0xF0 && c <= 0xF4 && follows(i + 1) && follows(i + 2) && follows(i + 3)) {
            code = char32_t(c & 0x07) << 18 | char32_t(b[i + 1] & 0x3F) << 12 | char32_t(b[i + 2] & 0x3F) << 6 |
                   (b[i + 3] & 0x3F);
            length = code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
        }
        if (length == 0) {
            *out++ = windows1252(c);
            ++i;
        } else if (code >= 0x10000) {
            *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            i += length;
        } else {
            *out++ = char16_t(code);
            i += length;
        }
    }
    text.truncate(out - reinterpret_cast<char16_t *>(text.data()));
    return text;
}

// Devices pad their logs with NUL bytes, a few or a run of them, which no
// reader of text wants: they go. A NUL between every other byte is text in
// UTF-16 without its mark, which is refused rather than read as garbage.
std::optional<QByteArray> withoutPadding(const QByteArray &bytes)
{
    qsizetype nuls = 0;
    qsizetype alone = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != 0)
            continue;
        ++nuls;
        alone += (i == 0 || bytes[i - 1] != 0) && (i + 1 == bytes.size() || bytes[i + 1] != 0);
    }
    if (nuls >= 2 && 2 * alone > nuls)
        return std::nullopt;
    QByteArray kept = bytes;
    kept.removeIf([](char c) { return c == 0; });
    return kept;
}

// Share `done` of `total` as a percentage between `from` and `to`.
int percentBetween(qint64 done, qint64 total, int from, int to)
{
    if (total <= 0)
        return to;
    return from + int((to - from) * std::clamp<qint64>(done, 0, total) / total);
}

} // namespace

QString punchFileTooLargeText()
{
    return QStringLiteral("That file is larger than 50 MB. Export a shorter period from the device and import that.");
}

QString punchFileTooManyColumnsText()
{
    return QStringLiteral("That file has a row of more than %1 columns. Choose the device's punch export.")
        .arg(kPunchFileMaxColumns);
}

QString punchFileCellTooLongText()
{
    return QStringLiteral("That file has a cell longer than %1 characters. Choose the device's punch export.")
        .arg(kPunchFileMaxCell);
}

QString punchFileNotTextText()
{
    return QStringLiteral("That file isn't text. Choose the CSV or TXT file that the device exported.");
}

std::optional<PunchText> decodePunchText(const QByteArray &bytes)
{
    const auto begins = [&bytes](const char *mark) { return bytes.startsWith(QByteArrayView(mark)); };
    PunchText read;
    if (begins("\xFF\xFE") || begins("\xFE\xFF")) {
        // The decoder takes the mark off.
        QStringDecoder decode(begins("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        read.text = decode(bytes);
    } else {
        std::optional<QByteArray> padded;
        if (std::memchr(bytes.constData(), 0, std::size_t(bytes.size()))) {
            padded = withoutPadding(bytes);
            if (!padded)
                return std::nullopt;
        }
        const QByteArray &text = padded ? *padded : bytes;
        // A byte that is not UTF-8 says the file, or a part of it, was
        // written in the code page of the device's software: read as UTF-8
        // its names would turn into replacement characters and never match
        // anyone.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        read.text = utf8(text);
        if (utf8.hasError()) {
            read.text = fromUtf8OrWindows1252(text);
            read.windows1252 = true;
        }
    }
    if (looksBinary(read.text))
        return std::nullopt;
    return read;
}

PunchFileRead readPunchBytes(QByteArray bytes, const std::function<void(int)> &progress)
{
    const auto tell = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    std::optional<PunchText> text = decodePunchText(bytes);
    // Only the text is kept from here on: the bytes are let go before the
    // table is built beside the text.
    bytes = QByteArray();
    if (!text)
        return {std::nullopt, punchFileNotTextText()};
    tell(10);
    const bool windows1252 = text->windows1252;
    CsvRead read =
        parseCsv(std::move(text->text), {.maxColumns = kPunchFileMaxColumns, .maxCellLength = kPunchFileMaxCell},
                 [&tell](qsizetype done, qsizetype total) { tell(percentBetween(done, total, 10, 70)); });
    if (read.stop == CsvRead::Stop::tooManyColumns)
        return {std::nullopt, punchFileTooManyColumnsText()};
    if (read.stop == CsvRead::Stop::cellTooLong)
        return {std::nullopt, punchFileCellTooLongText()};
    std::optional<PunchSheet> sheet = punchSheet(std::move(read.table));
    tell(100);
    if (!sheet)
        return {std::nullopt, QStringLiteral("That file has no data rows."), windows1252};
    return {std::move(sheet), QString(), windows1252};
}

PunchFileRead readPunchFile(const QString &path, const std::function<void(int)> &progress)
{
    const auto tell = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("Couldn't read that file: ") + file.errorString()};
    const qint64 size = file.size();
    if (size > kPunchFileMaxBytes)
        return {std::nullopt, punchFileTooLargeText()};
    QByteArray bytes;
    bytes.reserve(qsizetype(std::max<qint64>(size, 0)));
    constexpr qint64 kPiece = 1 << 20;
    for (;;) {
        // A file that grows while it is read is still held to the bound.
        const qint64 room = kPunchFileMaxBytes + 1 - bytes.size();
        const QByteArray piece = file.read(std::min(kPiece, room));
        if (file.error() != QFileDevice::NoError)
            return {std::nullopt, QStringLiteral("Couldn't read that file: ") + file.errorString()};
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > kPunchFileMaxBytes)
            return {std::nullopt, punchFileTooLargeText()};
        tell(percentBetween(bytes.size(), std::max(size, qint64(bytes.size())), 0, 50));
    }
    file.close();
    return readPunchBytes(std::move(bytes), [&tell](int percent) { tell(50 + percent / 2); });
}

} // namespace vuv::staff
