#pragma once

#include <QList>
#include <QWidget>

namespace vuv::staff {

// The key of the month grid: one pill per attendance code, in the codes'
// order, wrapping onto further lines, 6 apart both ways.
class AttendanceLegend : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceLegend(QWidget *parent = nullptr);

    QList<QWidget *> pills() const { return m_pills; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget *> m_pills;
};

} // namespace vuv::staff
