/*
 * Draws a pressable box showing one attendance code and opens a menu of codes to replace it. A
 * press reaches open() only while a change action is set; the chosen code goes to that action, and
 * the box itself keeps its old code until setCode() is called. The name and the code also feed the
 * accessible texts and the tooltip through describe(), and the change action decides both whether
 * the menu opens and how paintEvent() draws the box.
 */
#include "features/staff/attendance_screen/CodeSelect.h"

#include "features/staff/widgets/CodeTag.h"
#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/AttendanceUi.h"
#include "ui/PopupMenu.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>

namespace vuv::staff {

namespace {
constexpr char32_t kCodeSelectDropDown = 0xE5CF;
constexpr qreal kCodeSelectRadius = 10;
} // namespace

CodeSelect::CodeSelect(const QString &name, QWidget *parent) : Pressable(parent), m_name(name)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(boxHeight);
    followTheme(this);
    describe();
}

QString CodeSelect::codeText(const std::optional<AttendanceCode> &code)
{
    if (!code)
        return QStringLiteral("Not marked");
    switch (*code) {
    case AttendanceCode::present:
        return QStringLiteral("P · Present");
    case AttendanceCode::absent:
        return QStringLiteral("A · Absent");
    case AttendanceCode::halfDay:
        return QStringLiteral("HD · Half day");
    case AttendanceCode::wfhFull:
        return QStringLiteral("WFH · WFH full");
    case AttendanceCode::wfhHalf:
        return QStringLiteral("WFH½ · WFH half");
    case AttendanceCode::earnedLeave:
        return QStringLiteral("EL · Earned leave");
    case AttendanceCode::unpaidLeave:
        return QStringLiteral("PL · Leave · 0 paid");
    case AttendanceCode::compOff:
        return QStringLiteral("CO · Comp off");
    case AttendanceCode::holiday:
        return QStringLiteral("H · Holiday");
    case AttendanceCode::weeklyOff:
        return QStringLiteral("WO · Weekly off");
    }
    // Reached only by a value outside the cases above, as each of them returns.
    return QStringLiteral("Not marked");
}

QString CodeSelect::codeName(AttendanceCode code)
{
    const QString text = codeText(code);
    // The separator is three characters long, so +3 lands on the first letter after it. "PL ·
    // Leave · 0 paid" has its first separator at 2 and yields "Leave · 0 paid" from position 5.
    // Each text in codeText() must keep a separator, or indexOf() gives -1 and the name is cut
    // wrongly.
    return text.mid(text.indexOf(QStringLiteral(" · ")) + 3);
}

void CodeSelect::setName(const QString &name)
{
    m_name = name;
    describe();
}

void CodeSelect::setCode(const std::optional<AttendanceCode> &code)
{
    if (m_code == code)
        return;
    m_code = code;
    describe();
    update();
}

void CodeSelect::setOnChanged(std::function<void(AttendanceCode)> onChanged)
{
    m_onChanged = std::move(onChanged);
    // An empty action also clears the press handler, so a box that had an action before stops
    // opening.
    if (m_onChanged)
        setOnPressed([this] { open(); });
    else
        setOnPressed({});
    update();
}

void CodeSelect::describe()
{
    const QString value = m_code ? label(*m_code) : QStringLiteral("Not marked");
    setAccessibleName(QStringLiteral("Attendance code for ") + m_name);
    setAccessibleDescription(value);
    setToolTip(QStringLiteral("Attendance code for ") + m_name + QStringLiteral(": ") + value);
}

void CodeSelect::open()
{
    // m_menu is a QPointer and turns null once the menu is destroyed. Until then another press
    // opens no second menu.
    if (!m_onChanged || m_menu)
        return;
    QList<PopupMenu::Entry> entries;
    // Each code with its colour tag, as the closed box, the grid and the
    // legend show it.
    for (AttendanceCode c : allAttendanceCodes)
        entries.append({.label = codeName(c),
                        .current = m_code == c,
                        .lead = [c](QPainter &p, const QRectF &box) { CodeTag::paint(p, box, c, 22, 40, 11, 7); },
                        .leadWidth = CodeTag::widthFor(c, 40, 11)});
    auto *menu = new PopupMenu(entries, this);
    menu->setMinimumMenuWidth(qMax(width(), 220));
    QPointer<CodeSelect> self(this);
    // Only reports the choice: m_code is not changed here. The action is read when an entry is
    // chosen, so one replaced or removed while the menu is open is respected.
    menu->setOnChosen([self](int index) {
        if (self && self->m_onChanged && index >= 0 && index < int(allAttendanceCodes.size()))
            self->m_onChanged(allAttendanceCodes[size_t(index)]);
    });
    m_menu = menu;
    menu->popup(this);
}

QSize CodeSelect::sizeHint() const
{
    return {180, boxHeight};
}

QSize CodeSelect::minimumSizeHint() const
{
    return {96, boxHeight};
}

void CodeSelect::paintEvent(QPaintEvent *)
{
    //   +----------------------------------------+
    //   | 12 [icon 17] 8 TEXT ......... [v 18] 8 |   38 high, radius 10
    //   +----------------------------------------+
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    const HrTones tones = HrTonesX::hr();
    if (!m_onChanged)
        p.setOpacity(0.7);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = tones.inputFill;
    QColor fg = c.onSurface;
    if (m_code) {
        const StateColors &sc = theme().vuv().attendance(*m_code);
        fill = sc.fill;
        fg = sc.fg;
    }
    // The focus ring is the box's own outline. Hovering darkens the fill only when a press would
    // open the menu.
    p.setPen(isFocusShown() ? QPen(theme().vuv().focusRing(), 2) : Qt::NoPen);
    p.setBrush(isHovered() && m_onChanged ? fill.darker(104) : fill);
    p.drawRoundedRect(box, kCodeSelectRadius, kCodeSelectRadius);

    qreal x = 12;
    if (m_code) {
        VuvIcon::paint(p, QRectF(x, (height() - 17) / 2.0, 17, 17), AttendanceUi::icon(*m_code), 17, fg);
        x += 17 + 8;
    }
    // The text takes what the icon and the arrow leave. At a width of 180 the arrow starts at 154;
    // with a code x is 37, so the text gets 154 - 4 - 37 = 113 px, and without one x stays 12 and
    // it gets 138.
    const QRectF arrow(width() - 8 - 18, (height() - 18) / 2.0, 18, 18);
    VuvIcon::paint(p, arrow, kCodeSelectDropDown, 18, fg);
    const TextStyle style = vuvText(13, {.weight = 800});
    TextBlock::paint(p, QRectF(x, 0, arrow.left() - 4 - x, height()), codeText(m_code), style, fg, false,
                     Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace vuv::staff
