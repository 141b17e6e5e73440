/*
 * Paints one selectable inbox row for a report, with a small strip of task counts inside it.
 * setReport stores the report and pushes its fields into the child labels, pill and counts, so the
 * same row can be refilled in place. Selection and hover each drive an animated value whose
 * changes ask for a repaint, and paintEvent blends the two into the tints behind the children. The
 * badge depends on status, selection and theme together, so a change to any of the three computes
 * its look again from the stored report and flag.
 */
#include "features/staff/inbox/ReportRow.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr qreal kInboxReportRowRadius = 14;
constexpr int kInboxReportRowMarkGap = 4;
// Follows each number in the strip. sizeHint takes the last one off again, since nothing comes
// after it.
constexpr int kCountGap = 10;
constexpr qreal kInboxReportRowMark = 8;

// Scans the whole list once per status asked for; an empty list gives 0.
int countOf(const QList<DprTask> &tasks, TaskStatus status)
{
    return int(std::count_if(tasks.begin(), tasks.end(), [status](const DprTask &t) { return t.status == status; }));
}

} // namespace

// Reads the theme's colours at the time of the call, so the returned look is a snapshot and has to
// be set again when the theme or the selection changes.
PillLook ReportRow::badgeLook(DprStatus status, bool selected)
{
    const VuvColors &v = theme().vuv();
    switch (status) {
    case DprStatus::submitted: {
        // The selected row is tinted in this very colour.
        const StateColors s = selected ? v.statusOnTint(TaskStatus::inProgress) : v.status(TaskStatus::inProgress);
        return {QStringLiteral("New"), s.fill, s.fg, char32_t(0xE838)}; // star
    }
    // Reviewed and approved share the completed colours; only the text and the icon tell them
    // apart.
    case DprStatus::reviewed: {
        const StateColors &s = v.status(TaskStatus::completed);
        return {QStringLiteral("Reviewed"), s.fill, s.fg, char32_t(0xE876)}; // done
    }
    case DprStatus::approved: {
        const StateColors &s = v.status(TaskStatus::completed);
        return {QStringLiteral("Approved"), s.fill, s.fg, char32_t(0xE877)}; // done_all
    }
    case DprStatus::sentBack: {
        const StateColors &s = v.status(TaskStatus::delayed);
        return {QStringLiteral("Sent back"), s.fill, s.fg, char32_t(0xE166)}; // undo
    }
    }
    // Reached only by a value outside the four states, which gets a default look.
    return {};
}

int ReportRow::nameWeight(DprStatus status)
{
    return status == DprStatus::submitted || status == DprStatus::sentBack ? 800 : 600;
}

//  |12| [avatar 40] 12 name ........................ 6:42 PM |12|
//                      department · ●3 ■1 ▲1 ......... [badge]
ReportRow::ReportRow(const DprReport &report, QWidget *parent)
    : Pressable(parent), m_avatar(new VuvAvatar(report.employeeName, 40)),
      m_name(new VuvLabel({}, vuvText(14.5, {.weight = 800}))),
      m_time(new VuvLabel({}, vuvText(12, {.tabularFigures = true}))), m_department(new VuvLabel({}, vuvText(12.5))),
      m_counts(new TaskCounts), m_badge(new VuvPill({}, PillSize::tag)),
      m_selection(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate)),
      m_hover(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    m_time->setColorRole(&ColorRoles::onSurfaceVariant);
    m_department->setColorRole(&ColorRoles::onSurfaceVariant);
    // 120 at the designed text size, in step with a larger desktop text.
    themed(m_department, [this] { m_department->setMaximumWidth(int(std::ceil(120 * textScale()))); });
    // The name's own length must not set the row's width: it takes what the time label leaves,
    // through its stretch of 1.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(m_name, 1);
    first->addWidget(m_time, 0);
    auto *second = new QHBoxLayout;
    second->setSpacing(10);
    second->addWidget(m_department, 0);
    second->addWidget(m_counts, 0);
    // Takes up the slack, which keeps the badge at the right edge whatever the counts' width.
    second->addStretch(1);
    second->addWidget(m_badge, 0);
    lines->addLayout(first);
    lines->addLayout(second);
    row->addLayout(lines, 1);

    // update has several overloads; qOverload<>() picks the one without arguments, which repaints
    // the whole row.
    connect(m_selection, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_hover, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // The labels were made empty and the name at 800; this gives them their text and the weight
    // that fits the status. It needs every child to exist already.
    setReport(report);
    // The badge's colours are the theme's in force.
    connect(&theme(), &Theme::changed, m_badge, [this] { m_badge->setLook(badgeLook(m_report.status, m_selected)); });
}

// Leaves m_selected and both animations alone, so a selected row stays selected when its report
// reloads.
void ReportRow::setReport(const DprReport &report)
{
    m_report = report;
    m_avatar->setName(report.employeeName);
    m_name->setText(report.employeeName);
    m_name->setTextStyle(vuvText(14.5, {.weight = nameWeight(report.status)}));
    m_time->setText(timeOf(report.createdAt));
    m_department->setText(report.department);
    // A hidden label takes no room in the layout, so without a department the counts move to the
    // start of the line.
    m_department->setVisible(!report.department.isEmpty());
    m_counts->setTasks(report.tasks);
    m_badge->setLook(badgeLook(report.status, m_selected));
    // Counts tasks of every status, as in "Asha, 3 tasks".
    setAccessibleName(report.employeeName + QStringLiteral(", ") + QString::number(report.tasks.size()) +
                      QStringLiteral(" tasks"));
}

void ReportRow::setSelected(bool selected)
{
    // A repeated call with the same state neither restarts the animation nor rebuilds the badge.
    if (m_selected == selected)
        return;
    m_selected = selected;
    setChecked(selected);
    m_badge->setLook(badgeLook(m_report.status, selected));
    m_selection->animateTo(selected ? 1 : 0, motion::stateMs, standardEasing());
}

// Runs on selected rows too; paintEvent is what mutes the hover there, so the hover is ready to
// show again when the selection goes.
void ReportRow::interactionUpdated()
{
    m_hover->animateTo(isHovered() ? 1 : 0, motion::stateMs, standardEasing());
}

QSize ReportRow::sizeHint() const
{
    // The width is a fixed preference, while the height comes from the layout and so grows with
    // larger text.
    return {320, layout()->sizeHint().height()};
}

void ReportRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const HrTones tones = HrTonesX::hr();
    const qreal s = m_selection->value();
    // Hover gives way as the selection comes in: a hovered row at selection 0.25 shows 0.75 of the
    // hover tint, and a fully selected one shows none.
    const qreal h = m_hover->value() * (1 - s);
    QColor fill = tones.selected;
    // Scales the tone's own alpha instead of replacing it: a tone at 0.5, halfway through the
    // animation, is drawn at 0.25.
    fill.setAlphaF(fill.alphaF() * s);
    QColor hover = tones.inputFill;
    hover.setAlphaF(hover.alphaF() * h);
    // The inset is half of the 1.5 outline, so the stroke's outer edge meets the widget's edge and
    // is not clipped.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(Qt::NoPen);
    if (h > 0) {
        p.setBrush(hover);
        p.drawRoundedRect(box, kInboxReportRowRadius, kInboxReportRowRadius);
    }
    if (s > 0) {
        p.setBrush(fill);
        QColor outline = tones.selectedOutline;
        outline.setAlphaF(outline.alphaF() * s);
        p.setPen(QPen(outline, 1.5));
        p.drawRoundedRect(box, kInboxReportRowRadius, kInboxReportRowRadius);
    }
    // Drawn last, over tint and outline. The brush is cleared so that the ring does not cover the
    // fill beneath.
    if (isFocusShown()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.drawRoundedRect(box, kInboxReportRowRadius, kInboxReportRowRadius);
    }
}

