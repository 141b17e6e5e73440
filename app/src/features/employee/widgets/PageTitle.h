#pragma once

#include <QWidget>

#include <optional>

namespace vuv {
class VuvLabel;
}
class QBoxLayout;

namespace vuv::employee {

class HeadingLabel;

// The large title of a page of the employee shell, read as a heading, with an
// optional subtitle under it and an optional trailing widget at the right,
// aligned with the bottom of the title block.
class PageTitle : public QWidget
{
    Q_OBJECT
public:
    explicit PageTitle(const QString &title, const std::optional<QString> &subtitle = std::nullopt,
                       QWidget *trailing = nullptr, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const std::optional<QString> &subtitle);
    HeadingLabel *titleLabel() const { return m_title; }
    VuvLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTrailing();

    QBoxLayout *m_row;
    QWidget *m_trailing;
    HeadingLabel *m_title;
    VuvLabel *m_subtitle;
};

} // namespace vuv::employee
