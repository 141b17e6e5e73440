/*
 * Serves employees to a list view through a list of positions into a source list. A row number
 * goes through m_positions to reach m_source, so the two are replaced together, and every position
 * must be a valid index of the source. setEmployees() is the unfiltered case of setRows().
 */
#include "features/staff/widgets/EmployeeListModel.h"

#include <numeric>

namespace vuv::staff {

void EmployeeListModel::setRows(QList<Employee> source, QList<qsizetype> positions)
{
    // Compared by id before anything is moved. An edited name keeps the rows, so a view keeps its
    // selection and scroll position; a changed order or count resets the model.
    bool sameRows = positions.size() == m_positions.size();
    for (qsizetype i = 0; sameRows && i < positions.size(); ++i)
        sameRows = source.at(positions[i]).id == m_source.at(m_positions[i]).id;
    if (sameRows) {
        m_source = std::move(source);
        m_positions = std::move(positions);
        if (!m_positions.isEmpty())
            emit dataChanged(index(0), index(int(m_positions.size()) - 1));
        return;
    }
    beginResetModel();
    m_source = std::move(source);
    m_positions = std::move(positions);
    endResetModel();
}

void EmployeeListModel::setEmployees(QList<Employee> employees)
{
    QList<qsizetype> positions(employees.size());
    // One position per employee, in order: three employees give 0, 1, 2.
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    setRows(std::move(employees), std::move(positions));
}

int EmployeeListModel::rowOf(const QString &id) const
{
    // Answers the row, not the position in the source: with positions {4, 2}, the employee at
    // source index 2 is row 1.
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        if (m_source.at(m_positions[i]).id == id)
            return int(i);
    }
    return -1;
}

QStringList EmployeeListModel::ids() const
{
    QStringList out;
    out.reserve(m_positions.size());
    for (const qsizetype i : m_positions)
        out.append(m_source.at(i).id);
    return out;
}

int EmployeeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size());
}

QVariant EmployeeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_positions.size())
        return {};
    const Employee &e = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e.name;
    case IdRole:
        return e.id;
    default:
        return {};
    }
}

} // namespace vuv::staff
