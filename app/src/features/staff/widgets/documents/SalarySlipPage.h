#pragma once

#include "payroll/Payslip.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPainter;

namespace vuv {
class BrandMark;
}

namespace vuv::staff {

// One payslip as an A4 sheet on screen: the blocks, texts and values of the
// PDF page, from the same content builders, in the screen's typography. The
// sheet is white with fixed colours in both themes; only the brand mark
// follows the theme. 595 px wide and at least 842 px high.
class SalarySlipPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sheetWidth = 595;
    static constexpr int minSheetHeight = 842;

    explicit SalarySlipPage(const Payslip &slip, QWidget *parent = nullptr);

    const Payslip &slip() const { return m_slip; }
    // The employee block's values as drawn: cut with "…" when too long.
    QStringList shownInfoValues() const { return m_shownInfo; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();

    Payslip m_slip;
    BrandMark *m_mark;
    int m_height = minSheetHeight;
    QStringList m_shownInfo;
    QList<std::function<void(QPainter &)>> m_paint;
};

} // namespace vuv::staff
