#include "features/employee/widgets/Overline.h"

#include "ui/VuvLabel.h"

#include <QVBoxLayout>

namespace vuv::employee {

Overline::Overline(const QString &text, qreal size, std::optional<QMargins> padding, QWidget *parent)
    : QWidget(parent), m_label(new VuvLabel({}, vuvText(size, {.weight = 800, .tracking = tracking(size)})))
{
    m_label->setColorRole(&ColorRoles::onSurfaceVariant);
    // A long heading at a larger desktop text goes on to a second line.
    m_label->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    // Flush with what it heads: a card's edge or the text of a row.
    layout->setContentsMargins(padding.value_or(QMargins(0, 4, 0, 0)));
    layout->addWidget(m_label);
    setText(text);
}

void Overline::setText(const QString &text)
{
    m_label->setText(text.toUpper());
}

qreal Overline::tracking(qreal size)
{
    return size >= 12.5 ? 0.04 : 0.05;
}

} // namespace vuv::employee
