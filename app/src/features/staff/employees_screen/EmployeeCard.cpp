/*
 * Paints one employee as a card in a row of the directory's list, and gives the height such a row
 * needs. The painting works inwards from both ends: avatar from the left, chevron and status pill
 * from the right, and the text gets the width left between them. The row height and the painting
 * use the same two text styles and the same rounding, so a change to one must be made in the
 * other.
 */
#include "features/staff/employees_screen/EmployeeCard.h"

#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/widgets/DotPill.h"
#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {
constexpr char32_t kEmployeeCardChevron = 0xE5CC;
constexpr int kAvatar = 38;
constexpr int kChevron = 20;
} // namespace

namespace {

TextStyle nameStyle()
{
    return vuvText(14, {.weight = 700});
}

TextStyle lineStyle()
{
    return vuvText(11.5);
}

} // namespace

int EmployeeCard::height()
{
    // Line heights can be fractional, so each is rounded up before adding, with 1 between the
    // lines. If they came to 20 and 16, the text would take 37, the avatar's 38 would win and the
    // card would be 62 high.
    const int text = int(std::ceil(nameStyle().lineHeight())) + 1 + int(std::ceil(lineStyle().lineHeight()));
    return qMax(kAvatar, text) + 24;
}

QString EmployeeCard::lineFor(const Employee &e)
{
    QStringList parts{e.code};
    if (!e.designation.isEmpty())
        parts << e.designation;
    if (!e.department.isEmpty())
        parts << e.department;
    return parts.join(QStringLiteral(" · "));
}

void EmployeeCard::paint(QPainter &p, const QRect &rect, const Employee &e, bool hovered, bool focused)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const HrTones tones = HrTonesX::hr();
    const ColorRoles &c = theme().colors();
    // The inset of 1 below keeps even the 2 wide focus ring, which is centred on the outline,
    // inside the row.
    p.setPen(QPen(focused ? theme().vuv().focusRing() : tones.line, focused ? 2 : 1));
    p.setBrush(hovered ? mix(tones.card, c.surfaceContainerHigh, 0.5) : tones.card);
    p.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 16, 16);

    const int top = rect.top() + (rect.height() - kAvatar) / 2;
    paintAvatar(p, QRectF(rect.left() + 14, top, kAvatar, kAvatar), e.name);
    // QRect::right() is the last pixel inside the rect, hence the + 1. In a row from 0 that is 360
    // wide, the chevron starts at 330.
    const int chevronX = rect.right() + 1 - 10 - kChevron;
    VuvIcon::paint(p, QRectF(chevronX, rect.top() + (rect.height() - kChevron) / 2, kChevron, kChevron),
                   kEmployeeCardChevron, kChevron, c.onSurfaceVariant);
    const bool current = DirectoryFilter::isCurrent(e);
    const QSize pill = ActivePill::sizeFor(current);
    const int pillX = chevronX - 10 - pill.width();
    ActivePill::paint(p, QRectF(pillX, rect.top() + (rect.height() - pill.height()) / 2, pill.width(), pill.height()),
                      current);

    // The name over the line, the pair centred on the avatar.
    const TextStyle nameText = nameStyle();
    const TextStyle lineText = lineStyle();
    const QString line = lineFor(e);
    const int nameH = int(std::ceil(nameText.lineHeight()));
    // Holds the gap of 1 above the line as well, which is why the line itself is painted lineH - 1
    // high.
    const int lineH = line.isEmpty() ? 0 : int(std::ceil(lineText.lineHeight())) + 1;
    const int textX = rect.left() + 14 + kAvatar + 10;
    // A wide pill on a narrow row can leave no room, so the width stops at 0 instead of going
    // negative.
    const int textW = qMax(0, pillX - 10 - textX);
    const int nameY = rect.top() + (rect.height() - nameH - lineH + 1) / 2;
    TextBlock::paint(p, QRectF(textX, nameY, textW, nameH), e.name, nameText, c.onSurface, false,
                     Qt::AlignLeft | Qt::AlignVCenter);
    if (!line.isEmpty())
        TextBlock::paint(p, QRectF(textX, nameY + nameH + 1, textW, lineH - 1), line, lineText, c.onSurfaceVariant,
                         false, Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();
}

} // namespace vuv::staff
