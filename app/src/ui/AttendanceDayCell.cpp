/*
 * Paints one day of an attendance calendar: a rounded box, the day number at the top and a code or
 * TODAY at the bottom. box() derives the look of the box from the code and the today and future
 * flags, and paintBox() draws such a look. On a change, setState() keeps the old look in
 * m_previous and runs m_change from 0 to 1, while paintEvent() fades the new box in over the old
 * one.
 */
#include "ui/AttendanceDayCell.h"

#include "ui/PaintedText.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/AttendanceUi.h"
#include "ui/Motion.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {
constexpr qreal kAttendanceDayCellRadius = 9;
constexpr qreal kFutureOpacity = 0.7;
} // namespace

AttendanceDayCell::AttendanceDayCell(QDate date, std::optional<AttendanceCode> code, bool isToday, bool isFuture,
                                     QWidget *parent)
    : QWidget(parent), m_date(date), m_code(code), m_today(isToday), m_future(isFuture),
      m_change(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate))
{
    followTheme(this);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(describe());
    m_previous = box();
}

void AttendanceDayCell::setState(std::optional<AttendanceCode> code, bool isToday, bool isFuture)
{
    // Setting the same state again must not restart the fade.
    if (code == m_code && isToday == m_today && isFuture == m_future)
        return;
    // box() reads the members assigned below, so the old look has to be taken first. A change in
    // mid-fade starts from the full look of the state being left, not from the blend on screen.
    m_previous = box();
    m_code = code;
    m_today = isToday;
    m_future = isFuture;
    setAccessibleName(describe());
    m_change->jumpTo(0);
    m_change->animateTo(1, motion::surfaceMs, standardEasing());
    update();
}

QString AttendanceDayCell::describe() const
{
    // The locale is fixed, so the spoken date does not vary with the system's language.
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(m_date, u"d MMM"_s);
    if (m_code)
        text += u", "_s + label(*m_code);
    return text;
}

QString AttendanceDayCell::bottomText() const
{
    // A future day keeps its code to itself here, although describe() still names it. TODAY
    // appears only where no code is shown.
    if (m_code && !m_future)
        return AttendanceUi::display(*m_code);
    if (m_today)
        return u"TODAY"_s;
    return {};
}

AttendanceDayCell::Box AttendanceDayCell::box() const
{
    const ColorRoles &c = theme().colors();
    Box b;
    // A future day is outlined even when it has a code. Past this branch m_code is set, so it may
    // be dereferenced.
    if (!m_code || m_future) {
        b.outlined = true;
        b.fill = m_today ? c.surfaceContainerLowest : QColor(Qt::transparent);
        b.border = m_today ? c.primary : c.outlineVariant;
        b.borderWidth = m_today ? 2 : 1;
        return b;
    }
    b.outlined = false;
    b.codeFill = m_code;
    // Today's outline takes precedence: a half day that is also today gets the 2 px primary
    // border, not the 1 px one in its own strong colour.
    if (m_today) {
        b.border = c.primary;
        b.borderWidth = 2;
    } else if (*m_code == AttendanceCode::halfDay || *m_code == AttendanceCode::wfhHalf) {
        b.border = theme().vuv().attendance(*m_code).strong;
        b.borderWidth = 1;
    }
    return b;
}

void AttendanceDayCell::paintBox(QPainter &p, const QRectF &rect, const Box &box)
{
    if (box.codeFill) {
        attendanceFill(*box.codeFill, kAttendanceDayCellRadius).paint(p, rect);
    } else if (box.fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(box.fill);
        p.drawRoundedRect(rect, kAttendanceDayCellRadius, kAttendanceDayCellRadius);
    }
    if (box.borderWidth > 0) {
        // A pen is centred on its path, so the path moves in by half the width to keep the stroke
        // inside the cell. A 2 px border is drawn 1 px in with radius 8, which keeps its outer
        // edge on the radius of 9.
        const qreal in = box.borderWidth / 2;
        p.setPen(QPen(box.border, box.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect.adjusted(in, in, -in, -in), kAttendanceDayCellRadius - in,
                          kAttendanceDayCellRadius - in);
    }
}

//  +--------------+   padding 6 left/right, 5 top/bottom
//  | 5            |   day number at the top
//  |          HD  |   code text (or TODAY) at the bottom, right-aligned
//  +--------------+
void AttendanceDayCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_future)
        p.setOpacity(kFutureOpacity);
    const QRectF r = QRectF(rect());
    const qreal t = m_change->value();
    const Box now = box();
    if (t < 1) {
        paintBox(p, r, m_previous);
        p.save();
        // Multiplies rather than replaces, so a future day stays dimmed during the fade: at t =
        // 0.5 the new box is drawn at 0.7 × 0.5 = 0.35. The save and restore keep this from
        // reaching the text.
        p.setOpacity(p.opacity() * t);
        paintBox(p, r, now);
        p.restore();
    } else {
        paintBox(p, r, now);
    }

    const ColorRoles &c = theme().colors();
    QColor text;
    if (m_code)
        text = theme().vuv().attendance(*m_code).fg;
    else
        text = m_today ? c.primary : c.onSurfaceVariant;
    const QRectF content = r.adjusted(6, 5, -6, -5);
    const TextStyle number = vuvText(11, {.weight = m_today ? 800 : 600, .tabularFigures = true});
    p.setFont(number.font());
    p.setPen(text);
    drawReportedText(p, content, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::number(m_date.day()), {},
                     m_future);

    const QString bottom = bottomText();
    if (bottom.isEmpty())
        return;
    const bool showsCode = m_code && !m_future;
    const auto styleOf = [showsCode](qreal size) { return vuvText(size, {.weight = showsCode ? 800 : 700}); };
    qreal size = showsCode ? 12 : 9.5;
    // A narrow cell (a phone's month) lends the marker its side padding
    // rather than cutting it: it is centred across the cell inside its
    // outline instead, set smaller where even that is too narrow ("WFH½"),
    // never drawn over the outline.
    const qreal outline = now.borderWidth > 0 ? now.borderWidth + 1.5 : 1.5;
    // In a 40 px cell for today the outline takes 2 + 1.5 = 3.5 px a side and leaves 33 px here,
    // against 28 px in content. The max keeps the width from going negative in a very narrow cell.
    const QRectF inside(r.left() + outline, content.top(), std::max<qreal>(0, r.width() - 2 * outline),
                        content.height());
    // Shrinks in half-pixel steps, from 12 for a code or 9.5 for TODAY, and stops at 8 even if the
    // text is still too wide.
    while (size > 8 && QFontMetricsF(styleOf(size).font()).horizontalAdvance(bottom) > inside.width())
        size -= 0.5;
    const TextStyle style = styleOf(size);
    p.setFont(style.font());
    p.setPen(showsCode ? text : c.primary);
    // Measured again at the final size. In that 40 px cell a 25 px marker is right-aligned within
    // the padding, while a 30 px one is centred in the wider area.
    const bool roomy = QFontMetricsF(style.font()).horizontalAdvance(bottom) <= content.width();
    drawReportedText(p, roomy ? content : inside,
                     (roomy ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignBottom | Qt::TextSingleLine, bottom, {},
                     m_future);
}

} // namespace vuv
