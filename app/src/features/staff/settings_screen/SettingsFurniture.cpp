/*
 * Builds the widgets that the settings forms are made of: the card around a form, the grid, the
 * tap field and the switch row. A form pushes its state into the card through setters, and the
 * card hands a press of "Save" back through the callback it was given. The setters for dirty,
 * checking and waiting each store a flag and then let one method work out the single mark beside
 * the button. The other widgets likewise take a callback for user input and setters for what they
 * show.
 */
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/widgets/InputBox.h"

#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/InlineError.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/LateWrite.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff::settings {

namespace {
constexpr int kBoxHeight = 44;
} // namespace

// Passes no child to HrCard and sets the finished content at the end with setChild(). The message
// box and the mark are built hidden; setMessages() and showMark() bring them out later.
FormCard::FormCard(const QString &title, const QString &subtitle, QWidget *controls, std::function<void()> onSave,
                   QWidget *parent)
    : HrCard(nullptr, QMargins(20, 18, 20, 18), 18, parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *titleLabel = new VuvLabel(title, vuvText(16, {.weight = 800}));
    titleLabel->setWordWrap(true);
    auto *subtitleLabel = new VuvLabel(subtitle, vuvText(13, {.line = 19}));
    subtitleLabel->setColorRole(&ColorRoles::onSurfaceVariant);
    subtitleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addSpacing(2);
    column->addWidget(subtitleLabel);
    column->addSpacing(16);
    column->addWidget(controls);

    m_messageBox = new QWidget;
    m_messageList = new QVBoxLayout(m_messageBox);
    m_messageList->setContentsMargins(0, 12, 0, 0);
    m_messageList->setSpacing(6);
    // Hidden as a whole, so that its 12 px top margin takes no room while there is nothing to say.
    m_messageBox->hide();
    column->addWidget(m_messageBox);

    column->addSpacing(16);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The stretch pushes the mark and the button to the right edge.
    row->addStretch(1);
    m_unsaved = new VuvLabel(QStringLiteral("Unsaved changes"), vuvText(12.5, {.weight = 700}));
    m_unsaved->setColorRole(&ColorRoles::tertiary);
    m_unsaved->hide();
    row->addWidget(m_unsaved);
    m_save = new VuvButton(QStringLiteral("Save"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_save->setIcon(icons::check);
    // Two cards of a tab each have their "Save": a reader hears which.
    m_save->setAccessibleName(QStringLiteral("Save · ") + title);
    m_save->setOnPressed(std::move(onSave));
    // The mark beside it wraps rather than squeezing the button.
    m_save->setMinimumWidth(m_save->sizeHint().width());
    row->addWidget(m_save);
    column->addLayout(row);
    setChild(content);
}

void FormCard::setBusy(bool busy)
{
    m_save->setLoading(busy);
}

void FormCard::setDirty(bool dirty)
{
    m_dirty = dirty;
    showMark();
}

void FormCard::setChecking(bool checking)
{
    m_checking = checking;
    showMark();
}

void FormCard::setWaiting(bool waiting)
{
    m_waiting = waiting;
    showMark();
}

// Picks one text from three flags: waiting wins over checking, and checking over dirty. With dirty
// and checking both set the card shows the checking text; once checking ends it falls back to
// "Unsaved changes", because the dirty flag was kept all along.
void FormCard::showMark()
{
    const bool pending = m_waiting || m_checking;
    m_unsaved->setText(m_waiting    ? writeWaitingText()
                       : m_checking ? writeCheckingText()
                                    : QStringLiteral("Unsaved changes"));
    m_unsaved->setColorRole(pending ? &ColorRoles::onSurfaceVariant : &ColorRoles::tertiary);
    // The longer text may take two lines beside the button in a narrow card.
    m_unsaved->setWordWrap(pending);
    // A pending save is shown even when the form is no longer dirty.
    m_unsaved->setVisible(pending || m_dirty);
}

bool FormCard::showsUnsaved() const
{
    // isHidden() reads the label's own hide flag, so the answer holds also while the card or its
    // page is not on screen, where isVisible() would say false.
    return !m_checking && !m_waiting && !m_unsaved->isHidden();
}

void FormCard::setMessages(const QStringList &messages)
{
    // The same messages again keep their rows instead of being torn down and rebuilt.
    if (messages == m_messages)
        return;
    m_messages = messages;
    // takeAt() hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted here. The widget goes first, as it is reached through the item.
    while (QLayoutItem *item = m_messageList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &message : messages)
        m_messageList->addWidget(new InlineError(message));
    m_messageBox->setVisible(!messages.isEmpty());
    updateGeometry();
}

// Without a `columns` function the grid uses columnsFor(): a width of 479 gives one column, 480
// gives two of (480 − 14) / 2 = 233 px each.
Grid::Grid(QList<QWidget *> children, std::function<int(int)> columns, QWidget *parent)
    : FlowGrid(std::move(children),
               {gap, columns ? std::move(columns) : std::function<int(int)>(&Grid::columnsFor), 480, 200}, parent)
{}

// Forms show and hide a grid child through this rather than on the child itself, so that the
// others are laid out again at once. A call that changes nothing returns before that work.
void Grid::setChildShown(QWidget *child, bool shown)
{
    if (shown == !hiddenByForm(child))
        return;
    child->setVisible(shown);
    relayout();
}

// The pressable part of a TapField. It keeps no copy of the text or icon but reads the field's
// members whenever it needs them, so the field must outlive it and must tell it when the text
// changes.
class TapField::Box : public InputButton
{
public:
    explicit Box(TapField *field) : InputButton(field, kBoxHeight), m_field(field)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintBox(p, false, isHovered());
        paintValue(p, theme().colors().onSurface);
        paintTrailingIcon(p, m_field->m_icon);
    }
    InputValue value() const override
    {
        return {m_field->m_value, vuvText(14, {.weight = 600, .tabularFigures = true}), double(side),
                side + iconSize + 6.0};
    }

private:
    TapField *m_field;
};

// The box receives a pointer to a field still under construction. Its constructor only stores that
// pointer, and m_value and m_icon are declared before m_box, so they exist before anything can
// read them.
TapField::TapField(const QString &label, char32_t icon, std::function<void()> onTap, const QString &help,
                   QWidget *parent)
    : QWidget(parent), m_icon(icon), m_box(new Box(this)), m_help(new VuvLabel(help, vuvText(11.5)))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(fieldCaption(label));
    m_box->setAccessibleName(label);
    m_box->setOnPressed(std::move(onTap));
    column->addWidget(m_box);
    m_help->setColorRole(&ColorRoles::onSurfaceVariant);
    m_help->setWordWrap(true);
    // An empty help line is hidden, since a shown one would still cost the column its 5 px
    // spacing.
    m_help->setVisible(!help.isEmpty());
    column->addWidget(m_help);
}

