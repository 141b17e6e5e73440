/*
 * Lays out a coloured strip with an icon, a title, an optional message and an optional action, and
 * reports its text to assistive technology. The kind is the source of all colours:
 * vuvBannerLookOf() maps it to colour roles, which applyKind() passes to the children and
 * paintEvent() resolves against the current theme. The setters for kind, title and message end in
 * announce(), which raises an alert just while the banner is visible; showEvent() does it for
 * changes made before that.
 */
#include "ui/VuvBanner.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv {
namespace {

// Holds pointers to members of ColorRoles instead of colours, so a look stays valid when the theme
// changes; the colour is read at the moment of painting.
struct KindLook
{
    QColor ColorRoles::*fill;
    QColor ColorRoles::*content;
    char32_t icon;
    bool filled;
};

// Each new kind needs a case here: the fallback at the end holds null member pointers, which must
// not be applied to a ColorRoles.
KindLook vuvBannerLookOf(BannerKind kind)
{
    switch (kind) {
    case BannerKind::offline:
        return {&ColorRoles::tertiaryContainer, &ColorRoles::onTertiaryContainer, icons::cloudOff, false};
    case BannerKind::locked:
        return {&ColorRoles::inverseSurface, &ColorRoles::onInverseSurface, icons::lock, true};
    case BannerKind::error:
        return {&ColorRoles::errorContainer, &ColorRoles::onErrorContainer, icons::bannerError, false};
    case BannerKind::info:
        return {&ColorRoles::secondaryContainer, &ColorRoles::onSecondaryContainer, icons::info, false};
    }
    return {};
}

// The banner's text action: content colour, at least 48 × 36, 8 px sides.
class BannerAction : public Pressable
{
public:
    BannerAction(const QString &label, QColor ColorRoles::*role, QWidget *parent) : Pressable(parent), m_role(role)
    {
        setText(label);
        setAccessibleName(label);
        setAttribute(Qt::WA_TranslucentBackground);
        followTheme(this);
    }
    void setRole(QColor ColorRoles::*role)
    {
        m_role = role;
        update();
    }
    QSize sizeHint() const override
    {
        // The huge width keeps the label on one line. The 16 added below is the 8 px per side that
        // paintEvent() takes off again: a 40.2 px label asks for 41 + 16 = 57, a 20 px one for the
        // minimum of 48.
        const QSizeF t = TextBlock::measure(text(), style(), 1e6, false);
        return {std::max(48, int(std::ceil(t.width())) + 16), 36};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor content = theme().colors().*m_role;
        if (const QColor o = stateOverlay(content, isPressedDown(), isHovered()); o.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(o);
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        TextBlock::paint(p, QRectF(rect()).adjusted(8, 0, -8, 0), text(), style(), content, false, Qt::AlignCenter);
        if (isFocusShown())
            FocusRing{10, -3, content}.paint(p, QRectF(rect()));
    }

private:
    static TextStyle style() { return vuvText(13, {.weight = 800}); }
    QColor ColorRoles::*m_role;
};

} // namespace

// The icon given here is a placeholder until applyKind() sets the one for the kind. The children
// start without a parent and get the banner as theirs through the layouts.
VuvBanner::VuvBanner(BannerKind kind, const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_icon(new VuvIcon(icons::info, 22)),
      m_title(new VuvLabel(title, vuvText(13.5, {.weight = 700}))), m_message(new VuvLabel(message, vuvText(12.5)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    followTheme(this);
    m_title->setWordWrap(true);
    m_message->setWordWrap(true);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(m_title);
    text->addWidget(m_message);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(0);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addSpacing(10);
    row->addLayout(text, 1);
    // Called after the layouts have given the label its parent, because making a parentless widget
    // visible would open it as a window. It hides an empty message, which the label's constructor
    // does not do.
    setMessage(message);
    applyKind();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void VuvBanner::setKind(BannerKind kind)
{
    m_kind = kind;
    applyKind();
    announce();
}

void VuvBanner::setTitle(const QString &title)
{
    m_title->setText(title);
    announce();
}

void VuvBanner::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty()); // no 2 px gap without a second line
    announce();
}

void VuvBanner::setAction(const QString &label, std::function<void()> onAction)
{
    // The old button goes first, so there is at most one. The pointer is cleared because an empty
    // label returns early, and applyKind() would otherwise reach the deleted button.
    delete m_action;
    m_action = nullptr;
    if (label.isEmpty())
        return;
    auto *action = new BannerAction(label, vuvBannerLookOf(m_kind).content, this);
    action->setOnPressed(std::move(onAction));
    // The cast relies on the constructor having installed a QHBoxLayout as the banner's layout.
    static_cast<QHBoxLayout *>(layout())->addWidget(action, 0, Qt::AlignVCenter);
    m_action = action;
}

QColor VuvBanner::fillColor() const
{
    return theme().colors().*vuvBannerLookOf(m_kind).fill;
}

QColor VuvBanner::contentColor() const
{
    return theme().colors().*vuvBannerLookOf(m_kind).content;
}

void VuvBanner::applyKind()
{
    const KindLook look = vuvBannerLookOf(m_kind);
    m_icon->setIcon(look.icon);
    m_icon->setFill(look.filled);
    m_icon->setColorRole(look.content);
    m_title->setColorRole(look.content);
    m_message->setColorRole(look.content);
    m_message->setOpacity(m_kind == BannerKind::locked ? 0.85 : 1.0);
    // The cast holds because setAction() stores nothing but a BannerAction in m_action.
    if (m_action)
        static_cast<BannerAction *>(m_action)->setRole(look.content);
    update();
}

void VuvBanner::announce()
{
    // The accessible name is refreshed even while hidden, so it is current when showEvent() raises
    // the alert.
    setAccessibleName(m_message->text().isEmpty() ? m_title->text()
                                                  : m_title->text() + QLatin1Char('\n') + m_message->text());
    if (isVisible()) {
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void VuvBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    announce();
}

void VuvBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

} // namespace vuv
