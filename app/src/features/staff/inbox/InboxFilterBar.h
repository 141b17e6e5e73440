#pragma once

#include "features/staff/inbox/InboxModel.h"
#include "features/staff/widgets/HrTabs.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace vuv {
class VuvButton;
}

class QHBoxLayout;
class QVBoxLayout;

namespace vuv::staff {

class DeptChips;
class HrChip;

// The band above the inbox's content: the tab switch, the day, and on the
// filed tab the department chips, "Has delayed tasks" and the review switch.
// Split (760 and wider) it wraps and keeps the second group at the right;
// narrower everything stands in one row that scrolls sideways.
class InboxFilterBar : public QWidget
{
    Q_OBJECT
public:
    struct Handlers
    {
        std::function<void(InboxTab)> tab;
        std::function<void()> pickDay;
        std::function<void(const std::optional<QString> &)> department;
        std::function<void()> toggleDelayed;
        std::function<void(ReviewFilter)> review;
    };
    struct State
    {
        InboxTab tab = InboxTab::filed;
        bool today = true;
        QString dayText;
        std::optional<int> filedCount;
        std::optional<int> missingCount;
        QStringList departments;
        InboxFilters filters;
        bool split = true;
    };

    explicit InboxFilterBar(Handlers handlers, QWidget *parent = nullptr);

    void setState(const State &state);

    HrTabs<InboxTab> *tabs() const { return m_tabs; }
    VuvButton *dateButton() const { return m_date; }
    DeptChips *departmentChips() const { return m_departments; }
    HrChip *delayedChip() const { return m_delayed; }
    HrTabs<ReviewFilter> *reviewTabs() const { return m_review; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool split);
    // Split, the review filters stand beside the first line, or under the
    // departments where that line leaves them too little room.
    void placeReviewFilters();

    Handlers m_handlers;
    std::optional<bool> m_split;
    std::optional<QStringList> m_shownDepartments;
    // Shown again on a switch of theme: the badge and chip colours are the theme's.
    std::optional<State> m_state;
    HrTabs<InboxTab> *m_tabs;
    QWidget *m_divider;
    VuvButton *m_date;
    DeptChips *m_departments;
    HrChip *m_delayed;
    HrTabs<ReviewFilter> *m_review;
    QWidget *m_holder = nullptr;
    QHBoxLayout *m_splitRow = nullptr;
    QVBoxLayout *m_splitFirst = nullptr;
    QHBoxLayout *m_splitLine = nullptr;
    QHBoxLayout *m_reviewFilters = nullptr;
    bool m_filtersBelow = false;
};

} // namespace vuv::staff
