/*
 * Shows one employee's attendance for a day, laid out once as a table row or as a card and then
 * refilled in place. Values come in through setData(), which writes the widgets and notes which
 * tones apply; recolour() turns those notes into theme colours, so a theme change can repeat it
 * without the data. Edits go the other way: the code and time fields call the actions handed to
 * the constructor, and the row itself changes no attendance values. The card's background is
 * painted here, while a table row hands its tint to HrTableRow.
 */
#include "features/staff/attendance_screen/DayRow.h"

#include "features/staff/attendance_screen/CodeSelect.h"
#include "features/staff/attendance_screen/TimeField.h"
#include "features/staff/widgets/HrTones.h"
#include "text/Wording.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr qreal kDayRowCardRadius = 16;

// The accent dot of a pending row.
class PendingDot : public QWidget
{
public:
    explicit PendingDot(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(8, 8);
        setToolTip(QStringLiteral("Unsaved"));
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme().vuv().accent());
        p.drawEllipse(QRectF(rect()));
    }
};

VuvLabel *cellLabel(const TextStyle &style)
{
    auto *l = new VuvLabel(QString(), style);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

QHBoxLayout *dayRowRow(int spacing)
{
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    return h;
}

} // namespace

// The order is a contract with the constructor: its list of seven cells fills these columns by
// position, so adding or moving one means changing both.
QList<HrCol> DayRow::columns()
{
    return {{QStringLiteral("Employee")},  {QStringLiteral("EL bal."), 90.0}, {QStringLiteral("Code"), 190.0},
            {QStringLiteral("In"), 130.0}, {QStringLiteral("Out"), 130.0},    {QStringLiteral("Hours"), 90.0},
            {QStringLiteral("OT"), 80.0}};
}

// The code is tested first, so a code that isn't worked gives the dash whatever times are filled
// in. setData() recognises the word "Missing" to choose the error tone; the two spellings must
// stay the same.
QString DayRow::hoursText(const DailySheetModel::Edit &edit)
{
    if (!DailySheetModel::isWorkingCode(edit.code))
        return QStringLiteral("—");
    const std::optional<int> worked = DailySheetModel::workedMinutes(edit);
    return worked ? hoursMinutes(*worked) : QStringLiteral("Missing");
}

QString DayRow::overtimeText(const DailySheetModel::Edit &edit, const AttendanceSettings &defaults)
{
    const std::optional<int> worked =
        DailySheetModel::isWorkingCode(edit.code) ? DailySheetModel::workedMinutes(edit) : std::nullopt;
    // Only minutes past otAfterMinutes count: 570 worked against 540 leaves 30, shown as "0.5 h",
    // while exactly 540 leaves 0 and shows the dash. Times that give no worked minutes also end at
    // 0.
    const int overtime = worked ? *worked - defaults.otAfterMinutes : 0;
    if (overtime < 1)
        return QStringLiteral("—");
    return QString::number(overtime / 60.0, 'f', 1) + QStringLiteral(" h");
}

DayRow::DayRow(bool card, Actions actions, QWidget *parent) : QWidget(parent), m_card(card)
{
    connect(&theme(), &Theme::changed, this, &DayRow::recolour);
    m_avatar = new VuvAvatar(QString(), 32);
    m_name = cellLabel(vuvText(13.5, {.weight = 700}));
    m_dept = cellLabel(vuvText(12));
    m_dept->setColorRole(&ColorRoles::onSurfaceVariant);
    // On a narrow card a long department would cut off "· not marked": the
    // line wraps instead.
    m_dept->setWordWrap(card);
    m_dot = new PendingDot;
    m_el = cellLabel(vuvText(13, {.weight = 600, .tabularFigures = true}));
    m_code = new CodeSelect(QString());
    m_in = new TimeField(QString());
    m_out = new TimeField(QString());
    m_hours = cellLabel(vuvText(13, {.weight = 700, .tabularFigures = true}));
    m_ot = cellLabel(vuvText(13, {.weight = 600, .tabularFigures = true}));
    m_tintFade = new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate);

    // The code action is copied into a member because setData() takes it off a locked row and puts
    // it back later. The time actions can be moved away: locking disables those fields instead.
    m_codeAction = std::move(actions.code);
    m_code->setOnChanged(m_codeAction);
    m_in->setOnChanged(std::move(actions.inTime));
    m_out->setOnChanged(std::move(actions.outTime));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!card) {
        m_tableRow = new HrTableRow(columns(), {employeeBlock(), m_el, m_code, m_in, m_out, m_hours, m_ot},
                                    QMargins(18, 8, 18, 8));
        outer->addWidget(m_tableRow);
        return;
    }
    //   [avatar name/dept •]             [EL 4.5]
    //   10
    //   [code select, full width            v]
    //   8
    //   [in time ]  8  [out time ]
    //   8
    //   Hours 9h 00m   16   OT 0.5 h
    outer->setContentsMargins(12, 12, 12, 12);
    // A long name at a larger desktop text takes a second line in the card.
    m_name->setWordWrap(true);
    auto *top = dayRowRow(8);
    top->addWidget(employeeBlock(), 1);
    top->addWidget(m_el, 0, Qt::AlignVCenter);
    outer->addLayout(top);
    outer->addSpacing(10);
    outer->addWidget(m_code);
    outer->addSpacing(8);
    auto *times = dayRowRow(8);
    times->addWidget(m_in, 1);
    times->addWidget(m_out, 1);
    outer->addLayout(times);
    outer->addSpacing(8);
    auto *totals = dayRowRow(0);
    auto *hoursHead = cellLabel(vuvText(13));
    hoursHead->setText(QStringLiteral("Hours "));
    hoursHead->setColorRole(&ColorRoles::onSurfaceVariant);
    auto *otHead = cellLabel(vuvText(13));
    otHead->setText(QStringLiteral("OT "));
    otHead->setColorRole(&ColorRoles::onSurfaceVariant);
    totals->addWidget(hoursHead);
    totals->addWidget(m_hours);
    totals->addSpacing(16);
    totals->addWidget(otHead);
    totals->addWidget(m_ot);
    totals->addStretch(1);
    outer->addLayout(totals);
}

