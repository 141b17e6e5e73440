#pragma once

#include "payroll/PayrollRegister.h"

#include <QDate>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>

namespace vuv {
class VuvBanner;
class VuvButton;
} // namespace vuv

namespace vuv::staff {
class HrCard;
class HrIn;
class PeriodStepper;
} // namespace vuv::staff

namespace vuv::staff::payroll {

class DraftBanner;
class Kpis;
class LockedBanner;
class Register;
class StatusStrip;
class UnmarkedBanner;

// What the page's state adds to the register it shows.
struct PayrollView
{
    QDate month;   // the shown month (first day)
    QDate current; // this month (first day)
    QDate today;
    bool busy = false;       // finalising or reopening runs
    bool generating = false; // the month's slips are being made
    QString selected;        // the employee whose drawer is open
    QSet<QString> pending;   // employees whose adjustment is on its way or checked
};

// What the page's controls ask of the page.
struct PayrollActions
{
    std::function<void()> previous;
    std::function<void()> next;
    std::function<void()> exportRegister;
    std::function<void()> generate;
    std::function<void()> finalise;
    std::function<void()> reopen;
    std::function<void()> openAttendance;
    std::function<void(const PayrollLine &)> openRow;
    std::function<void(const PayrollLine &)> openSlip;
};

// The content of the payroll page for one register: toolbar, banners, totals
// and the register table (or the empty card), in a scrolling column. Built
// once and updated in place.
class PayrollBody : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int narrowBelow = 600;
    static constexpr int fourTilesFrom = 760;

    explicit PayrollBody(PayrollActions actions, QWidget *parent = nullptr);

    void setData(const PayrollRegister &reg, const PayrollView &view);

    bool isNarrow() const;
    PeriodStepper *stepper() const { return m_stepper; }
    StatusStrip *statusStrip() const { return m_status; }
    VuvButton *exportButton() const { return m_export; }
    VuvButton *generateButton() const { return m_generate; }
    VuvButton *finaliseButton() const { return m_finalise; }
    VuvBanner *unmarkedBanner() const;
    UnmarkedBanner *unmarkedPanel() const { return m_unmarked; }
    LockedBanner *lockedBanner() const;
    HrIn *lockedEntrance() const;
    DraftBanner *draftBanner() const { return m_draft; }
    Kpis *kpis() const { return m_kpis; }
    Register *registerTable() const { return m_table; }
    HrCard *emptyCard() const { return m_empty; }
    QWidget *toolbar() const { return m_toolbar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    // Scrolled down, the register stays where the person saw it when what
    // stands above it changes height (a banner coming or going after a
    // read): the page scrolls by as much, instead of the rows moving under
    // the person. At the top the page shows its top, a new banner included.
    void holdRegister(int moved);

    PayrollActions m_actions;
    PayrollRegister m_register;
    PayrollView m_view;
    bool m_hasData = false;
    QString m_lockedKey;
    // How far the register moved in its column that the page has yet to
    // follow (its range was still too short for it).
    int m_registerShift = 0;
    bool m_holding = false;

    QWidget *m_column;
    QWidget *m_toolbar;
    PeriodStepper *m_stepper;
    StatusStrip *m_status;
    VuvButton *m_export;
    VuvButton *m_generate;
    VuvButton *m_finalise;
    UnmarkedBanner *m_unmarked;
    QWidget *m_lockedSlot;
    QPointer<HrIn> m_lockedIn;
    QPointer<LockedBanner> m_locked;
    DraftBanner *m_draft;
    Kpis *m_kpis;
    Register *m_table;
    HrCard *m_empty;
};

} // namespace vuv::staff::payroll
