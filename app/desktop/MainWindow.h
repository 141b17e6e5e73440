#pragma once

#include <QMainWindow>

namespace vuv::host {

// The program's one window. It keeps no state: the application fills it.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    static constexpr QSize initialSize{1280, 820};
    static constexpr QSize minimumSize{360, 560};
};

} // namespace vuv::host
