#pragma once

#include "text/Wording.h"

#include <QDate>
#include <QString>

#include <exception>
#include <optional>

// The texts the employee screens share. Dates and times are written in
// English (United States) whatever the machine's locale.
namespace vuv::employee {

// What an employee reads for a failure: the server's refusal, the network
// message or the error's own text; anything about reaching the server or being
// offline reads as the offline sentence, and an empty text as the generic one.
QString errorMessage(std::exception_ptr error);

// A day key as "5 Mar 2025" and "5 Mar"; a text that is not a day key comes
// back as it is.
QString dayLong(const QString &dayKey);
QString dayShort(const QString &dayKey);

// A filing's outcome told away from its editor: "6 Jun report sent", and
// "Couldn't send 6 Jun report · fix it to send it again".
QString reportSentText(const QString &dayKey);
QString reportNotSentText(const QString &dayKey);
// A report that waits on this computer while the computer is online: the
// server did not answer, and the outbox sends it once it does.
QString keptUntilTheServerAnswersText();
// A report that waits on this computer while it is offline.
QString queuedOfflineText();
// A filing on its way to the server.
QString sendingReportText();
// A filing on its way ("Sending…"), or checked after its answer was lost.
QString filingRunText(bool checking);

// The local time of day of an ISO-8601 instant, "6:05 PM"; empty for none or
// an unreadable instant.
QString clockTime(const std::optional<QString> &instant);
// A time of day "HH:mm" as "6:30 PM"; an unreadable one reads as midnight.
QString clockFromHm(const QString &hm);
// An ISO-8601 instant in local time as "5 Mar, 2:05 PM"; empty for none or an
// unreadable instant. Without an offset the instant is local already.
QString stamp(const std::optional<QString> &instant);
// "Wednesday, 5 Mar".
QString weekdayLong(QDate date);

// The first word of the name, words split at runs of white space; empty for
// none or a blank name.
QString firstNameOf(const std::optional<QString> &name);

// `text` with its financial years ("FY 2026–27") held together where a label
// wraps: a no-break space after "FY" and a word joiner after the dash, which
// draws nothing and which screen readers pass over.
QString keepYearsWhole(QString text);

} // namespace vuv::employee
