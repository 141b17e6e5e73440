#pragma once

#include "features/shell/NavDestination.h"
#include "models/Account.h"
#include "platform/providers/Providers.h"
#include "ui/Pressable.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vuv {

class AnimatedValue;
class BrandMark;
class CountBadge;
class VuvAvatar;
class VuvIconButton;
class VuvLabel;
class VuvPill;

// Whether the staff sidebar is collapsed to its icons. Starts expanded and
// keeps its value for the whole run, across sign-outs; it is not saved.
class SidebarCollapsed : public Notifier<bool>
{
    Q_OBJECT
public:
    bool build() override { return false; }
    bool toggle();
};

extern const NotifierProvider<SidebarCollapsed> sidebarCollapsedProvider;

// One destination of the sidebar. Compact: the icon alone, a dot for a badge
// and the label as tooltip. Expanded: icon, label, count badge and tag.
class SidebarItem : public Pressable
{
    Q_OBJECT
public:
    static constexpr int itemHeight = 44;

    explicit SidebarItem(const NavDestination &destination, QWidget *parent = nullptr);

    const NavDestination &destination() const { return m_destination; }
    void setDestination(const NavDestination &destination);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // The children that show the badge and the tag, while expanded.
    CountBadge *badge() const { return m_badge; }
    VuvPill *tagPill() const { return m_tag; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void interactionUpdated() override;

private:
    void refresh();

    NavDestination m_destination;
    bool m_compact = false;
    AnimatedValue *m_fill;
    AnimatedValue *m_hover;
    CountBadge *m_badge;
    VuvPill *m_tag;
};

// The signed-in account at the foot of the sidebar: avatar, name and role
// (the avatar alone while compact). Pressed, by pointer or by Space/Enter, it
// opens the account page.
class SidebarAccount : public Pressable
{
    Q_OBJECT
public:
    explicit SidebarAccount(QWidget *parent = nullptr);

    void setAccount(const std::optional<Account> &account, const QString &role);
    void setCompact(bool compact);
    VuvAvatar *avatar() const { return m_avatar; }
    VuvLabel *nameLabel() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;

private:
    AnimatedValue *m_hover;
    VuvAvatar *m_avatar;
    QWidget *m_text;
    VuvLabel *m_name;
    VuvLabel *m_role;
};

// The staff navigation of wide windows: 248 px, or 76 collapsed; the content
// turns compact once the width drops below 200 px during the animation.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int expandedWidth = 248;
    static constexpr int collapsedWidth = 76;
    static constexpr int compactBelow = 200;
    static constexpr int animationMs = 250;

    explicit Sidebar(QWidget *parent = nullptr);

    void setDestinations(const QList<NavDestination> &destinations);
    void setSelected(int index);
    void setAccount(const std::optional<Account> &account);
    // Animates to the collapsed or expanded width.
    void setCollapsed(bool collapsed, bool animated = true);
    bool isCompact() const { return m_compact; }
    // The width the sidebar has now (it changes while it animates).
    int currentWidth() const { return m_width; }

    QList<SidebarItem *> items() const { return m_items; }
    VuvIconButton *toggleButton() const { return m_toggle; }
    SidebarAccount *accountButton() const { return m_accountButton; }

signals:
    void branchTapped(int branch);
    void toggleRequested();
    void accountTapped();
    void widthChanged(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyWidth(int width);
    void updateCompact();

    int m_width = expandedWidth;
    bool m_compact = false;
    std::optional<Account> m_account;
    // The width; reduced motion makes it jump.
    AnimatedValue *m_widthMotion;

    QWidget *m_header;
    BrandMark *m_mark;
    QWidget *m_headerText;
    VuvLabel *m_product;
    VuvLabel *m_headerRole;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<SidebarItem *> m_items;
    QList<QWidget *> m_dividers;
    QWidget *m_footer;
    SidebarAccount *m_accountButton;
    VuvIconButton *m_toggle;
};

} // namespace vuv
