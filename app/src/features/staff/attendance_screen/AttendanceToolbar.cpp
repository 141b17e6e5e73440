/*
 * Lays out the bar above the attendance views in two groups: view tabs and period stepper on the
 * left, default times and action buttons on the right. The groups share a row when both fit and
 * are stacked otherwise. Setters that show or hide a part drop the right group's cached layout and
 * call place, which positions both groups and fixes the bar's own height to match.
 */
#include "features/staff/attendance_screen/AttendanceToolbar.h"

#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include "ui/WrapLayout.h"

#include <QHBoxLayout>

namespace vuv::staff {

namespace {
constexpr int kAttendanceToolbarGap = 12;
constexpr int kRowGap = 10;
constexpr char32_t kAttendanceToolbarCalendar = 0xEBCC;
constexpr char32_t kAttendanceToolbarDownload = 0xF090;
constexpr char32_t kDoneAll = 0xE877;
} // namespace

AttendanceToolbar::AttendanceToolbar(QWidget *parent) : QWidget(parent)
{
    m_left = new QWidget(this);
    // On a phone the tabs and the stepper do not fit one line: the stepper
    // goes under the tabs rather than being squeezed over its own label.
    auto *left = new WrapLayout(kAttendanceToolbarGap, kRowGap, m_left);
    left->setContentsMargins(0, 0, 0, 0);
    m_tabs = new HrTabs<AttendanceView>;
    m_tabs->setTabs(
        {{AttendanceView::daily, QStringLiteral("Daily")}, {AttendanceView::monthly, QStringLiteral("Monthly grid")}});
    m_stepper = new PeriodStepper;
    m_stepper->setIcon(kAttendanceToolbarCalendar);
    m_stepper->setStepperHeight(36);
    left->addWidget(m_tabs);
    left->addWidget(m_stepper);

    m_right = new QWidget(this);
    // The defaults and their link stay together; a button that does not fit
    // beside them takes a line of its own rather than cutting either label.
    auto *right = new WrapLayout(kAttendanceToolbarGap, kRowGap, m_right);
    right->setContentsMargins(0, 0, 0, 0);
    m_defaultsGroup = new QWidget;
    auto *defaults = new QHBoxLayout(m_defaultsGroup);
    defaults->setContentsMargins(0, 0, 0, 0);
    defaults->setSpacing(0);
    m_defaults = new VuvLabel(QString(), vuvText(13));
    m_defaults->setColorRole(&ColorRoles::onSurfaceVariant);
    m_settings = new HrTextButton(QStringLiteral("Settings"), {.text = [] { return theme().colors().primary; },
                                                               .style = vuvText(13, {.weight = 700}),
                                                               .height = 28,
                                                               .sidePadding = 2});
    m_markAll = new VuvButton(QStringLiteral("Mark all present"), VuvButtonVariant::tonal, VuvButtonSize::small);
    m_markAll->setIcon(kDoneAll);
    m_export = new VuvButton(QStringLiteral("Export to Excel"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_export->setIcon(kAttendanceToolbarDownload);
    defaults->addWidget(m_defaults);
    defaults->addWidget(m_settings);
    right->addWidget(m_defaultsGroup);
    right->addWidget(m_markAll);
    right->addWidget(m_export);
    // Both buttons stay hidden until a handler is set for them.
    m_markAll->hide();
    m_export->hide();
    hideDefaults();
    // The height is not left to the parent's layout, as place fixes it from the current width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AttendanceToolbar::setView(AttendanceView view)
{
    m_tabs->setValue(view);
}

void AttendanceToolbar::setOnView(std::function<void(AttendanceView)> onView)
{
    m_tabs->setOnChanged(std::move(onView));
}

void AttendanceToolbar::setDefaults(const QString &defaultIn, const QString &defaultOut)
{
    m_defaults->setText(QStringLiteral("Defaults ") + defaultIn + QStringLiteral(" – ") + defaultOut +
                        QStringLiteral(" · "));
    m_defaultsGroup->show();
    // Has to come before the new placement, so that size hints are taken afresh with the group's
    // changed text and visibility.
    m_right->layout()->invalidate();
    updateGeometry();
    place();
}

void AttendanceToolbar::hideDefaults()
{
    m_defaultsGroup->hide();
    m_right->layout()->invalidate();
    updateGeometry();
    place();
}

void AttendanceToolbar::setOnSettings(std::function<void()> onSettings)
{
    m_settings->setOnPressed(std::move(onSettings));
}

// An empty function hides the button, so whether the action is offered and what it does are set
// together.
void AttendanceToolbar::setOnMarkAll(std::function<void()> onMarkAll)
{
    // Tested before the move below, after which the function's content is no longer defined.
    m_markAll->setVisible(bool(onMarkAll));
    m_markAll->setOnPressed(std::move(onMarkAll));
    m_right->layout()->invalidate();
    updateGeometry();
    place();
}

void AttendanceToolbar::setOnExport(std::function<void()> onExport)
{
    m_export->setVisible(bool(onExport));
    m_export->setOnPressed(std::move(onExport));
    m_right->layout()->invalidate();
    updateGeometry();
    place();
}

void AttendanceToolbar::setExportBusy(bool busy)
{
    m_export->setLoading(busy);
}

// Uses the same fit test as place. Groups of 300 and 400 need 712 with the gap: at 800 they share
// a row as high as the taller one, at 600 the heights add up with a 10 px gap between.
int AttendanceToolbar::heightForWidth(int width) const
{
    const QSize l = m_left->sizeHint();
    const QSize r = m_right->sizeHint();
    // An empty right group needs no second row, however narrow the bar is.
    if (r.width() <= 0 || l.width() + kAttendanceToolbarGap + r.width() <= width)
        return qMax(leftHeight(width), r.height());
    return leftHeight(width) + kRowGap + rightHeight(width);
}

int AttendanceToolbar::rightHeight(int width) const
{
    // A group is never given more than its preferred width, so its height is worked out for the
    // width place will really use.
    return m_right->heightForWidth(qMin(m_right->sizeHint().width(), width));
}

int AttendanceToolbar::leftHeight(int width) const
{
    return m_left->heightForWidth(qMin(m_left->sizeHint().width(), width));
}

QSize AttendanceToolbar::sizeHint() const
{
    const QSize l = m_left->sizeHint();
    const QSize r = m_right->sizeHint();
    return {l.width() + kAttendanceToolbarGap + r.width(), qMax(l.height(), r.height())};
}

QSize AttendanceToolbar::minimumSizeHint() const
{
    // Asks for at most 300 px of width, since the groups can wrap below their preferred size.
    return {qMin(m_left->sizeHint().width(), 300), heightForWidth(300)};
}

void AttendanceToolbar::resizeEvent(QResizeEvent *)
{
    place();
}

void AttendanceToolbar::place()
{
    const QSize l = m_left->sizeHint();
    const QSize r = m_right->sizeHint();
    const int w = width();
    // On a shared row each group keeps its preferred size and is centred on the taller one: with
    // heights 36 and 32 the right group starts at y 2.
    if (l.width() + kAttendanceToolbarGap + r.width() <= w) {
        const int h = qMax(l.height(), r.height());
        m_left->setGeometry(0, (h - l.height()) / 2, l.width(), l.height());
        m_right->setGeometry(w - r.width(), (h - r.height()) / 2, r.width(), r.height());
    } else {
        const int lh = leftHeight(w);
        m_left->setGeometry(0, 0, qMin(l.width(), w), lh);
        m_right->setGeometry(0, lh + kRowGap, qMin(r.width(), w), rightHeight(w));
    }
    const int wanted = heightForWidth(w);
    // Fixing the height can resize the bar and bring resizeEvent back here; the check ends that
    // round once the height is right.
    if (minimumHeight() != wanted)
        setFixedHeight(wanted);
}

} // namespace vuv::staff
