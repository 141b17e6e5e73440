/*
 * Puts the real attendance page into a StaffFrame and lets a test script what the server answers.
 * AttendanceHarness sets the clock and the standing answers before it builds the frame; the test
 * then adds its sheet with serveSheet() and calls open(). The page is built by the router, so
 * recordedAttendance() notes it in a global pointer, through which page() hands it out. The JSON
 * builders nest: sheetJson() takes rows from sheetRow(), which takes its employee from
 * employeeRef().
 */
#pragma once

// What the attendance page's tests share: the page in the real staff shell on
// a scripted server, the fake clock on 12 March 2025, and builders of the
// server's sheet and grid answers.

#include "../StaffFixture.h"
#include "QuietStage.h"
#include "features/staff/attendance_screen/HrAttendanceScreen.h"
#include "router/RouteArgs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace vuv::test {

// Turns null by itself when the router deletes the page, so a test that navigates away has to ask
// again instead of keeping the pointer.
inline QPointer<staff::HrAttendanceScreen> g_attendance;

inline QWidget *recordedAttendance(const RouteMatch &m)
{
    auto *page = new staff::HrAttendanceScreen(routeargs::attendanceDay(m));
    g_attendance = page;
    return page;
}

// The code follows from the id: "e1" gives "VUV-e1".
inline QJsonObject employeeRef(const QString &id, const QString &name, const QString &department = u"Sales"_qs)
{
    return {{"id", id}, {"code", "VUV-" + id}, {"name", name}, {"department", department}};
}

// One row of a sheet; `entry` empty for a row never saved.
inline QJsonObject sheetRow(const QString &id, const QString &name, const QJsonObject &entry = {},
                            double elBalance = 4.5)
{
    QJsonObject o{{"employee", employeeRef(id, name)},
                  {"suggestedCode", "P"},
                  {"suggestedIn", "09:30"},
                  {"suggestedOut", "18:30"},
                  {"elBalance", elBalance}};
    // A row without an entry lacks the key altogether, instead of carrying an empty object.
    if (!entry.isEmpty())
        o.insert("entry", entry);
    return o;
}

// The default times span nine hours, 09:30 to 18:30, which equals the 540 of otAfterMinutes;
// change them together.
inline QJsonObject sheetJson(const QJsonArray &rows, const QString &date = u"2025-03-12"_qs,
                             const QString &dayKind = u"working"_qs, bool locked = false,
                             const QString &holidayName = {})
{
    QJsonObject o{{"date", date},
                  {"dayKind", dayKind},
                  {"locked", locked},
                  {"defaults", QJsonObject{{"defaultIn", "09:30"},
                                           {"defaultOut", "18:30"},
                                           {"halfDayOut", "13:30"},
                                           {"otAfterMinutes", 540}}},
                  {"rows", rows}};
    if (!holidayName.isEmpty())
        o.insert("holidayName", holidayName);
    return o;
}

inline QJsonArray threeNeverSaved()
{
    return {sheetRow("e1", "Asha Verma"), sheetRow("e2", "Rohan Mehta"), sheetRow("e3", "Priya Nair")};
}

struct AttendanceHarness
{
    // Declared first, so the fake clock is there before the server and the frame, and outlasts
    // both.
    QuietStage stage;
    TestServer server;
    std::unique_ptr<StaffFrame> frame;

    explicit AttendanceHarness(QDate today = QDate(2025, 3, 12), QList<Override> extra = {})
    {
        // Has to come before the frame is built, so that the page finds this day as today.
        stage.clock.setNow(QDateTime(today, QTime(10, 0)));
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        frame = std::make_unique<StaffFrame>(server.url(), u"/hr/attendance"_qs, &recordedAttendance, extra);
    }
    // The frame goes first, while the server and clock its page works with still exist.
    ~AttendanceHarness() { frame.reset(); }

    // Call before open(), or the page's first request finds no sheet.
    void serveSheet(const QJsonObject &sheet) { server.on("GET", "/api/attendance/day", Reply::json(200, sheet)); }
    bool open(const QString &location, int width, int height = 800) { return frame->open(location, width, height); }
    // Null until the router has built the page, so callers wait for it.
    staff::HrAttendanceScreen *page() const { return g_attendance.data(); }
};

} // namespace vuv::test
