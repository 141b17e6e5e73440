#pragma once

// The payroll page's texts, each computed from the register as the server
// sent it, so that a table test can check them without a window.

#include "payroll/PayrollRegister.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace vuv::staff::payroll {

// The first month the stepper reaches: the month-key reader knows no earlier one.
QDate firstMonth();

// "March 2025", or "March 2025 · 31 days · 25 working days" once a register is at hand.
QString subtitle(QDate month, const PayrollRegister *shown);

// "3 working days still need attendance", "1 working day still needs attendance".
QString unmarkedTitle(qint64 days);
// "2 employees · Mark them before finalising."
QString unmarkedBannerMessage(qint64 employees);
// The missing-attendance dialog's message: the reason, then one line per
// employee for the first six and a count of the rest.
QString unmarkedDialogMessage(const QList<UnmarkedEmployee> &employees);
// Days of one month as runs: "3–5, 10 Mar". Only the day of the month is
// compared; the month name is the first day's. Keys that are not days are skipped.
QString dayList(const QStringList &dayKeys);
// Where "Open daily attendance" leads: the earliest missing day that reads as
// a day key, or the sheet of today when there is none.
QString attendanceLocation(const QList<UnmarkedEmployee> &employees);

// The locked banner's title and message.
QString lockedTitle(const PayrollRegister &reg);
QString lockedMessage(const PayrollRegister &reg);
// The draft banner's one text, which depends on the day it is read.
QString draftText(const PayrollRegister &reg, QDate today);

// A day count in a cell: the number, or "–" for 0.
QString dayCount(qint64 n);
// "Deductions (PF, ESI, other)" when any line carries statutory deductions.
QString deductionsLabel(const PayrollRegister &reg);
// Toasts after finalising and reopening.
QString finalisedToast(const QString &monthKey, qint64 slips);
QString reopenedToast(const QString &monthKey);
QString generatedToast(qint64 slips);

// An amount as the drawer's field starts it: whole rupees grouped ("2,500"),
// or two decimals without grouping when there are paise ("1234.50").
QString rupeesPlainOrZero(qint64 paise);
// What an amount field holds: empty is 0; none when the text is not an
// amount or is above the typed-amount limit, so that a typing slip is never
// saved, neither as 0 over a stored figure nor as a figure no payroll has.
std::optional<qint64> fieldPaise(const QString &text);
// Why a field's text gives no amount: the limit for a number too large,
// else `notAnAmount`; none when it gives one.
std::optional<QString> fieldProblem(const QString &text, const QString &notAnAmount);

// How the page judges the answer to one of its writes (finalising,
// reopening, an adjustment) and the register it reads.

// Whether the server may have done a write whose call failed, so that the
// page must read again what it shows: no answer within the client's limit
// (the server may answer later, done), a conflict (409: the month was
// finalised, reopened or locked meanwhile) or an answer the page refused
// (another month's register, or one it could not read).
bool mayHaveBeenDone(std::exception_ptr failure);

// None when `reg` is the register of `monthKey`; else the refusal of an answer
// that names another month, which the page shows instead of that month's data.
std::exception_ptr otherMonthRefusal(const PayrollRegister &reg, const QString &monthKey);

} // namespace vuv::staff::payroll
