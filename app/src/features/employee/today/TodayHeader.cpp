/*
 * Lays out the top of the Today page, with date and greeting on the left and refresh and bell
 * buttons on the right. The owner supplies both button actions at construction and later passes
 * finished texts and the unread count through setData(), which hands the count on to the bell. The
 * bell paints itself from that count and its current hover, press and focus state.
 */
#include "features/employee/today/TodayHeader.h"

#include "features/employee/widgets/HeadingLabel.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

BellButton::BellButton(QWidget *parent) : Pressable(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    // Gives the button its tooltip and accessible name before any count is known.
    setUnread(0);
}

// The exact count appears only in the tooltip and accessible name; the painting shows just whether
// it is above zero.
void BellButton::setUnread(qint64 unread)
{
    m_unread = unread;
    const QString label =
        unread > 0 ? QStringLiteral("Notifications, %1 unread").arg(unread) : QStringLiteral("Notifications");
    setToolTip(label);
    setAccessibleName(label);
    update();
}

void BellButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = VuvThemeX::colors();
    QColor fill = c.isDark() ? c.surfaceContainerHigh : c.surfaceContainer;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
    // A press outranks a hover, so the stronger 0.12 tint is used when both hold.
    if (isHovered() || isPressedDown()) {
        QColor over = c.onSurface;
        over.setAlphaF(isPressedDown() ? 0.12 : 0.08);
        p.setBrush(over);
        p.drawEllipse(rect());
    }
    VuvIcon::paint(p, rect(), 0xE7F5, 22, c.onSurface);
    if (m_unread > 0) {
        // On the 44 px button the dot spans x 24 to 34 and y 9 to 19. The disc under it, 2 px
        // larger and in the button's own fill, separates it from the icon, so it must be painted
        // after the icon and before the dot.
        const QRectF dot(width() - 10 - 10, 9, 10, 10);
        p.setBrush(fill);
        p.drawEllipse(dot.adjusted(-2, -2, 2, 2));
        p.setBrush(c.error);
        p.drawEllipse(dot);
    }
    if (isFocusShown()) {
        // A 2 px pen straddles its outline, so the 1 px inset keeps the whole ring inside the
        // widget.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(VuvThemeX::vuv().focusRing(), 2));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

TodayHeader::TodayHeader(std::function<void()> onBell, std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent)
{
    m_date = new VuvLabel({}, vuvText(13, {.weight = 600}), this);
    m_date->setColorRole(&ColorRoles::onSurfaceVariant);
    m_greeting = new HeadingLabel({}, vuvText(26, {.weight = 800, .line = 32, .tracking = -0.02}), this);
    // A long name goes to a second line rather than being cut.
    m_greeting->setWordWrap(true);
    m_bell = new BellButton(this);
    m_bell->setOnPressed(std::move(onBell));
    // The desktop's stand-in for pulling the page down.
    auto *refresh = new VuvIconButton(vuv::icons::refresh, QStringLiteral("Refresh (F5)"), VuvIconButtonStyle::standard,
                                      44, 22, this);
    refresh->setOnPressed(std::move(onRefresh));
    m_refresh = refresh;

    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(m_date);
    lines->addWidget(m_greeting);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addLayout(lines, 1);
    row->addWidget(m_refresh, 0, Qt::AlignTop);
    row->addWidget(m_bell, 0, Qt::AlignTop);
}

void TodayHeader::setData(const QString &dateLine, const QString &greetingLine, qint64 unread)
{
    m_date->setText(dateLine);
    m_greeting->setText(greetingLine);
    m_greeting->setAccessibleName(greetingLine);
    m_bell->setUnread(unread);
}

VuvLabel *TodayHeader::dateLabel() const
{
    return m_date;
}

} // namespace vuv::employee
