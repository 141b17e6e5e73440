/*
 * Draws a pill-shaped, checkable chip and lays out a wrapping row of them for choosing one
 * department or all. A chip measures, places and paints itself by hand from shared margins, so its
 * size hint, resize and paint code must agree on them. The row builds its chips anew whenever the
 * department list is set, and one routine both positions them and answers height queries. A tap
 * reports the wanted choice through a callback; the row's stored selection changes through
 * setSelected.
 */
#include "features/staff/widgets/HrChip.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/DelayTriangle.h"
#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace vuv::staff {

namespace {

constexpr int kHrChipHeight = 32;
constexpr int kHrChipSide = 12;
constexpr int kLeadingSide = 8;
constexpr int kLeadingGap = 6;
constexpr int kSpacing = 6;
constexpr qreal kTriangle = 10;

// Used for both measuring and painting, so the reserved width fits the drawn text.
TextStyle chipText()
{
    return vuvText(12.5, {.weight = 700});
}

} // namespace

HrChip::HrChip(const QString &label, bool selected, QWidget *parent) : Pressable(parent)
{
    followTheme(this);
    setText(label);
    setCheckable(true);
    setChecked(selected);
    setAccessibleName(label);
    setFixedHeight(kHrChipHeight);
}

void HrChip::setSelected(bool selected)
{
    setChecked(selected);
    update();
}

void HrChip::setLeadingTriangle(bool shown)
{
    if (shown && !m_leading) {
        m_leading = new DelayTriangle(kTriangle, this);
        m_leading->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (!shown && m_leading) {
        delete m_leading;
        m_leading = nullptr;
    }
    updateGeometry();
    // Adding or removing the triangle may leave the size unchanged, and then Qt sends no resize
    // event; the direct call positions it anyway, with null meaning there is no event to pass on.
    resizeEvent(nullptr);
}

void HrChip::setSelectedColors(std::optional<HrChipColors> colors)
{
    m_selectedColors = std::move(colors);
    update();
}

QSize HrChip::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(chipText().font()).horizontalAdvance(text());
    qreal w = kHrChipSide + textWidth + kHrChipSide;
    // The triangle's side takes the 8 px margin in place of the 12 px one. With a triangle 10 px
    // wide the chip needs text + 24 - 4 + 10 + 6 = text + 36.
    if (m_leading)
        w += (kLeadingSide - kHrChipSide) + m_leading->sizeHint().width() + kLeadingGap;
    return {int(std::ceil(w)), kHrChipHeight};
}

void HrChip::resizeEvent(QResizeEvent *event)
{
    if (event)
        Pressable::resizeEvent(event);
    if (m_leading) {
        const QSize s = m_leading->sizeHint();
        const int x = layoutDirection() == Qt::RightToLeft ? width() - kLeadingSide - s.width() : kLeadingSide;
        m_leading->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
    }
}

void HrChip::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    QColor fill, ink;
    std::optional<QColor> outline;
    if (isSelected()) {
        if (m_selectedColors) {
            fill = m_selectedColors->fill;
            ink = m_selectedColors->text;
            outline = m_selectedColors->outline;
        } else {
            fill = c.onSurface;
            ink = c.surface;
        }
    } else {
        fill = HrTonesX::hr().card;
        ink = c.onSurface;
        outline = c.outlineVariant;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the pen is taken off each side so the stroke stays inside the widget: a 32 px high
    // outlined chip draws a shape 30.5 px high with radius 15.25.
    const qreal pen = outline ? 1.5 : 0;
    const QRectF r = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const qreal radius = r.height() / 2;
    p.setPen(outline ? QPen(*outline, pen) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    if (isHovered() || isPressedDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(ink, isPressedDown(), isHovered()));
        p.drawRoundedRect(r, radius, radius);
    }
    int start = kHrChipSide;
    if (m_leading)
        start = kLeadingSide + m_leading->sizeHint().width() + kLeadingGap;
    p.setFont(chipText().font());
    p.setPen(ink);
    // Right to left, the rectangle keeps its width but begins at the plain margin, which leaves
    // the triangle's room on the right.
    const QRect text = layoutDirection() == Qt::RightToLeft
                           ? QRect(kHrChipSide, 0, width() - start - kHrChipSide, height())
                           : QRect(start, 0, width() - start - kHrChipSide, height());
    drawReportedText(p, text, Qt::AlignCenter | Qt::TextSingleLine, this->text());
}

