#include "ui/IdleLineStart.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace vuv {

namespace {

class IdleLineStart : public QObject
{
public:
    explicit IdleLineStart(QLineEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        // A text set in code (setText clears the modified flag; typing and
        // pasting set it) while the field is not being edited.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_edit->hasFocus() && !m_edit->isModified())
                park();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (event->type() == QEvent::FocusOut) {
            m_edit->deselect();
            park();
            return false;
        }
        // Focus given by the keyboard or by the page continues the text at
        // its end, as the line edit would; a click puts the cursor where it
        // lands.
        if (m_parked && reason != Qt::MouseFocusReason)
            m_edit->setCursorPosition(int(m_edit->text().size()));
        m_parked = false;
        return false;
    }

private:
    // Only a text wider than the box has a view to move: one that fits
    // keeps its cursor where the line edit put it.
    void park()
    {
        const int room = m_edit->contentsRect().width() - 2 * kSideMargin;
        if (m_edit->fontMetrics().horizontalAdvance(m_edit->displayText()) <= room)
            return;
        m_edit->setCursorPosition(0);
        m_parked = true;
    }

    // The line edit's own inner margin on each side (QLineEditPrivate's).
    static constexpr int kSideMargin = 2;

    QLineEdit *m_edit;
    bool m_parked = false;
};

} // namespace

void showStartWhileIdle(QLineEdit *edit)
{
    new IdleLineStart(edit);
}

} // namespace vuv
