#pragma once

#include "models/Employee.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::staff {

// Which employees the directory lists, in this order on its switch.
enum class DirectoryStatus { active, left, all };

// The directory's choices and what follows from them, without any widget.
struct DirectoryFilter
{
    QString search{};
    std::optional<QString> department{};
    DirectoryStatus status = DirectoryStatus::active;
    bool ascending = true;

    // The empty block when nobody is left after filtering.
    struct Empty
    {
        QString title;
        QString text;
        bool offersAdd = false;
        bool operator==(const Empty &) const = default;
    };

    // No leaving date and the active flag set; everyone else has left.
    static bool isCurrent(const Employee &employee);
    // Each department of the list once, in the order of its first occurrence.
    static QStringList departmentsOf(const QList<Employee> &employees);
    // "42 active · 3 left", counted over the whole list.
    static QString subtitleFor(const QList<Employee> &employees);
    static QString statusLabel(DirectoryStatus status);

    // The search text trimmed and in lower case; blanks count as no search.
    QString needle() const;
    bool keeps(const Employee &employee) const;
    // The kept employees by name in lower case, A to Z or Z to A.
    QList<Employee> apply(const QList<Employee> &employees) const;
    // The same as positions in `employees`: a large list is not copied.
    QList<qsizetype> sortedPositions(const QList<Employee> &employees) const;
    // Of `positions` in `employees`, those of kept employees, in the order
    // given: over positions sortedPositions() already ordered, the same as
    // sortedPositions() without sorting again.
    QList<qsizetype> keptAt(const QList<Employee> &employees, const QList<qsizetype> &positions) const;
    Empty empty() const;

private:
    bool keeps(const Employee &employee, const QString &needle) const;
};

} // namespace vuv::staff
