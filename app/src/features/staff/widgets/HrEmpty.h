#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {
class VuvButton;
}

namespace vuv::staff {

// An empty state inside a staff page: a muted icon, a title, one line of
// explanation and, when a label is given, one small tonal button.
class HrEmpty : public QWidget
{
    Q_OBJECT
public:
    HrEmpty(char32_t icon, const QString &title, const QString &body, const QString &actionLabel = {},
            std::function<void()> onAction = {}, QMargins padding = QMargins(20, 48, 20, 48),
            QWidget *parent = nullptr);

    VuvButton *actionButton() const { return m_button; }

private:
    VuvButton *m_button = nullptr;
};

} // namespace vuv::staff
