#pragma once

#include <QLayout>
#include <QPointF>

namespace vuv::employee {

// Holds one widget where a plain layout would put it, moved by an offset that
// takes no part in sizing: a wrapper that slides its child keeps its own
// place in the page while the child moves.
class OffsetLayout : public QLayout
{
public:
    explicit OffsetLayout(QWidget *parent);
    ~OffsetLayout() override;

    void setOffset(QPointF offset);
    QPointF offset() const { return m_offset; }

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return m_item ? 1 : 0; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    QLayoutItem *m_item = nullptr;
    QPointF m_offset;
};

} // namespace vuv::employee
