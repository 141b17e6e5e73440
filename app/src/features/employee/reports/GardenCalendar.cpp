/*
 * Shows the month of model.today as a grid of day cells, with a heading above and a legend below.
 * The constructor hands the grid a function that makes the cell for a day; later models come
 * through setModel(), which updates the cells in place so that a changed mark can fade. A cell's
 * DayMark decides its icon, its colours, its spoken words and whether it can be pressed, which
 * only a filed day can. Marks are looked up by the formatDay() key, and the same key is passed to
 * onOpen.
 */
#include "features/employee/reports/GardenCalendar.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/widgets/EmployeeText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/MonthGrid.h"
#include "ui/Motion.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {

const QColor kFlower(0xE9, 0x82, 0x1A);
const QColor kOff(0xFF, 0xC9, 0x8A);

} // namespace

// A new cell starts at rest: both marks are equal and the animated value is already 1, so the
// first paint shows the final fill.
CalendarCell::CalendarCell(QDate day, DayMark mark, bool today, std::function<void()> onOpen, QWidget *parent)
    : Pressable(parent), m_day(day), m_mark(mark), m_previous(mark), m_today(today),
      m_change(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::jump))
{
    setInertWithoutAction(true);
    applyMark(std::move(onOpen));
    followTheme(this);
}

void CalendarCell::setMark(DayMark mark, bool today, std::function<void()> onOpen)
{
    // Below 0.5 the earlier mark stays the starting point; from 0.5 on the current mark takes its
    // place. On the way from leave to filed, a change to shielded starts from leave at 0.3 and
    // from filed at 0.8. The choice has to be made before m_mark is overwritten.
    if (mark != m_mark) {
        // The fill moves from the one shown now, also when a change comes mid-way.
        m_previous = m_change->value() < 0.5 ? m_previous : m_mark;
        m_mark = mark;
        // The value rests at 1 after the last change, so without going back to 0 there would be
        // nothing to animate.
        m_change->jumpTo(0);
        m_change->animateTo(1, motion::surfaceMs, standardEasing());
    }
    m_today = today;
    // Needed for an unchanged mark too, since the caller hands in a new callback each time.
    applyMark(std::move(onOpen));
    update();
}

