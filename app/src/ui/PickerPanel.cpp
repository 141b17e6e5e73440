#include "ui/PickerPanel.h"

#include "theme/Theme.h"
#include "ui/OverlayHost.h"

#include <QBoxLayout>
#include <QPainter>

namespace vuv::picker {

namespace {
constexpr int kPickerPanelShadowLevel = 3;
} // namespace

void paintSurface(QWidget *panel)
{
    QPainter p(panel);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().isDark() ? theme().colors().surfaceContainerHigh : theme().colors().surfaceContainerLowest);
    p.drawRoundedRect(QRectF(panel->rect()), radius, radius);
}

void addButtons(QBoxLayout *column, QWidget *cancel, QWidget *ok)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
}

OverlayRoute *open(QWidget *context, QWidget *panel)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host) {
        delete panel;
        return nullptr;
    }
    return host->push(panel, OverlayRoute::Placement::centered, Corners(radius), kPickerPanelShadowLevel);
}

} // namespace vuv::picker
