#pragma once

#include "theme/Typography.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace vuv::employee {

// The filled, rounded box of the editor's text fields: the high surface
// container fill (the error tint with an error), no outline at rest, a 2 px
// outline in the error colour with an error, and the primary colour (error
// colour) while the field has focus.
class FieldBox : public QWidget
{
    Q_OBJECT
public:
    FieldBox(QWidget *editor, int padding = 14, QWidget *parent = nullptr);
    QWidget *editor() const { return m_editor; }
    void setError(bool error);
    bool hasError() const { return m_error; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_editor;
    bool m_error = false;
};

// A multi-line plain-text field that grows with its text between two line
// counts and takes at most `limit` UTF-16 code units, typed or pasted: what
// goes beyond the limit is dropped where it was inserted (never half of a
// surrogate pair).
class LimitedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    LimitedTextEdit(int limit, int minLines, int maxLines, const TextStyle &style, QWidget *parent = nullptr);
    int limit() const { return m_limit; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    void contentsChanged(int position, int removed, int added);
    int linesHeight(int lines) const;
    int m_limit;
    int m_minLines;
    int m_maxLines;
    TextStyle m_style;
    bool m_trimming = false;
};

// A single-line field of the editor: plain text, at most `limit` code units.
QLineEdit *editorLine(const QString &hint, int limit, const TextStyle &style, QWidget *parent = nullptr);

// Makes an editor widget frameless and transparent so the box shows through,
// with the theme's text and hint colours.
void styleEditor(QWidget *editor, const TextStyle &style);

} // namespace vuv::employee
