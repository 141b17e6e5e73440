#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/widgets/Themed.h"

#include "platform/accessibility/AccessibleTree.h"
#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {
QColor errorTint()
{
    return theme().isDark() ? QColor(0xFF3A1218) : QColor(0xFFFBE9EA);
}
} // namespace

FieldBox::FieldBox(QWidget *editor, int padding, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding - 2, padding, padding - 2);
    layout->addWidget(editor);
    editor->installEventFilter(this);
    setFocusProxy(editor);
    accessibleTree::markFocusWrapper(this);
    followTheme(this);
}

void FieldBox::setError(bool error)
{
    if (m_error == error)
        return;
    m_error = error;
    update();
}

QColor FieldBox::fillColor() const
{
    return m_error ? errorTint() : theme().colors().surfaceContainerHigh;
}

bool FieldBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                                event->type() == QEvent::EnabledChange))
        update();
    return QWidget::eventFilter(watched, event);
}

void FieldBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    QColor fill = fillColor();
    if (!isEnabled())
        fill = withAlpha(fill, 0.6);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 12, 12);
    std::optional<QColor> outline;
    if (m_editor->hasFocus())
        outline = m_error ? c.error : c.primary;
    else if (m_error)
        outline = c.error;
    if (outline) {
        p.setPen(QPen(*outline, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 12, 12);
    }
}

void styleEditor(QWidget *editor, const TextStyle &style)
{
    editor->setFont(style.font());
    editor->setAutoFillBackground(false);
    themed(editor, [editor] {
        QPalette pal = editor->palette();
        const auto &c = theme().colors();
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Text, c.onSurface);
        pal.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
        pal.setColor(QPalette::Disabled, QPalette::Text, withAlpha(c.onSurface, 0.6));
        editor->setPalette(pal);
    });
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setFrame(false);
    if (auto *area = qobject_cast<QPlainTextEdit *>(editor)) {
        area->setFrameShape(QFrame::NoFrame);
        area->viewport()->setAutoFillBackground(false);
        area->document()->setDocumentMargin(0);
    }
}

namespace {

// A line longer than its field shows its first letters whenever it is not
// being edited: QLineEdit keeps the cursor where typing or setText() left it,
// at the end, and scrolls the start out of a narrow field.
class EditorLine : public QLineEdit
{
public:
    explicit EditorLine(QWidget *parent) : QLineEdit(parent)
    {
        // Only a text set from outside (a loaded draft): keys typed go on
        // where the cursor stands, focused or not.
        connect(this, &QLineEdit::textChanged, this, [this] {
            if (!hasFocus() && !isModified())
                setCursorPosition(0);
        });
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // Editing goes on at the end, where it was left, unless a click
        // placed the cursor or a Tab selected the whole line.
        if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::TabFocusReason &&
            event->reason() != Qt::BacktabFocusReason && !hasSelectedText())
            setCursorPosition(int(text().size()));
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        // A menu or a pop-up over the field leaves the editing where it is.
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
            setCursorPosition(0);
    }
};

} // namespace

QLineEdit *editorLine(const QString &hint, int limit, const TextStyle &style, QWidget *parent)
{
    auto *edit = new EditorLine(parent);
    edit->setPlaceholderText(hint);
    // QLineEdit counts UTF-16 code units and cuts pasted text at the limit.
    edit->setMaxLength(limit);
    styleEditor(edit, style);
    return edit;
}

LimitedTextEdit::LimitedTextEdit(int limit, int minLines, int maxLines, const TextStyle &style, QWidget *parent)
    : QPlainTextEdit(parent), m_limit(limit), m_minLines(minLines), m_maxLines(maxLines), m_style(style)
{
    accessibleTree::install();
    styleEditor(this, style);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field grows with its text; beyond its last line the wheel and the
    // cursor scroll it, as in the other fields of the form.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChange, this, &LimitedTextEdit::contentsChanged);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

int LimitedTextEdit::linesHeight(int lines) const
{
    const QMargins m = contentsMargins();
    return int(std::ceil(lines * QFontMetricsF(font()).lineSpacing())) + m.top() + m.bottom() + 6;
}

QSize LimitedTextEdit::sizeHint() const
{
    // QPlainTextEdit's layout counts lines of the laid-out blocks.
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = std::clamp(lines, m_minLines, m_maxLines);
    return {200, linesHeight(lines)};
}

QSize LimitedTextEdit::minimumSizeHint() const
{
    return {60, linesHeight(m_minLines)};
}

void LimitedTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Plain text only, whatever the clipboard offers.
    if (source && source->hasText())
        textCursor().insertText(source->text());
}

void LimitedTextEdit::contentsChanged(int position, int, int added)
{
    if (m_trimming)
        return;
    const int length = int(toPlainText().size());
    int excess = length - m_limit;
    if (excess <= 0 || added <= 0)
        return;
    excess = std::min(excess, added);
    int from = position + added - excess;
    // Never keep half of a surrogate pair.
    const QString text = toPlainText();
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate())
        --from;
    m_trimming = true;
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_trimming = false;
    setTextCursor(cursor);
}

} // namespace vuv::employee
