#pragma once

#include <QString>
#include <QWidget>

namespace vuv {
class VuvAvatar;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

// An initials avatar beside a name and an optional subtitle (monospaced for
// codes), each on one line with an ellipsis.
class PersonCell : public QWidget
{
    Q_OBJECT
public:
    explicit PersonCell(const QString &name, const QString &subtitle = {}, bool monoSubtitle = false,
                        int avatarSize = 34, qreal nameSize = 14, QWidget *parent = nullptr);

    void setPerson(const QString &name, const QString &subtitle);
    VuvLabel *nameLabel() const { return m_name; }
    // Hidden when the subtitle is empty.
    VuvLabel *subtitleLabel() const { return m_subtitle; }

private:
    VuvAvatar *m_avatar;
    VuvLabel *m_name;
    VuvLabel *m_subtitle;
};

} // namespace vuv::staff
