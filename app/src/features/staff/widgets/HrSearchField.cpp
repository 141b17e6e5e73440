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
#include <QStyle>
#include <QStyleOptionFrame>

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
    // The hint reads whole at a larger desktop text: the text field is as
    // wide as the hint in the whole pixels the line edit cuts it by, and the
    // box as wide as its row then is (the key cap grows with the text too),
    // never smaller than its designed 300 × 40.
    const int hint = QFontMetrics(m_edit->font()).horizontalAdvance(m_edit->placeholderText());
    // A changed minimum invalidates the row's layout (and posts the request
    // this answers again only then): the row's hint below is fresh.
    m_edit->setMinimumWidth(hint + editSides());
    m_size = QSize(std::max(300, layout()->sizeHint().width()), std::max(40, m_edit->sizeHint().height() + 8));
    setFixedSize(m_size);
}

int HrSearchField::editSides() const
{
    // The line edit's own room around its text, as the desktop's style gives
    // it (a style may keep some even without a frame): the rest of what it
    // paints the hint in after its 2 px on each side and its text margins.
    QStyleOptionFrame option;
    option.initFrom(m_edit);
    option.rect = QRect(0, 0, 1000, 40);
    option.lineWidth =
        m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
    const QRect contents = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);
    const QMargins text = m_edit->textMargins();
    // One more pixel for a hint measured to its last whole pixel.
    return option.rect.width() - contents.width() + 2 * 2 + text.left() + text.right() + 1;
}

bool HrSearchField::event(QEvent *event)
{
    // A part of the row that changed its size (the key cap following the
    // text) asks for room again.
    if (event->type() == QEvent::LayoutRequest)
        fitText();
    return QWidget::event(event);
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
