#pragma once

#include "payroll/Payslip.h"

#include <QWidget>

namespace vuv {
class CountUp;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class CodeChip;
class MoneyRow;

// The net pay of a payslip on the brand gradient: when it was finalised, the
// amount counting up from 0 and the amount in words.
class NetPayCard : public QWidget
{
    Q_OBJECT
public:
    explicit NetPayCard(const Payslip &slip, QWidget *parent = nullptr);
    static QString headingFor(const Payslip &slip);
    QString heading() const;
    CountUp *amount() const { return m_amount; }
    QString words() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VuvLabel *m_heading;
    CountUp *m_amount;
    VuvLabel *m_words;
};

// One payslip as its page shows it: the net pay, the attendance behind it
// (a chip for each code above 0 and the paid days), earnings and deductions
// with the net salary, and how the daily rate is worked out.
class SlipBody : public QWidget
{
    Q_OBJECT
public:
    explicit SlipBody(const Payslip &slip, QWidget *parent = nullptr);
    const Payslip &slip() const { return m_slip; }

    NetPayCard *netPay() const { return m_netPay; }
    QList<CodeChip *> chips() const;
    QList<MoneyRow *> earnings() const { return m_earnings; }
    QList<MoneyRow *> deductions() const { return m_deductions; }
    QString paidDays() const;
    QString formula() const;

private:
    Payslip m_slip;
    NetPayCard *m_netPay;
    QWidget *m_chips;
    VuvLabel *m_paidDays;
    VuvLabel *m_formula;
    QList<MoneyRow *> m_earnings;
    QList<MoneyRow *> m_deductions;
};

} // namespace vuv::employee
