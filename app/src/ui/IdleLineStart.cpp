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
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_edit->hasFocus())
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
        } else if (m_parked && reason != Qt::MouseFocusReason) {
            // Focus given by the keyboard or by the page continues the text
            // at its end, as the line edit would; a click puts the cursor
            // where it lands.
            m_edit->setCursorPosition(int(m_edit->text().size()));
        }
        m_parked = event->type() == QEvent::FocusOut;
        return false;
    }

private:
    void park()
    {
        m_edit->setCursorPosition(0);
        m_parked = true;
    }

    QLineEdit *m_edit;
    bool m_parked = false;
};

} // namespace

void showStartWhileIdle(QLineEdit *edit)
{
    new IdleLineStart(edit);
}

} // namespace vuv
