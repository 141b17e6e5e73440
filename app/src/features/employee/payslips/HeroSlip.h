#pragma once

#include "payroll/Payslip.h"
#include "theme/Typography.h"
#include "ui/Pressable.h"

namespace vuv::employee {

// The latest payslip as the large card of the list: the month, when it was
// finalised, the net pay, the paid days with any overtime, and "View slip".
// The whole card is one button.
class HeroSlip : public Pressable
{
    Q_OBJECT
public:
    static constexpr qreal radius = 24;

    explicit HeroSlip(const PayslipSummary &slip, QWidget *parent = nullptr);
    void setSlip(const PayslipSummary &slip);
    const PayslipSummary &slip() const { return m_slip; }

    // The three lines as drawn (first line's two parts, amount, last line).
    QString headline() const;
    QString finalisedText() const;
    QString amountText() const;
    QString footline() const;
    // The foot line as drawn at the card's width: one line, or the paid days
    // over the overtime when both do not fit beside "View slip". Each wraps
    // between its words where even that is too wide.
    QStringList footLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // As tall as its texts need at `width`, never lower than the designed card.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void interactionUpdated() override;

private:
    // The glow under the card (light theme only), painted beyond the widget's
    // edges by its outset: clipped to the widget it ended in hard lines.
    void updateGlow();
    static TextStyle footStyle();
    QStringList footLinesAt(qreal width) const;

    // Where each part goes on a card `width` wide.
    struct Arrangement
    {
        qreal cardHeight;
        QRectF headline;
        QRectF finalised;
        QRectF amount;
        QRectF pill;
        QRectF foot;
        bool wraps; // the texts wrap: a larger desktop text on a narrow card
    };
    Arrangement arrange(qreal width) const;

    PayslipSummary m_slip;
};

} // namespace vuv::employee
