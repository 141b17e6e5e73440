#include "features/staff/widgets/HrSearchField.h"

#include "features/staff/providers/StaffIntents.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/SearchEdit.h"
#include "platform/async/RunDetached.h"
#include "router/AppRouter.h"
#include "theme/Theme.h"
#include "ui/Keycap.h"
#include "ui/OverlayHost.h"
#include "ui/VuvIcon.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

//  |12| icon 20 |8| text field (grows) |8| [Ctrl K] |9|      300 × 40, radius 12
HrSearchField::HrSearchField(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit)
{
    followTheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 9, 0);
    row->setSpacing(8);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    addSearchEdit(row, m_edit, QStringLiteral("Search people, reports…"), QStringLiteral("Search"));
    m_cap = new Keycap(QStringLiteral("Ctrl K"));
    m_cap->setFixedHeight(22);
    row->addWidget(m_cap);
    fitText();
    // After the field's own font has followed the change (connected first).
    connect(&theme(), &Theme::changed, this, &HrSearchField::fitText);
    m_edit->installEventFilter(this);
    // The key cap promises Ctrl+K wherever the focus is: the key goes to the
    // focused widget first, so only the application sees it on its way.
    qApp->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { submit(); }); });
}

void HrSearchField::fitText()
{
    // The hint reads whole at a larger desktop text: the box widens with it
    // (and grows with the line), never smaller than its designed 300 × 40.
    const QMargins m = layout()->contentsMargins();
    const qreal hint = QFontMetricsF(m_edit->font()).horizontalAdvance(m_edit->placeholderText());
    constexpr int kEditSides = 6; // the line edit's own room around its text
    const int width = m.left() + 20 + 8 + int(std::ceil(hint)) + kEditSides + 8 + m_cap->sizeHint().width() + m.right();
    m_size = QSize(std::max(300, width), std::max(40, m_edit->sizeHint().height() + 8));
    setFixedSize(m_size);
}

void HrSearchField::setContainer(ProviderContainer *container)
{
    m_container = container;
}

void HrSearchField::submit()
{
    ProviderContainer *container = m_container ? m_container.data() : ProviderContainer::of(this);
    const QString text = m_edit->text().trimmed();
    m_edit->clear();
    m_edit->clearFocus();
    if (!container)
        return;
    // An empty text is handed over too: it clears the directory's search.
    container->notifier(directorySearchIntent).set(text);
    container->read(routerProvider)->go(QStringLiteral("/hr/employees"));
}

bool HrSearchField::isFocusShortcut(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier);
    return event->key() == Qt::Key_K && (mods == Qt::ControlModifier || mods == Qt::MetaModifier);
}

// The field would take Ctrl+K as "delete to the end of the line"; here it
// only (re)focuses the field.
//
// A window that is shown or activated with nothing focused hands the focus to
// the first field in its tab order, and a page switch moves the focus from the
// page left into the first field of the page shown: on every staff page that
// is this one. A caret would blink in the header and a key typed at once would
// land in the search. The field takes the focus only when the person puts it
// there (a click, Tab, Ctrl+K), and gets it back when the window, a popup or
// an overlay returns it to where they left it.
bool HrSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) && !m_chosen) {
            // The focus stays on the page, not nowhere: its keys (F5, Ctrl+R,
            // Escape) only reach a page that holds the focus.
            QWidget *page = this;
            while (page && !qobject_cast<HrPage *>(page))
                page = page->parentWidget();
            if (page)
                page->setFocus(Qt::OtherFocusReason);
            else
                m_edit->clearFocus();
            return true;
        }
        m_chosen = true;
    } else if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the window, or a popup or overlay taking the focus for a
        // while, keeps the person's choice.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::OtherFocusReason)
            m_chosen = false;
    }
    const bool isKey = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (isKey && isFocusShortcut(static_cast<QKeyEvent *>(event))) {
        auto *target = qobject_cast<QWidget *>(watched);
        // Only in this box's window while it is shown, and not while a
        // dialog, sheet or menu holds the keys.
        const auto dialogOpen = [this] {
            const OverlayHost *host = isWindow() ? nullptr : OverlayHost::of(window());
            return (host && host->topRoute()) || QApplication::activePopupWidget() || QApplication::activeModalWidget();
        };
        if (target && (watched == m_edit || (isVisible() && target->window() == window() && !dialogOpen()))) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                m_edit->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HrSearchField::keyPressEvent(QKeyEvent *event)
{
    if (isFocusShortcut(event)) {
        m_edit->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HrSearchField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().colors().surfaceContainer);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace vuv::staff
