/*
 * Shows the settings page: one tab's content at a time, chosen from a side navigation on wide
 * pages or a scrolling tab bar on narrow ones. Both ways of choosing, and an intent that names a
 * tab, end in selectTab(), which updates m_tab and both navigations. Content is built by showTab()
 * and only once the screen has a provider container; before that the choice is just remembered.
 * Resizing the scrolled column drives applyWidth(), which switches the arrangement. The free
 * functions list the tabs and word the toast for a save whose form is gone.
 */
#include "features/staff/settings_screen/SettingsScreen.h"

#include "ui/PaintedText.h"

#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/SettingsTabs.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTabs.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Pressable.h"
#include "ui/StripFade.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ScrollingPage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

// One row of the side navigation: the tab's icon and full label.
class NavRow : public Pressable
{
public:
    NavRow(const SettingsTabInfo &info, QWidget *parent = nullptr) : Pressable(parent), m_info(info)
    {
        followTheme(this);
        setCheckable(true);
        setAccessibleRole(QAccessible::PageTab);
        setFixedHeight(42);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(info.label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        p.setPen(Qt::NoPen);
        // Checked comes first, so the chosen row keeps its fill under the pointer.
        if (isChecked()) {
            p.setBrush(c.primaryContainer);
            p.drawRoundedRect(r, 12, 12);
        } else if (isHovered()) {
            p.setBrush(stateOverlay(c.onSurface, isPressedDown(), true));
            p.drawRoundedRect(r, 12, 12);
        }
        const QColor ink = isChecked() ? c.onPrimaryContainer : c.onSurfaceVariant;
        VuvIcon::paint(p, QRectF(12, (height() - 20) / 2.0, 20, 20), m_info.icon, 20, ink, isChecked());
        p.setFont(vuvText(14, {.weight = isChecked() ? 800 : 600}).font());
        p.setPen(ink);
        // The text starts at 44 (12 margin, 20 icon, 12 gap) and ends 8 px before the right edge,
        // 52 in all. The constructor's fitNav adds the same 52 to the widest label, so change the
        // two together.
        drawReportedText(p, QRectF(44, 0, width() - 52, height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_info.label);
    }
    void interactionUpdated() override
    {
        ringOutside(12);
        update();
    }

private:
    SettingsTabInfo m_info;
};

} // namespace

// The entries must stand in the order of the SettingsTab values, counted from 0: settingsTabInfo()
// and the navigation rows are both indexed by int(tab). A new tab put in the wrong place would
// show another tab's label and highlight the wrong row.
const QList<SettingsTabInfo> &settingsTabs()
{
    static const QList<SettingsTabInfo> tabs{
        {SettingsTab::company, QStringLiteral("company"), QStringLiteral("Company profile"), 0xE7EE},
        {SettingsTab::timing, QStringLiteral("timing"), QStringLiteral("Attendance timing"), 0xEFD6},
        {SettingsTab::holidays, QStringLiteral("holidays"), QStringLiteral("Holidays"), 0xEA65},
        {SettingsTab::dpr, QStringLiteral("dpr"), QStringLiteral("DPR rules"), 0xF1C2},
        {SettingsTab::pay, QStringLiteral("pay"), QStringLiteral("Payroll & leave"), 0xEF63},
        {SettingsTab::backup, QStringLiteral("backup"), QStringLiteral("Backup & restore"), 0xE864},
    };
    return tabs;
}

const SettingsTabInfo &settingsTabInfo(SettingsTab tab)
{
    return settingsTabs()[int(tab)];
}

// An unknown name opens the company tab rather than failing, so a stale or misspelt intent still
// lands on a page.
SettingsTab settingsTabNamed(const QString &name)
{
    for (const SettingsTabInfo &info : settingsTabs())
        if (info.name == name)
            return info.tab;
    return SettingsTab::company;
}

// The scrolling column; its width decides between the side navigation and
// the tab bar.
class SettingsScreen::Body : public ScrollColumn
{
public:
    explicit Body(SettingsScreen *screen) : m_screen(screen) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The page body's width, scroll bar included, so that a scroll bar
        // coming and going never flips the layout.
        QWidget *body = m_screen->m_page ? m_screen->m_page->body() : nullptr;
        // Until m_page is set, while the constructor is still running, the column's own width
        // stands in.
        m_screen->applyWidth(body ? body->width() : width());
    }

private:
    SettingsScreen *m_screen;
};

