#pragma once

#include <QWidget>

namespace vuv {

// A number on a navigation item, shown as given (no cap, no "+").
class CountBadge : public QWidget
{
    Q_OBJECT
public:
    explicit CountBadge(int count = 0, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    QString text() const { return QString::number(m_count); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count;
};

} // namespace vuv
