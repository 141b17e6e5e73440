#pragma once

#include <QMainWindow>

class QScreen;

namespace vuv::host {

// The program's one window. It keeps no state: the application fills it.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    // Opens on `screen` (the primary one when null), at its first size there.
    explicit MainWindow(QScreen *screen = nullptr, QWidget *parent = nullptr);

    static constexpr QSize initialSize{1280, 820};
    static constexpr QSize minimumSize{360, 560};
    // Room kept for the window's frame and title bar, which the desktop adds
    // around the size asked for.
    static constexpr int frameAllowance = 48;

    // initialSize where it fits the screen's free area (`available`, its
    // panels left out), else as much as fits with room for the frame; never
    // under minimumSize.
    static QSize firstSize(const QRect &available);
};

} // namespace vuv::host
