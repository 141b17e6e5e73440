/*
 * Shows the attendance codes as a row of pills that wraps to the width it gets. Measuring and
 * placing share one routine, place, so the height reported by heightForWidth matches what
 * resizeEvent lays out.
 */
#include "features/staff/attendance_screen/AttendanceLegend.h"

#include "features/staff/attendance_screen/CodeSelect.h"
#include "features/staff/widgets/CodeTag.h"
#include "features/staff/widgets/HrTones.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vuv::staff {

namespace {

constexpr int kAttendanceLegendGap = 6;
constexpr int kPillHeight = 26;

// One code: its tag and its name on a round-ended pill.
class LegendPill : public QWidget
{
public:
    explicit LegendPill(AttendanceCode code)
    {
        followTheme(this);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 9, 0);
        row->setSpacing(6);
        row->addWidget(new CodeTag(code, 18, 28, 10, 9), 0, Qt::AlignVCenter);
        auto *name = new VuvLabel(CodeSelect::codeName(code));
        // The style holds a copy of the colour, so it is set once now and again on each theme
        // change.
        const auto tone = [name] { name->setTextStyle(vuvText(12, {.weight = 600, .color = HrTonesX::hr().body})); };
        tone();
        connect(&theme(), &Theme::changed, name, tone);
        row->addWidget(name, 0, Qt::AlignVCenter);
        setFixedHeight(kPillHeight);
        setAccessibleName(CodeTag::labelFor(code) + QStringLiteral(" ") + name->text());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const HrTones tones = HrTonesX::hr();
        p.setPen(QPen(tones.line, 1));
        p.setBrush(tones.card);
        // The half-pixel inset keeps the 1 px outline inside the widget; half of the remaining 25
        // px gives fully round ends.
        const qreal r = (height() - 1) / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
};

} // namespace

AttendanceLegend::AttendanceLegend(QWidget *parent) : QWidget(parent)
{
    for (AttendanceCode code : allAttendanceCodes) {
        auto *pill = new LegendPill(code);
        pill->setParent(this);
        m_pills.append(pill);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Walks the pills left to right and returns the height used; only with apply are they moved. Three
// 90 px pills in 200 px: the first two start at 0 and 96, the third would end at 282, so it wraps
// to y 32 and the height is 58.
int AttendanceLegend::place(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    for (QWidget *pill : m_pills) {
        const QSize size = pill->sizeHint();
        // A pill wider than the whole line stays where it is when it comes first, so no empty line
        // appears above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += kPillHeight + kAttendanceLegendGap;
        }
        if (apply)
            pill->setGeometry(x, y, size.width(), kPillHeight);
        x += size.width() + kAttendanceLegendGap;
    }
    return y + kPillHeight;
}

int AttendanceLegend::heightForWidth(int width) const
{
    return place(width, false);
}

QSize AttendanceLegend::sizeHint() const
{
    int width = 0;
    for (QWidget *pill : m_pills)
        width += pill->sizeHint().width() + kAttendanceLegendGap;
    // The loop adds a gap after the last pill too, which is taken off here.
    return {width - kAttendanceLegendGap, kPillHeight};
}

QSize AttendanceLegend::minimumSizeHint() const
{
    return {120, kPillHeight};
}

void AttendanceLegend::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

} // namespace vuv::staff
