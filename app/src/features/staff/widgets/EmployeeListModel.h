#pragma once

#include "models/Employee.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace vuv::staff {

// Employees as rows of a list view: the view builds no widget per person, so
// a company of any size costs only the rows on screen. Each row reads out as
// the employee's name.
class EmployeeListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // The rows are the employees of `source` at `positions`, in that order:
    // the list is shared, not copied, however many people it holds. The same
    // people in the same order only repaint; anything else resets, which a
    // view answers in time independent of the old list's length.
    void setRows(QList<Employee> source, QList<qsizetype> positions);
    // Every employee of `employees`, in its order.
    void setEmployees(QList<Employee> employees);
    const Employee &at(int row) const { return m_source.at(m_positions.at(row)); }
    // -1 when the id is not listed.
    int rowOf(const QString &id) const;
    QStringList ids() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Employee> m_source;
    QList<qsizetype> m_positions;
};

} // namespace vuv::staff
