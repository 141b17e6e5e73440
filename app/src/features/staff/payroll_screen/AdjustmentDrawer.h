#pragma once

#include "payroll/PayrollRegister.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vuv {
class WriteLedger;
class AnimatedValue;
class ApiClient;
class OverlayRoute;
class ProviderContainer;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {
class HrCircleButton;
class HrField;
} // namespace vuv::staff

namespace vuv::staff::payroll {

// The session's write of one employee's adjustment for a month: the page
// follows it once its drawer is closed while it runs or is checked.
QString adjustmentWriteKey(const QString &month, const QString &employeeId);
// What that write sends, as the page shows it pending on the row.
struct PendingAdjustment
{
    qint64 bonusPaise = 0;
    qint64 oneTimeDeductionPaise = 0;
    QString note;
    bool operator==(const PendingAdjustment &) const = default;
};

// The drawer's three entries as typed (an amount field may hold what is no
// amount yet).
struct AdjustmentEntries
{
    QString bonus;
    QString deduction;
    QString note;
};

} // namespace vuv::staff::payroll

Q_DECLARE_METATYPE(vuv::staff::payroll::PendingAdjustment)

namespace vuv::staff::payroll {

// One employee's month in the payroll register: how the pay comes about, the
// month's bonus and one-time deduction with the slip's note, and the net pay
// following each keystroke. "Done" saves only a change of a draft month.
class AdjustmentDrawer : public QWidget
{
    Q_OBJECT
public:
    // Beside an amount field that does not read as an amount when "Done" is pressed.
    static QString notAnAmountText() { return QStringLiteral("Enter an amount, such as 1,500.50"); }
    // What the drawer says when a save whose answer was lost was found done.
    static QString savedLateText();
    static constexpr int panelWidth = 420;
    static constexpr int slideMs = 380;
    static constexpr int netMs = 300;

    AdjustmentDrawer(PayrollLine line, PayrollRegister reg, std::shared_ptr<const ApiClient> api,
                     QWidget *parent = nullptr);

    // The route it is shown in: closing it answers the drawer.
    void setRoute(OverlayRoute *route);
    // The window whose height a phone sheet takes 92 % of.
    void setSheetOf(QWidget *window);
    // Run when a save failed in a way that may still have saved it (a
    // time-out, a conflict): the page reads the month again behind the
    // drawer, which stays open with the entries as typed.
    void setOnMaybeSaved(std::function<void()> onMaybeSaved);
    // Reads the month as the page shows it (the page follows the read): how
    // the drawer's save whose answer was lost is found done or not.
    void setReadRegister(std::function<QCoro::Task<PayrollRegister>()> read);

    // The session's writes: a drawer opened while an earlier save of this
    // adjustment runs or is checked says so above its "Done".
    void followWrites(WriteLedger *ledger);
    // What it says of that earlier save; empty when none is on its way.
    QString earlierSaveText() const;
    // The entries as typed now; and entries put back as typed, from a drawer
    // of the same line that went without a save or a "Discard".
    AdjustmentEntries entries() const;
    void restoreEntries(const AdjustmentEntries &entries);
    // Run when the drawer is closed from outside (the lock closes every
    // route) while closing would lose entries: nothing asked the person.
    void setOnClosedOverEntries(std::function<void(const AdjustmentEntries &)> onClosed);

    // The company's payroll settings, by which a bonus adds ESI as the
    // register adds it; until they are known the line's ESI stands.
    void setPayrollSettings(std::optional<PayrollSettings> payroll);

