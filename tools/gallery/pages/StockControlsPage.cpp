/*
 * Shows the stock Qt controls as the application style draws them: tooltip panels, check boxes in
 * their different states, and a scroll area. The tooltip is a small widget that asks the style for
 * the panel and paints its own text on top, while the others are plain Qt widgets set to a fixed
 * state. makeStock gathers them into one page.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QCheckBox>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QVBoxLayout>

using namespace vuv;

namespace {

// A tooltip as the application style draws it; real tooltips are windows of
// their own and cannot be grabbed with a page.
class TooltipPreview : public QWidget
{
public:
    explicit TooltipPreview(QString text) : m_text(std::move(text))
    {
        // Measured against a width of 1e6 so that the text stays on one line. The extra 20 and 12
        // pixels are the insets paintEvent takes off again, 10 at each side and 6 above and below:
        // a text 41.3 wide gives a widget of 62 and leaves 42 for the text.
        const QSizeF t = TextBlock::measure(m_text, vuvText(12, {.weight = 600}), 1e6, false);
        setFixedSize(int(std::ceil(t.width())) + 20, int(std::ceil(t.height())) + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOption option;
        option.initFrom(this);
        // The panel goes first, since the text is painted over it.
        style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &p, this);
        TextBlock::paint(p, QRectF(rect()).adjusted(10, 6, -10, -6), m_text, vuvText(12, {.weight = 600}),
                         theme().colors().onInverseSurface, false, Qt::AlignCenter);
    }

private:
    QString m_text;
};

QWidget *checkBoxes()
{
    auto *on = new QCheckBox(QStringLiteral("Remind me at 6:30 PM"));
    on->setChecked(true);
    auto *off = new QCheckBox(QStringLiteral("Include weekends"));
    auto *partial = new QCheckBox(QStringLiteral("Some selected"));
    partial->setTristate(true);
    partial->setCheckState(Qt::PartiallyChecked);
    auto *disabled = new QCheckBox(QStringLiteral("Disabled, checked"));
    disabled->setChecked(true);
    disabled->setEnabled(false);
    auto *disabledOff = new QCheckBox(QStringLiteral("Disabled"));
    disabledOff->setEnabled(false);
    return gallery::row({on, off, partial, disabled, disabledOff}, 24);
}

QWidget *scrolling()
{
    auto *content = new QWidget;
    auto *v = new QVBoxLayout(content);
    for (int i = 1; i <= 30; ++i)
        v->addWidget(new VuvLabel(QStringLiteral("Row %1 of a long list").arg(i), vuvText(14)));
    auto *area = new QScrollArea;
    // The content already has its layout and rows here; Qt needs the layout in place before
    // setWidget, which also hands the content to the area.
    area->setWidget(content);
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedSize(320, 180);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wider than the 320 of the area, so there is something to scroll sideways. Thirty rows in 180
    // pixels overflow downwards as well.
    content->setMinimumWidth(480);
    return area;
}

QWidget *makeStock()
{
    return gallery::page({
        gallery::section(QStringLiteral("TOOLTIP"),
                         gallery::row({new TooltipPreview(QStringLiteral("Refresh")),
                                       new TooltipPreview(QStringLiteral("Download payslip"))})),
        gallery::section(QStringLiteral("CHECK BOXES"), checkBoxes()),
        gallery::section(QStringLiteral("SCROLL BARS"), scrolling()),
    });
}

} // namespace

VUV_GALLERY_PAGE_WIDTH(stock, "Stock controls", 90, makeStock, 900)
