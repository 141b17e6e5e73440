// Every result record reader of the API client, the first byte choosing the
// record and the rest being its JSON map.

#include "FuzzInput.h"
#include "RecordReaders.h"
#include "data/api/AccountRecords.h"
#include "data/api/ApiError.h"
#include "data/api/AttendanceRecords.h"
#include "data/api/DashboardSummary.h"
#include "data/api/StaffRecords.h"

namespace {

using namespace vuv;
using fuzz::readOnly;

// Feeds each JSON map to one reader: readChosenRecord picks it from the table and lets VuvError
// pass as an expected failure. The records are read and dropped, with no writing back. fromRefusal
// needs a status besides the map, so this wrapper supplies 422 to fit the table's signature.
void readRefusal(const QJsonObject &o)
{
    (void)ApiError::fromRefusal(422, o);
}

// The position matters: the first input byte modulo 26 is the index, so inserting, removing or
// adding an entry changes which reader saved inputs reach.
const fuzz::RecordReader kReaders[] = {
    readOnly<ServerHealth>,
    readOnly<SessionResult>,
    readOnly<ReportWithEditState>,
    readOnly<NotificationFeed>,
    readOnly<CompanyCard>,
    readOnly<MyProfile>,
    readOnly<MyAttendance>,
    readOnly<MyPayslips>,
    readOnly<AttendanceSheetRow>,
    readOnly<AttendanceSheet>,
    readOnly<AttendanceGridRow>,
    readOnly<AttendanceGrid>,
    readOnly<PunchRowResult>,
    readOnly<PunchImportResult>,
    readOnly<RateDay>,
    readOnly<AttentionItem>,
    readOnly<UpcomingHoliday>,
    readOnly<DashboardSummary>,
    readOnly<EmployeeDetail>,
    readOnly<CreatedEmployee>,
    readOnly<EmployeeImpact>,
    readOnly<ReportCounts>,
    readOnly<MissingReport>,
    readOnly<EmployeeEl>,
    readOnly<LegacyImportSummary>,
    readRefusal,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::readChosenRecord(kReaders, data, size);
    return 0;
}
