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

std::optional<QString> decodePunchText(const QByteArray &bytes)
{
    const auto begins = [&bytes](const char *mark) { return bytes.startsWith(QByteArrayView(mark)); };
    QString text;
    if (begins("\xFF\xFE") || begins("\xFE\xFF")) {
        // The decoder takes the mark off.
        QStringDecoder decode(begins("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decode(bytes);
    } else {
        if (std::memchr(bytes.constData(), 0, std::size_t(bytes.size())))
            return std::nullopt;
        // Malformed UTF-8 becomes replacement characters rather than a refusal.
        text = QString::fromUtf8(bytes);
    }
    if (looksBinary(text))
        return std::nullopt;
    return text;
}

PunchFileRead readPunchBytes(QByteArray bytes, const std::function<void(int)> &progress)
{
    const auto tell = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    std::optional<QString> text = decodePunchText(bytes);
    // Only the text is kept from here on: the bytes are let go before the
    // table is built beside the text.
    bytes = QByteArray();
    if (!text)
        return {std::nullopt, punchFileNotTextText()};
    tell(10);
    CsvRead read = parseCsv(std::move(*text), {.maxColumns = kPunchFileMaxColumns, .maxCellLength = kPunchFileMaxCell},
                            [&tell](qsizetype done, qsizetype total) { tell(percentBetween(done, total, 10, 70)); });
    if (read.stop == CsvRead::Stop::tooManyColumns)
        return {std::nullopt, punchFileTooManyColumnsText()};
    if (read.stop == CsvRead::Stop::cellTooLong)
        return {std::nullopt, punchFileCellTooLongText()};
    std::optional<PunchSheet> sheet = punchSheet(std::move(read.table));
    tell(100);
    if (!sheet)
        return {std::nullopt, QStringLiteral("That file has no data rows.")};
    return {std::move(sheet), QString()};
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
