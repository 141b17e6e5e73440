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
    // The card's "BRANCH" names a branch: the city only stands in when the
    // company has named none.
    if (!employee.branch.trimmed().isEmpty())
        return employee.branch;
    return company.branch.trimmed().isEmpty() ? company.city : company.branch;
}

NameFit fitName(const QString &name, qreal width, const TextWidth &widthAt)
{
    constexpr qreal kStep = 0.5;
    for (qreal size = kNameSize; size >= kNameMinSize; size -= kStep)
        if (widthAt(name, size) <= width)
            return {size, {name}, false};
    // Two lines, broken at a space: the split whose longer line is shortest.
    QList<qsizetype> spaces;
    for (qsizetype i = 1; i + 1 < name.size(); ++i)
        if (name.at(i) == u' ')
            spaces.append(i);
    if (spaces.isEmpty())
        return {kNameMinSize, {name}, true};
    for (qreal size = kNameSize; size >= kNameMinSize; size -= kStep) {
        qreal best = -1;
        QStringList lines;
        for (qsizetype at : std::as_const(spaces)) {
            const QString first = name.first(at).trimmed();
            const QString second = name.sliced(at + 1).trimmed();
            const qreal longer = std::max(widthAt(first, size), widthAt(second, size));
            if (best < 0 || longer < best) {
                best = longer;
                lines = {first, second};
            }
        }
        if (best <= width)
            return {size, lines, false};
    }
    // Past that the name is cut, as late as it can be: the first line as full
    // as it goes, the rest on the second.
    qsizetype split = spaces.first();
    for (qsizetype at : std::as_const(spaces))
        if (widthAt(name.first(at).trimmed(), kNameMinSize) <= width)
            split = at;
    return {kNameMinSize, {name.first(split).trimmed(), name.sliced(split + 1).trimmed()}, true};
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
