#include "ui/PickerPanel.h"

#include "theme/Theme.h"
#include "ui/OverlayHost.h"

#include <QBoxLayout>
#include <QPainter>

namespace vuv::picker {

namespace {
constexpr int kPickerPanelShadowLevel = 3;
// Below this window width (a phone's), dialogs keep 12 px from the window's
// sides instead of 24: a picker wider than what 24 leave was pushed off to
// one side.
constexpr int kPickerPanelNarrowWindow = 600;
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
    OverlayEntry entry;
    entry.frame = [](int hostWidth) {
        return hostWidth < kPickerPanelNarrowWindow ? std::pair<int, int>(12, 600) : std::pair<int, int>(24, 440);
    };
    return host->push(panel, OverlayRoute::Placement::centered, Corners(radius), kPickerPanelShadowLevel,
                      std::move(entry));
}

} // namespace vuv::picker
