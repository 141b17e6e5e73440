/*
 * Rewrites a zip archive held in memory in one pass over its central directory. Each entry leads
 * to its local header and data: a part without an edit is copied byte for byte, while an edited
 * one is unpacked, handed to its callback, deflated and given a new local header. A second buffer
 * collects the directory entries, patched with the new offsets and sizes. It goes after the parts,
 * followed by the old end record with its own size and offset corrected.
 */
#include "documents/ZipParts.h"

#include "Errors.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace vuv {

namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kDescriptorSignature = 0x08074b50;
// The fixed lengths of the three records, without the name, extra field or comment that can
// follow.
constexpr qsizetype kLocalSize = 30;
constexpr qsizetype kCentralSize = 46;
constexpr qsizetype kEndSize = 22;
constexpr quint16 kEncrypted = 0x0001;
constexpr quint16 kHasDescriptor = 0x0008;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

[[noreturn]] void unreadable()
{
    throw StateError(QStringLiteral("Couldn't read the spreadsheet back."));
}

// Little-endian fields at `at`, checked against the archive's end.
quint32 read(QByteArrayView zip, qsizetype at, int bytes)
{
    // A bad offset taken from the archive throws here instead of reading outside the view.
    if (at < 0 || at + bytes > zip.size())
        unreadable();
    // Built from the highest byte down: 50 4b 03 04 gives 0x04034b50. The quint8 cast keeps a byte
    // of 0x80 or more from sign-extending over the others.
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(zip[at + i]);
    return value;
}

// Overwrites bytes that must already exist; append() grows the array first.
void put(QByteArray &out, qsizetype at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xff);
}

void append(QByteArray &out, quint32 value, int bytes)
{
    const qsizetype at = out.size();
    out.resize(at + bytes);
    put(out, at, value, bytes);
}

// Guards each offset and size bound for a 32-bit field. 0xffffffff itself is refused too, as zip64
// uses it as a marker.
quint32 checkedSize(qsizetype size)
{
    // Past 4 GiB a part needs zip64, which no workbook of this system comes near.
    if (size < 0 || quint64(size) >= std::numeric_limits<quint32>::max())
        throw StateError(QStringLiteral("The spreadsheet is too large."));
    return quint32(size);
}

// The buffer is exactly the size the directory states. A longer stream runs out of room before
// Z_STREAM_END and a shorter one leaves `produced` below `size`; both throw.
QByteArray inflated(QByteArrayView data, quint32 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    // Negative window bits select raw deflate data, without zlib's header and checksum, as zip
    // stores it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        unreadable();
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    // Read before inflateEnd(), which comes ahead of the check so that a throw leaks no stream
    // state.
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced != size)
        unreadable();
    return out;
}

QByteArray deflated(const QByteArray &data)
{
    z_stream z{};
    // The part is compressed as the writer compresses its own: the file
    // keeps its size.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw StateError(QStringLiteral("Couldn't write the spreadsheet."));
    // deflateBound() gives the worst case for these settings, so a single Z_FINISH call has room
    // to complete.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw StateError(QStringLiteral("Couldn't write the spreadsheet."));
    out.truncate(qsizetype(produced));
    return out;
}

} // namespace

