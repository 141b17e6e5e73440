/*
 * Stacks an icon, a title, a text and an optional button in one column that is centred in the room
 * the page gives it. The gaps are explicit spacers, since the column's own spacing is 0.
 */
#include "features/staff/widgets/HrEmpty.h"

#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QVBoxLayout>

namespace vuv::staff {

HrEmpty::HrEmpty(char32_t icon, const QString &title, const QString &body, const QString &actionLabel,
                 std::function<void()> onAction, QMargins padding, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    auto *glyph = new VuvIcon(icon, 40);
    // The same muted grey in both themes.
    glyph->setColor(QColor::fromRgba(0xFFB3B0C5));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto *heading = new VuvLabel(title, vuvText(15, {.weight = 800}));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    auto *text = new VuvLabel(body, vuvText(13));
    text->setColorRole(&ColorRoles::onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text, 0, Qt::AlignHCenter);
    // An empty label leaves out the gap and the button, and onAction is then dropped. m_button
    // stays null in that case, so callers of actionButton() have to check it.
    if (!actionLabel.isEmpty()) {
        column->addSpacing(10);
        m_button = new VuvButton(actionLabel, VuvButtonVariant::tonal, VuvButtonSize::small);
        // onAction is a by-value parameter and is moved from here, so it must not be used after
        // this line.
        m_button->setOnPressed(std::move(onAction));
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
}

} // namespace vuv::staff
