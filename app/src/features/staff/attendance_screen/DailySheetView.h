#pragma once

#include "features/staff/attendance_screen/DayRow.h"
#include "widgets/ScrollingPage.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace vuv {
class VuvBanner;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class AttendanceToolbar;
class DailySheetModel;
class HrCard;

// The daily view's content: the toolbar, the locked or holiday banner, the
// hint about rows never saved, and the rows as one table (from 1000 wide) or
// as cards. Rows are kept by employee id and updated in place. A scrolling
// column: its wrapped texts (the hint, a card's department) count at the
// width it has, not at their narrowest, so the list ends where its margin does.
class DailySheetView : public ScrollColumn
{
    Q_OBJECT
public:
    static constexpr int tableMinWidth = 1000;

    using ActionsFor = std::function<DayRow::Actions(const QString &employeeId)>;

    DailySheetView(AttendanceToolbar *toolbar, const DailySheetModel &model, ActionsFor actionsFor,
                   QWidget *parent = nullptr);

    // Shows the model as it is now for the day `date`.
    void sync(QDate date);

    // The side margin for a page `width` wide: 28 from 600, else 16.
    static int marginFor(int width);
    bool showsCards() const { return m_cards; }
    DayRow *rowFor(const QString &employeeId) const { return m_rows.value(employeeId); }
    VuvBanner *banner() const { return m_banner; }
    VuvLabel *hint() const { return m_hint; }
    QWidget *emptyCard() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildRows();
    void syncRows();
    DayRow::Data dataFor(const QString &id) const;

    const DailySheetModel &m_model;
    ActionsFor m_actionsFor;
    QDate m_date;
    QVBoxLayout *m_column;
    VuvBanner *m_banner;
    VuvLabel *m_hint;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QPointer<QWidget> m_empty;
    QHash<QString, DayRow *> m_rows;
    QStringList m_order;
    bool m_cards = false;
    bool m_built = false;
};

} // namespace vuv::staff
