/*
 * Paints the rounded card behind a report's tiles and fills one with a task: the base sets up a
 * padded column and draws the card, and the subclass only adds content to that column.
 */
#include "features/employee/reports/TaskTile.h"

#include "theme/Theme.h"
#include "ui/StatusPill.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {
constexpr qreal kTaskTileRadius = 16;
}

TileFrame::TileFrame(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(14, 12, 14, 12);
    m_column->setSpacing(0);
    followTheme(this);
}

void TileFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    p.setPen(QPen(SurfaceX::isDark() ? c.surfaceContainerHigh : c.outlineVariant, 1));
    p.setBrush(SurfaceX::cardColor());
    // Half a pixel in on each side, since the 1 px pen is centred on the path and would be clipped
    // at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTaskTileRadius, kTaskTileRadius);
}

TaskTile::TaskTile(const DprTask &task, QWidget *parent) : TileFrame(parent), m_task(task)
{
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *name = new VuvLabel(task.name, vuvText(14.5, {.weight = 700}));
    name->setWordWrap(true);
    top->addWidget(name, 1, Qt::AlignTop);
    top->addWidget(new StatusPill(task.status, PillSize::list), 0, Qt::AlignTop);
    column()->addLayout(top);
    // A description of only white space counts as none, so neither gap nor label is added; one
    // that is shown keeps its text untrimmed.
    m_hasDescription = !task.description.trimmed().isEmpty();
    if (m_hasDescription) {
        column()->addSpacing(5);
        auto *description = new VuvLabel(task.description, vuvText(13, {.line = 19}));
        description->setColorRole(&ColorRoles::onSurfaceVariant);
        description->setWordWrap(true);
        column()->addWidget(description);
    }
}

} // namespace vuv::employee
