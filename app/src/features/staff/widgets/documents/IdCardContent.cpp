#include "features/staff/widgets/documents/IdCardContent.h"

#include "dates/Dates.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/clock/Clock.h"

namespace vuv::staff {

QString idValidTill()
{
    return dateShort(fyEnd(fyStartYear(Clock::instance().today())));
}

QString idCardPayload(const Employee &employee, const CompanySettings &company, const QString &validTill)
{
    return QStringLiteral("VUV-ID|") + employee.code + QLatin1Char('|') + employee.name + QLatin1Char('|') +
           company.name + QStringLiteral("|valid:") + validTill;
}

namespace idcard {

QString factValue(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("—") : value;
}

QString branchOf(const Employee &employee, const CompanySettings &company)
{
    return employee.branch.isEmpty() ? company.city : employee.branch;
}

QString returnText(const CompanySettings &company)
{
    QString text = QStringLiteral("If found, please return to ") + company.name;
    const QString place = company.address.isEmpty() ? company.city : company.address;
    if (!place.isEmpty())
        text += QStringLiteral(", ") + place;
    return text;
}

QString codeLine(const Employee &employee, const QString &validTill)
{
    return employee.code + QStringLiteral(" · valid till ") + validTill;
}

} // namespace idcard

} // namespace vuv::staff