TaskCounts::TaskCounts(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    // Its marks and numbers keep their width; the department beside them
    // is what gives way (with an ellipsis) on a narrow row. Squeezed, the
    // last number was cut at its right edge.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TaskCounts::setTasks(const QList<DprTask> &tasks)
{
    m_shown.clear();
    // Added even at 0, so the strip has at least one entry once tasks are set. Three completed,
    // none in progress and one delayed give two entries: 3 and 1.
    m_shown.append({TaskStatus::completed, countOf(tasks, TaskStatus::completed)});
    if (const int n = countOf(tasks, TaskStatus::inProgress); n > 0)
        m_shown.append({TaskStatus::inProgress, n});
    if (const int n = countOf(tasks, TaskStatus::delayed); n > 0)
        m_shown.append({TaskStatus::delayed, n});
    // The width follows from the entries, so the layout has to ask for the size hint again; the
    // repaint covers new numbers that take the same room.
    updateGeometry();
    update();
}

QSize TaskCounts::sizeHint() const
{
    // Font, mark and gaps must match paintEvent, or the last number no longer fits the fixed
    // width.
    const QFontMetricsF fm(vuvText(12, {.weight = 700, .tabularFigures = true}).font());
    qreal w = 0;
    for (const auto &[status, n] : m_shown)
        w += kInboxReportRowMark + kInboxReportRowMarkGap + fm.horizontalAdvance(QString::number(n)) + kCountGap;
    // Drops the gap after the last number. Two numbers 7 wide give 2 × (8 + 4 + 7 + 10) - 10 = 48.
    // Before the first setTasks the list is empty and w - 10 would be negative, hence the floor at
    // 0.
    return {int(std::ceil(std::max<qreal>(0, w - kCountGap))), int(std::ceil(fm.height()))};
}

void TaskCounts::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle style = vuvText(12, {.weight = 700, .tabularFigures = true});
    const QFontMetricsF fm(style.font());
    const VuvColors &v = theme().vuv();
    const qreal mid = height() / 2.0;
    qreal x = 0;
    for (const auto &[status, n] : m_shown) {
        const QColor strong = v.status(status).strong;
        p.setPen(Qt::NoPen);
        p.setBrush(strong);
        // Centred on the strip's height: at a height of 16 the mark runs from 4 to 12.
        const QRectF mark(x, mid - kInboxReportRowMark / 2, kInboxReportRowMark, kInboxReportRowMark);
        // Each status has its own shape as well as its own colour: a circle, a rounded square or a
        // triangle.
        if (status == TaskStatus::completed) {
            p.drawEllipse(mark);
        } else if (status == TaskStatus::inProgress) {
            p.drawRoundedRect(mark, 2, 2);
        } else {
            QPainterPath triangle;
            triangle.moveTo(mark.center().x(), mark.top());
            triangle.lineTo(mark.right(), mark.bottom());
            triangle.lineTo(mark.left(), mark.bottom());
            triangle.closeSubpath();
            p.drawPath(triangle);
        }
        x += kInboxReportRowMark + kInboxReportRowMarkGap;
        const QString text = QString::number(n);
        p.setFont(style.font());
        p.setPen(theme().colors().onSurfaceVariant);
        // The box is 1 wider than the measured text, as a margin for the fractional width. The
        // step below leaves that 1 out, so the positions still add up to what sizeHint promised.
        drawReportedText(p, QRectF(x, 0, fm.horizontalAdvance(text) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        x += fm.horizontalAdvance(text) + kCountGap;
    }
}

} // namespace vuv::staff