// Moves the avatar, name, department and dot into a new widget, so the constructor calls it once
// per row, after those four exist. The texts take the spare width, which keeps the dot at the
// right edge.
QWidget *DayRow::employeeBlock()
{
    auto *block = new QWidget;
    auto *h = dayRowRow(10);
    block->setLayout(h);
    h->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(1);
    text->addWidget(m_name);
    text->addWidget(m_dept);
    h->addLayout(text, 1);
    h->addWidget(m_dot, 0, Qt::AlignVCenter);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return block;
}

void DayRow::setData(const Data &d)
{
    const QString &name = d.row.employee.name;
    const bool working = DailySheetModel::isWorkingCode(d.edit.code);
    m_avatar->setName(name);
    m_name->setText(name);
    m_dept->setText(d.row.employee.department + (d.unsaved ? QStringLiteral(" · not marked") : QString()));
    // A locked day hides the pending mark, as it does the tint below, even when the row is still
    // pending.
    m_dot->setVisible(d.pending && !d.locked);
    const QString el = QString::number(d.row.elBalance, 'f', 1);
    m_el->setText(m_card ? QStringLiteral("EL ") + el : el);

    m_code->setName(name);
    m_code->setCode(d.edit.code);
    // The action is swapped just when the lock changes. Both m_locked and the constructor start
    // from unlocked, so a first unlocked call finds the action already in place.
    if (d.locked != m_locked) {
        m_locked = d.locked;
        m_code->setOnChanged(d.locked ? std::function<void(AttendanceCode)>() : m_codeAction);
    }

    m_in->setLabel(QStringLiteral("In time for ") + name);
    m_out->setLabel(QStringLiteral("Out time for ") + name);
    m_in->setValue(d.edit.inTime);
    m_out->setValue(d.edit.outTime);
    m_in->setFieldEnabled(working && !d.locked);
    m_out->setFieldEnabled(working && !d.locked);
    // An in time such as "09:00" with a blank out time flags the out field; with both blank
    // nothing is flagged.
    m_out->setFlagged(working && !d.edit.inTime.isEmpty() && d.edit.outTime.isEmpty());

    const QString hours = hoursText(d.edit);
    m_hours->setText(hours);
    // The tone follows the text just shown, and has to be set before recolour() below reads it.
    m_hoursTone = !working                             ? HoursTone::quiet
                  : hours == QStringLiteral("Missing") ? HoursTone::missing
                                                       : HoursTone::value;
    const QString ot = overtimeText(d.edit, d.defaults);
    m_ot->setText(ot);
    m_otQuiet = ot == QStringLiteral("—");
    const bool tinted = d.pending && !d.locked;
    m_tinted = tinted;
    recolour();
    // A card fades its tint in paintEvent(); a table row already got its background from
    // recolour() and has no fade.
    if (!m_tableRow) {
        m_tintFade->animateTo(tinted ? 1 : 0, motion::surfaceMs, standardEasing());
        update();
    }
}

void DayRow::recolour()
{
    const ColorRoles &c = theme().colors();
    TextStyle hoursStyle = vuvText(13, {.weight = 700, .tabularFigures = true});
    // "—" says there is nothing to count: quieter than a value, yet readable
    // (the outline tones read at 1.4:1 on a card).
    if (m_hoursTone == HoursTone::quiet)
        hoursStyle = hoursStyle.withColor(c.onSurfaceVariant);
    else if (m_hoursTone == HoursTone::missing)
        hoursStyle = hoursStyle.withColor(c.error);
    m_hours->setTextStyle(hoursStyle);
    m_ot->setTextStyle(
        vuvText(13, {.weight = 600, .tabularFigures = true}).withColor(m_otQuiet ? c.onSurfaceVariant : c.tertiary));
    m_tint = m_tinted ? std::optional<QColor>(HrTonesX::hr().dirty) : std::nullopt;
    if (m_tableRow)
        m_tableRow->setBackground(m_tint);
}

void DayRow::paintEvent(QPaintEvent *)
{
    if (!m_card)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const HrTones tones = HrTonesX::hr();
    p.setPen(QPen(tones.line, 1));
    p.setBrush(mix(tones.card, tones.dirty, m_tintFade->value()));
    // The outline is 1 wide and centred on its path, so the path lies half a unit inside: on a
    // width of 300 it runs from 0.5 to 299.5 and the stroke covers 0 to 300 uncut.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDayRowCardRadius, kDayRowCardRadius);
}

} // namespace vuv::staff
