/*
 * Shows one task as an editable card and reports what the user does to it through the Actions
 * callbacks; deleting and reordering are left to whoever supplied them. The setters store a value
 * and call refresh, which brings the heading, fields, errors and buttons in line with m_index,
 * m_editable and m_showErrors. The two texts live in their edits, while the status lives in
 * m_status and is copied to the selector. eventFilter turns key and mouse events from the handle
 * and the edits into moves and drags.
 */
#include "features/employee/report_editor/TaskCard.h"

#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/report_editor/EditorRules.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/InlineError.h"
#include "ui/Outset.h"
#include "ui/StatusSelector.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {
constexpr char32_t kDragIndicator = 0xE945;
constexpr char32_t kTaskCardDeleteGlyph = 0xE92E;
} // namespace

TaskCard::TaskCard(int id, const DprTask &task, Actions actions, QWidget *parent)
    : QWidget(parent), m_id(id), m_status(task.status), m_actions(std::move(actions))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 10, 14);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    auto *handle = new VuvIcon(kDragIndicator, 20);
    handle->setColorRole(&ColorRoles::outline);
    handle->setCursor(Qt::OpenHandCursor);
    handle->setToolTip(QStringLiteral("Drag to reorder"));
    handle->setAccessibleName(QStringLiteral("Drag to reorder"));
    handle->setFocusPolicy(Qt::StrongFocus);
    FocusRing::followInput();
    handle->installEventFilter(this);
    m_handle = handle;
    m_heading = new VuvLabel({}, vuvText(12, {.weight = 800, .tracking = 0.05}));
    m_delete = new VuvIconButton(kTaskCardDeleteGlyph, {}, VuvIconButtonStyle::standard, 36, 20);
    m_delete->setOnPressed([this] {
        if (m_actions.remove)
            m_actions.remove();
    });
    header->addWidget(m_handle);
    header->addWidget(m_heading, 1);
    header->addWidget(m_delete);
    column->addLayout(header);

    m_name = editorLine(QStringLiteral("Task name"), editor::kNameLimit, vuvText(15, {.weight = 600}));
    // Both texts are filled in before textChanged is connected below, so loading a task does not
    // count as an edit.
    m_name->setText(task.name);
    m_name->setAccessibleName(QStringLiteral("Task name"));
    m_nameBox = new FieldBox(m_name);
    m_nameError = new InlineError(kNameError);
    column->addWidget(m_nameBox);
    column->addWidget(m_nameError);

    m_description = new LimitedTextEdit(editor::kDescriptionLimit, 2, 6, vuvText(14, {.line = 20}));
    m_description->setPlaceholderText(QStringLiteral("What did you do?"));
    m_description->setAccessibleName(QStringLiteral("What did you do?"));
    m_description->setPlainText(task.description);
    m_descriptionBox = new FieldBox(m_description);
    m_descriptionError = new InlineError(kDescriptionError);
    column->addWidget(m_descriptionBox);
    column->addWidget(m_descriptionError);

    m_selector = new StatusSelector;
    m_selector->setAccessibleName(QStringLiteral("Status"));
    m_selector->setValue(m_status);
    column->addWidget(m_selector);

    // With the filter on the edits as well as the handle, Alt+Up and Alt+Down also move the task
    // while its text has the focus.
    for (QWidget *edit : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_description)})
        edit->installEventFilter(this);
    // Only a change of the text counts as an edit, never a move of the cursor.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        // Runs before the callback, so the errors already match the new text when the receiver
        // looks at the card.
        refresh();
        if (m_actions.edited)
            m_actions.edited();
    });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        refresh();
        if (m_actions.edited)
            m_actions.edited();
    });

    setFocusPolicy(Qt::NoFocus);
    followTheme(this);
    connect(&theme(), &Theme::changed, this, [this] { updateShadow(); });
    refresh();
}

bool TaskCard::event(QEvent *event)
{
    // The base class handles the event first, so the shadow is worked out against the new parent.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        updateShadow();
    return handled;
}

void TaskCard::updateShadow()
{
    // The shadow falls beyond the card, so a sibling underneath paints it;
    // dark cards have none.
    if (!parentWidget())
        return;
    // Made on first need and then reused. If it was destroyed in the meantime, the QPointer reads
    // null and a new one is made.
    if (!m_shadow)
        m_shadow = new Outset(this);
    // The empty list clears the layers that a switch from the light theme would leave behind.
    if (theme().isDark())
        m_shadow->setShadows({}, Corners(kRadius));
    else
        m_shadow->setShadows({Outset::Layer{theme().vuv().tokens.shadow(1), 1}}, Corners(kRadius));
}

QString TaskCard::name() const
{
    return m_name->text();
}

QString TaskCard::description() const
{
    return m_description->toPlainText();
}

DprTask TaskCard::toTask() const
{
    return DprTask{name().trimmed(), description().trimmed(), m_status};
}

// Judged on the trimmed text, the same that toTask delivers, so a name of spaces counts as
// missing.
bool TaskCard::unnamed() const
{
    return name().trimmed().isEmpty();
}

