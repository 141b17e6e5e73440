#pragma once

#include "models/DprReport.h"
#include "ui/Pressable.h"
#include "ui/VuvPill.h"

namespace vuv {
class AnimatedValue;
class VuvAvatar;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class TaskCounts;

// One filed report in the inbox list: avatar, name and filing time, then the
// department, the task counts by status and the review badge. Updated in
// place when its report reloads.
class ReportRow : public Pressable
{
    Q_OBJECT
public:
    explicit ReportRow(const DprReport &report, QWidget *parent = nullptr);

    // The badge of a review state: "New", "Reviewed", "Approved", "Sent back";
    // `selected`: on the selected row's tint.
    static PillLook badgeLook(DprStatus status, bool selected = false);
    // The name's weight: unread-looking (800) until reviewed or approved (600).
    static int nameWeight(DprStatus status);

    void setReport(const DprReport &report);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const DprReport &report() const { return m_report; }
    VuvLabel *nameLabel() const { return m_name; }
    VuvLabel *timeLabel() const { return m_time; }
    VuvLabel *departmentLabel() const { return m_department; }
    VuvPill *badge() const { return m_badge; }
    VuvAvatar *avatar() const { return m_avatar; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    void animateLook();

    DprReport m_report;
    bool m_selected = false;
    VuvAvatar *m_avatar;
    VuvLabel *m_name;
    VuvLabel *m_time;
    VuvLabel *m_department;
    TaskCounts *m_counts;
    VuvPill *m_badge;
    AnimatedValue *m_selection;
    AnimatedValue *m_hover;
};

// The counts of a report's tasks by status: completed always, in progress
// and delayed only when there are any; each a mark and a number.
class TaskCounts : public QWidget
{
    Q_OBJECT
public:
    explicit TaskCounts(QWidget *parent = nullptr);
    void setTasks(const QList<DprTask> &tasks);
    // The counts shown, in order, with their status.
    QList<QPair<TaskStatus, int>> shown() const { return m_shown; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<TaskStatus, int>> m_shown;
};

} // namespace vuv::staff
