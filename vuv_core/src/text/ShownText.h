#pragma once

#include <QString>

// Text from the server made fit to show: what it may hold is unbounded and
// arbitrary, what the interface lays out must be neither.
namespace vuv {

// The longest name or one-line field shown whole; longer ones end in "…".
inline constexpr qsizetype kShownLineChars = 120;

// The invisible characters that reorder the text around them (LRM, RLM, ALM,
// the embeddings, overrides and isolates).
bool isBidiControl(char32_t c);

// A name or one-line field as shown where it must read as what it is (a
// confirmation): bidirectional and other control characters dropped, line
// breaks and tabs made spaces, cut after `maxChars` characters with "…"
// (never inside a surrogate pair).
QString shownLine(const QString &text, qsizetype maxChars = kShownLineChars);

// `text` cut after `maxChars` UTF-16 units with "…", never inside a surrogate
// pair; unchanged when it is no longer.
QString cutWithEllipsis(const QString &text, qsizetype maxChars);

} // namespace vuv
