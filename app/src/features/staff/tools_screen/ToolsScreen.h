#pragma once

#include "widgets/Screen.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace vuv::staff {

class HrPage;
template<typename T>
class HrTabs;

// The tools in tab order.
enum class Tool { exportTool, bio, serial, idcard };

// "/hr/tools": spreadsheet exports, the punch-file import, the serial-device
// placeholder and the ID card designer. The chosen tool lasts while the page
// does; its panel starts afresh each time it is chosen.
class ToolsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 800;

    explicit ToolsScreen(ProviderContainer *container = nullptr);

    Tool tool() const { return m_tool; }
    void selectTool(Tool tool);
    QWidget *panel() const { return m_panel; }
    HrPage *page() const { return m_page; }
    HrTabs<Tool> *tabBar() const { return m_tabs; }

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showTool();
    int margin() const;

    Tool m_tool = Tool::exportTool;
    HrPage *m_page = nullptr;
    HrTabs<Tool> *m_tabs;
    QWidget *m_column;
    QPointer<QWidget> m_panel;
};

} // namespace vuv::staff
