#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace vuv {
class VuvIcon;
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class HeadingLabel;

// The top bar of a page opened from another page: a "Back" arrow (or "Close"
// cross) running `onBack`, the title on one line, an optional subtitle line
// with its icon, and actions at the right.
class PushedBar : public QWidget
{
    Q_OBJECT
public:
    PushedBar(const QString &title, std::function<void()> onBack, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const std::optional<QString> &subtitle, std::optional<char32_t> icon = std::nullopt);
    // A cross labelled "Close" in place of the back arrow.
    void setClose(bool close);
    void addAction(QWidget *action);

    VuvIconButton *backButton() const { return m_back; }
    HeadingLabel *titleLabel() const { return m_title; }
    VuvLabel *subtitleLabel() const { return m_subtitle; }

private:
    VuvIconButton *m_back;
    HeadingLabel *m_title;
    QWidget *m_subtitleRow;
    VuvIcon *m_subtitleIcon;
    VuvLabel *m_subtitle;
    QHBoxLayout *m_row;
};

} // namespace vuv::employee
