#pragma once

#include "data/api/AttendanceRecords.h"
#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/DailySheetModel.h"
#include "features/staff/attendance_screen/DailySheetView.h"
#include "features/staff/attendance_screen/MonthView.h"
#include "features/staff/widgets/AsyncPane.h"
#include "platform/providers/Providers.h"
#include "widgets/Screen.h"

#include <QDate>
#include <QPointer>

#include <optional>

class QStackedWidget;

namespace vuv::staff {

class HrPage;
class RefreshOnShow;
class UnsavedBar;

// The staff attendance page at "/hr/attendance": the daily sheet, on which a
// day's attendance of everyone is marked and saved in one request, and the
// month grid with its export. Its state lives as long as the shell's branch:
// edits survive a visit to another page, and only changes inside the page
// (another day, the month grid, a new route date) ask before dropping them.
class HrAttendanceScreen : public Screen
{
    Q_OBJECT
public:
    explicit HrAttendanceScreen(std::optional<QDate> day = std::nullopt, ProviderContainer *container = nullptr);

    // The first day the date picker offers: 1 January three years back.
    static QDate firstPickable(QDate today);

    void setRouteArgs(const RouteMatch &match) override;
    void shownAgain() override;

    AttendanceView view() const { return m_view; }
    QDate date() const { return m_date; }
    QDate month() const { return m_month; }
    bool isSaving() const { return m_saving; }
    bool isExporting() const { return m_exporting; }
    const DailySheetModel &model() const { return m_model; }

    HrPage *page() const { return m_page; }
    UnsavedBar *unsavedBar() const { return m_bar; }
    AsyncPane<AttendanceSheet> *dailyPane() const { return m_dailyPane; }
    AsyncPane<AttendanceGrid> *monthPane() const { return m_monthPane; }
    // The view content shown now, while its data is held.
    DailySheetView *dailyView() const { return m_dailyView; }
    MonthView *monthView() const { return m_monthView; }
    AttendanceToolbar *toolbar() const;

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The bar's text was chosen for a phone's width: "4 unsaved".
    bool m_phoneText = false;
    QString dayKey() const;
    QString monthKey() const;
    QDate today() const;
    void watchView();
    void sheetArrived(const AsyncValue<AttendanceSheet> &value);
    void refresh();
    void refreshToolbar(AttendanceToolbar *toolbar);
    QWidget *buildDaily();
    QWidget *buildMonth(const AttendanceGrid &grid);

    // The day changes, the view switches: both through the leave guard.
    QCoro::Task<bool> confirmLeave();
    QCoro::Task<void> goDay(QDate day);
    QCoro::Task<void> setView(AttendanceView view);
    QCoro::Task<void> pickDay();
    QCoro::Task<void> save();
    QCoro::Task<void> exportMonth();
    void stepMonth(int months);
    void edited();

    AttendanceView m_view = AttendanceView::daily;
    QDate m_date;
    QDate m_month;
    std::optional<QDate> m_routeDate;
    // The day a link switched to while the page was hidden: its sheet is
    // being read already, so showing the page again need not read it twice.
    QString m_freshDay;
    DailySheetModel m_model;
    std::optional<AttendanceGrid> m_grid;
    bool m_saving = false;
    bool m_exporting = false;

    HrPage *m_page;
    QStackedWidget *m_stack;
    AsyncPane<AttendanceSheet> *m_dailyPane;
    AsyncPane<AttendanceGrid> *m_monthPane;
    UnsavedBar *m_bar;
    RefreshOnShow *m_refresh;
    QPointer<DailySheetView> m_dailyView;
    QPointer<AttendanceToolbar> m_dailyToolbar;
    QPointer<MonthView> m_monthView;
    QPointer<AttendanceToolbar> m_monthToolbar;
    Subscription m_sub;
};

} // namespace vuv::staff
