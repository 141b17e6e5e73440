#pragma once

#include "data/local/OutboxItem.h"
#include "features/employee/garden/GardenModel.h"
#include "models/DprReport.h"
#include "platform/providers/AsyncValue.h"
#include "state/ReportDay.h"
#include "widgets/Screen.h"

#include <optional>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;

namespace vuv {
class AnimatedValue;
class VuvIconButton;
class VuvSegmented;
} // namespace vuv

namespace vuv::employee {

class Album;
class GardenCalendar;
class PageTitle;
class ReportDetailView;
class ReportList;

// The screen's three views of the employee's days.
enum class ReportsView { list, garden, album };

// "/reports": the employee's reports as a list, a garden calendar or a flower
// album (the last two only while the garden is on); from a window 840 px wide
// the chosen day's report stands beside the list.
class MyReportsScreen : public Screen
{
    Q_OBJECT
public:
    // Window widths from this on put the report beside the list.
    static constexpr int wideFrom = 840;
    static constexpr int listWidth = 360;
    static constexpr int fadeMs = 250;

    explicit MyReportsScreen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    // "FY 2025-26 · 3 filed": counts the reports of the financial year of `today`.
    static QString subtitleFor(const QList<DprReport> &reports, QDate today);

    ReportsView view() const { return m_view; }
    // The view shown: the chosen one while the garden is on, else the list.
    ReportsView shownView() const;
    std::optional<QString> selected() const { return m_selected; }
    bool isWide() const { return window()->width() >= wideFrom; }
    bool isRefreshing() const { return m_refreshing; }

    // For tests: the parts.
    PageTitle *title() const { return m_title; }
    VuvSegmented *viewPicker() const { return m_picker; }
    ReportList *list() const { return m_list; }
    GardenCalendar *calendar() const { return m_calendar; }
    Album *album() const { return m_album; }
    ReportDetailView *detail() const { return m_detail; }
    QWidget *errorCard() const { return m_error; }
    // The list column's side margin as laid out now.
    int listMargin() const;
    // During a change of view: how opaque the view that leaves and the one
    // that comes are drawn (0 and 1 at rest).
    qreal leavingOpacity() const;
    qreal comingOpacity() const;
    // A placeholder instead of a view: the list's while nothing has loaded,
    // the garden's while the garden model is missing.
    bool showsSkeleton() const;

    void setView(ReportsView view);
    // Sends the outbox, reloads the employee's data and waits for the list.
    QCoro::Task<void> reload();
    void open(const QString &day);

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int wantedMargin() const;
    void refresh();
    void refreshBody();
    void refreshDetail();
    void show(QWidget *body);

    ReportsView m_view = ReportsView::list;
    std::optional<QString> m_selected;
    AsyncValue<QList<DprReport>> m_reports;
    AsyncValue<GardenModel> m_garden;
    std::optional<GardenModel> m_shownModel;
    bool m_gardenOn = true;
    QList<OutboxItem> m_outbox;
    QMap<QString, FilingRun> m_filings;
    bool m_refreshing = false;
    std::optional<bool> m_wasWide;
    int m_margin = -1;

    QScrollArea *m_listPane;
    QWidget *m_listColumn;
    QWidget *m_divider;
    QWidget *m_detailPane;
    QVBoxLayout *m_detailLayout;
    PageTitle *m_title;
    VuvIconButton *m_refresh;
    VuvSegmented *m_picker;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QGraphicsOpacityEffect *m_fade;
    AnimatedValue *m_fadeValue;
    class Leaving;
    Leaving *m_leaving;
    ReportList *m_list;
    QWidget *m_skeleton = nullptr;
    QWidget *m_gardenSkeleton = nullptr;
    QWidget *m_error = nullptr;
    QString m_errorText;
    GardenCalendar *m_calendar = nullptr;
    Album *m_album = nullptr;
    QWidget *m_current = nullptr;
    ReportDetailView *m_detail = nullptr;
    QWidget *m_pick = nullptr;
};

} // namespace vuv::employee
