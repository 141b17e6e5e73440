#include "widgets/SentText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace vuv {

namespace {

bool blankOnly(QStringView text)
{
    return text.trimmed().isEmpty();
}

// Moves a position in a text from which [span.from, span.from + span.length)
// was taken out.
int shifted(int position, const SentSpan &span)
{
    if (position <= span.from)
        return position;
    if (position >= span.from + span.length)
        return int(position - span.length);
    return int(span.from);
}

void dropFromLine(QLineEdit *line, const QString &sent)
{
    const QString now = line->text();
    const std::optional<SentSpan> span = sentSpanIn(now, sent, line->cursorPosition());
    if (!span)
        return;
    QString kept = now;
    kept.remove(span->from, span->length);
    if (blankOnly(kept)) {
        line->clear();
        return;
    }
    // setText() puts the cursor at the end and forgets the selection: both
    // are put back where they were among the words kept.
    const int cursor = shifted(line->cursorPosition(), *span);
    const bool selected = line->hasSelectedText();
    const int selStart = shifted(line->selectionStart(), *span);
    const int selEnd = shifted(line->selectionEnd(), *span);
    const bool cursorAtStart = line->cursorPosition() == line->selectionStart();
    line->setText(kept);
    if (selected && selEnd > selStart) {
        if (cursorAtStart)
            line->setSelection(selEnd, selStart - selEnd);
        else
            line->setSelection(selStart, selEnd - selStart);
    } else {
        line->setCursorPosition(cursor);
    }
}

void dropFromDocument(QTextDocument *document, int cursor, const QString &sent)
{
    const std::optional<SentSpan> span = sentSpanIn(document->toPlainText(), sent, cursor);
    if (!span)
        return;
    // An edit of the document, not a new text: the editor's own cursor and
    // selection follow it like they follow any other edit.
    QTextCursor cut(document);
    cut.setPosition(int(span->from));
    cut.setPosition(int(span->from + span->length), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    if (blankOnly(document->toPlainText())) {
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        all.removeSelectedText();
    }
}

} // namespace

std::optional<SentSpan> sentSpanIn(const QString &field, const QString &sent, qsizetype cursor)
{
    const QString body = sent.trimmed();
    if (body.isEmpty())
        return std::nullopt;
    const qsizetype at = field.indexOf(body);
    if (at < 0)
        return std::nullopt;
    qsizetype from = at;
    qsizetype to = at + body.size();
    const bool wordsAfter = !blankOnly(QStringView(field).mid(to));
    const bool wordsBefore = !blankOnly(QStringView(field).left(from));
    // The blank between the sent words and the kept ones goes with the sent
    // words; blanks typed beyond the kept words stay theirs.
    if (wordsAfter || !wordsBefore)
        while (to < field.size() && field.at(to).isSpace())
            ++to;
    if (!wordsBefore || !wordsAfter)
        while (from > 0 && field.at(from - 1).isSpace())
            --from;
    // A blank the cursor stands after was typed for the next word.
    if (wordsBefore && cursor > from && cursor <= at)
        from = cursor;
    return SentSpan{from, to - from};
}

QString typedBeyondSent(const QString &field, const QString &sent)
{
    const std::optional<SentSpan> span = sentSpanIn(field, sent);
    if (!span)
        return field;
    QString kept = field;
    kept.remove(span->from, span->length);
    return blankOnly(kept) ? QString() : kept;
}

void dropSentWords(QWidget *editor, const QString &sent)
{
    for (QWidget *w = editor; w; w = w->focusProxy()) {
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            dropFromLine(line, sent);
            return;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            dropFromDocument(plain->document(), plain->textCursor().position(), sent);
            return;
        }
        if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            dropFromDocument(rich->document(), rich->textCursor().position(), sent);
            return;
        }
        if (w->focusProxy() == w)
            return;
    }
}

} // namespace vuv
