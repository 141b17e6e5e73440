/*
 * Builds short English phrases from plain values, keeping no state.
 */
#include "text/Wording.h"

namespace vuv {

QString greeting(QTime localTime)
{
    // An invalid QTime has hour -1, so it gets the morning greeting.
    if (localTime.hour() < 12)
        return QStringLiteral("Good morning");
    if (localTime.hour() > 16)
        return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

QString hoursMinutes(int minutes)
{
    // 545 splits into 9 and 5, zero-padded to "9h 05m".
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString plural(qint64 count, const QString &word, const std::optional<QString> &pluralForm)
{
    const QString noun = count == 1 ? word : pluralForm.value_or(word + u's');
    return QString::number(count) + u' ' + noun;
}

} // namespace vuv
