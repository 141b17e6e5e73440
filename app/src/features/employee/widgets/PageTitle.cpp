/*
 * Builds a page's title block with an optional subtitle and trailing widget, and chooses whether
 * the trailing widget stands beside the text or under it. The choice is made again on a resize or
 * a new title.
 */
#include "features/employee/widgets/PageTitle.h"

#include "features/employee/widgets/HeadingLabel.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::employee {

PageTitle::PageTitle(const QString &title, const std::optional<QString> &subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this)), m_trailing(trailing),
      m_title(new HeadingLabel(title, vuvText(30, {.weight = 800, .line = 36, .tracking = -0.02}))),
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

    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    m_row->addLayout(text, 1);
    if (trailing)
        m_row->addWidget(trailing, 0, Qt::AlignBottom);
    // This comes after the layouts have given the label its parent, since showing a widget without
    // one would open it as a window.
    setSubtitle(subtitle);
}

void PageTitle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

// The title may wrap between words but never inside one: when its longest
// word does not fit beside the trailing controls, they move under the title.
void PageTitle::placeTrailing()
{
    if (!m_trailing)
        return;
    const QFontMetricsF metrics(m_title->textStyle().font());
    qreal longest = 0;
    // Only plain spaces split the title, so parts joined by a no-break space are measured as one
    // word.
    for (const QString &word : m_title->text().split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    // At a width of 360 with a trailing widget of 100, a word may take 360 - 12 - 100 = 248 before
    // the controls move down.
    const bool beside = longest <= width() - m_row->spacing() - m_trailing->sizeHint().width();
    const QBoxLayout::Direction direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_row->direction() == direction)
        return;
    m_row->setDirection(direction);
    // The alignment has to change with the direction: bottom in a row, right in a column.
    m_row->setAlignment(m_trailing, beside ? Qt::AlignBottom : Qt::AlignRight);
}

void PageTitle::setTitle(const QString &title)
{
    m_title->setText(title);
    // A new title can have a longer word without any resize to follow.
    placeTrailing();
}

void PageTitle::setSubtitle(const std::optional<QString> &subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    // No subtitle hides the label; an empty one still counts as present.
    m_subtitle->setVisible(subtitle.has_value());
}

} // namespace vuv::employee
