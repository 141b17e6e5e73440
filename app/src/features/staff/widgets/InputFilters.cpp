/*
 * Drops refused characters from a text while keeping the cursor in place, and hands out shared
 * validators built on their first call; CharacterFilter joins the two by running its rule through
 * keepOnly and reporting the result as Acceptable.
 */
#include "features/staff/widgets/InputFilters.h"

#include "Ascii.h"
#include "features/staff/widgets/StaffFormat.h"

#include <QCoreApplication>

namespace vuv::staff {

void keepOnly(QString &input, int &pos, const std::function<bool(QChar)> &allowed)
{
    QString kept;
    kept.reserve(input.size());
    // For "1a2" with pos 2, dropping the a at index 1 gives pos 1, still right after the 1.
    int newPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        if (allowed(input[i]))
            kept += input[i];
        else if (i < pos)
            --newPos;
    }
    input = kept;
    pos = newPos;
}

CharacterFilter::CharacterFilter(std::function<bool(QChar)> allowed, QObject *parent)
    : QValidator(parent), m_allowed(std::move(allowed))
{}

QValidator::State CharacterFilter::validate(QString &input, int &pos) const
{
    keepOnly(input, pos, m_allowed);
    return Acceptable;
}

QValidator *moneyFormatters()
{
    // The application object must exist by the first call, or the filter gets no parent.
    static QValidator *const filter = new MoneyInputValidator(QCoreApplication::instance());
    return filter;
}

QValidator *digitsOnlyFilter()
{
    static QValidator *const filter = new CharacterFilter(isAsciiDigit, QCoreApplication::instance());
    return filter;
}

QValidator *digitsAndDotFilter()
{
    static QValidator *const filter =
        new CharacterFilter([](QChar c) { return isAsciiDigit(c) || c == u'.'; }, QCoreApplication::instance());
    return filter;
}

} // namespace vuv::staff
