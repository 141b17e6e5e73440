/*
 * Shows one tool at a time below a strip of tabs. A press on a tab goes to selectTool(), which
 * records the choice and, once the screen is attached, has showTool() replace the panel in the
 * column's layout. Before that only the choice is kept, and attached() builds the first panel from
 * it. A resize goes to the two panels that have a wide and a narrow form.
 */
#include "features/staff/tools_screen/ToolsScreen.h"

#include "features/staff/tools_screen/ExportCards.h"
#include "features/staff/tools_screen/IdCardDesigner.h"
#include "features/staff/tools_screen/SerialDevice.h"
#include "features/staff/tools_screen/ToolStandIns.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTabs.h"
#include "ui/StripFade.h"
#include "widgets/ScrollingPage.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {
constexpr char32_t kTable = 0xE265;
constexpr char32_t kToolsScreenFingerprint = 0xE90D;
constexpr char32_t kToolsScreenUsb = 0xE1E0;
constexpr char32_t kToolsScreenBadge = 0xEA67;
} // namespace

ToolsScreen::ToolsScreen(ProviderContainer *container)
    : Screen(container), m_tabs(new HrTabs<Tool>(false)), m_column(new ScrollColumn)
{
    m_tabs->setTabs({{Tool::exportTool, QStringLiteral("Excel export"), kTable},
                     {Tool::bio, QStringLiteral("Biometric import"), kToolsScreenFingerprint},
                     {Tool::serial, QStringLiteral("Serial device"), kToolsScreenUsb},
                     {Tool::idcard, QStringLiteral("ID card designer"), kToolsScreenBadge}});
    m_tabs->setValue(m_tool);
    m_tabs->setOnChanged([this](const Tool &tool) { selectTool(tool); });
    auto *tabScroll = new QScrollArea;
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setFocusPolicy(Qt::NoFocus);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setAutoFillBackground(false);
    tabScroll->viewport()->setAutoFillBackground(false);
    tabScroll->setWidget(m_tabs);
    m_tabs->setAutoFillBackground(false);
    // The strip scrolls sideways only, its vertical bar being off, so the area's height has to
    // come from the tabs themselves.
    tabScroll->setFixedHeight(m_tabs->sizeHint().height() + 12);
    fadeStripEdges(tabScroll);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(28, 16, 28, 28);
    column->setSpacing(16);
    column->addWidget(tabScroll);
    // Takes the spare height, so the panel stays at the top. showTool() puts the panel at index 1,
    // between the strip and this stretch.
    column->addStretch(1);

    m_page = new HrPage({.title = QStringLiteral("Tools"),
                         .subtitle = QStringLiteral("Exports, imports and devices"),
                         .showSearch = true},
                        scrollingPage(this, m_column), container);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    attachWhenReady();
}

void ToolsScreen::attached(ProviderContainer &)
{
    // The first panel is built here, for whichever tool was chosen before the screen was attached.
    showTool();
}

int ToolsScreen::margin() const
{
    // At 600 wide the sides are 28, at 599 they are 16.
    return width() >= 600 ? 28 : 16;
}

void ToolsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    const int side = margin();
    if (column->contentsMargins().left() != side)
        column->setContentsMargins(side, 16, side, 28);
    // The panel follows the window across the breakpoint in place, so the
    // designer keeps its selection and search.
    const bool wide = width() >= wideFrom;
    // Before the first panel exists both casts give null and nothing is told. The export and
    // biometric panels have no wide form to switch.
    if (auto *serial = qobject_cast<tools::SerialDevice *>(m_panel))
        serial->setWide(wide);
    else if (auto *designer = qobject_cast<tools::IdCardDesigner *>(m_panel))
        designer->setWide(wide);
}

void ToolsScreen::selectTool(Tool tool)
{
    // Choosing the shown tool again keeps its panel and what was entered there.
    if (tool == m_tool && m_panel)
        return;
    m_tool = tool;
    // The choice may come from the serial panel's button, so the strip has to be moved along.
    m_tabs->setValue(tool);
    if (isAttached())
        showTool();
}

void ToolsScreen::showTool()
{
    // Deleted at once, not later, so nothing that runs inside the old panel may call this
    // directly.
    delete m_panel;
    ProviderContainer *c = container();
    const bool wide = width() >= wideFrom;
    switch (m_tool) {
    case Tool::exportTool:
        m_panel = new tools::ExportCards(c);
        break;
    case Tool::bio:
        m_panel = tools::biometricImportPanel();
        break;
    case Tool::serial:
        // On a later turn: the button that asks lives in the panel being replaced.
        m_panel = new tools::SerialDevice(wide, [this] {
            // The screen is the context of the call: if it is destroyed first, the call is
            // dropped.
            QMetaObject::invokeMethod(
                this, [this] { selectTool(Tool::bio); }, Qt::QueuedConnection);
        });
        break;
    case Tool::idcard:
        m_panel = tools::idCardDesignerPanel(wide, c);
        break;
    }
    static_cast<QVBoxLayout *>(m_column->layout())->insertWidget(1, m_panel);
}

} // namespace vuv::staff
