#pragma once

#include <QString>

namespace vuv {

// A file name built from outside text (a server's names, codes, dates) made
// safe to hand to a file dialog or to join to a folder: path separators
// ("/" and "\") and control characters become "_", invisible bidirectional
// controls (which can disguise an extension) are dropped, runs of dots become
// one dot (so ".." never appears), leading dots and surrounding white space go,
// and a name longer than 255 UTF-8 bytes is shortened before its extension.
// A name with nothing left is "file".
QString safeFileName(const QString &name);

} // namespace vuv
