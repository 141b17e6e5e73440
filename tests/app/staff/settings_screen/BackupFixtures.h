#pragma once

// Backup files and restore previews ("diff") of the backup tab's tests, as the
// bytes a file or the server gives; the backup fuzz target seeds from them too.

namespace vuv::test::backup {

// A backup file as the server writes it.
inline constexpr char kBackupFile[] = R"({"version": 3, "employees": [{"id": "e1", "name": "Asha"}]})";

// A backup with an integer beyond a double's exact range, nested lists and
// text outside ASCII: it must be saved and sent exactly as it was.
inline constexpr char kExactBackupFile[] =
    R"({"big": 9007199254740993, "lists": [[1, [2, 3]], []], "name": "Śrī Gaṇeśa ₹"})";

// Restore previews: two employees removed and no day; a day after 18:30 UTC
// with payroll changes; more removed than are named.
inline constexpr char kDiffTwoRemoved[] = R"({"tables": {"employees": {"current": 12, "backup": 10}},
    "employeesRemoved": ["Asha Kulkarni", "Rohan Mehta"],
    "payroll": [], "attendanceAfterBackup": 4, "reportsAfterBackup": 2})";
inline constexpr char kDiffNextLocalDay[] =
    R"({"createdAt": "2026-03-09T18:45:00Z", "tables": {"employees": {"current": 3, "backup": 5}},
    "employeesAdded": [{"name": "A"}, {"name": "B"}],
    "payroll": [{"month": "2026-02", "current": "final", "backup": null},
                {"month": "2026-01", "current": "final", "backup": "final"},
                {"month": "2025-12", "current": "draft", "backup": "final"}]})";
inline constexpr char kDiffFiveRemoved[] = R"({"tables": {"employees": {"current": 9, "backup": 4}},
    "employeesRemoved": ["A", "B", "C", "D", "E"]})";
// A backup taken this morning: nothing is dated after its day, yet the
// restore drops today's marks and reports, and rows of another table.
inline constexpr char kDiffTodayGoes[] =
    R"({"createdAt": "2026-03-10T03:30:00Z", "tables": {"employees": {"current": 12, "backup": 12},
    "attendance": {"current": 106, "backup": 100}, "dprs": {"current": 52, "backup": 50},
    "holidays": {"current": 14, "backup": 14}, "shift_plans": {"current": 3, "backup": 0}},
    "employeesRemoved": [], "employeesAdded": [], "payroll": [], "attendanceAfterBackup": 0,
    "reportsAfterBackup": 0})";

// Previews the tab refuses: a count that is not whole, payroll not a list.
inline constexpr char kDiffHalfCount[] = R"({"tables": {"employees": {"current": 1.5, "backup": 1}}})";
inline constexpr char kDiffPayrollNotList[] = R"({"payroll": 1})";

inline constexpr const char *kAllFiles[] = {kBackupFile,      kExactBackupFile, kDiffTwoRemoved,     kDiffNextLocalDay,
                                            kDiffFiveRemoved, kDiffHalfCount,   kDiffPayrollNotList, kDiffTodayGoes};

} // namespace vuv::test::backup