QByteArray editZipParts(QByteArrayView zip, const QHash<QByteArray, ZipPartEdit> &edits)
{
    // The end record is found from the back: only a comment may follow it.
    qsizetype end = -1;
    // The record takes at least 22 bytes and its comment at most 65535, which bounds the search.
    // An archive under 22 bytes skips the loop and leaves `end` at -1.
    for (qsizetype at = zip.size() - kEndSize; at >= 0 && at >= zip.size() - kEndSize - 0xffff; --at)
        if (read(zip, at, 4) == kEndSignature) {
            end = at;
            break;
        }
    if (end < 0)
        unreadable();
    const quint32 count = read(zip, end + 10, 2);
    const quint32 centralBytes = read(zip, end + 12, 4);
    const qsizetype centralAt = read(zip, end + 16, 4);
    // Both disk numbers must be 0 and this disk's entry count must equal the total, so a split
    // archive is refused.
    if (read(zip, end + 4, 2) != 0 || read(zip, end + 6, 2) != 0 || read(zip, end + 8, 2) != count ||
        centralAt + qsizetype(centralBytes) > end)
        unreadable();

    QByteArray out;
    out.reserve(zip.size() + 1024);
    QByteArray central;
    central.reserve(centralBytes);
    qsizetype entry = centralAt;
    for (quint32 i = 0; i < count; ++i) {
        if (read(zip, entry, 4) != kCentralSignature)
            unreadable();
        const quint16 flags = quint16(read(zip, entry + 8, 2));
        const quint16 method = quint16(read(zip, entry + 10, 2));
        const quint32 packedSize = read(zip, entry + 20, 4);
        const quint32 size = read(zip, entry + 24, 4);
        const qsizetype nameLength = read(zip, entry + 28, 2);
        // Also the step to the next entry: a 24-byte name with no extra field or comment gives 46
        // + 24 = 70.
        const qsizetype entryLength =
            kCentralSize + nameLength + qsizetype(read(zip, entry + 30, 2)) + qsizetype(read(zip, entry + 32, 2));
        const qsizetype localAt = read(zip, entry + 42, 4);
        // The entry must end before the end record, since sliced() below needs a range inside the
        // view.
        if (packedSize == 0xffffffff || size == 0xffffffff || localAt == 0xffffffff || (flags & kEncrypted) ||
            entry + entryLength > end)
            unreadable();
        const QByteArray name = zip.sliced(entry + kCentralSize, nameLength).toByteArray();

        if (read(zip, localAt, 4) != kLocalSignature)
            unreadable();
        // The local header's own name and extra lengths count here, as its extra field may differ
        // from the directory's.
        const qsizetype dataAt =
            localAt + kLocalSize + qsizetype(read(zip, localAt + 26, 2)) + qsizetype(read(zip, localAt + 28, 2));
        qsizetype dataEnd = dataAt + qsizetype(packedSize);
        if (dataEnd > centralAt)
            unreadable();
        // Sizes written after the data (bit 3) sit in a descriptor that
        // belongs to the part, with or without its own signature.
        if (flags & kHasDescriptor)
            dataEnd += dataEnd + 4 <= centralAt && read(zip, dataEnd, 4) == kDescriptorSignature ? 16 : 12;
        // A descriptor is a CRC and two sizes, 12 bytes, or 16 with its signature; the moved end
        // needs its own check.
        if (dataEnd > centralAt)
            unreadable();

        const qsizetype centralStart = central.size();
        central.append(zip.sliced(entry, entryLength));
        // out.size() is where this part's local header is about to start, so it is taken before
        // anything is appended to `out`.
        put(central, centralStart + 42, checkedSize(out.size()), 4);

        const auto edit = edits.constFind(name);
        if (edit == edits.constEnd()) {
            out.append(zip.sliced(localAt, dataEnd - localAt));
        } else {
            if (method != kStored && method != kDeflated)
                unreadable();
            const QByteArrayView packed = zip.sliced(dataAt, packedSize);
            QByteArray contents = method == kStored ? packed.toByteArray() : inflated(packed, size);
            // Matters for a stored part; inflated() has already checked its own result.
            if (contents.size() != qsizetype(size))
                unreadable();
            const QByteArray changed = (*edit)(std::move(contents));
            const QByteArray packedAgain = deflated(changed);
            const quint32 crc =
                quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(changed.constData()),
                                z_size_t(changed.size())));
            // With the sizes in the header, bit 3 must be cleared, or a reader would expect a
            // descriptor after the data.
            const quint16 newFlags = quint16(flags & ~kHasDescriptor);
            // A local header of its own, its sizes in front; the original's
            // extra field is left behind, as it may describe the old sizes.
            append(out, kLocalSignature, 4);
            out.append(zip.sliced(localAt + 4, 2)); // version needed
            append(out, newFlags, 2);
            append(out, kDeflated, 2);
            out.append(zip.sliced(localAt + 10, 4)); // time and date
            append(out, crc, 4);
            append(out, checkedSize(packedAgain.size()), 4);
            append(out, checkedSize(changed.size()), 4);
            append(out, quint32(nameLength), 2);
            append(out, 0, 2);
            out.append(name);
            out.append(packedAgain);
            // The directory must agree with the new local header. These fields have fixed places,
            // so the entry keeps its length, name and comment.
            put(central, centralStart + 8, newFlags, 2);
            put(central, centralStart + 10, kDeflated, 2);
            put(central, centralStart + 16, crc, 4);
            put(central, centralStart + 20, checkedSize(packedAgain.size()), 4);
            put(central, centralStart + 24, checkedSize(changed.size()), 4);
        }
        entry += entryLength;
    }

    const quint32 newCentralAt = checkedSize(out.size());
    out.append(central);
    const qsizetype endAt = out.size();
    // Brings the archive's comment along. The entry counts still hold, as each entry read gives
    // one written.
    out.append(zip.sliced(end));
    put(out, endAt + 12, checkedSize(central.size()), 4);
    put(out, endAt + 16, newCentralAt, 4);
    return out;
}

} // namespace vuv
