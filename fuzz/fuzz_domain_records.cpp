// The records of the domain library: the company settings (lenient), payroll,
// attendance and reports, with the rest of its readers. The first byte
// chooses the record, the rest is its JSON map. The settings and the report
// input (the local store's payload) must also read back from their own JSON.

#include "FuzzInput.h"
#include "RecordReaders.h"
#include "attendance/AttendanceDay.h"
#include "calendar/Holiday.h"
#include "calendar/MonthConstants.h"
#include "leave/ElBalance.h"
#include "models/Account.h"
#include "models/AppNotification.h"
#include "models/DprComment.h"
#include "models/DprInput.h"
#include "models/DprReport.h"
#include "models/DprTask.h"
#include "models/Employee.h"
#include "models/EmployeeRef.h"
#include "payroll/PayrollLine.h"
#include "payroll/PayrollRegister.h"
#include "payroll/Payslip.h"
#include "settings/AppSettings.h"
#include "streak/DprStreak.h"

namespace {

using namespace vuv;
using fuzz::readOnly;
using fuzz::readRecord;

const fuzz::RecordReader kReaders[] = {
    readRecord<AppSettings>,    readRecord<CompanySettings>, readRecord<AttendanceSettings>,
    readRecord<DprSettings>,    readRecord<PayrollSettings>, readRecord<LeaveSettings>,
    readOnly<PayrollRegister>,  readOnly<PayrollLine>,       readOnly<PayrollTotals>,
    readOnly<UnmarkedEmployee>, readOnly<Payslip>,           readOnly<PayslipSummary>,
    readOnly<PayslipEmployee>,  readOnly<AttendanceDay>,     readOnly<AttendanceSummary>,
    readOnly<DprReport>,        readRecord<DprInput>,        readOnly<DprTask>,
    readOnly<DprComment>,       readOnly<DprStreak>,         readOnly<Account>,
    readOnly<AppNotification>,  readOnly<Employee>,          readOnly<EmployeePay>,
    readOnly<EmployeeRef>,      readOnly<ElBalance>,         readOnly<Holiday>,
    readOnly<MonthConstants>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::readChosenRecord(kReaders, data, size);
    return 0;
}
