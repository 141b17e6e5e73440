#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"

#include "features/staff/payroll_screen/TonePanel.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

QVBoxLayout *alertTexts(const QString &titleText, const QString &detailText)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The server words the title, names and all: it wraps to show whole.
    auto *title = new VuvLabel(titleText, vuvText(13.5, {.weight = 700}));
    title->setWordWrap(true);
    // Its least height is one line, not the many lines of its narrowest
    // width: that would make the page claim more height than it takes
    // and scroll for nothing. Laid out, it is as high as its width needs.
    title->setMinimumHeight(int(std::ceil(title->textStyle().lineHeight())));
    texts->addWidget(title);
    // The detail is a hint: two lines at most, the rest cut with "…".
    auto *detail = new VuvLabel(detailText, vuvText(12.5));
    detail->setColorRole(&ColorRoles::onSurfaceVariant);
    detail->setWordWrap(true);
    detail->setMaximumLines(2);
    detail->setProperty("vuvElides", true);
    texts->addWidget(detail);
    return texts;
}

AttentionCard::AttentionCard(const DashboardSummary &s, DashboardNav nav, QWidget *parent) : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new VuvLabel(u"Needs attention"_s, vuvText(16, {.weight = 700})));
    if (!s.needsAttention.isEmpty()) {
        const StateColors &d = theme().vuv().status(TaskStatus::delayed);
        head->addWidget(new VuvPill(
            {.label = plural(s.needsAttention.size(), u"item"_s), .fill = d.fill, .color = d.fg}, PillSize::dense));
    }
    head->addStretch(1);
    column->addLayout(head);

    if (s.needsAttention.isEmpty())
        column->addWidget(new HrEmpty(0xE2E6, u"All clear"_s, u"Nothing needs you right now."_s));
    for (const AttentionItem &item : s.needsAttention) {
        auto *line = new payroll::TonePanel([] { return HrTonesX::hr().line; }, 0);
        line->setFixedHeight(1);
        column->addWidget(line);
        const AlertStyle style = alertStyle(item.kind);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *tile = new IconTile(style.icon, style.fill, style.iconColor, 40, 12, 22);
        connect(&theme(), &Theme::changed, tile, [tile, kind = item.kind] {
            const AlertStyle now = alertStyle(kind);
            tile->setColors(now.fill, now.iconColor);
        });
        row->addWidget(tile, 0, Qt::AlignTop);
        row->addLayout(alertTexts(item.title, item.detail), 1);
        auto *action = new VuvButton(style.action, VuvButtonVariant::tonal, VuvButtonSize::small);
        action->setOnPressed([nav, item] { nav.openAlert(item); });
        row->addWidget(action, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new HrCard(content, QMargins(20, 20, 20, 20)));
}

} // namespace vuv::staff::dashboard
