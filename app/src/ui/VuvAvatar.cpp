/*
 * Draws a person's initials on a disc or rounded square whose colour comes from a hash of the
 * name. The free functions work out letters, colours and text size, and both paintAvatar() and the
 * widget's paintEvent() draw from them. The widget keeps its name, side, shape and optional colour
 * override, and derives the rest on each paint, so a setter stores its value and asks for a
 * repaint.
 */
#include "ui/VuvAvatar.h"

#include "ui/PaintedText.h"

#include "theme/Theme.h"
#include "theme/Typography.h"

#include <QPainter>

#include <array>

namespace vuv {
namespace {

// The length in UTF-16 units of the code point starting at `i`.
qsizetype codePointLength(QStringView text, qsizetype i)
{
    // The bound is tested first so that a high surrogate at the very end is not read past; an
    // unpaired surrogate counts as one unit.
    if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

QString firstCharacter(QStringView word)
{
    return word.left(codePointLength(word, 0)).toString();
}

} // namespace

QString initials(const QString &name)
{
    // simplified() turns tabs and line breaks into single spaces, so splitting on a space is
    // enough: " Ada  King\tLovelace " gives three parts and "AL".
    const QStringList parts = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    QString out = firstCharacter(parts.first());
    if (parts.size() > 1)
        out += firstCharacter(parts.last());
    return out.toUpper();
}

StateColors avatarColors(const ColorRoles &scheme, const VuvColors &vuv, const QString &name)
{
    // The order and length of this table decide which colour a name gets; changing either
    // recolours existing names.
    const std::array<StateColors, 7> palette = {
        vuv.attendance(AttendanceCode::wfhFull),
        vuv.attendance(AttendanceCode::unpaidLeave),
        vuv.attendance(AttendanceCode::compOff),
        vuv.attendance(AttendanceCode::holiday),
        vuv.attendance(AttendanceCode::earnedLeave),
        vuv.attendance(AttendanceCode::present),
        StateColors{scheme.onTertiaryContainer, scheme.tertiaryContainer, scheme.tertiary},
    };
    // For "Al" the hash is 65 * 31 + 108 = 2123, and 2123 % 7 = 2 picks compOff. An empty name
    // hashes to 0, the first entry.
    quint32 h = 0;
    for (const QChar unit : name)
        h = (h * 31u + unit.unicode()) & 0x7FFFFFFFu;
    return palette[h % palette.size()];
}

StateColors avatarColors(const QString &name)
{
    return avatarColors(theme().colors(), theme().vuv(), name);
}

qreal avatarTextSize(qreal side)
{
    if (side <= 24)
        return 9;
    if (side <= 32)
        return 11;
    if (side <= 36)
        return 12;
    if (side <= 40)
        return 13;
    if (side <= 48)
        return 15;
    return side / 3;
}

void paintAvatar(QPainter &p, const QRectF &box, const QString &name)
{
    // The painter belongs to the caller, so its pen, brush, font and hints are put back at the
    // end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const StateColors colors = avatarColors(name);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.fill);
    p.drawEllipse(box);
    p.setFont(vuvText(avatarTextSize(box.width()), {.weight = 800}).font());
    p.setPen(colors.fg);
    drawReportedText(p, box, Qt::AlignCenter, initials(name));
    p.restore();
}

VuvAvatar::VuvAvatar(const QString &name, int size, QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setName(name);
    setSide(size);
}

void VuvAvatar::setName(const QString &name)
{
    m_name = name;
    setAccessibleName(name);
    update();
}

void VuvAvatar::setSide(int size)
{
    m_size = size;
    setFixedSize(size, size);
    update();
}

void VuvAvatar::setSquare(bool square)
{
    m_square = square;
    update();
}

void VuvAvatar::setColors(const std::optional<StateColors> &colors)
{
    m_colors = colors;
    update();
}

StateColors VuvAvatar::effectiveColors() const
{
    return m_colors ? *m_colors : avatarColors(m_name);
}

void VuvAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StateColors colors = effectiveColors();
    const QRectF box(0, 0, m_size, m_size);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.fill);
    if (m_square)
        p.drawRoundedRect(box, m_size / 3.0, m_size / 3.0);
    else
        p.drawEllipse(box);
    p.setFont(vuvText(avatarTextSize(m_size), {.weight = 800}).font());
    p.setPen(colors.fg);
    drawReportedText(p, box, Qt::AlignCenter, initials(m_name));
}

} // namespace vuv
