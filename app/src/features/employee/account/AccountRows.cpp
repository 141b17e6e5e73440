#include "features/employee/account/AccountRows.h"

#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::employee {

AccountRow::AccountRow(QWidget *parent) : Pressable(parent)
{
    setInertWithoutAction(true);
    setFocusPolicy(Qt::NoFocus);
    // A button will not shrink below its natural width; a row must, down to a
    // phone-wide window: its lines wrap instead.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    followTheme(this);
}

void AccountRow::setAction(std::function<void()> onTap)
{
    const bool tappable = bool(onTap);
    setOnPressed(std::move(onTap));
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AccountRow::setHairline(bool hairline)
{
    m_hairline = hairline;
    update();
}

void AccountRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ColorRoles &c = VuvThemeX::colors();
    if (hasAction() && (isHovered() || isPressedDown())) {
        QColor over = c.onSurface;
        over.setAlphaF(isPressedDown() ? 0.08 : 0.04);
        p.fillRect(rect(), over);
    }
    if (m_hairline)
        p.fillRect(QRect(0, 0, width(), 1), c.surfaceContainerHigh);
    if (isFocusShown()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(VuvThemeX::vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

GardenSettingRow::GardenSettingRow(const QString &title, const QString &line, QWidget *control, QWidget *parent)
    : AccountRow(parent), m_control(control)
{
    m_title = new VuvLabel(title, vuvText(14.5, {.weight = 700}), this);
    // Beside its control on a phone at a larger desktop text, the title takes
    // a second line rather than cut a word.
    m_title->setWordWrap(true);
    m_line = new VuvLabel(line, vuvText(12), this);
    m_line->setColorRole(&ColorRoles::onSurfaceVariant);
    m_line->setWordWrap(true);
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(m_title);
    lines->addWidget(m_line);
    auto *row = m_row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    row->addLayout(lines, 1);
    if (control) {
        control->setParent(this);
        row->addWidget(control, 0, Qt::AlignVCenter);
        // The control is what the keyboard works; a tap on the row only
        // spares the pointer the aim. One stop, named by the row's title.
        setFocusProxy(control);
    }
    nameControl();
    keepWordsWhole();
    connect(&theme(), &Theme::changed, this, [this] {
        keepWordsWhole();
        placeControl();
    });
}

// The title wraps between its words, never inside one ("Celebrat|ions").
void GardenSettingRow::keepWordsWhole()
{
    qreal longest = 0;
    for (const QString &word : m_title->text().split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, TextBlock::measure(word, m_title->textStyle(), 1e6, false).width());
    m_longestWord = int(std::ceil(longest));
    m_title->setMinimumWidth(m_longestWord);
    updateGeometry();
}

// A row that can put its control under the title asks only for the wider of
// the two: asking for both side by side would keep it from ever being
// narrow enough to do so.
QSize GardenSettingRow::minimumSizeHint() const
{
    QSize hint = AccountRow::minimumSizeHint();
    if (m_control)
        hint.setWidth(
            std::max(m_longestWord, m_control->minimumSizeHint().expandedTo(m_control->minimumSize()).width()));
    return hint;
}

void GardenSettingRow::resizeEvent(QResizeEvent *event)
{
    AccountRow::resizeEvent(event);
    placeControl();
}

// Beside the title while its longest word fits there; under it on a phone
// at a larger desktop text.
void GardenSettingRow::placeControl()
{
    if (!m_control || width() <= 0)
        return;
    const int control = std::max(m_control->minimumWidth(), m_control->sizeHint().width());
    const bool under = m_longestWord + m_row->spacing() + control > width();
    const auto direction = under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_row->direction() == direction)
        return;
    m_row->setDirection(direction);
    m_row->setAlignment(m_control, under ? Qt::AlignLeft : Qt::AlignVCenter);
}

void GardenSettingRow::nameControl()
{
    // A control that says more itself ("Reminder time 6:30 PM. Change") keeps its name.
    if (m_control && !m_title->text().isEmpty() &&
        (m_control->accessibleName().isEmpty() || m_control->accessibleName() == accessibleName()))
        m_control->setAccessibleName(m_title->text());
    setAccessibleName(m_title->text());
}

void GardenSettingRow::setTitle(const QString &title)
{
    m_title->setText(title);
    nameControl();
    keepWordsWhole();
    placeControl();
}

void GardenSettingRow::setLine(const QString &line)
{
    m_line->setText(line);
}

QString GardenSettingRow::title() const
{
    return m_title->text();
}

QString GardenSettingRow::line() const
{
    return m_line->text();
}

SettingsRow::SettingsRow(char32_t icon, const QString &label, QWidget *trailing, QWidget *parent,
                         QColor ColorRoles::*colorRole)
    : AccountRow(parent), m_trailing(trailing)
{
    // Roles, not colours: both follow a change of theme made on this page.
    m_icon = new VuvIcon(icon, 22, this);
    m_icon->setColorRole(colorRole ? colorRole : &ColorRoles::onSurfaceVariant);
    m_label = new VuvLabel(label, vuvText(14.5, {.weight = colorRole ? 700 : 600}), this);
    if (colorRole)
        m_label->setColorRole(colorRole);
    // On a phone at a larger desktop text the label takes a second line
    // beside its control rather than push the row past the page.
    m_label->setWordWrap(true);
    setAccessibleName(label);
    setMinimumHeight(52);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *row = m_line = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_icon);
    row->addWidget(m_label, 1);
    column->addLayout(row, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
        // A control beside the label is named by it ("Theme"), unless it
        // says more itself.
        if (trailing->accessibleName().isEmpty())
            trailing->setAccessibleName(label);
        keepLabelWhole();
        connect(&theme(), &Theme::changed, this, [this] {
            keepLabelWhole();
            placeTrailing();
        });
    }
}

void SettingsRow::setTrailingWraps(bool wraps)
{
    m_wraps = wraps;
    placeTrailing();
}

// A row that can put its control under the label asks only for the wider
// of the two lines: asking for both side by side would keep it from ever
// being narrow enough to wrap.
QSize SettingsRow::minimumSizeHint() const
{
    QSize hint = AccountRow::minimumSizeHint();
    if (m_wraps && m_trailing)
        hint.setWidth(std::max(m_icon->sizeHint().width() + m_line->spacing() + m_label->minimumWidth(),
                               m_trailing->minimumWidth()));
    return hint;
}

void SettingsRow::resizeEvent(QResizeEvent *event)
{
    AccountRow::resizeEvent(event);
    placeTrailing();
}

void SettingsRow::placeTrailing()
{
    if (!m_trailing)
        return;
    const int beside = m_icon->sizeHint().width() + m_line->spacing() + m_label->sizeHint().width() +
                       m_line->spacing() + m_trailing->minimumWidth();
    const bool wrap = m_wraps && width() > 0 && beside > width();
    if (wrap == m_wrapped)
        return;
    m_wrapped = wrap;
    updateGeometry();
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (wrap) {
        m_line->removeWidget(m_trailing);
        column->addWidget(m_trailing);
    } else {
        column->removeWidget(m_trailing);
        m_line->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
}

// Beside a control the label keeps its longest word whole; its other words
// go to the next line.
void SettingsRow::keepLabelWhole()
{
    if (!m_trailing)
        return;
    qreal longest = 0;
    for (const QString &word : m_label->text().split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, TextBlock::measure(word, m_label->textStyle(), 1e6, false).width());
    m_label->setMinimumWidth(int(std::ceil(longest)));
    updateGeometry();
}

void SettingsRow::setLabel(const QString &label)
{
    m_label->setText(label);
    keepLabelWhole();
    setAccessibleName(label);
}

QString SettingsRow::label() const
{
    return m_label->text();
}

QWidget *chevron()
{
    auto *icon = new VuvIcon(0xE5CC, 20);
    icon->setColorRole(&ColorRoles::outline);
    return icon;
}

} // namespace vuv::employee
