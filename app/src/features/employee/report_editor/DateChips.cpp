#include "features/employee/report_editor/DateChips.h"

#include "dates/Dates.h"
#include "features/employee/widgets/EmployeeText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Outset.h"
#include "ui/StripFade.h"
#include "ui/VuvLabel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace vuv::employee {

DateChip::DateChip(const QString &day, bool today, QWidget *parent)
    : QAbstractButton(parent), m_day(day), m_today(today),
      m_selection(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    connect(&theme(), &Theme::changed, this, [this] { updateGlow(); });
    setCheckable(false);
    setFixedHeight(DateChips::kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName((today ? QStringLiteral("Today, ") : QString()) + dayLong(day));
    followTheme(this);
}

QString DateChip::topLine() const
{
    if (m_today)
        return QStringLiteral("TODAY");
    const auto date = parseDay(m_day);
    return date ? QLocale(QLocale::English, QLocale::UnitedStates).toString(*date, QStringLiteral("ddd")).toUpper()
                : QString();
}

QString DateChip::dayOfMonth() const
{
    const auto date = parseDay(m_day);
    return date ? QString::number(date->day()) : QString();
}

void DateChip::setSelected(bool selected)
{
    if (selected != m_selected)
        m_selection->animateTo(selected ? 1 : 0, motion::stateMs, standardEasing());
    m_selected = selected;
    markStripSelected(this, selected);
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    updateGlow();
    update();
}

bool DateChip::event(QEvent *event)
{
    const bool handled = QAbstractButton::event(event);
    if (event->type() == QEvent::ParentChange)
        updateGlow();
    return handled;
}

void DateChip::updateGlow()
{
    // The selected chip glows in the light theme; the glow falls outside the
    // chip, so a sibling underneath paints it.
    if (!parentWidget())
        return;
    const bool glows = m_selected && !theme().isDark();
    if (!glows && !m_glow)
        return;
    if (!m_glow)
        m_glow = new Outset(this);
    const ShadowLevel glow{BoxShadow{withAlpha(theme().colors().primary, 0.6), QPointF(0, 8), 16, -8}};
    m_glow->setShadows(glows ? QList<Outset::Layer>{{glow, 1}} : QList<Outset::Layer>{}, Corners(14.75));
}

void DateChip::setPickable(bool pickable)
{
    setCursor(pickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(pickable ? Qt::StrongFocus : Qt::NoFocus);
}

QSize DateChip::sizeHint() const
{
    return {DateChips::kChipWidth, DateChips::kHeight};
}

QColor DateChip::shownFill() const
{
    return mix(theme().cardColor(), theme().colors().primary, m_selection->value());
}

void DateChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const qreal a = m_selection->value();
    const QColor text = mix(c.onSurface, c.onPrimary, a);
    p.setPen(a < 1 ? QPen(withAlpha(c.outlineVariant, c.outlineVariant.alphaF() * (1 - a)), 1.5) : Qt::NoPen);
    p.setBrush(shownFill());
    p.drawRoundedRect(box, 14, 14);
    if (hasFocus()) {
        // The strip leaves no room outside a chip: the ring stands inside its
        // edge, apart from it, and on the chosen day's fill in the colour of
        // its text (the ring's own colour would be purple on purple).
        p.setPen(QPen(a >= 0.5 ? c.onPrimary : theme().vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 11.5, 11.5);
    }
    const TextStyle top = vuvText(10.5, {.weight = 700});
    const TextStyle day = vuvText(18, {.weight = 800, .tabularFigures = true});
    TextBlock::paint(p, QRectF(0, 9, width(), 16), topLine(), top, withAlpha(text, 0.8), false, Qt::AlignCenter);
    TextBlock::paint(p, QRectF(0, 25, width(), 24), dayOfMonth(), day, text, false, Qt::AlignCenter);
}

DateChips::DateChips(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget;
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(8);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(kHeight);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stripRow = new QWidget;
    m_stripLayout = new QHBoxLayout(m_stripRow);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(8);
    // Short strips hug the right edge, where today is.
    m_stripLayout->addStretch(1);
    m_scroll->setAutoFillBackground(false);
    m_scroll->setWidget(m_stripRow);
    // setWidget() turns the fill on; the page shows through.
    m_stripRow->setAutoFillBackground(false);
    fadeStripEdges(m_scroll);
    outer->addWidget(m_row);
    outer->addWidget(m_scroll);
}

void DateChips::setDays(const QStringList &days, const QString &selected, const QString &today,
                        std::function<void(const QString &)> pick)
{
    const bool sameDays = days == m_days;
    m_pick = std::move(pick);
    m_selected = selected;
    if (!sameDays || m_today != today) {
        m_days = days;
        m_today = today;
        qDeleteAll(m_chips);
        m_chips.clear();
        const bool strip = isStrip();
        for (const QString &day : days) {
            auto *chip = new DateChip(day, day == today);
            connect(chip, &QAbstractButton::clicked, this, [this, day] {
                if (m_pick)
                    m_pick(day);
            });
            if (strip) {
                chip->setFixedWidth(kChipWidth);
                m_stripLayout->addWidget(chip);
            } else {
                m_rowLayout->addWidget(chip, 1);
            }
            m_chips << chip;
        }
        m_row->setVisible(!strip);
        m_scroll->setVisible(strip);
        if (strip)
            scrollToNewest();
    }
    for (DateChip *chip : m_chips) {
        chip->setSelected(chip->day() == selected);
        chip->setPickable(bool(m_pick));
    }
}

void DateChips::scrollToNewest()
{
    m_stripRow->adjustSize();
    m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
}

void DateChips::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (isStrip())
        QMetaObject::invokeMethod(this, &DateChips::scrollToNewest, Qt::QueuedConnection);
}

} // namespace vuv::employee
