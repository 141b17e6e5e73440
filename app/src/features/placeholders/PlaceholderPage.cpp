#include "features/placeholders/PlaceholderPage.h"

#include "ui/VuvLabel.h"
#include "widgets/PageFrame.h"

#include <QVBoxLayout>

namespace vuv {

PlaceholderPage::PlaceholderPage(const QString &title, const QString &detail, QWidget *parent) : QWidget(parent)
{
    setObjectName(title);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_title = new VuvLabel(title, vuvText(30, {.weight = 800, .line = 36, .tracking = -0.02}), content);
    m_title->setAccessibleName(title);
    m_detail = new VuvLabel(detail, vuvText(13), content);
    m_detail->setColorRole(&ColorRoles::onSurfaceVariant);
    m_detail->setVisible(!detail.isEmpty());
    auto *note = new VuvLabel(QStringLiteral("This page is on its way."), vuvText(15), content);
    note->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    column->addSpacing(8);
    column->addWidget(note);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 28, 24, 28);
    outer->addWidget(new PageFrame(content, 760, this));
    outer->addStretch(1);
}

void PlaceholderPage::resizeEvent(QResizeEvent *event)
{
    const int margin = PageFrame::margin(this);
    // Replaces the constructor's side margins of 24; the 28 above and below must match the values
    // there.
    layout()->setContentsMargins(margin, 28, margin, 28);
    QWidget::resizeEvent(event);
}

QString PlaceholderPage::title() const
{
    return m_title->text();
}

QString PlaceholderPage::detail() const
{
    return m_detail->text();
}

// Path values come first, sorted as text, so "7" and "12" show as "12 · 7"; query values follow in
// the order of their map. A route with neither hides the line.
void PlaceholderPage::setRouteArgs(const RouteMatch &match)
{
    QStringList values = match.params.values();
    values.sort();
    for (const auto &[name, value] : match.query.asKeyValueRange())
        values.append(value);
    m_detail->setText(values.join(QStringLiteral(" · ")));
    m_detail->setVisible(!m_detail->text().isEmpty());
}

} // namespace vuv
