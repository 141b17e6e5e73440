/*
 * Draws a drop-down box with a label above it and a help line below, and opens a menu of the
 * labels under the box. The text setters store their value and call refresh(), which passes it to
 * the child labels, the tool tip and the accessible texts; Box reads the same fields when it
 * paints. A menu choice leaves as an index through chosen(), and the selection shown changes only
 * when setEntries() is called again.
 */
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/InputBox.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr char32_t kHrSelectDropDown = 0xE5CF;
constexpr int kMenuMinWidth = 180;

} // namespace

// Keeps no value of its own: it reads the select's fields at paint time, so a change to them must
// be followed by a repaint.
class HrSelectBase::Box : public InputButton
{
public:
    explicit Box(HrSelectBase *select) : InputButton(select, 44), m_select(select) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        if (!m_select->isInteractive())
            p.setOpacity(0.6);
        paintBox(p, false, isHovered() && isEnabled());
        if (m_select->m_icon)
            VuvIcon::paint(p, QRectF(side, (height() - iconSize) / 2.0, iconSize, iconSize), *m_select->m_icon,
                           iconSize, c.onSurfaceVariant);
        paintValue(p, m_select->m_selected < 0 ? c.onSurfaceVariant : c.onSurface);
        paintTrailingIcon(p, kHrSelectDropDown);
    }
    InputValue value() const override
    {
        const bool placeholder = m_select->m_selected < 0;
        // The text starts after the leading icon and an 8 px gap if there is one, and keeps clear
        // of the drop-down arrow on the right in either case.
        return {m_select->shownText(), vuvText(14, {.weight = placeholder ? 400 : 600, .mono = m_select->m_mono}),
                side + (m_select->m_icon ? iconSize + 8.0 : 0.0), side + iconSize + 6.0};
    }

private:
    HrSelectBase *m_select;
};

HrSelectBase::HrSelectBase(QWidget *parent)
    : QWidget(parent), m_label(new VuvLabel({}, vuvText(12.5, {.weight = 700}))), m_box(new Box(this)),
      m_helpLabel(new VuvLabel({}, vuvText(11.5)))
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(m_label);
    column->addWidget(m_box);
    column->addWidget(m_helpLabel);
    m_label->setColorRole(&ColorRoles::onSurfaceVariant);
    m_helpLabel->setColorRole(&ColorRoles::onSurfaceVariant);
    m_helpLabel->setWordWrap(true);
    m_box->setOnPressed({});
    setFocusProxy(m_box);
    refresh();
}

QWidget *HrSelectBase::box() const
{
    return m_box;
}

PopupMenu *HrSelectBase::menu() const
{
    return m_menu;
}

QString HrSelectBase::shownText() const
{
    // Only a negative index is caught, so setEntries() must be given an index below the number of
    // labels.
    return m_selected >= 0 ? m_labels[m_selected] : m_placeholder;
}

bool HrSelectBase::isInteractive() const
{
    return m_box->hasAction();
}

void HrSelectBase::setInteractive(bool interactive)
{
    if (interactive)
        m_box->setOnPressed([this] { openMenu(); });
    else
        m_box->setOnPressed({});
    m_box->update();
}

void HrSelectBase::openMenu()
{
    // m_menu turns null by itself when the menu is destroyed; until then a second press opens
    // nothing.
    if (!isInteractive() || m_menu)
        return;
    QList<PopupMenu::Entry> entries;
    for (int i = 0; i < m_labels.size(); ++i)
        entries.append({m_labels[i], i == m_selected});
    auto *menu = new PopupMenu(entries, this);
    menu->setMono(m_mono);
    menu->setMinimumMenuWidth(kMenuMinWidth);
    // A choice that arrives after the select is destroyed finds a null pointer and is dropped.
    QPointer<HrSelectBase> self(this);
    menu->setOnChosen([self](int index) {
        if (self)
            self->chosen(index);
    });
    m_menu = menu;
    menu->popup(m_box);
}

void HrSelectBase::setEntries(const QStringList &labels, int selected)
{
    m_labels = labels;
    m_selected = selected;
    refresh();
}

void HrSelectBase::setLabel(const QString &label)
{
    m_labelText = label;
    refresh();
}

void HrSelectBase::setSpokenName(const QString &name)
{
    m_spokenName = name;
    refresh();
}

void HrSelectBase::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    refresh();
}

void HrSelectBase::setHelp(const QString &help)
{
    m_help = help;
    refresh();
}

void HrSelectBase::setIcon(std::optional<char32_t> icon)
{
    m_icon = icon;
    // The icon also shifts where the text starts in value(), so the box is told of a new value.
    m_box->valueChanged();
}

void HrSelectBase::setBoxHeight(int height)
{
    m_box->setFixedHeight(height);
}

void HrSelectBase::setMono(bool mono)
{
    m_mono = mono;
    m_box->valueChanged();
}

void HrSelectBase::refresh()
{
    m_label->setText(m_labelText);
    // A hidden label takes neither height nor spacing in the column, so a select without one
    // starts at its box.
    m_label->setVisible(!m_labelText.isEmpty());
    m_helpLabel->setText(m_help);
    m_helpLabel->setVisible(!m_help.isEmpty());
    const QString tip = m_labelText.isEmpty() ? m_placeholder : m_labelText;
    m_box->setToolTip(tip);
    // The visible label wins, then the spoken name, then the placeholder: no label and "Attendance
    // month" as spoken name reads "Attendance month", while the tool tip still shows the
    // placeholder.
    m_box->setAccessibleName(!m_labelText.isEmpty() || m_spokenName.isEmpty() ? tip : m_spokenName);
    m_box->setAccessibleDescription(shownText());
    m_box->valueChanged();
}

} // namespace vuv::staff
