#pragma once

#include <QString>

namespace vuv {

// What a field that sent `sent` should keep once the send is confirmed: the
// words typed into it beyond what went out (after it, or before it), never
// the part the server now holds. A field whose sent words were themselves
// changed meanwhile keeps everything: nothing of it can be told saved.
QString typedBeyondSent(const QString &field, const QString &sent);

} // namespace vuv
