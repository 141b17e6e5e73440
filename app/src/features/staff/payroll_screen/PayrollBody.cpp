#include "features/staff/payroll_screen/PayrollBody.h"

#include "features/staff/payroll_screen/PayrollParts.h"
#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/payroll_screen/RegisterTable.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Paint.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/WrapLayout.h"
#include "widgets/ScrollingPage.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff::payroll {

using namespace Qt::StringLiterals;

namespace {

constexpr int kGroupGap = 10;
constexpr char32_t kExportIcon = 0xF090;
constexpr char32_t kSlipsIcon = 0xE8AD;
constexpr char32_t kFinaliseIcon = 0xE897;
constexpr char32_t kEmptyIcon = 0xE7EF;

// Half opacity that keeps the control pressable.
void setDimmed(QWidget *w, bool dimmed)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(dimmed ? 0.5 : 1.0);
    effect->setEnabled(dimmed);
}

// Two groups on one line, the first at the start and the second at the end;
// on separate lines when the line is too short for both. A group narrower
// than its line still (a phone) wraps its own buttons rather than cut their
// labels.
class ToolbarRow : public QWidget
{
public:
    ToolbarRow(QWidget *first, QWidget *second, QWidget *parent) : QWidget(parent), m_first(first), m_second(second)
    {
        first->setParent(this);
        second->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool wraps(int width) const
    {
        return m_first->sizeHint().width() + kGroupGap + m_second->sizeHint().width() > width;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int a = firstHeight(width);
        return wraps(width) ? a + kGroupGap + secondHeight(width) : std::max(a, m_second->sizeHint().height());
    }
    QSize sizeHint() const override
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        return {a.width() + kGroupGap + b.width(), std::max(a.height(), b.height())};
    }
    QSize minimumSizeHint() const override
    {
        return {std::max(m_first->minimumSizeHint().width(), m_second->minimumSizeHint().width()), 0};
    }

protected:
    bool event(QEvent *e) override
    {
        // A group's contents changed (a button shown, hidden or relabelled
        // when the month's status turns): place the groups again and let the
        // column learn the new height, not only on the next resize.
        if (e->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        const QSize a = m_first->sizeHint();
        const QSize b = m_second->sizeHint();
        const int w = width();
        if (wraps(w)) {
            const int first = firstHeight(w);
            m_first->setGeometry(0, 0, std::min(a.width(), w), first);
            m_second->setGeometry(std::max(0, w - b.width()), first + kGroupGap, std::min(b.width(), w),
                                  secondHeight(w));
        } else {
            const int h = std::max(a.height(), b.height());
            m_first->setGeometry(0, (h - a.height()) / 2, a.width(), a.height());
            m_second->setGeometry(w - b.width(), (h - b.height()) / 2, b.width(), b.height());
        }
    }

    // The first group's height on a line of `width` of its own: at phone
    // width the status strip goes under the month.
    int firstHeight(int width) const
    {
        const QSize a = m_first->sizeHint();
        return a.width() > width && m_first->hasHeightForWidth() ? m_first->heightForWidth(width) : a.height();
    }

    // The second group's height on a line of `width` of its own.
    int secondHeight(int width) const
    {
        const QSize b = m_second->sizeHint();
        return b.width() > width && m_second->hasHeightForWidth() ? m_second->heightForWidth(width) : b.height();
    }

    QWidget *m_first;
    QWidget *m_second;
};

QWidget *group(std::initializer_list<QWidget *> widgets)
{
    auto *g = new QWidget;
    auto *row = new WrapLayout(8, 8, g);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        row->addWidget(w);
    return g;
}

} // namespace

PayrollBody::PayrollBody(PayrollActions actions, QWidget *parent) : QScrollArea(parent), m_actions(std::move(actions))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    // Its height follows its width: a wrapped banner's height at its
    // narrowest is no minimum (the page scrolled into empty space below the
    // register).
    m_column = new ScrollColumn;
    auto *column = new QVBoxLayout(m_column);
    column->setSpacing(14);

    m_stepper = new PeriodStepper;
    m_stepper->setStepperHeight(38);
    m_stepper->setEmphasis(true);
    m_status = new StatusStrip;
    m_export = new VuvButton(u"Export to Excel"_s, VuvButtonVariant::secondary, VuvButtonSize::small);
    m_export->setIcon(kExportIcon);
    m_export->setOnPressed([this] { m_actions.exportRegister(); });
    m_generate = new VuvButton(u"Generate all slips"_s, VuvButtonVariant::tonal, VuvButtonSize::small);
    m_generate->setIcon(kSlipsIcon);
    m_generate->setOnPressed([this] { m_actions.generate(); });
    m_finalise = new VuvButton(u"Finalise month"_s, VuvButtonVariant::primary, VuvButtonSize::small);
    m_finalise->setIcon(kFinaliseIcon);
    m_finalise->setOnPressed([this] { m_actions.finalise(); });
    m_toolbar = new ToolbarRow(group({m_stepper, m_status}), group({m_export, m_generate, m_finalise}), m_column);
    column->addWidget(m_toolbar);

    // Banners: at most the unmarked banner and the draft banner, or the locked one.
    auto *banners = new QWidget(m_column);
    auto *bannerColumn = new QVBoxLayout(banners);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(10);
    m_unmarked = new UnmarkedBanner([this] { m_actions.openAttendance(); }, banners);
    bannerColumn->addWidget(m_unmarked);
    m_lockedSlot = new QWidget(banners);
    auto *slot = new QVBoxLayout(m_lockedSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    bannerColumn->addWidget(m_lockedSlot);
    m_draft = new DraftBanner(banners);
    bannerColumn->addWidget(m_draft);
    column->addWidget(banners);

    m_kpis = new Kpis(m_column);
    column->addWidget(m_kpis);
    m_table = new Register({.openRow = [this](const PayrollLine &l) { m_actions.openRow(l); },
                            .openSlip = [this](const PayrollLine &l) { m_actions.openSlip(l); }},
                           m_column);
    column->addWidget(m_table);
    m_empty = new HrCard(new HrEmpty(kEmptyIcon, u"Nobody on payroll this month"_s,
                                     u"Employees with a joining date in or before this month appear here."_s),
                         QMargins(16, 16, 16, 16), 18, m_column);
    column->addWidget(m_empty);
    column->addStretch(1);
    setWidget(m_column);
    m_column->setAutoFillBackground(false);

    QScrollBar *bar = verticalScrollBar();
    // A scroll of the person's own ends any shift still to be made up.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_holding)
            m_registerShift = 0;
    });
    // The column learns its new height after its rows moved: the range
    // that grows then lets the register reach where it stood.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { holdRegister(0); });
    m_table->installEventFilter(this);
}

