/*
 * Sets an avatar beside a column of name and subtitle, and setPerson() refills all three in place.
 */
#include "features/staff/widgets/PersonCell.h"

#include "ui/VuvAvatar.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::staff {

PersonCell::PersonCell(const QString &name, const QString &subtitle, bool monoSubtitle, int avatarSize, qreal nameSize,
                       QWidget *parent)
    : QWidget(parent), m_avatar(new VuvAvatar(name, avatarSize)),
      m_name(new VuvLabel(name, vuvText(nameSize, {.weight = 700}))),
      m_subtitle(new VuvLabel(subtitle, monoSubtitle ? vuvText(12, {.mono = true}) : vuvText(11.5)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    // Equal stretches above and below centre the text; with the subtitle hidden, which then takes
    // no space, the name alone is centred beside the avatar.
    column->addStretch(1);
    column->addWidget(m_name);
    column->addWidget(m_subtitle);
    column->addStretch(1);
    row->addLayout(column, 1);
    // Has to follow addLayout(), which gives the label its parent: showing a label without a
    // parent would open it as a window of its own.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void PersonCell::setPerson(const QString &name, const QString &subtitle)
{
    m_avatar->setName(name);
    m_name->setText(name);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

} // namespace vuv::staff
