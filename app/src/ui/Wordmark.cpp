/*
 * Stacks two left-aligned labels in a column without margins or spacing; the setters restyle or
 * retext those labels in place.
 */
#include "ui/Wordmark.h"

#include "ui/VuvLabel.h"

#include <QVBoxLayout>

namespace vuv {

Wordmark::Wordmark(const QString &subtitle, qreal size, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ties the widget's size to the layout's hint, so it follows a new subtitle or name size by
    // itself.
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_name = new VuvLabel(QStringLiteral("Vozivida"));
    m_subtitle = new VuvLabel(subtitle, vuvText(13, {.line = 18}));
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(m_name, 0, Qt::AlignLeft);
    column->addWidget(m_subtitle, 0, Qt::AlignLeft);
    setNameSize(size);
}

void Wordmark::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
}

QString Wordmark::subtitle() const
{
    return m_subtitle->text();
}

void Wordmark::setNameSize(qreal size)
{
    // Line height scales with the size: 22 gives 27.94.
    m_name->setTextStyle(vuvText(size, {.weight = 800, .line = 1.27 * size, .tracking = -0.01}));
}

} // namespace vuv
