#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {
class Pressable;
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

// A labelled date box of the profile form: the day as "d MMM y", or "Not set"
// in a lighter weight. The whole box is one button (pointer, Enter, Space)
// that asks for a day; a clearable field that holds a day shows a clear
// button instead of the calendar icon, and Delete or Backspace on the box
// clears it too. An error turns the label and the outline to the error colour
// and stands below the box.
class DateField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxHeight = 44;

    DateField(const QString &label, bool clearable, std::function<void()> onPick, std::function<void()> onClear = {},
              QWidget *parent = nullptr);

    // A day key, or none.
    void setDay(const std::optional<QString> &dayKey);
    void setError(const std::optional<QString> &error);
    std::optional<QString> error() const { return m_error; }

    QString label() const { return m_labelText; }
    // What the box shows: the day or "Not set".
    QString valueText() const;
    Pressable *box() const;
    // Shown only while a clearable field holds a day.
    VuvIconButton *clearButton() const { return m_clear; }
    VuvLabel *errorLine() const { return m_errorLine; }

private:
    class Box;
    void refresh();

    QString m_labelText;
    bool m_clearable;
    std::optional<QString> m_day;
    std::optional<QString> m_error;
    std::function<void()> m_onClear;
    VuvLabel *m_label;
    Box *m_box;
    VuvIconButton *m_clear = nullptr;
    VuvLabel *m_errorLine;
};

} // namespace vuv::staff
