#pragma once

// Reading a chosen punch file under bounds: a file from outside may be of any
// size or shape, and none of it may hold the window or its memory hostage.

#include "features/staff/widgets/import/PunchImportText.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vuv::staff {

// The largest punch file taken: a year of a large device's log is a few
// megabytes.
inline constexpr qint64 kPunchFileMaxBytes = 50LL * 1000 * 1000;
// The most cells in a row: exports have a handful of columns.
inline constexpr qsizetype kPunchFileMaxColumns = 256;
// The longest cell, in characters.
inline constexpr qsizetype kPunchFileMaxCell = 4096;

// The refusals, each naming its bound.
QString punchFileTooLargeText();
QString punchFileTooManyColumnsText();
QString punchFileCellTooLongText();
QString punchFileNotTextText();

// The text of a punch file's bytes and how it was written.
struct PunchText
{
    QString text;
    // The bytes are not UTF-8: they were read as Windows-1252, the code page
    // older devices' software writes in ("Zoë", "Müller").
    bool windows1252 = false;
};

// The text of a punch file's bytes: UTF-16 (little or big endian) when they
// begin with its byte-order mark, else UTF-8 (with or without its mark) when
// they are valid UTF-8, else Windows-1252. Nothing for bytes that are not
// text: a NUL byte outside UTF-16, or control characters in more than 1 % of
// its start.
std::optional<PunchText> decodePunchText(const QByteArray &bytes);

// A file read, or why not.
struct PunchFileRead
{
    std::optional<PunchSheet> sheet;
    QString error;
    // The file was read as Windows-1252 (see PunchText).
    bool windows1252 = false;
};

// Decodes and reads the bytes under the column and cell bounds. `progress`
// hears the share of the reading done, 0 to 100.
PunchFileRead readPunchBytes(QByteArray bytes, const std::function<void(int)> &progress = {});

// Reads the file at `path`: refused without reading when it is larger than
// kPunchFileMaxBytes, then read in pieces (the first half of the progress)
// and as readPunchBytes (the second half). Meant for a worker thread.
PunchFileRead readPunchFile(const QString &path, const std::function<void(int)> &progress = {});

} // namespace vuv::staff
