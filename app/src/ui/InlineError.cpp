/*
 * Lays out an error icon beside a wrapping label and keeps the accessible name equal to the
 * message. The label holds the only copy of the text, which message() reads back.
 */
#include "ui/InlineError.h"

#include "theme/Typography.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>

namespace vuv {

InlineError::InlineError(const QString &message, QWidget *parent)
    : QWidget(parent), m_label(new VuvLabel(message, vuvText(12.5, {.weight = 600})))
{
    auto *icon = new VuvIcon(icons::inlineError, 16);
    icon->setColorRole(&ColorRoles::error);
    m_label->setColorRole(&ColorRoles::error);
    m_label->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Top alignment keeps the icon by the first line when the message wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_label, 1);
    setAccessibleName(message);
}

void InlineError::setMessage(const QString &message)
{
    m_label->setText(message);
    setAccessibleName(message);
}

QString InlineError::message() const
{
    return m_label->text();
}

} // namespace vuv