// Builds both navigations once and later only shows or hides them. Everything starts in the wide
// arrangement, with the tab strip hidden and its gap closed; m_wide must start out in agreement,
// because applyWidth() acts only on a change.
SettingsScreen::SettingsScreen(ProviderContainer *container)
    : Screen(container), m_body(new Body(this)), m_tabBar(new HrTabs<SettingsTab>(false)), m_sideNav(new QWidget),
      m_slot(new QWidget)
{
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(28, 16, 28, 28);
    column->setSpacing(0);

    QList<HrTab<SettingsTab>> tabs;
    // The bar shows only the first word of each label: "Payroll & leave" becomes "Payroll".
    for (const SettingsTabInfo &info : settingsTabs())
        tabs.append({info.tab, info.label.section(QLatin1Char(' '), 0, 0), info.icon});
    m_tabBar->setTabs(tabs);
    m_tabBar->setValue(m_tab);
    m_tabBar->setOnChanged([this](const SettingsTab &tab) { selectTab(tab); });
    auto *tabScroll = new QScrollArea;
    tabScroll->setObjectName(QStringLiteral("settingsTabScroll"));
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setFocusPolicy(Qt::NoFocus);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tabScroll->setAutoFillBackground(false);
    tabScroll->viewport()->setAutoFillBackground(false);
    tabScroll->setWidget(m_tabBar);
    // setWidget() turns the fill on; the page shows through.
    m_tabBar->setAutoFillBackground(false);
    tabScroll->setFixedHeight(m_tabBar->sizeHint().height() + 12);
    fadeStripEdges(tabScroll);
    tabScroll->hide();
    column->addWidget(tabScroll);
    column->addSpacing(14);
    // Item 1 is the gap below the tab strip, closed while the strip is hidden. applyWidth() finds
    // it by the same index, so nothing may be inserted above it without changing both places.
    column->itemAt(1)->spacerItem()->changeSize(0, 0);

    auto *nav = new QVBoxLayout(m_sideNav);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(4);
    for (const SettingsTabInfo &info : settingsTabs()) {
        auto *row = new NavRow(info);
        const SettingsTab tab = info.tab;
        row->setOnPressed([this, tab] { selectTab(tab); });
        m_navRows.append(row);
        nav->addWidget(row);
    }
    nav->addStretch(1);
    // 220 wide, or as wide as its longest label needs at a larger desktop
    // text (each label in the weight it takes when chosen).
    const auto fitNav = [this] {
        qreal widest = 0;
        for (const SettingsTabInfo &info : settingsTabs())
            widest = std::max(widest, TextBlock::measure(info.label, vuvText(14, {.weight = 800}), 1e6, false).width());
        // A widest label of 150 px needs 202 and gets the minimum of 220; one of 180.3 px is
        // rounded up to 181 and gives 233.
        m_sideNav->setFixedWidth(std::max(220, int(std::ceil(widest)) + 52));
    };
    fitNav();
    // With m_sideNav as the context object, the connection ends when the navigation is destroyed.
    connect(&theme(), &Theme::changed, m_sideNav, fitNav);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addWidget(m_sideNav, 0, Qt::AlignTop);
    auto *slotLayout = new QVBoxLayout(m_slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_slot->setMaximumWidth(contentMaxWidth);
    row->addWidget(m_slot, 1, Qt::AlignTop);
    row->addStretch(0);
    column->addLayout(row);
    column->addStretch(1);

    m_page = new HrPage(
        {.title = QStringLiteral("Settings"), .subtitle = QStringLiteral("Company-wide defaults"), .showSearch = true},
        scrollingPage(this, m_body), container);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    for (int i = 0; i < m_navRows.size(); ++i)
        static_cast<Pressable *>(m_navRows[i])->setChecked(i == int(m_tab));
    // Stays last: attached() needs the slot, the rows and the tab bar to exist.
    attachWhenReady();
}

QWidget *SettingsScreen::sideNavRow(SettingsTab tab) const
{
    // value() gives null for an index outside the list instead of asserting.
    return m_navRows.value(int(tab));
}

void SettingsScreen::attached(ProviderContainer &container)
{
    // The intent is asked for before the tab is built, so that a name already waiting decides
    // which tab showTab() builds.
    consumeIntent<QString>(this, container, settingsTabIntent,
                           [this](const QString &name) { selectTab(settingsTabNamed(name)); });
    showTab();
}

// Runs on every resize of the column, so each part does its work only when the result differs.
// Margins step from 16 to 28 px at 600; the navigation changes at sideNavMinWidth.
void SettingsScreen::applyWidth(int width)
{
    const bool wide = width >= sideNavMinWidth;
    const int side = width >= 600 ? 28 : 16;
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    if (column->contentsMargins().left() != side)
        column->setContentsMargins(side, 16, side, 28);
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_body->findChild<QScrollArea *>(QStringLiteral("settingsTabScroll"))->setVisible(!wide);
    column->itemAt(1)->spacerItem()->changeSize(0, wide ? 0 : 14);
    m_sideNav->setVisible(wide);
    // Beside the navigation the content is capped; under the tab bar it may use the full width.
    m_slot->setMaximumWidth(wide ? contentMaxWidth : QWIDGETSIZE_MAX);
    // A layout does not notice changeSize() on a spacer by itself; without this the old gap would
    // stay until something else caused a new layout.
    column->invalidate();
}

QString settingsLocation()
{
    return QStringLiteral("/hr/settings");
}

// Words a save's end for a toast. For "Payroll", success reads "Settings saved · Payroll" unless
// `done` supplies its own text, and a refusal reads "Payroll · " followed by the error. An answer
// and a later confirmation both count as saved.
std::optional<OutcomeToast> settingsOutcomeToast(const QString &what, WriteEnd end, const std::exception_ptr &error,
                                                 const QString &done)
{
    switch (end) {
    case WriteEnd::answered:
    case WriteEnd::confirmed:
        return OutcomeToast{done.isEmpty() ? QStringLiteral("Settings saved · ") + what : done};
    case WriteEnd::unconfirmed:
        return OutcomeToast{what + QStringLiteral(" · ") + writeUnconfirmedText(), true};
    case WriteEnd::refused:
        return OutcomeToast{what + QStringLiteral(" · ") + staffErrorText(error), true};
    case WriteEnd::busy:
    case WriteEnd::gone:
        // Neither end is an outcome of this write, so no toast is made.
        break;
    }
    return std::nullopt;
}

// Walks up from the widget itself to the nearest settings screen. A null widget skips the loop and
// gives null, which matters because a save may ask for a form that is already gone.
SettingsScreen *SettingsScreen::holding(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *page = qobject_cast<SettingsScreen *>(w))
            return page;
    return nullptr;
}

void SettingsScreen::selectTab(SettingsTab tab)
{
    // Pressing the tab already on show must not rebuild it, as that would throw away typed edits.
    // When there is no content yet the call goes on, even for the same tab.
    if (tab == m_tab && m_content)
        return;
    m_tab = tab;
    m_tabBar->setValue(tab);
    for (int i = 0; i < m_navRows.size(); ++i)
        static_cast<Pressable *>(m_navRows[i])->setChecked(i == int(tab));
    // Before attachment the choice only rests in m_tab; attached() builds it.
    if (isAttached())
        showTab();
}

void SettingsScreen::showTab()
{
    // Deleted at once, together with any unsaved edits. A save still running holds only a QPointer
    // to its form: it finds that null, carries on in the container and can report by toast.
    delete m_content;
    ProviderContainer *c = container();
    if (!c)
        return;
    m_content = settings::buildSettingsTab(m_tab, *c);
    m_slot->layout()->addWidget(m_content);
}

} // namespace vuv::staff
