#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include "ui/PopupMenu.h"

namespace vuv {
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

// The untyped half of HrSelect: the box, the label and help around it, and
// the pop-up menu. The selected entry is an index into the labels (-1: none).
class HrSelectBase : public QWidget
{
    Q_OBJECT
public:
    QWidget *box() const;
    int selectedIndex() const { return m_selected; }
    QStringList labels() const { return m_labels; }
    // What the box shows: the selected entry's label or the placeholder.
    QString shownText() const;
    bool isInteractive() const;
    // Opens the menu under the box; nothing happens without a change action.
    void openMenu();
    // The menu while it is open.
    PopupMenu *menu() const;

    void setLabel(const QString &label);
    void setPlaceholder(const QString &placeholder);
    // What a screen reader calls a select that shows no label (the card's
    // title says what it picks): "Attendance month", not "Choose".
    void setSpokenName(const QString &name);
    void setHelp(const QString &help);
    void setIcon(std::optional<char32_t> icon);
    void setBoxHeight(int height);
    void setMono(bool mono);

protected:
    explicit HrSelectBase(QWidget *parent);
    void setEntries(const QStringList &labels, int selected);
    void setInteractive(bool interactive);
    virtual void chosen(int index) = 0;

private:
    class Box;
    void refresh();

    QStringList m_labels;
    int m_selected = -1;
    QString m_labelText;
    QString m_spokenName;
    QString m_placeholder;
    QString m_help;
    std::optional<char32_t> m_icon;
    bool m_mono = false;
    VuvLabel *m_label;
    Box *m_box;
    VuvLabel *m_helpLabel;
    QPointer<PopupMenu> m_menu;
};

// A labelled drop-down choice among (value, label) pairs. The selected item is
// the first whose value equals value(); with none, the box shows the
// placeholder. Without a change action the select is drawn at 60 % opacity
// and does not open; choosing runs the action, dismissing changes nothing.
template<typename T>
class HrSelect : public HrSelectBase
{
public:
    using Item = std::pair<T, QString>;

    explicit HrSelect(QWidget *parent = nullptr) : HrSelectBase(parent) {}

    void setItems(QList<Item> items)
    {
        m_items = std::move(items);
        sync();
    }
    void setValue(std::optional<T> value)
    {
        m_value = std::move(value);
        sync();
    }
    const std::optional<T> &value() const { return m_value; }
    const QList<Item> &items() const { return m_items; }
    void setOnChanged(std::function<void(const T &)> onChanged)
    {
        m_onChanged = std::move(onChanged);
        setInteractive(bool(m_onChanged));
    }

protected:
    void chosen(int index) override
    {
        if (m_onChanged && index >= 0 && index < m_items.size())
            m_onChanged(m_items[index].first);
    }

private:
    void sync()
    {
        QStringList labels;
        int selected = -1;
        for (int i = 0; i < m_items.size(); ++i) {
            labels << m_items[i].second;
            if (selected < 0 && m_value && m_items[i].first == *m_value)
                selected = i;
        }
        setEntries(labels, selected);
    }

    QList<Item> m_items;
    std::optional<T> m_value;
    std::function<void(const T &)> m_onChanged;
};

} // namespace vuv::staff