bool TaskCard::undescribed() const
{
    return description().trimmed().isEmpty();
}

bool TaskCard::inError() const
{
    return nameErrorShown() || descriptionErrorShown();
}

// A missing name shows as an error only after setShowErrors(true), so a new card does not start
// out red.
bool TaskCard::nameErrorShown() const
{
    return m_showErrors && unnamed();
}

bool TaskCard::descriptionErrorShown() const
{
    return m_showErrors && undescribed();
}

// Positions count from 0, so index 2 reads "TASK 3".
QString TaskCard::heading() const
{
    return QStringLiteral("TASK %1").arg(m_index + 1);
}

void TaskCard::setPosition(int index)
{
    // Nothing is lost by returning here for index 0 on a new card: the constructor has already
    // shown it.
    if (m_index == index)
        return;
    m_index = index;
    refresh();
}

void TaskCard::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    refresh();
}

void TaskCard::setShowErrors(bool show)
{
    if (m_showErrors == show)
        return;
    m_showErrors = show;
    refresh();
}

// Brings the whole card in line with its fields. It leaves the texts in the edits alone, so the
// textChanged handlers can call it without setting themselves off again.
void TaskCard::refresh()
{
    const bool error = inError();
    m_heading->setText(heading());
    m_heading->setColorRole(error ? &ColorRoles::error : &ColorRoles::onSurfaceVariant);
    m_handle->setVisible(m_editable);
    m_delete->setVisible(m_editable);
    m_delete->setToolTip(QStringLiteral("Delete task %1").arg(m_index + 1));
    m_delete->setAccessibleName(m_delete->toolTip());
    m_name->setReadOnly(!m_editable);
    m_description->setReadOnly(!m_editable);
    m_nameBox->setEnabled(m_editable);
    m_descriptionBox->setEnabled(m_editable);
    m_nameBox->setError(nameErrorShown());
    m_descriptionBox->setError(descriptionErrorShown());
    m_nameError->setVisible(nameErrorShown());
    m_descriptionError->setVisible(descriptionErrorShown());
    if (m_selector->value() != m_status)
        m_selector->setValue(m_status);
    // The handler exists only while the card is editable; otherwise an empty one replaces it and
    // m_status cannot change from here.
    if (m_editable)
        m_selector->setOnChanged([this](TaskStatus status) {
            // Choosing the status already set is not an edit.
            if (status == m_status)
                return;
            // Stored before edited runs, so a receiver that calls toTask gets the new status.
            m_status = status;
            m_selector->setValue(status);
            if (m_actions.edited)
                m_actions.edited();
        });
    else
        m_selector->setOnChanged({});
    update();
}

bool TaskCard::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+Up gives -1 and Alt+Down gives 1. With Ctrl or Shift held as well, or on a card that is
    // not editable, the key goes on to the focused widget.
    if (event->type() == QEvent::KeyPress && m_editable) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            if (m_actions.move)
                m_actions.move(key->key() == Qt::Key_Up ? -1 : 1);
            // Consumed even without a move callback, so the edit does not act on the key too.
            return true;
        }
    }
    const QEvent::Type type = event->type();
    // The handle is a Tab stop (Alt+Up and Alt+Down move the task from it):
    // the ring shows where the keyboard stands.
    if (watched == m_handle && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        // FocusOut always makes this false, which clears the ring below. The ring widget is made
        // only when it first has to show.
        const bool shown = type == QEvent::FocusIn && FocusRing::shownFor(static_cast<QFocusEvent *>(event)->reason());
        if (!m_handleRing && shown)
            m_handleRing = new Outset(m_handle);
        if (m_handleRing)
            m_handleRing->setRing(shown ? std::optional(FocusRing{6, 1, std::nullopt}) : std::nullopt);
    }
    if (watched == m_handle &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left press on an editable card starts a drag. m_dragging then gates the moves and
        // the release, so those that follow no such press are passed on.
        if (event->type() == QEvent::MouseButtonPress && m_editable && mouse->button() == Qt::LeftButton) {
            m_handle->setCursor(Qt::ClosedHandCursor);
            m_dragging = true;
            if (m_actions.dragStarted)
                m_actions.dragStarted(mouse->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseMove && m_dragging) {
            if (m_actions.dragMoved)
                m_actions.dragMoved(mouse->globalPosition().toPoint());
            return true;
        }
        // A drag that began ends here even when the card stopped being
        // editable meanwhile: the page drops its floating copy and decides.
        if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_handle->setCursor(Qt::OpenHandCursor);
            // Cleared before the callback, so the card is already out of the drag when the
            // receiver acts on the drop.
            m_dragging = false;
            if (m_actions.dragged)
                m_actions.dragged(int(mouse->globalPosition().y()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TaskCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    // The inset is half the 1.5 px pen, which keeps the stroke inside the widget; the radius
    // shrinks with it from 18.75 to 18.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(theme().cardColor());
    p.setPen(QPen(inError() ? c.error : c.outlineVariant, 1.5));
    p.drawRoundedRect(box, kRadius - 0.75, kRadius - 0.75);
}

} // namespace vuv::employee