const QStringList &DeptChips::builtInDepartments()
{
    static const QStringList names{u"Web Development"_s, u"Digital Marketing"_s, u"Sales"_s, u"Accounts"_s,
                                   u"Operations"_s};
    return names;
}

QStringList DeptChips::chipDepartments(const QStringList &departments)
{
    // The built-in names come first even when the page has none of them; new ones follow in the
    // order given.
    QStringList all = builtInDepartments();
    for (const QString &d : departments)
        if (!d.isEmpty() && !all.contains(d))
            all << d; // a name repeated in the page's data still gets one chip
    return all;
}

QString DeptChips::chipLabel(const QString &department)
{
    if (department == u"Web Development")
        return u"Web"_s;
    if (department == u"Digital Marketing")
        return u"Digital"_s;
    return department;
}

DeptChips::DeptChips(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void DeptChips::setDepartments(const QStringList &departments)
{
    m_departments = departments;
    rebuild();
}

void DeptChips::setSelected(const std::optional<QString> &department)
{
    m_selected = department;
    // The first chip is "All" and has no department property, so it is judged by position. A
    // selected name without a chip leaves every chip unselected.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(i == 0 ? !m_selected : m_chips[i]->property("department").toString() == m_selected);
}

void DeptChips::rebuild()
{
    qDeleteAll(m_chips);
    m_chips.clear();
    auto *all = new HrChip(tr("All"), !m_selected, this);
    // "All" of what: the status tabs beside the chips have an "All" too.
    all->setAccessibleName(tr("All departments"));
    all->setOnTap([this] {
        if (m_onChanged)
            m_onChanged(std::nullopt);
    });
    m_chips << all;
    const QStringList names = chipDepartments(m_departments);
    for (const QString &name : names) {
        // A short label that is another department's whole name would give
        // two chips alike that filter apart: the name stands whole then.
        const QString shortLabel = chipLabel(name);
        auto *chip = new HrChip(names.contains(shortLabel) ? name : shortLabel, name == m_selected, this);
        chip->setProperty("department", name);
        // The chip may show the name cut short; a screen reader says it whole.
        chip->setAccessibleName(name);
        // m_selected is read when the tap comes, not when the chip is built. Tapping the
        // department already selected reports no department, which clears the choice.
        chip->setOnTap([this, name] {
            if (m_onChanged)
                m_onChanged(name == m_selected ? std::nullopt : std::optional<QString>(name));
        });
        m_chips << chip;
    }
    // Children added to a widget that is already visible stay hidden until shown.
    for (HrChip *chip : m_chips)
        chip->show();
    // New chips do not make the row resize, so they are placed here at the current width.
    place(width(), true);
    updateGeometry();
}

// Returns the height needed at the given width and moves the chips only when apply is set. Chips
// 60, 80 and 70 wide in 200 px start at 0 and 66; the third would end at 152 + 70 = 222, so it
// wraps to y = 38 and the height is 70.
int DeptChips::place(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (HrChip *chip : m_chips) {
        const QSize s = chip->sizeHint();
        // Requiring x > 0 keeps a chip wider than the whole row on the current line instead of
        // leaving an empty line above it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += kHrChipHeight + kSpacing;
        }
        if (apply)
            chip->setGeometry(rtl ? width - x - s.width() : x, y, s.width(), s.height());
        x += s.width() + kSpacing;
    }
    return m_chips.isEmpty() ? 0 : y + kHrChipHeight;
}

int DeptChips::heightForWidth(int width) const
{
    return place(width, false);
}

QSize DeptChips::sizeHint() const
{
    // The preferred width is that of all chips on one line, without the gap after the last.
    int w = 0;
    for (HrChip *chip : m_chips)
        w += chip->sizeHint().width() + kSpacing;
    return {std::max(0, w - kSpacing), kHrChipHeight};
}

QSize DeptChips::minimumSizeHint() const
{
    // A small minimum lets a layout squeeze the row, which then wraps.
    return {kHrChipHeight, kHrChipHeight};
}

void DeptChips::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace vuv::staff
