/*
 * Decides which employees the directory lists and in what order, working on plain values. Every
 * test goes through the private keeps(), which takes the needle ready made so that a pass over the
 * list prepares it once. sortedPositions() filters and sorts, apply() turns its positions into
 * employees, and keptAt() narrows an order already made.
 */
#include "features/staff/employees_screen/DirectoryFilter.h"

#include <algorithm>
#include <vector>

namespace vuv::staff {

bool DirectoryFilter::isCurrent(const Employee &employee)
{
    return !employee.leavingDate && employee.active;
}

QStringList DirectoryFilter::departmentsOf(const QList<Employee> &employees)
{
    QStringList out;
    for (const Employee &e : employees) {
        if (!out.contains(e.department))
            out.append(e.department);
    }
    return out;
}

QString DirectoryFilter::subtitleFor(const QList<Employee> &employees)
{
    // Whoever is not current counts as left, so the two numbers add up to the list's size.
    const auto current = std::count_if(employees.begin(), employees.end(), &isCurrent);
    return QString::number(current) + QStringLiteral(" active · ") + QString::number(employees.size() - current) +
           QStringLiteral(" left");
}

QString DirectoryFilter::statusLabel(DirectoryStatus status)
{
    switch (status) {
    case DirectoryStatus::active:
        return QStringLiteral("Active");
    case DirectoryStatus::left:
        return QStringLiteral("Left");
    case DirectoryStatus::all:
        return QStringLiteral("All");
    }
    return {};
}

QString DirectoryFilter::needle() const
{
    return search.trimmed().toLower();
}

bool DirectoryFilter::keeps(const Employee &employee) const
{
    return keeps(employee, needle());
}

bool DirectoryFilter::keeps(const Employee &employee, const QString &n) const
{
    // An unset department lets everyone through; a set one has to match exactly, case included.
    if (department && employee.department != *department)
        return false;
    const bool current = isCurrent(employee);
    if ((status == DirectoryStatus::active && !current) || (status == DirectoryStatus::left && current))
        return false;
    return n.isEmpty() || employee.name.toLower().contains(n) || employee.code.toLower().contains(n);
}

QList<Employee> DirectoryFilter::apply(const QList<Employee> &employees) const
{
    QList<Employee> out;
    for (const qsizetype i : sortedPositions(employees))
        out.append(employees[i]);
    return out;
}

QList<qsizetype> DirectoryFilter::sortedPositions(const QList<Employee> &employees) const
{
    // Each name is lowered once, not at every comparison; the sort moves
    // positions, not employees.
    const QString n = needle();
    QList<qsizetype> kept;
    // Indexed by position in `employees`, not in `kept`; the slots of those filtered out stay
    // empty and are not read.
    QList<QString> keys(employees.size());
    for (qsizetype i = 0; i < employees.size(); ++i) {
        if (!keeps(employees[i], n))
            continue;
        kept.append(i);
        keys[i] = employees[i].name.toLower();
    }
    // Stable, so names equal in lower case keep the server's order between them.
    std::stable_sort(kept.begin(), kept.end(), [this, &keys](qsizetype a, qsizetype b) {
        // Z to A swaps the operands instead of negating the result: equal names then compare false
        // both ways, which the sort requires and its stability rests on.
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    return kept;
}

QList<qsizetype> DirectoryFilter::keptAt(const QList<Employee> &employees, const QList<qsizetype> &positions) const
{
    const QString n = needle();
    QList<qsizetype> out;
    // The positions must come from this same list, as they index it unchecked.
    for (const qsizetype i : positions) {
        if (keeps(employees[i], n))
            out.append(i);
    }
    return out;
}

DirectoryFilter::Empty DirectoryFilter::empty() const
{
    const QString typed = search.trimmed();
    // A typed search comes before the status: "zed" under Left says that nobody matches, not that
    // nobody has left.
    if (!typed.isEmpty())
        return {QStringLiteral("Nobody matches \"") + typed + u'"',
                QStringLiteral("Check the spelling, or search by employee ID."), false};
    if (status == DirectoryStatus::left)
        return {QStringLiteral("Nobody has left"), QStringLiteral("People with a leaving date appear here."), false};
    return {QStringLiteral("No employees here yet"),
            QStringLiteral("Add your first employee to start marking attendance."), true};
}

} // namespace vuv::staff
