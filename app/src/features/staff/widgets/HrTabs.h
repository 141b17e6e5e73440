#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QAbstractScrollArea;

namespace vuv::staff {

class HrTabButton;

// One tab of an HrTabs bar. A `count` (0 included) shows a badge; without one
// there is none. `countColors`: the badge's fill and text colour.
template<typename T>
struct HrTab
{
    T value;
    QString label;
    std::optional<char32_t> icon = std::nullopt;
    std::optional<int> count = std::nullopt;
    std::optional<std::pair<QColor, QColor>> countColors = std::nullopt;
};

// The untyped half of HrTabs: the bar and its tab buttons.
class HrTabsBase : public QWidget
{
    Q_OBJECT
public:
    struct TabLook
    {
        QString label;
        std::optional<char32_t> icon;
        std::optional<int> count;
        std::optional<std::pair<QColor, QColor>> countColors;
    };

    QList<HrTabButton *> buttons() const { return m_buttons; }
    int selectedIndex() const { return m_selected; }
    bool isCompact() const { return m_compact; }
    QSize sizeHint() const override;

protected:
    HrTabsBase(bool compact, QWidget *parent);
    void setTabs(const QList<TabLook> &tabs, int selected);
    virtual void tapped(int index) = 0;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void hideStripScrollBar();
    void showSelectedSoon();
    bool m_compact;
    QPointer<QAbstractScrollArea> m_strip;
    int m_selected = -1;
    QList<HrTabButton *> m_buttons;
};

// A segmented tab bar over values of T (page tabs, status filters). Tapping a
// tab that is not current runs the change action with its value; the page
// then sets the new value. Tapping the current tab does nothing.
template<typename T>
class HrTabs : public HrTabsBase
{
public:
    explicit HrTabs(bool compact = false, QWidget *parent = nullptr) : HrTabsBase(compact, parent) {}

    void setTabs(QList<HrTab<T>> tabs)
    {
        m_tabs = std::move(tabs);
        sync();
    }
    void setValue(T value)
    {
        m_value = std::move(value);
        sync();
    }
    void setOnChanged(std::function<void(const T &)> onChanged) { m_onChanged = std::move(onChanged); }

protected:
    void tapped(int index) override
    {
        if (m_onChanged && index >= 0 && index < m_tabs.size() && !(m_value && m_tabs[index].value == *m_value))
            m_onChanged(m_tabs[index].value);
    }

private:
    void sync()
    {
        QList<TabLook> looks;
        int selected = -1;
        for (int i = 0; i < m_tabs.size(); ++i) {
            const HrTab<T> &t = m_tabs[i];
            looks.append({t.label, t.icon, t.count, t.countColors});
            if (m_value && t.value == *m_value)
                selected = i;
        }
        HrTabsBase::setTabs(looks, selected);
    }

    QList<HrTab<T>> m_tabs;
    std::optional<T> m_value;
    std::function<void(const T &)> m_onChanged;
};

} // namespace vuv::staff
