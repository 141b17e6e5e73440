/*
 * Shows today's report state as a headline, a streak, an optional deadline line and one button
 * whose meaning changes with the data. The constructor builds the widgets with their changing
 * texts empty, and setData fills them in place, so it has to run before the card says anything
 * useful. The headline's wording comes from a static function that depends only on its arguments,
 * while the button's look and its target are chosen separately in setData.
 */
#include "features/employee/today/PlainTodayCard.h"

#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::employee {

PlainTodayCard::PlainTodayCard(std::function<void()> onFile, std::function<void()> onView, QWidget *parent)
    : VuvCard(nullptr, {18, 18, 18, 18}, 20, 0, false, parent), m_onFile(std::move(onFile)), m_onView(std::move(onView))
{
    auto *content = new QWidget;
    auto *overline =
        new VuvLabel(QStringLiteral("DAILY PROGRESS REPORT"), vuvText(12, {.weight = 800, .tracking = 0.06}), content);
    overline->setColorRole(&ColorRoles::onSurfaceVariant);
    m_streak = new VuvLabel({}, vuvText(12, {.weight = 700, .tabularFigures = true}), content);
    m_headline = new VuvLabel({}, vuvText(22, {.weight = 800, .line = 28, .tracking = -0.01}), content);
    m_headline->setWordWrap(true);
    m_till = new VuvLabel({}, vuvText(13), content);
    m_till->setColorRole(&ColorRoles::onSurfaceVariant);
    m_button = new VuvButton({}, VuvButtonVariant::primary, VuvButtonSize::large, content);
    m_button->setExpand(true);
    // The handler is set once and reads m_viewAction at the moment of the press, so setData
    // switches the target by changing the flag alone. Before the first setData the flag is false
    // and a press files.
    m_button->setOnPressed([this] {
        const auto &action = m_viewAction ? m_onView : m_onFile;
        if (action)
            action();
    });
    auto *note =
        new VuvLabel(QStringLiteral("Plain mode is on · switch the garden back on in Me"), vuvText(12), content);
    note->setColorRole(&ColorRoles::onSurfaceVariant);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(overline);
    top->addStretch(1);
    top->addWidget(m_streak);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addSpacing(12);
    column->addWidget(m_headline);
    column->addSpacing(4);
    column->addWidget(m_till);
    column->addSpacing(12);
    column->addWidget(m_button);
    column->addSpacing(12);
    column->addWidget(note);
    setContent(content);
}

// The first match wins, so the order matters: an unsettled stage comes before everything, and a
// report already filed or queued hides the leave and day-off wording. Someone on leave who has
// filed reads "Filed at …", not "You're on leave today".
QString PlainTodayCard::headline(const GardenModel &model, const FiledInfo &filed)
{
    if (filed.stage != FiledInfo::Stage::settled)
        return filed.text();
    if (model.filedToday || model.queuedToday || filed.queued)
        return filed.queued ? filed.text() : QStringLiteral("Filed at ") + filed.filedAt + QStringLiteral(" \u2713");
    if (model.context == TodayContext::leave)
        return QStringLiteral("You're on leave today");
    if (model.context == TodayContext::off)
        return model.holidayName ? *model.holidayName + QStringLiteral(" today") : QStringLiteral("Weekly off today");
    return QStringLiteral("How did today go?");
}

void PlainTodayCard::setData(const GardenModel &model, const FiledInfo &filed)
{
    const bool bloomed = filed.shown(model);
    m_streak->setText(QStringLiteral("%1-day streak").arg(model.streak));
    m_headline->setText(headline(model, filed));
    // The deadline is dereferenced below only when this is true, which includes the check that it
    // is set.
    const bool showTill = bloomed && !filed.pending() && filed.till;
    m_till->setText(showTill ? QStringLiteral("Editable till ") + *filed.till : QString());
    m_till->setVisible(showTill);
    // A shown report that needs a fix goes to m_onFile, not m_onView: bloomed true and
    // leadsToFix() true give false here.
    m_viewAction = bloomed && !filed.leadsToFix();
    // Each branch sets label, variant and size together, because the button is reused and would
    // otherwise keep part of its previous look.
    if (bloomed && filed.leadsToFix()) {
        m_button->setLabel(QStringLiteral("Fix and resubmit"));
        m_button->setVariant(VuvButtonVariant::primary);
        m_button->setButtonSize(VuvButtonSize::large);
    } else if (bloomed) {
        m_button->setLabel(QStringLiteral("View my reports"));
        m_button->setVariant(VuvButtonVariant::secondary);
        m_button->setButtonSize(VuvButtonSize::medium);
    } else if (model.context == TodayContext::leave || model.context == TodayContext::off) {
        m_button->setLabel(QStringLiteral("File a report anyway"));
        m_button->setVariant(VuvButtonVariant::ghost);
        m_button->setButtonSize(VuvButtonSize::medium);
    } else {
        m_button->setLabel(QStringLiteral("File today's DPR"));
        m_button->setVariant(VuvButtonVariant::primary);
        m_button->setButtonSize(VuvButtonSize::large);
    }
}

QString PlainTodayCard::headlineText() const
{
    return m_headline->text();
}

QString PlainTodayCard::tillText() const
{
    // isHidden() reflects the label's own setVisible(false), so the text is still returned while
    // the card itself is not yet on screen, where isVisible() would be false.
    return m_till->isHidden() ? QString() : m_till->text();
}

} // namespace vuv::employee
