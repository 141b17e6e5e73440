#pragma once

#include "features/employee/documents/PayslipText.h"

#include <QWidget>

namespace vuv::employee {

// One line of a payslip's money card: the label with its detail at the left,
// the amount at the right, both on one baseline; a detail with no room there
// goes under the label. A deduction (`minus`) above
// or below 0 reads "− ₹1,800.00" in the error colour; at 0 it is the plain
// amount, muted.
class MoneyRow : public QWidget
{
    Q_OBJECT
public:
    MoneyRow(const MoneyLine &line, bool minus, QWidget *parent = nullptr);

    enum class Tone { normal, muted, error };
    static QString amountText(qint64 paise, bool minus);
    static Tone toneOf(qint64 paise, bool minus);

    QString amount() const { return amountText(m_line.paise, m_minus); }
    Tone tone() const { return toneOf(m_line.paise, m_minus); }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Whether the detail takes a line of its own under the label at `width`.
    bool detailOnItsLine(int width) const;
    // The label's lines beside the amount: one where it fits, else wrapped.
    QStringList labelLines(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MoneyLine m_line;
    bool m_minus;
};

} // namespace vuv::employee