bool PayrollBody::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::Move && verticalScrollBar()->value() > 0)
        holdRegister(m_table->y() - static_cast<QMoveEvent *>(event)->oldPos().y());
    return QScrollArea::eventFilter(watched, event);
}

void PayrollBody::holdRegister(int moved)
{
    m_registerShift += moved;
    if (m_registerShift == 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int wanted = bar->value() + m_registerShift;
    m_holding = true;
    bar->setValue(wanted);
    m_holding = false;
    // Above the top there is nothing to show: the page stands at its top.
    m_registerShift = bar->value() == 0 ? 0 : wanted - bar->value();
}

VuvBanner *PayrollBody::unmarkedBanner() const
{
    return m_unmarked->banner();
}

LockedBanner *PayrollBody::lockedBanner() const
{
    return m_locked;
}

HrIn *PayrollBody::lockedEntrance() const
{
    return m_lockedIn;
}

bool PayrollBody::isNarrow() const
{
    return viewport()->width() < narrowBelow;
}

void PayrollBody::setData(const PayrollRegister &reg, const PayrollView &view)
{
    m_register = reg;
    m_view = view;
    m_hasData = true;
    apply();
}

void PayrollBody::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_hasData)
        apply();
}

void PayrollBody::apply()
{
    const PayrollRegister &r = m_register;
    const PayrollView &v = m_view;
    const bool narrow = isNarrow();
    const bool finalised = r.status == PayrollStatus::finalised;
    const int side = narrow ? 16 : 28;
    m_column->layout()->setContentsMargins(side, 16, side, 28);
    // The month action that was pressed goes away when the status turns; a
    // hidden focused button hands the focus on along the chain, which can be
    // the opposite action (one Space after finalising reopened the month).
    // The banner of the new status takes the focus instead.
    QWidget *focused = QApplication::focusWidget();
    const bool statusTurned = focused && (finalised ? focused == m_finalise && m_finalise->isVisible()
                                                    : m_locked && m_locked->isAncestorOf(focused));

    m_stepper->setLabel(monthYear(v.month));
    m_stepper->setOnPrevious(v.month > firstMonth() ? std::function<void()>([this] { m_actions.previous(); })
                                                    : std::function<void()>());
    m_stepper->setOnNext(v.month < v.current ? std::function<void()>([this] { m_actions.next(); })
                                             : std::function<void()>());
    m_status->setStatus(r.status);

    m_generate->setLoading(v.generating);
    setDimmed(m_generate, !finalised);
    m_finalise->setVisible(!finalised);
    m_finalise->setLoading(v.busy);
    m_finalise->setEnabled(!r.lines.isEmpty());
    setDimmed(m_finalise, r.unmarkedDays >= 1);
    m_finalise->setToolTip(r.unmarkedDays < 1 ? u"Lock the month and release slips"_s
                                              : u"Mark attendance for every working day first"_s);
    m_toolbar->updateGeometry();

    m_unmarked->setVisible(!finalised && r.unmarkedDays > 0);
    m_unmarked->setData(r);
    m_unmarked->setStacked(narrow);
    m_draft->setVisible(!finalised);
    m_draft->setText(draftText(r, v.today));

    // The entrance plays again when the finalising instant changes.
    const QString key = u"locked-"_s + r.finalisedAt.value_or(QString());
    if (!finalised) {
        delete m_lockedIn.data();
        m_lockedKey.clear();
    } else if (!m_lockedIn || key != m_lockedKey) {
        delete m_lockedIn.data();
        m_locked = new LockedBanner([this] { m_actions.reopen(); });
        m_lockedIn = new HrIn(m_locked, 0, 400, cubicEasing(0.3, 1.4, 0.5, 1.0), m_lockedSlot);
        m_lockedSlot->layout()->addWidget(m_lockedIn);
        m_lockedIn->show();
        m_lockedKey = key;
    }
    m_lockedSlot->setVisible(finalised);
    if (m_locked) {
        m_locked->setData(r, v.busy);
        m_locked->setStacked(narrow);
    }
    if (statusTurned) {
        if (finalised)
            m_locked->setFocus(Qt::OtherFocusReason);
        else
            m_draft->setFocus(Qt::OtherFocusReason);
    }

    m_kpis->setData(r, viewport()->width() >= fourTilesFrom ? 4 : 2);
    m_table->setVisible(!r.lines.isEmpty());
    m_empty->setVisible(r.lines.isEmpty());
    if (!r.lines.isEmpty())
        m_table->setData(r, v.selected, narrow, v.pending);
}

} // namespace vuv::staff::payroll
