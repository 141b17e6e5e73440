#pragma once

#include <QScrollArea>
#include <QString>

namespace vuv {
class VuvButton;
}

namespace vuv::staff {

// What HR sees on a page or card that needs an administrator.
class AdminsOnly : public QScrollArea
{
    Q_OBJECT
public:
    explicit AdminsOnly(const QString &what, bool compact = false, QWidget *parent = nullptr);

    static QString explanation(const QString &what);
    // Null when compact.
    VuvButton *backButton() const { return m_back; }

private:
    VuvButton *m_back = nullptr;
};

} // namespace vuv::staff