    QString monthKey() const { return m_register.yearMonth; }
    bool isLocked() const { return m_locked; }
    bool isBusy() const { return m_busy; }
    // What the entries amount to now; none while a field holds no amount.
    std::optional<qint64> bonusPaise() const;
    std::optional<qint64> deductionPaise() const;
    qint64 netPaise() const;
    // The line as the register would compute it with the entries now.
    PayrollLine adjustedLine() const;
    // Whether the entries differ from what the server holds of this line:
    // the line as opened, or the adjustment last saved from here.
    bool isChanged() const;
    // "Unsaved changes" in the footer: typed after a save was sent, while it
    // was checked, and kept when that save was found done.
    bool showsUnsaved() const;
    // Whether closing now would throw away amounts or a note typed here: what
    // neither the server holds nor a save still running sends.
    bool wouldLoseEntries() const;
    // The close button, the scrim and Escape: over typed entries it asks
    // "Discard changes?" first and stays open unless the person discards.
    QCoro::Task<void> requestClose();

    HrField *bonusField() const { return m_bonus; }
    HrField *deductionField() const { return m_deduction; }
    HrField *noteField() const { return m_note; }
    VuvButton *doneButton() const { return m_done; }
    HrCircleButton *closeButton() const { return m_close; }
    QWidget *lockedBanner() const { return m_banner; }
    // The net pay as drawn now, and the breakdown's lines (label, amount).
    QString netText() const;
    QList<QPair<QString, QString>> breakdown() const;
    // The facts grid's tiles (value, label).
    QList<QPair<QString, QString>> facts() const;

    // "Done": saves a changed draft, else closes with false.
    QCoro::Task<void> done();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> loadBalance(std::shared_ptr<const ApiClient> api);
    void edited();
    void refreshBreakdown();
    void refreshNet(bool animate);
    void finish(bool saved);
    void refreshUnsaved();
    void refreshEarlierSave();

    PayrollLine m_line;
    PayrollRegister m_register;
    std::shared_ptr<const ApiClient> m_api;
    std::optional<PayrollSettings> m_payroll;
    bool m_locked;
    bool m_busy = false;
    QPointer<OverlayRoute> m_route;
    QPointer<QWidget> m_sheetOf;
    std::function<void()> m_onMaybeSaved;
    std::function<QCoro::Task<PayrollRegister>()> m_readRegister;

    HrCircleButton *m_close;
    QWidget *m_banner = nullptr;
    QList<QPair<VuvLabel *, VuvLabel *>> m_facts;
    HrField *m_bonus;
    HrField *m_deduction;
    HrField *m_note;
    QWidget *m_breakdownPanel;
    QList<QPair<VuvLabel *, VuvLabel *>> m_lines;
    VuvLabel *m_net;
    VuvButton *m_done;
    AnimatedValue *m_netShown;
    qint64 m_netPaise = 0;
    // What the server holds of the adjustment as this drawer knows it.
    qint64 m_savedBonus = 0;
    qint64 m_savedDeduction = 0;
    QString m_savedNote;
    // An adjustment was saved from this drawer while it stayed open.
    bool m_saved = false;
    // What the save running now sends, while it runs or is checked.
    std::optional<PendingAdjustment> m_sending;
    bool m_askingToClose = false;
    // The drawer closes itself (saved, nothing to lose, or discarded).
    bool m_finishing = false;
    std::function<void(const AdjustmentEntries &)> m_onClosedOverEntries;
    VuvLabel *m_unsaved = nullptr;
    VuvLabel *m_earlier = nullptr;
    QPointer<WriteLedger> m_ledger;
    // This drawer's save waits for an earlier one of the same adjustment.
    bool m_waiting = false;
};

// Opens the drawer for `line` of `reg` over the window of `context`: a bottom
// sheet of 92 % of the window's height below 600, else a 420 px panel sliding
// in at the right edge. True only when an adjustment was saved; the close
// button, Escape and the scrim answer false, and none of them can close it
// while its save runs.
// `kept`: entries a drawer of this line left when the lock closed it, shown
// as typed; `onClosedOverEntries` hears of entries this one leaves so.
QCoro::Task<bool> showAdjustmentDrawer(QWidget *context, ProviderContainer &container, PayrollLine line,
                                       PayrollRegister reg, std::optional<AdjustmentEntries> kept = std::nullopt,
                                       std::function<void(const AdjustmentEntries &)> onClosedOverEntries = {});

} // namespace vuv::staff::payroll
