#pragma once

#include "calendar/MonthConstants.h"
#include "payroll/PayrollLine.h"
#include "payroll/PayrollStatus.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv {

// An employee with working days whose attendance is not marked yet. Also read
// from the "unmarked" list of a refused request.
struct UnmarkedEmployee
{
    QString employeeId;
    QString code;
    QString name;
    // Day keys.
    QStringList days;

    static UnmarkedEmployee fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const UnmarkedEmployee &) const = default;
};

// The payroll of one month.
struct PayrollRegister
{
    // Month key.
    QString yearMonth;
    // "final" is finalised; any other text reads as draft.
    PayrollStatus status = PayrollStatus::draft;
    MonthConstants constants;
    QList<PayrollLine> lines;
    PayrollTotals totals;
    std::optional<QString> finalisedBy;
    std::optional<QString> finalisedAt;
    std::optional<QString> reopenedBy;
    std::optional<QString> reopenedAt;
    qint64 unmarkedDays = 0;
    qint64 unmarkedEmployees = 0;
    QList<UnmarkedEmployee> unmarked;

    // Whether any line carries PF or ESI; decides whether those columns show.
    bool statutory() const;

    static PayrollRegister fromJson(const QJsonObject &o);
    // The twelve stored keys; the derived statutory flag is not written.
    QJsonObject toJson() const;
    bool operator==(const PayrollRegister &) const = default;
};

} // namespace vuv
