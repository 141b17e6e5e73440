#pragma once

#include <QWidget>

namespace vuv::staff {

// The loading placeholder of a table: a card with a header band and rows of
// an avatar and two bars.
class TableSkeleton : public QWidget
{
    Q_OBJECT
public:
    explicit TableSkeleton(int rowCount, QWidget *parent = nullptr);

    // The share of the row's free width that row `index`'s first bar takes:
    // 0.7, 0.5, 0.64, 0.44, 0.58, 0.48, then again from the start.
    static qreal firstBarShare(int index);
    int rowCount() const { return m_rows; }

private:
    int m_rows;
};

// The loading placeholder of a whole page: an optional row of KPI cards above
// a table placeholder.
class PageSkeleton : public QWidget
{
    Q_OBJECT
public:
    explicit PageSkeleton(int kpiCount, int rowCount, QWidget *parent = nullptr);
    int kpiCount() const { return m_kpis; }

private:
    int m_kpis;
};

} // namespace vuv::staff
