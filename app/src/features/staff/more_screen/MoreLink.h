#pragma once

#include "ui/Pressable.h"

#include <QString>

class QHBoxLayout;

namespace vuv {
class VuvAvatar;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

// One row of the More page: a leading icon or avatar, a title with a muted
// line below, optional widgets before the chevron; a tap goes to its path.
class MoreLink : public Pressable
{
    Q_OBJECT
public:
    MoreLink(char32_t icon, const QString &title, const QString &line, QWidget *parent = nullptr);
    // The account row: an avatar of `title` instead of an icon.
    MoreLink(const QString &title, const QString &line, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &line);
    QString title() const;
    QString line() const;
    // Placed before the chevron.
    void addTrailing(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    void build(QWidget *leading, const QString &title, const QString &line);

    VuvAvatar *m_avatar = nullptr;
    VuvLabel *m_title = nullptr;
    VuvLabel *m_line = nullptr;
    QHBoxLayout *m_row = nullptr;
};

} // namespace vuv::staff
