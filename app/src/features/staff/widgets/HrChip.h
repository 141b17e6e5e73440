#pragma once

#include "ui/Pressable.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace vuv::staff {

class DelayTriangle;

// Fill, text and outline of a selected chip.
struct HrChipColors
{
    QColor fill;
    QColor text;
    std::optional<QColor> outline;
};

// A round-ended filter chip 32 high. Selected: `selectedColors`, or inverted
// (onSurface fill, surface text); otherwise the card tone with an outline.
// Reads as a button with its label and whether it is selected.
class HrChip : public Pressable
{
    Q_OBJECT
public:
    explicit HrChip(const QString &label, bool selected = false, QWidget *parent = nullptr);

    QString label() const { return text(); }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    void setOnTap(std::function<void()> onTap) { setOnPressed(std::move(onTap)); }
    // Shows a delay triangle before the label.
    void setLeadingTriangle(bool shown);
    void setSelectedColors(std::optional<HrChipColors> colors);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void interactionUpdated() override
    {
        ringOutside(height() / 2.0);
        update();
    }

private:
    DelayTriangle *m_leading = nullptr;
    std::optional<HrChipColors> m_selectedColors;
};

// The department filter: "All", the five built-in departments ("Web",
// "Digital", "Sales", "Accounts", "Operations") and then every other
// non-empty department of the page's data, once each, wrapping onto further
// lines. A tap on the selected chip, or on "All", reports none.
class DeptChips : public QWidget
{
    Q_OBJECT
public:
    static const QStringList &builtInDepartments();
    // The departments in chip order: the built-in ones, then the new ones of `departments`.
    static QStringList chipDepartments(const QStringList &departments);
    static QString chipLabel(const QString &department);

    explicit DeptChips(QWidget *parent = nullptr);

    void setDepartments(const QStringList &departments);
    void setSelected(const std::optional<QString> &department);
    void setOnChanged(std::function<void(const std::optional<QString> &)> onChanged)
    {
        m_onChanged = std::move(onChanged);
    }
    QList<HrChip *> chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    int place(int width, bool apply) const;

    QStringList m_departments;
    std::optional<QString> m_selected;
    std::function<void(const std::optional<QString> &)> m_onChanged;
    QList<HrChip *> m_chips;
};

} // namespace vuv::staff
