#pragma once

// The furniture every settings form shares: the card with its messages and
// "Save", the one- or two-column grid, the tap field and the switch row.

#include "features/staff/widgets/FlowGrid.h"
#include "features/staff/widgets/HrCard.h"
#include "ui/Pressable.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vuv {
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {
class HrSwitch;
}

namespace vuv::staff::settings {

// A form's card: title and subtitle, the controls, the messages of the last
// attempt, and "Unsaved changes" beside "Save". The button stays enabled;
// while busy it shows progress and ignores presses.
class FormCard : public HrCard
{
    Q_OBJECT
public:
    FormCard(const QString &title, const QString &subtitle, QWidget *controls, std::function<void()> onSave,
             QWidget *parent = nullptr);

    void setBusy(bool busy);
    void setDirty(bool dirty);
    // A save's answer was lost: the card says it checks where it says
    // "Unsaved changes" otherwise.
    void setChecking(bool checking);
    bool isChecking() const { return m_checking; }
    // A later save of the section waits for the one on its way: the card
    // says so where it says "Unsaved changes" otherwise.
    void setWaiting(bool waiting);
    bool isWaiting() const { return m_waiting; }
    void setMessages(const QStringList &messages);
    QStringList messages() const { return m_messages; }
    bool showsUnsaved() const;
    VuvButton *saveButton() const { return m_save; }

private:
    void showMark();

    bool m_dirty = false;
    bool m_checking = false;
    bool m_waiting = false;
    QStringList m_messages;
    QWidget *m_messageBox;
    QVBoxLayout *m_messageList;
    VuvLabel *m_unsaved;
    VuvButton *m_save;
};

// Children in two columns from 480 px of width, else one; each child is
// (width − 14 × (columns − 1)) / columns wide, 14 px apart both ways. Hidden
// children leave no gap: the others flow into their place.
class Grid : public FlowGrid
{
    Q_OBJECT
public:
    static constexpr int gap = 14;
    static int columnsFor(int width) { return width >= 480 ? 2 : 1; }

    // `columns` gives the column count for a width; columnsFor unless given.
    explicit Grid(QList<QWidget *> children, std::function<int(int)> columns = {}, QWidget *parent = nullptr);
    void setChildShown(QWidget *child, bool shown);
};

// A labelled box showing a value with a trailing icon; the whole box is one
// button. An optional help line follows it.
class TapField : public QWidget
{
    Q_OBJECT
public:
    TapField(const QString &label, char32_t icon, std::function<void()> onTap, const QString &help = {},
             QWidget *parent = nullptr);

    void setValueText(const QString &text);
    QString valueText() const { return m_value; }
    void setHelp(const QString &help);
    Pressable *box() const { return m_box; }

private:
    class Box;
    QString m_value;
    char32_t m_icon;
    Pressable *m_box;
    VuvLabel *m_help;
};

// A filled row with a bold title over a muted subtitle and a switch at the
// right, announced with the title.
class SwitchRow : public QWidget
{
    Q_OBJECT
public:
    SwitchRow(const QString &title, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    void setValue(bool value);
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    HrSwitch *toggle() const { return m_switch; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvLabel *m_subtitle;
    HrSwitch *m_switch;
};

// A muted caption above a group of controls ("Weekly offs").
VuvLabel *fieldCaption(const QString &text);

} // namespace vuv::staff::settings
