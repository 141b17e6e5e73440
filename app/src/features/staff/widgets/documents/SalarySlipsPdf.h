#pragma once

#include "payroll/Payslip.h"

#include <QByteArray>
#include <QList>

class QPagedPaintDevice;

namespace vuv::staff {

// Paints the slips onto any paged device, one A4 page each (a slip whose note
// does not fit above its footer goes on to a further page), in the list's
// order. The one routine behind the saved PDF and the printer.
//
// Throws StateError for an empty list (a document needs a page, and no caller
// has a reason to ask for none), for a device that cannot be painted on, and
// the font loader's errors.
void paintSalarySlips(QPagedPaintDevice &device, const QList<Payslip> &slips);

// The slips as the bytes of one PDF document, without title or author.
QByteArray buildSlipsPdf(const QList<Payslip> &slips);

} // namespace vuv::staff
