/*
 * Lays out a card heading as a row: an optional icon, then a column with the title and an optional
 * subtitle that takes the remaining width.
 */
#include "features/staff/widgets/CardTitle.h"

#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::staff {

CardTitle::CardTitle(const QString &title, const QString &subtitle, std::optional<char32_t> icon, QWidget *parent)
    : QWidget(parent), m_title(new VuvLabel(title, vuvText(icon ? 15 : 16, {.weight = 800})))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (icon) {
        auto *glyph = new VuvIcon(*icon, 20);
        glyph->setColorRole(&ColorRoles::primary);
        glyph->setContentsMargins(0, 1, 0, 0);
        auto *holder = new QVBoxLayout;
        holder->setContentsMargins(0, 1, 0, 0);
        holder->addWidget(glyph);
        // The stretch takes the spare height, so the icon stays beside the first line when the
        // title wraps or a subtitle follows.
        holder->addStretch(1);
        row->addLayout(holder);
    }
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    // An empty subtitle makes no label, so subtitleLabel() returns null and callers must check it.
    if (!subtitle.isEmpty()) {
        m_subtitle = new VuvLabel(subtitle, vuvText(12.5));
        m_subtitle->setWordWrap(true);
        m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
        column->addWidget(m_subtitle);
    }
    row->addLayout(column, 1);
}

} // namespace vuv::staff
