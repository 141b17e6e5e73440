#pragma once

#include <QAbstractItemDelegate>

namespace vuv::staff {

// Paints the directory's rows over an EmployeeListModel: table rows (avatar
// and name, code, department, designation, joining date, status) on wide
// windows, cards on narrow ones. Hover tints, the keyboard focus draws a ring.
class DirectoryDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    // The height of one table row: the avatar and 10 above and below.
    static int tableRowHeight();

    using QAbstractItemDelegate::QAbstractItemDelegate;

    void setCards(bool cards) { m_cards = cards; }
    bool cards() const { return m_cards; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_cards = false;
};

} // namespace vuv::staff