// Brings action, focus, cursor and spoken name in line with m_mark, so it must run after m_mark is
// set. A queued day looks like a filed one but gets an empty action, no focus and the plain arrow.
void CalendarCell::applyMark(std::function<void()> onOpen)
{
    const bool opens = m_mark == DayMark::filed;
    setOnPressed(opens ? std::move(onOpen) : std::function<void()>());
    setFocusPolicy(opens ? Qt::StrongFocus : Qt::NoFocus);
    static const DatePattern pattern(u"d MMMM");
    // A missed 4 March is announced as "4 March, missed".
    setAccessibleName(pattern.format(m_day) + QStringLiteral(", ") + spokenState(m_mark));
    setText(accessibleName());
    setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Qt::transparent is black with alpha 0, so a plain blend with it would pull the colour towards
// black halfway. From missed to filed, `from` becomes the filed colour at alpha 0 and only the
// opacity grows.
QColor CalendarCell::shownFill() const
{
    QColor from = fillFor(m_previous);
    QColor to = fillFor(m_mark);
    // Towards or from no fill only the opacity changes, never the hue.
    if (from.alpha() == 0)
        from = withAlpha(to, 0);
    // From missed to future both ends are transparent; `to` then takes over the colour of `from`,
    // and nothing shows during the change.
    if (to.alpha() == 0)
        to = withAlpha(from, 0);
    return mix(from, to, m_change->value());
}

std::optional<char32_t> CalendarCell::iconFor(DayMark mark)
{
    // The switches over DayMark name each value and have no default, so a compiler that checks
    // enum switches can report a newly added mark. Future and none have no icon, and paintEvent()
    // then centres the number alone.
    switch (mark) {
    case DayMark::filed:
    case DayMark::queued:
        return 0xE545;
    case DayMark::shielded:
        return 0xF1AD;
    case DayMark::missed:
        return 0xE5CD;
    case DayMark::leave:
        return 0xEB3E;
    case DayMark::off:
        return 0xF159;
    case DayMark::todayOpen:
        return 0xE123;
    case DayMark::future:
    case DayMark::none:
        break;
    }
    return std::nullopt;
}

// Icon, fill and outline are the same for filed and queued, so these words are where a cell tells
// the two apart.
QString CalendarCell::spokenState(DayMark mark)
{
    switch (mark) {
    case DayMark::filed:
        return QStringLiteral("filed");
    case DayMark::queued:
        return QStringLiteral("filed, queued");
    case DayMark::shielded:
        return QStringLiteral("missed, shield used");
    case DayMark::missed:
        return QStringLiteral("missed");
    case DayMark::leave:
        return QStringLiteral("leave");
    case DayMark::off:
        return QStringLiteral("holiday or weekly off");
    case DayMark::todayOpen:
        return QStringLiteral("today, not filed yet");
    case DayMark::future:
        return QStringLiteral("upcoming");
    case DayMark::none:
        break;
    }
    return QStringLiteral("no garden yet");
}

// The fill the cell is heading for, without the fade; shownFill() gives the one painted at this
// moment.
QColor CalendarCell::fillColor() const
{
    return fillFor(m_mark);
}

// Takes the mark as an argument because shownFill() needs the fill of two marks at once. Missed,
// future and none have no fill and are told by their outline.
QColor CalendarCell::fillFor(DayMark mark)
{
    const bool dark = SurfaceX::isDark();
    const auto &c = theme().colors();
    const auto &v = theme().vuv();
    switch (mark) {
    case DayMark::filed:
    case DayMark::queued:
        return dark ? QColor(0x3A, 0x24, 0x10) : QColor(0xFF, 0xF1, 0xE4);
    case DayMark::shielded:
        return dark ? v.attendance(AttendanceCode::wfhFull).fill : QColor(0xE4, 0xF6, 0xF7);
    case DayMark::leave:
        return v.attendance(AttendanceCode::earnedLeave).fill;
    case DayMark::off:
        return dark ? c.surfaceContainerHigh : QColor(0xFF, 0xFB, 0xF7);
    case DayMark::todayOpen:
        return dark ? c.surfaceContainerHigh : QColor(Qt::white);
    case DayMark::missed:
    case DayMark::future:
    case DayMark::none:
        break;
    }
    return Qt::transparent;
}

QColor CalendarCell::iconColor() const
{
    const auto &c = theme().colors();
    const auto &v = theme().vuv();
    switch (m_mark) {
    case DayMark::filed:
    case DayMark::queued:
        return kFlower;
    case DayMark::shielded:
        return v.attendance(AttendanceCode::wfhFull).fg;
    case DayMark::missed:
        return c.outline;
    case DayMark::leave:
        return v.attendance(AttendanceCode::earnedLeave).fg;
    case DayMark::off:
        return kOff;
    case DayMark::todayOpen:
        return SurfaceX::isDark() ? QColor(0x3C, 0xC2, 0x7E) : QColor(0x22, 0xA0, 0x60);
    case DayMark::future:
    case DayMark::none:
        break;
    }
    return c.onSurfaceVariant;
}

// Marks without a fill get a line so that the cell can still be seen. Being today adds the accent
// line only to a filed or queued day; on a leave, shielded or off day no line is drawn, even for
// today.
std::optional<QColor> CalendarCell::outlineColor() const
{
    const auto &c = theme().colors();
    switch (m_mark) {
    case DayMark::filed:
    case DayMark::queued:
        return m_today ? std::optional(theme().vuv().accent()) : std::nullopt;
    case DayMark::missed:
        return c.outlineVariant;
    case DayMark::todayOpen:
        return c.primary;
    case DayMark::future:
    case DayMark::none:
        return c.surfaceContainerHigh;
    case DayMark::shielded:
    case DayMark::leave:
    case DayMark::off:
        break;
    }
    return std::nullopt;
}

void CalendarCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = m_today ? 2 : 1;
    // A pen is centred on its path, so the box moves in by half the stroke, 1 px for today and 0.5
    // px otherwise; without that the outer half would be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    const auto outline = outlineColor();
    p.setPen(outline ? QPen(*outline, stroke) : Qt::NoPen);
    // Hover tints only a cell that can be pressed. Its fill may be fully transparent at the start
    // of a fade from missed to filed; the tint then starts from the surface colour.
    QColor fill = shownFill();
    if (isHovered() && hasAction())
        fill = mix(fill.alpha() ? fill : theme().colors().surface, theme().colors().onSurface, 0.06);
    p.setBrush(fill);
    p.drawRoundedRect(box, 10, 10);
    if (isFocusShown()) {
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 10, 10);
    }
    const TextStyle number = vuvText(9.5, {.weight = 700, .tabularFigures = true});
    const qreal numberHeight = number.lineHeight();
    const std::optional<char32_t> glyph = iconFor(m_mark);
    // Icon and number are centred as one block. In a cell 46 px high, a number line of 12 px would
    // give 20 + 12 = 32 and a top of 7.
    const qreal contentHeight = (glyph ? 20 : 0) + numberHeight;
    const qreal top = (height() - contentHeight) / 2;
    if (glyph)
        VuvIcon::paint(p, QRectF(0, top, width(), 20), *glyph, 20, iconColor(), true);
    TextBlock::paint(p, QRectF(0, top + (glyph ? 20 : 0), width(), numberHeight), QString::number(m_day.day()), number,
                     theme().colors().onSurfaceVariant, false, Qt::AlignHCenter | Qt::AlignVCenter);
}

