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
    bool hasHeightForWidth() const override { return true; }
    // As tall as its texts need at `width`, never lower than the designed row.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void interactionUpdated() override;

private:
    // Where the texts go in a row `width` wide.
    struct Arrangement
    {
        int height;
        QRectF title;
        QRectF sub;
        QRectF net;
        bool wraps; // a larger desktop text in a narrow row
    };
    Arrangement arrange(int width) const;

    PayslipSummary m_slip;
};

} // namespace vuv::employee
