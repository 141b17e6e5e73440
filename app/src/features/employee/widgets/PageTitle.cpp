#include "features/employee/widgets/PageTitle.h"

#include "features/employee/widgets/HeadingLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::employee {

PageTitle::PageTitle(const QString &title, const std::optional<QString> &subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_title(new HeadingLabel(title, vuvText(30, {.weight = 800, .line = 36, .tracking = -0.02}))),
      m_subtitle(new VuvLabel({}, vuvText(13)))
{
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addLayout(text, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
    setSubtitle(subtitle);
}

void PageTitle::setTitle(const QString &title)
{
    m_title->setText(title);
}

void PageTitle::setSubtitle(const std::optional<QString> &subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}

} // namespace vuv::employee
