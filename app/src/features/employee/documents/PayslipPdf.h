#pragma once

#include "payroll/Payslip.h"

#include <QByteArray>

class QPagedPaintDevice;

namespace vuv::employee {

// The employee's payslip on one A4 page: the company, the net pay panel, who
// and how many paid days, earnings, deductions, the net salary and how the
// daily rate is worked out. Painted by one routine onto any paged device.
//
// Throws the font loader's errors, FormatError for a slip whose month key does
// not read, and StateError for a device that cannot be painted on.
void paintPayslip(QPagedPaintDevice &device, const Payslip &slip);

// The slip as PDF bytes, titled "Payslip <month key>" with the company as author.
QByteArray payslipPdf(const Payslip &slip);

// The footer line: "Computer-generated payslip", the local day it was
// finalised when it was, and ". No signature required."
QString payslipFooter(const Payslip &slip);

} // namespace vuv::employee