GardenCalendar::GardenCalendar(const GardenModel &model, std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent), m_month(model.today.year(), model.today.month(), 1), m_onOpen(onOpen)
{
    const QDate month = m_month;
    const QString todayKey = formatDay(model.today);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    static const DatePattern monthPattern(u"MMMM yyyy");
    header->addWidget(new VuvLabel(monthPattern.format(month), vuvText(17, {.weight = 800})), 1, Qt::AlignBottom);
    m_blooms = new VuvLabel(plural(model.bloomsThisMonth, QStringLiteral("bloom")), bloomsStyle());
    header->addWidget(m_blooms, 0, Qt::AlignBottom);
    // The style holds a finished colour, so it is made anew when the theme changes. With the label
    // as context object the connection ends when the label is destroyed.
    connect(&theme(), &Theme::changed, m_blooms, [this] { m_blooms->setTextStyle(bloomsStyle()); });
    column->addLayout(header);
    column->addSpacing(10);

    // The marks are copied into the function, so it does not depend on `model` after the
    // constructor. A day without an entry counts as DayMark::none.
    const auto build = [marks = model.marks, todayKey, onOpen](QDate day) -> QWidget * {
        const QString key = formatDay(day);
        return new CalendarCell(day, marks.value(key, DayMark::none), key == todayKey, [onOpen, key] { onOpen(key); });
    };
    m_grid =
        new MonthGrid(month, build,
                      MonthGrid::Options{.gap = 4,
                                         .cellHeight = 46,
                                         .weekdays = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                                                      QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S"),
                                                      QStringLiteral("S")}});
    column->addWidget(m_grid);
    column->addSpacing(10);

    // The legend repeats the glyphs and colours of iconFor() and iconColor() by hand: a change
    // there has to be made here as well.
    auto *legend = new QWidget;
    auto *wrap = new WrapLayout(12, 6, legend);
    // Colours of the theme shown, looked up again when it changes.
    const struct
    {
        char32_t glyph;
        std::function<QColor()> color;
        QString text;
    } entries[] = {
        {0xE545, [] { return kFlower; }, QStringLiteral("Filed")},
        {0xF1AD, [] { return theme().vuv().attendance(AttendanceCode::wfhFull).fg; }, QStringLiteral("Shield used")},
        {0xEB3E, [] { return theme().vuv().attendance(AttendanceCode::earnedLeave).fg; }, QStringLiteral("Leave")},
        {0xF159, [] { return kOff; }, QStringLiteral("Holiday / off")},
        {0xE5CD, [] { return theme().colors().outline; }, QStringLiteral("Missed")}};
    for (const auto &entry : entries) {
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto *glyph = new VuvIcon(entry.glyph, 16);
        glyph->setFill(true);
        glyph->setColor(entry.color());
        // The colour function is copied out of `entries`, a local array that is gone by the next
        // change of theme.
        connect(&theme(), &Theme::changed, glyph, [glyph, color = entry.color] { glyph->setColor(color()); });
        row->addWidget(glyph);
        auto *text = new VuvLabel(entry.text, vuvText(11.5));
        text->setColorRole(&ColorRoles::onSurfaceVariant);
        row->addWidget(text);
        wrap->addWidget(item);
    }
    column->addWidget(legend);

    auto *card = new VuvCard(content, QMargins(16, 16, 16, 16), 20, 1, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

TextStyle GardenCalendar::bloomsStyle()
{
    return vuvText(12.5,
                   {.weight = 700, .color = theme().vuv().status(TaskStatus::completed).fg, .tabularFigures = true});
}

// Heading and grid stay as the constructor built them, so the model should be for the same month.
// Only the bloom count and the cells are updated.
void GardenCalendar::setModel(const GardenModel &model)
{
    const QString todayKey = formatDay(model.today);
    m_blooms->setText(plural(model.bloomsThisMonth, QStringLiteral("bloom")));
    // Starts on the 1st and stops when the month changes, which fits months of 28 to 31 days
    // alike.
    for (QDate day = m_month; day.month() == m_month.month(); day = day.addDays(1)) {
        if (CalendarCell *cell = cellFor(day)) {
            const QString key = formatDay(day);
            cell->setMark(model.marks.value(key, DayMark::none), key == todayKey,
                          [onOpen = m_onOpen, key] { onOpen(key); });
        }
    }
}

CalendarCell *GardenCalendar::cellFor(QDate day) const
{
    // The cast gives null when the grid has no widget for the day or one of another type, hence
    // the check in setModel().
    return qobject_cast<CalendarCell *>(m_grid->cellFor(day));
}

} // namespace vuv::employee
