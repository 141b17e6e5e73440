#pragma once

// The rows of the account page's cards: a garden setting (title over a line,
// a control at the end) and a settings row (icon, label, trailing element).
// A row with a tap action takes focus and answers Enter and Space; one
// without is inert, and only its control reacts.

#include "theme/ColorRoles.h"
#include "ui/Pressable.h"

#include <functional>
#include <optional>

class QHBoxLayout;

class QBoxLayout;

namespace vuv {
class VuvIcon;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class AccountRow : public Pressable
{
    Q_OBJECT
public:
    explicit AccountRow(QWidget *parent = nullptr);
    void setAction(std::function<void()> onTap);
    void setHairline(bool hairline);
    bool hasHairline() const { return m_hairline; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    bool m_hairline = true;
};

class GardenSettingRow : public AccountRow
{
    Q_OBJECT
public:
    GardenSettingRow(const QString &title, const QString &line, QWidget *control, QWidget *parent = nullptr);
    void setTitle(const QString &title);
    void setLine(const QString &line);
    QString title() const;
    QString line() const;
    QWidget *control() const { return m_control; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void nameControl();
    void keepWordsWhole();
    void placeControl();
    VuvLabel *m_title;
    VuvLabel *m_line;
    QWidget *m_control;
    QBoxLayout *m_row;
    int m_longestWord = 0;
};

class SettingsRow : public AccountRow
{
    Q_OBJECT
public:
    // `colorRole`: icon and label in that colour of the theme shown (the
    // sign-out row's error colour).
    SettingsRow(char32_t icon, const QString &label, QWidget *trailing, QWidget *parent = nullptr,
                QColor ColorRoles::*colorRole = nullptr);
    void setLabel(const QString &label);
    QString label() const;
    QWidget *trailing() const { return m_trailing; }
    VuvIcon *icon() const { return m_icon; }
    // On a row too narrow for the label and the control's minimum width side
    // by side, the control takes a line of its own under the label, where it
    // has the row's whole width.
    void setTrailingWraps(bool wraps);
    bool trailingWrapped() const { return m_wrapped; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void keepLabelWhole();
    void placeTrailing();

    VuvIcon *m_icon;
    VuvLabel *m_label;
    QWidget *m_trailing;
    QHBoxLayout *m_line = nullptr;
    bool m_wraps = false;
    bool m_wrapped = false;
};

// The chevron that ends a row leading to another page.
QWidget *chevron();

} // namespace vuv::employee
