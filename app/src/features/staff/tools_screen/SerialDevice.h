#pragma once

#include <QWidget>

#include <functional>

namespace vuv {
class VuvButton;
}

namespace vuv::staff::tools {

// A page without function: serial devices are not supported in this build;
// it points to the biometric import instead.
class SerialDevice : public QWidget
{
    Q_OBJECT
public:
    SerialDevice(bool wide, std::function<void()> useBiometricImport, QWidget *parent = nullptr);
    VuvButton *useImportButton() const { return m_useImport; }
    bool isWide() const { return m_wide; }
    // Wide: the card at the left of the log; narrow: above it.
    void setWide(bool wide);

private:
    void applyWide();

    bool m_wide;
    QWidget *m_card;
    VuvButton *m_useImport;
};

} // namespace vuv::staff::tools
