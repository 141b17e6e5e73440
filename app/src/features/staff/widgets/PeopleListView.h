#pragma once

#include <QListView>

#include <functional>

namespace vuv {
class AnimatedValue;
}

namespace vuv::staff {

// A list of equally tall rows painted by a delegate; only the rows on screen
// are painted, and no row is a widget, so ten people and a hundred thousand
// cost the same to show. With `Scrolling::page` the view is as tall as its
// rows and the page around it scrolls (the keyboard's current row is kept in
// sight there); with `Scrolling::within` it grows up to a cap, then scrolls
// itself.
//
// A click or Return, Enter or Space on the current row opens it. The
// delegate learns from the option's state which row is hovered
// (State_MouseOver) and which carries the keyboard focus ring (State_HasFocus:
// only when the focus came from the keyboard). A QListView for the screen
// readers, which read each row's Qt::AccessibleTextRole; its own layout and
// painting are replaced by the uniform rows here.
class PeopleListView : public QListView
{
    Q_OBJECT
public:
    enum class Scrolling { page, within };

    explicit PeopleListView(Scrolling scrolling, QWidget *parent = nullptr);

    // Each row is `stride` high, the last `gap` of it empty (between cards);
    // the last row's gap is left off the list's height.
    void setRowMetrics(int stride, int gap = 0);
    int stride() const { return m_stride; }
    // The tallest the view grows with `Scrolling::within`: the most whole
    // rows that fit in `height` (one at least).
    void setMaximumListHeight(int height);
    void setOnOpen(std::function<void(int row)> onOpen) { m_onOpen = std::move(onOpen); }

    // The row under the pointer, or -1.
    int hoveredRow() const { return m_hovered; }
    // How far a row's hover tint stands (0 to 1): it comes and goes over
    // motion::surfaceMs.
    qreal hoverAmount(int row) const;
    int rowAt(int y) const;
    // The height all rows take.
    int contentHeight() const;

    void setModel(QAbstractItemModel *model) override;
    QModelIndex indexAt(const QPoint &point) const override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection &) const override { return {}; }
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void fit();
    void setHovered(int row);
    void updateRow(int row);

    Scrolling m_scrolling;
    int m_stride = 48;
    int m_gap = 0;
    int m_maxHeight = QWIDGETSIZE_MAX;
    int m_hovered = -1;
    int m_leaving = -1;
    AnimatedValue *m_hoverIn;
    AnimatedValue *m_hoverOut;
    int m_pressed = -1;
    bool m_focusShown = false;
    std::function<void(int)> m_onOpen;
};

} // namespace vuv::staff
