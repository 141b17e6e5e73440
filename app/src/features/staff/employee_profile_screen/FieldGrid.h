#pragma once

#include <QList>
#include <QWidget>

namespace vuv::staff {

// The fields of one profile card: two columns while the grid is at least 360
// wide, else one; 12 between columns and rows, each field (width − 12) / 2
// wide in two columns. Hidden fields leave no gap: the others flow into their
// place, in the order given.
class FieldGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int gap = 12;
    static constexpr int twoColumnsFrom = 360;
    static int columnsFor(int width) { return width >= twoColumnsFrom ? 2 : 1; }

    explicit FieldGrid(const QList<QWidget *> &fields, QWidget *parent = nullptr);
    int columns() const { return columnsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places the fields for `width` when `apply`; answers the height they take.
    int place(int width, bool apply) const;
    void childChanged();

    QList<QWidget *> m_fields;
    bool m_pending = false;
};

} // namespace vuv::staff
