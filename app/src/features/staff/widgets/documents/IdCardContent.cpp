#include "features/staff/widgets/documents/IdCardContent.h"

#include "dates/Dates.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/clock/Clock.h"

#include <functional>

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

namespace {

// The name split at `spaces` into `count` lines, the split whose longest line
// is shortest at `size`; its longest line's width comes back in `longest`.
QStringList balanced(const QString &name, const QList<qsizetype> &spaces, int count, qreal size,
                     const TextWidth &widthAt, qreal &longest)
{
    QStringList best;
    longest = -1;
    // Every choice of count - 1 of the spaces, in order (names have few words).
    QList<int> pick(count - 1);
    const std::function<void(int, int)> choose = [&](int slot, int from) {
        if (slot == count - 1) {
            QStringList lines;
            qreal widest = 0;
            qsizetype start = 0;
            for (int i = 0; i <= slot; ++i) {
                const qsizetype end = i < slot ? spaces[pick[i]] : name.size();
                lines << name.sliced(start, end - start).trimmed();
                widest = std::max(widest, widthAt(lines.last(), size));
                start = end + 1;
            }
            if (longest < 0 || widest < longest) {
                longest = widest;
                best = lines;
            }
            return;
        }
        for (int i = from; i < spaces.size(); ++i) {
            pick[slot] = i;
            choose(slot + 1, i + 1);
        }
    };
    choose(0, 0);
    return best;
}

} // namespace

DesignationFit fitDesignation(const QString &text, qreal width, const idcard::TextWidth &widthAt)
{
    for (qreal size = 11.5; size >= 10; size -= 0.5)
        if (widthAt(text, size) <= width)
            return {size, 1};
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (qreal size = 11.5; size >= 9.5; size -= 0.5) {
        // Greedy lines, as the paragraph wraps them: two, no word wider than the line.
        int lines = 1;
        QString line;
        bool fits = true;
        for (const QString &word : words) {
            if (widthAt(word, size) > width) {
                fits = false;
                break;
            }
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (widthAt(longer, size) <= width) {
                line = longer;
            } else {
                ++lines;
                line = word;
            }
        }
        if (fits && lines <= 2)
            return {size, 2};
    }
    return {10, 1};
}

NameFit fitName(const QString &name, qreal width, const TextWidth &widthAt)
{
    constexpr qreal kStep = 0.5;
    for (qreal size = kNameSize; size >= kNameMinSize; size -= kStep)
        if (widthAt(name, size) <= width)
            return {size, {name}, false};
    QList<qsizetype> spaces;
    for (qsizetype i = 1; i + 1 < name.size(); ++i)
        if (name.at(i) == u' ')
            spaces.append(i);
    if (spaces.isEmpty())
        return {kNameMinSize, {name}, true};
    // Two lines, broken at spaces to balance them, at the largest size from
    // kNameSize down to kNameMinSize; then three, from kNameThreeLineSize
    // (the card's free band above the facts holds that much more) down to
    // kNameFloor.
    for (int count = 2; count <= kNameMaxLines && count <= spaces.size() + 1; ++count) {
        const bool three = count == kNameMaxLines;
        for (qreal size = three ? kNameThreeLineSize : kNameSize; size >= (three ? kNameFloor : kNameMinSize);
             size -= kStep) {
            qreal longest = 0;
            const QStringList lines = balanced(name, spaces, count, size, widthAt, longest);
            if (longest <= width)
                return {size, lines, false};
        }
    }
    // Past that the name is cut, as late as it can be: the lines before the
    // last as full as they go, the rest on the last.
    const int count = std::min<int>(kNameMaxLines, int(spaces.size()) + 1);
    QStringList lines;
    QString rest = name;
    for (int i = 0; i + 1 < count; ++i) {
        qsizetype split = rest.indexOf(u' ', 1);
        for (qsizetype at = split; at > 0 && at + 1 < rest.size(); at = rest.indexOf(u' ', at + 1))
            if (widthAt(rest.first(at).trimmed(), kNameFloor) <= width)
                split = at;
        if (split <= 0)
            break;
        lines << rest.first(split).trimmed();
        rest = rest.sliced(split + 1).trimmed();
    }
    lines << rest;
    return {kNameFloor, lines, true};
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
