#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace vuv {
class VuvLabel;
}

namespace vuv::staff {

// A card heading: an optional icon in primary, the title (16 px, 15 beside
// an icon) and an optional subtitle under it.
class CardTitle : public QWidget
{
    Q_OBJECT
public:
    explicit CardTitle(const QString &title, const QString &subtitle = {}, std::optional<char32_t> icon = std::nullopt,
                       QWidget *parent = nullptr);

    VuvLabel *titleLabel() const { return m_title; }
    VuvLabel *subtitleLabel() const { return m_subtitle; }

private:
    VuvLabel *m_title;
    VuvLabel *m_subtitle = nullptr;
};

} // namespace vuv::staff
