/*
 * Draws one employee per index straight onto the view's painter, as a table row or as a card.
 * paint() reads the Employee from the EmployeeListModel behind the index, and the flag set through
 * setCards() picks the form. sizeHint() reads the same flag, so the flag and the view's row
 * metrics have to change together. Table cells take their edges from DirectoryView::columns(), the
 * list the header is built from too.
 */
#include "features/staff/employees_screen/DirectoryDelegate.h"

#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/employees_screen/DirectoryView.h"
#include "features/staff/employees_screen/EmployeeCard.h"
#include "features/staff/widgets/DotPill.h"
#include "features/staff/widgets/EmployeeListModel.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/PeopleListView.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvLabel.h"

#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {
constexpr int kRowAvatar = 32;
// The 18 at the sides equals the side margins DirectoryView gives its header, so both divide the
// same width; the 10 above and below also enters tableRowHeight().
const QMargins kRowPadding(18, 10, 18, 10);

// One line of a cell, cut with an ellipsis at its column's edge.
void cellText(QPainter &p, qreal x, qreal width, const QRect &grid, const QString &text, const TextStyle &style,
              const QColor &color)
{
    const int h = int(std::ceil(style.lineHeight()));
    TextBlock::paint(p, QRectF(x, grid.top() + (grid.height() - h) / 2, width, h), text, style, color, false,
                     Qt::AlignLeft | Qt::AlignVCenter);
}

//  |18| avatar 32 |10| name | code | department | designation | joined | status |18|
void paintTableRow(QPainter &p, const QRect &rect, const Employee &e, qreal hover, bool focused)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor band = hrTableBand();
    if (hover > 0)
        p.fillRect(rect, withAlpha(band, band.alphaF() * hover));
    p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), band);
    if (focused) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme().colors().primary, 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen straddles its path, so the inset of 1 keeps the whole ring inside the row.
        p.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
    const QRect grid = rect.marginsRemoved(kRowPadding);
    const QList<HrColumnSpan> spans = hrColumnSpans(DirectoryView::columns(), grid.width());
    // Edges rounded as the header rounds them, so the cells stand under their labels.
    const auto left = [&](int i) { return grid.left() + int(std::lround(spans[i].x)); };
    // The difference of two rounded edges, not a rounded width: a span at 100.4 that is 50.3 wide
    // runs from 100 to 151, so it gets 51 where rounding the width alone would give 50 and miss
    // the next column by a pixel.
    const auto width = [&](int i) {
        return int(std::lround(spans[i].x + spans[i].width)) - int(std::lround(spans[i].x));
    };
    const ColorRoles &c = theme().colors();
    paintAvatar(p, QRectF(left(0), grid.top() + (grid.height() - kRowAvatar) / 2, kRowAvatar, kRowAvatar), e.name);
    // The avatar and its gap take 42 of the column; a narrower column leaves the name a width of
    // 0, not a negative one.
    cellText(p, left(0) + kRowAvatar + 10, qMax(0, width(0) - kRowAvatar - 10), grid, e.name,
             vuvText(13.5, {.weight = 700}), c.onSurface);
    cellText(p, left(1), width(1), grid, e.code, vuvText(12.5, {.mono = true}), c.onSurfaceVariant);
    cellText(p, left(2), width(2), grid, e.department, vuvText(13), c.onSurfaceVariant);
    cellText(p, left(3), width(3), grid, e.designation, vuvText(13), c.onSurfaceVariant);
    cellText(p, left(4), width(4), grid, DirectoryView::joinedText(e.joiningDate),
             vuvText(13, {.tabularFigures = true}), c.onSurface);
    const bool current = DirectoryFilter::isCurrent(e);
    const QSize pill = ActivePill::sizeFor(current);
    ActivePill::paint(p, QRectF(left(5), grid.top() + (grid.height() - pill.height()) / 2, pill.width(), pill.height()),
                      current);
    p.restore();
}

} // namespace

int DirectoryDelegate::tableRowHeight()
{
    // The avatar decides the height, 32 + 20 = 52, until a larger text makes the name's line
    // taller than 32.
    const int name = int(std::ceil(vuvText(13.5, {.weight = 700}).lineHeight()));
    return qMax(kRowAvatar, name) + kRowPadding.top() + kRowPadding.bottom();
}

void DirectoryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const EmployeeListModel *>(index.model());
    if (!model)
        return;
    const Employee &e = model->at(index.row());
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = option.state & QStyle::State_HasFocus;
    // Table rows tint in and out as their widget form did; cards change at once.
    const auto *view = qobject_cast<const PeopleListView *>(option.widget);
    if (m_cards)
        EmployeeCard::paint(*painter, option.rect, e, hovered, focused);
    else
        paintTableRow(*painter, option.rect, e, view ? view->hoverAmount(index.row()) : (hovered ? 1.0 : 0.0), focused);
}

QSize DirectoryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_cards ? EmployeeCard::height() : tableRowHeight()};
}

} // namespace vuv::staff
