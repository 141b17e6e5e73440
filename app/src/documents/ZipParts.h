#pragma once

// A zip archive with some of its parts' contents changed. Every other part is
// copied as it is stored, not inflated and compressed again: the cost is that
// of the changed parts alone, whatever the archive's size.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <functional>

namespace vuv {

// Given a part's contents, what it is to hold instead.
using ZipPartEdit = std::function<QByteArray(QByteArray contents)>;

// The archive with each part named in `edits` ("xl/worksheets/sheet1.xml")
// passed through its edit and compressed again; the parts keep their order,
// names and times. A name the archive does not hold is ignored.
// Throws StateError on an archive it cannot read as the spreadsheet writer
// writes them (zip64, encrypted or a part neither stored nor deflated, sizes
// that do not add up).
QByteArray editZipParts(QByteArrayView zip, const QHash<QByteArray, ZipPartEdit> &edits);

} // namespace vuv
