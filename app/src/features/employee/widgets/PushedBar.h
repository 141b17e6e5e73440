#pragma once

#include <QList>
#include <QPointer>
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
    // Keeps the back button's left edge and the last action's right edge on
    // those of `column`'s contents (the page's cards), wherever the page lays
    // them out;
    // none: the bar's own padding. The page's width is not held to it.
    void alignWith(QWidget *column);

    VuvIconButton *backButton() const { return m_back; }
    HeadingLabel *titleLabel() const { return m_title; }
    VuvLabel *subtitleLabel() const { return m_subtitle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void align();
    // Beside the title, or on a row under it where the title would be cut.
    void placeActions();
    // How much wider than its own padding the bar's sides are now.
    int aligningWidth() const;

    VuvIconButton *m_back;
    HeadingLabel *m_title;
    QWidget *m_subtitleRow;
    VuvIcon *m_subtitleIcon;
    VuvLabel *m_subtitle;
    QHBoxLayout *m_row;
    QHBoxLayout *m_lowerRow;
    QList<QPointer<QWidget>> m_actions;
    bool m_lowered = false;
    QPointer<QWidget> m_column;
};

} // namespace vuv::employee
