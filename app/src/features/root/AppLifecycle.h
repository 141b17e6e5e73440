#pragma once

#include <QObject>

namespace vuv {

// Whether the program is in the background: every window of it hidden or
// minimised. A window that merely lost the focus is still in the foreground.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit AppLifecycle(QObject *parent = nullptr);
    ~AppLifecycle() override;

    // Starts in the foreground: the program is starting up, not returning.
    bool isBackground() const { return m_background; }
    // Looks at the windows now; emits when the answer changed.
    void check();

    // True when no normal or dialog window of the program is shown unminimised.
    static bool allWindowsAway();

signals:
    void paused();
    void resumed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_background;
    bool m_checkQueued = false;
};

} // namespace vuv