void TapField::setValueText(const QString &text)
{
    m_value = text;
    // The accessible name stays the label; the value goes into the description, so a reader hears
    // both.
    m_box->setAccessibleDescription(text);
    // The header only forward-declares Box, so m_box is held as a Pressable. The constructor is
    // the one place that sets it, and it makes a Box, which is what the cast relies on.
    static_cast<Box *>(m_box)->valueChanged();
}

void TapField::setHelp(const QString &help)
{
    m_help->setText(help);
    m_help->setVisible(!help.isEmpty());
}

// The text column takes the stretch, so long titles and subtitles wrap while the switch keeps its
// own width at the right.
SwitchRow::SwitchRow(const QString &title, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), m_subtitle(new VuvLabel({}, vuvText(12.5, {.line = 18}))), m_switch(new HrSwitch)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new VuvLabel(title, vuvText(14, {.weight = 700}));
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch->setLabel(title);
    m_switch->setOnChanged(std::move(onChanged));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

void SwitchRow::setValue(bool value)
{
    m_switch->setValue(value);
}

void SwitchRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
}

QString SwitchRow::subtitle() const
{
    return m_subtitle->text();
}

// Fills the row behind its children. The colour is looked up at each paint, so no stored brush has
// to follow a theme change.
void SwitchRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(HrTonesX::hr().inputFill);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

// Returns a label without a parent: the caller must add it to a layout or give it a parent, or it
// leaks.
VuvLabel *fieldCaption(const QString &text)
{
    // The colour of a text field's and a select's label: a form reads as one.
    auto *caption = new VuvLabel(text, vuvText(12.5, {.weight = 700}));
    caption->setColorRole(&ColorRoles::onSurfaceVariant);
    return caption;
}

} // namespace vuv::staff::settings
