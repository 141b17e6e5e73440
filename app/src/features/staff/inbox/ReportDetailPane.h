#pragma once

#include "features/staff/widgets/AsyncPane.h"
#include "models/DprReport.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

namespace vuv {
class ProviderContainer;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class CommentComposer;
class DetailHeader;
class ReportComments;
class ReportNotes;
class ReportSummary;
class TaskCard;

// The sections of one loaded report, in one scrolling column: header,
// summary, tasks, notes, the comment thread and the composer. Stacked (narrow
// margins, header and notes one above the other) below 620 of its own width.
class ReportDetailView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int stackBelow = 620;

    ReportDetailView(ProviderContainer *container, bool standalone, QWidget *parent = nullptr);

    void setReport(const DprReport &report);
    const DprReport &report() const { return m_report; }
    bool isStacked() const { return m_stacked; }
    DetailHeader *header() const { return m_header; }
    ReportSummary *summary() const { return m_summary; }
    TaskCard *taskCard() const { return m_tasks; }
    ReportNotes *notes() const { return m_notes; }
    ReportComments *comments() const { return m_comments; }
    CommentComposer *composer() const { return m_composer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setStacked(bool stacked);
    void keepPlace();
    // Brings the place held (or the composer where it stood) back once the
    // column has its rows, measuring again on up to `tries` turns.
    struct Place
    {
        int held;        // the scroll position
        int composerTop; // the composer's top in the viewport
        bool composerShown;
        int column; // the column's height
    };
    void placeAgain(Place kept, int tries);
    static constexpr int kPlaceTries = 4;
    // Holds the actions while a change of this report's status runs in the
    // session, also one started from a pane that is gone.
    void followWrites();

    QPointer<ProviderContainer> m_container;
    // The status writes of the report this view follows for a view that went
    // (their keys): it says how they ended.
    QStringList m_followed;
    DprReport m_report;
    bool m_stacked = false;
    QWidget *m_content;
    DetailHeader *m_header;
    ReportSummary *m_summary;
    TaskCard *m_tasks;
    ReportNotes *m_notes;
    ReportComments *m_comments;
    CommentComposer *m_composer;
};

// The review pane of one report: loads it by id and shows it (also while it
// reloads), a list placeholder while nothing is known, or the error card.
class ReportDetailPane : public QWidget
{
    Q_OBJECT
public:
    ReportDetailPane(ProviderContainer &container, qint64 reportId, bool standalone, QWidget *parent = nullptr);

    qint64 reportId() const { return m_id; }
    bool isStandalone() const { return m_standalone; }
    AsyncPane<DprReport> *asyncPane() const { return m_pane; }
    // Null until a report is known.
    ReportDetailView *view() const;

private:
    qint64 m_id;
    bool m_standalone;
    AsyncPane<DprReport> *m_pane;
};

} // namespace vuv::staff
