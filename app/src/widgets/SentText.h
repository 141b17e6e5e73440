#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace vuv {

// Where the words that went out lie in a field, once the send is confirmed:
// the sent text with the blank that parted it from the words typed beside it
// (after it, or else before it, short of where the text cursor `cursor`
// stands). Nothing when the sent words are no longer there as sent: the
// field changed them meanwhile, so nothing of it can be told saved.
struct SentSpan
{
    qsizetype from = 0;
    qsizetype length = 0;
};
std::optional<SentSpan> sentSpanIn(const QString &field, const QString &sent, qsizetype cursor = -1);

// What a field that sent `sent` should keep once the send is confirmed: the
// words typed into it beyond what went out, as typed (a blank typed last
// stays: the next word follows it), never the part the server now holds.
// Empty when only blanks would stay.
QString typedBeyondSent(const QString &field, const QString &sent);

// Takes the sent words out of `editor` (a QLineEdit, QPlainTextEdit or
// QTextEdit, or a widget whose focus proxy is one) in place: the cursor and
// the selection stay with the words they were in, so keys typed next land
// where the person was typing.
void dropSentWords(QWidget *editor, const QString &sent);

} // namespace vuv
