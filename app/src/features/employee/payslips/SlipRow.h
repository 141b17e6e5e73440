#pragma once

#include "payroll/Payslip.h"
#include "ui/Pressable.h"

namespace vuv::employee {

// One earlier payslip in the list: the month's tile, its title and paid days,
// the net pay and a chevron; one button.
class SlipRow : public Pressable
{
    Q_OBJECT
public:
    explicit SlipRow(const PayslipSummary &slip, QWidget *parent = nullptr);
    void setSlip(const PayslipSummary &slip);
    const PayslipSummary &slip() const { return m_slip; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    PayslipSummary m_slip;
};

} // namespace vuv::employee
