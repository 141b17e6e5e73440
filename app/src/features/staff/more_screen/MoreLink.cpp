#include "features/staff/more_screen/MoreLink.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t kMoreLinkChevron = 0xE5CC;
}

MoreLink::MoreLink(char32_t icon, const QString &title, const QString &line, QWidget *parent) : Pressable(parent)
{
    auto *glyph = new VuvIcon(icon, 24);
    glyph->setColorRole(&ColorRoles::primary);
    build(glyph, title, line);
}

MoreLink::MoreLink(const QString &title, const QString &line, QWidget *parent) : Pressable(parent)
{
    m_avatar = new VuvAvatar(title, 44);
    build(m_avatar, title, line);
}

void MoreLink::build(QWidget *leading, const QString &title, const QString &line)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    followTheme(this);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 12, 12, 12);
    m_row->setSpacing(14);
    leading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(leading, 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    m_title = new VuvLabel(title, vuvText(15, {.weight = 700}));
    m_line = new VuvLabel(line, vuvText(12.5));
    m_line->setColorRole(&ColorRoles::onSurfaceVariant);
    // Neither widens the page: the title is cut with an ellipsis on a narrow
    // window, the line below it wraps to show whole.
    m_line->setWordWrap(true);
    for (VuvLabel *l : {m_title, m_line}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumWidth(40);
        text->addWidget(l);
    }
    // The page's scroll area measures the wrapped line at the column's least
    // width: at 40 px it stacks a word a line and makes the page scroll for
    // nothing. The line keeps room for a few words, which any phone has.
    m_line->setMinimumWidth(120);
    m_row->addLayout(text, 1);
    auto *chevron = new VuvIcon(kMoreLinkChevron, 22);
    chevron->setColorRole(&ColorRoles::onSurfaceVariant);
    m_row->addWidget(chevron, 0, Qt::AlignVCenter);
    setAccessibleName(title);
    setAccessibleDescription(line);
}

void MoreLink::setTexts(const QString &title, const QString &line)
{
    m_title->setText(title);
    m_line->setText(line);
    if (m_avatar)
        m_avatar->setName(title);
    setAccessibleName(title);
    setAccessibleDescription(line);
}

QString MoreLink::title() const
{
    return m_title->text();
}

QString MoreLink::line() const
{
    return m_line->text();
}

void MoreLink::addTrailing(QWidget *widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->insertWidget(m_row->count() - 1, widget, 0, Qt::AlignVCenter);
}

void MoreLink::paintEvent(QPaintEvent *)
{
    if (!isHovered() && !isFocusShown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorRoles &c = theme().colors();
    p.setPen(isFocusShown() ? QPen(theme().vuv().focusRing(), 2) : Qt::NoPen);
    p.setBrush(isHovered() ? withAlpha(c.onSurface, 0.05) : Qt::transparent);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
}

} // namespace vuv::staff
