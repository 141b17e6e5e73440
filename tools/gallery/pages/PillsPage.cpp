/*
 * Builds a gallery page that shows pills, count badges and attendance fills across their sizes and
 * colours. The helpers make bare widgets, gather them into rows and hand those to a layout, and
 * makePills joins the results into titled sections. Three of the helpers walk the same size table,
 * so one index picks both the caption and the pill size of a row. Pill colours are looked up while
 * the page is built, but the swatches look theirs up at each paint.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/AttendanceUi.h"
#include "ui/CountBadge.h"
#include "ui/StatePill.h"
#include "ui/StatusPill.h"
#include "ui/VuvPill.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// Runs parallel to kSizeNames: entry s of one captions entry s of the other, so both must change
// together. The order also matters to attendancePills, which picks icons and fill by index.
constexpr std::array kSizes{PillSize::regular, PillSize::list, PillSize::dense, PillSize::tag};
const QStringList kSizeNames{u"regular"_s, u"list"_s, u"dense"_s, u"tag"_s};

QWidget *statePills()
{
    QList<QList<QWidget *>> rows;
    for (int s = 0; s < int(kSizes.size()); ++s) {
        QList<QWidget *> row{gallery::caption(kSizeNames[s])};
        // Counts through the enum by number, which needs the kinds to run from 0 without gaps and
        // syncFailed to stay the last one. A kind added after it would not be shown.
        for (int k = 0; k <= int(StatePillKind::syncFailed); ++k)
            row.append(new StatePill(StatePillKind(k), kSizes[s]));
        rows.append(row);
    }
    return gallery::grid(rows, 10, 10);
}

QWidget *statusPills()
{
    QList<QList<QWidget *>> rows;
    for (int s = 0; s < int(kSizes.size()); ++s) {
        QList<QWidget *> row{gallery::caption(kSizeNames[s])};
        for (const TaskStatus status : allTaskStatuses)
            row.append(new StatusPill(status, kSizes[s]));
        rows.append(row);
    }
    return gallery::grid(rows, 10, 10);
}

// General pills in the attendance colours: with and without icons, filled
// and outlined icons, a bordered one.
QWidget *attendancePills()
{
    QList<QList<QWidget *>> rows;
    for (int s = 0; s < int(kSizes.size()); ++s) {
        QList<QWidget *> row{gallery::caption(kSizeNames[s])};
        for (const AttendanceCode code : allAttendanceCodes) {
            const StateColors &colors = theme().vuv().attendance(code);
            PillLook look{AttendanceUi::display(code), colors.fill, colors.fg};
            // Even rows get an icon: s = 0 (regular) and s = 2 (dense). Rows 1 and 3 (list and
            // tag) leave the look's icon unset.
            if (s % 2 == 0)
                look.icon = AttendanceUi::icon(code);
            look.filled = s == 0;
            row.append(new VuvPill(look, kSizes[s]));
        }
        rows.append(row);
    }
    const StateColors &p = theme().vuv().attendance(AttendanceCode::present);
    // A short extra row of one caption and one pill. It borrows the foreground and strong colours
    // of the present code over a transparent fill.
    rows.append({gallery::caption(u"border"_s),
                 new VuvPill({u"Bordered"_s, Qt::transparent, p.fg, 0xE668, false, p.strong}, PillSize::regular)});
    return gallery::grid(rows, 8, 10);
}

QWidget *chips()
{
    QList<QWidget *> items;
    for (const AttendanceCode code : allAttendanceCodes) {
        const StateColors &colors = theme().vuv().attendance(code);
        items.append(new VuvPill({AttendanceUi::chipLabel(code), colors.fill, colors.fg, AttendanceUi::icon(code)},
                                 PillSize::list));
    }
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *w : items)
        layout->addWidget(w);
    // The stretch takes up the spare width, so the chips stay together at the left.
    layout->addStretch(1);
    return row;
}

// Swatches of every code's day fill; the half days split along the diagonal.
class FillSwatches : public QWidget
{
public:
    // Only the height is fixed. Swatches start 70 px apart and are 60 px wide, so the third covers
    // x = 140 to 200, and a widget narrower than the full run cuts off the last ones.
    FillSwatches()
    {
        followTheme(this);
        setFixedHeight(64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        int x = 0;
        for (const AttendanceCode code : allAttendanceCodes) {
            const QRectF box(x, 0, 60, 48);
            attendanceFill(code, 9).paint(p, box);
            p.setPen(theme().vuv().attendance(code).fg);
            p.setFont(vuvText(12, {.weight = 800}).font());
            // Pulls the text in from the corner: in the first box, 60 by 48, the code ends at x =
            // 54 and y = 43.
            p.drawText(box.adjusted(0, 0, -6, -5), Qt::AlignRight | Qt::AlignBottom, AttendanceUi::display(code));
            x += 70;
        }
    }
};

QWidget *makePills()
{
    return gallery::page({
        gallery::section(u"State pills"_s, statePills(), u"every kind in every size; unreviewed is outlined"_s),
        gallery::section(u"Status pills"_s, statusPills()),
        gallery::section(u"VuvPill"_s, attendancePills(),
                         u"regular and dense with icons (regular filled), list and tag without"_s),
        gallery::section(u"Chip labels"_s, chips()),
        gallery::section(
            u"Count badge"_s,
            gallery::row({new CountBadge(1), new CountBadge(7), new CountBadge(42), new CountBadge(1234)}, 12)),
        gallery::section(u"Attendance fills"_s, new FillSwatches),
    });
}

} // namespace

VUV_GALLERY_PAGE_WIDTH(pills, "Pills and badges", 50, makePills, 1240)
