/*
 * Builds a stepper out of two arrow buttons and a label area, set in a row inside a bordered box
 * that the stepper paints itself. Setters that change the look store the value and call
 * relayout(), which hands heights and the accessible name to the children and has the size
 * measured again. LabelArea keeps no copy of that state: it reads the stepper's private members
 * whenever it measures or paints, so it must not outlive the stepper. Callbacks take another path,
 * going straight to the child that runs them.
 */
#include "features/staff/widgets/PeriodStepper.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/HrTones.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

namespace {

constexpr qreal kPeriodStepperRadius = 10;
constexpr qreal kInkRadius = 8;
constexpr int kArrowWidth = 28;
constexpr char32_t kPrevious = 0xE5CB;
constexpr char32_t kNext = 0xE5CC;

QColor mutedTone()
{
    return theme().isDark() ? QColor(0x5D, 0x5A, 0x70) : QColor(0xB3, 0xB0, 0xC5);
}

// Measuring and painting the label both take their font from here; a font set in one place only
// would leave the text off centre or cut.
TextStyle periodStepperLabelStyle(bool emphasis)
{
    return emphasis ? vuvText(13.5, {.weight = 800, .tabularFigures = true})
                    : vuvText(13, {.weight = 700, .tabularFigures = true});
}

// Ink goes down first and the focus ring over it. The ring's 2-wide pen runs along a rectangle
// inset by 1, so the stroke stays inside the widget, and its radius shrinks by the same 1 to
// follow the ink's corner.
void paintInk(QPainter &p, const Pressable *w)
{
    if (w->isHovered() || w->isPressedDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(stateOverlay(theme().colors().onSurface, w->isPressedDown(), w->isHovered()));
        p.drawRoundedRect(QRectF(w->rect()), kInkRadius, kInkRadius);
    }
    if (w->isFocusShown()) {
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(w->rect()).adjusted(1, 1, -1, -1), kInkRadius - 1, kInkRadius - 1);
    }
}

} // namespace

class PeriodStepper::Arrow : public Pressable
{
public:
    Arrow(char32_t icon, const QString &tooltip) : m_icon(icon)
    {
        followTheme(this);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setFixedWidth(kArrowWidth);
        // Starts with no action, so the arrow is painted muted until setOnPrevious() or
        // setOnNext() gives it one.
        setOnPressed({});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintInk(p, this);
        if (layoutDirection() == Qt::RightToLeft) { // the chevron points the way the text reads
            // Moves the origin to the right edge, then flips, so x lands at width - x: in an arrow
            // 28 wide, 5 is painted at 23. The ink is symmetric and can be painted before the
            // flip.
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        VuvIcon::paint(p, QRectF(rect()), m_icon, 20, hasAction() ? theme().colors().onSurfaceVariant : mutedTone());
    }
    void interactionUpdated() override { update(); }

private:
    char32_t m_icon;
};

class PeriodStepper::LabelArea : public Pressable
{
public:
    explicit LabelArea(PeriodStepper *stepper) : m_stepper(stepper)
    {
        followTheme(this);
        setInertWithoutAction(true);
        setOnPressed({});
    }

    QSize sizeHint() const override
    {
        // 12 is spare room around the text, and an icon adds its 18 plus a gap of 6. A text 70.3
        // wide with an icon gives 106.3, rounded up to 107 so that the text is never short of
        // space.
        qreal w =
            12 +
            QFontMetricsF(periodStepperLabelStyle(m_stepper->m_emphasis).font()).horizontalAdvance(m_stepper->m_label);
        if (m_stepper->m_icon)
            w += 18 + 6;
        return {int(std::ceil(w)), m_stepper->m_height - 4};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasAction())
            paintInk(p, this);
        const QFont font = periodStepperLabelStyle(m_stepper->m_emphasis).font();
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(m_stepper->m_label);
        const qreal content = textWidth + (m_stepper->m_icon ? 18 + 6 : 0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // x runs from the reading side, and right-to-left text mirrors each piece by its own
        // width. With a width of 120, a text of 70 and an icon, content is 94 and x is 13: the
        // icon sits at 13 and the text at 37, or mirrored, the icon at 89 and the text at 13.
        qreal x = (width() - content) / 2;
        if (m_stepper->m_icon) {
            const qreal ix = rtl ? width() - x - 18 : x;
            VuvIcon::paint(p, QRectF(ix, (height() - 18) / 2.0, 18, 18), *m_stepper->m_icon, 18, c.onSurfaceVariant);
            x += 18 + 6;
        }
        p.setFont(font);
        p.setPen(c.onSurface);
        const qreal tx = rtl ? width() - x - textWidth : x;
        drawReportedText(p, QRectF(tx, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_stepper->m_label);
    }
    void interactionUpdated() override { update(); }

private:
    PeriodStepper *m_stepper;
};

PeriodStepper::PeriodStepper(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(label), m_previous(new Arrow(kPrevious, tr("Previous"))),
      m_labelArea(new LabelArea(this)), m_next(new Arrow(kNext, tr("Next")))
{
    followTheme(this);
    // Stepping through periods is no write: every press steps.
    m_previous->setRepeatable(true);
    m_next->setRepeatable(true);
    // The box takes exactly its sizeHint(), so a longer label widens it only once updateGeometry()
    // has told the layout around it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    row->addWidget(m_previous);
    row->addWidget(m_labelArea, 1);
    row->addWidget(m_next);
    relayout();
}

// Must run after any change to the label, icon, height or emphasis. Children are 4 lower than the
// box, which leaves the layout's margins of 2 above and below: 34 in a box of 38. The label is
// painted rather than held by a text widget, so its accessible name has to be set again here.
void PeriodStepper::relayout()
{
    setFixedHeight(m_height);
    m_previous->setFixedHeight(m_height - 4);
    m_next->setFixedHeight(m_height - 4);
    m_labelArea->setFixedHeight(m_height - 4);
    m_labelArea->setAccessibleName(m_label);
    m_labelArea->updateGeometry();
    updateGeometry();
    update();
    m_labelArea->update();
}

QSize PeriodStepper::sizeHint() const
{
    // 8 is the layout's left and right margins together; with a label area of 107 the width is 8 +
    // 56 + 107 = 171.
    return {8 + 2 * kArrowWidth + m_labelArea->sizeHint().width(), m_height};
}

void PeriodStepper::setLabel(const QString &label)
{
    m_label = label;
    relayout();
}

void PeriodStepper::setOnPrevious(std::function<void()> onPrevious)
{
    m_previous->setOnPressed(std::move(onPrevious));
}

void PeriodStepper::setOnNext(std::function<void()> onNext)
{
    m_next->setOnPressed(std::move(onNext));
}

void PeriodStepper::setOnLabelTap(std::function<void()> onLabelTap)
{
    m_labelArea->setOnPressed(std::move(onLabelTap));
}

void PeriodStepper::setIcon(std::optional<char32_t> icon)
{
    m_icon = icon;
    relayout();
}

void PeriodStepper::setStepperHeight(int height)
{
    m_height = height;
    relayout();
}

void PeriodStepper::setEmphasis(bool emphasis)
{
    // The heavier, larger font changes the measured width too, so a repaint alone would not do.
    m_emphasis = emphasis;
    relayout();
}

void PeriodStepper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme().colors().outlineVariant, 1.5));
    p.setBrush(HrTonesX::hr().card);
    // Inset by half the 1.5 pen, so the whole border falls inside the widget and is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kPeriodStepperRadius, kPeriodStepperRadius);
}

} // namespace vuv::staff
