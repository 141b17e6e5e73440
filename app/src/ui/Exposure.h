#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace vuv {

// Whether a widget can be seen at all: shown (itself and every ancestor, so
// not behind another branch), in a window that is not minimised and that the
// window system says is exposed (a window can be shown yet unmapped or fully
// covered). Endless animations run only while this holds and stop their
// timers otherwise, so an idle program takes no frames it cannot show.
class ExposureWatch : public QObject
{
    Q_OBJECT
public:
    // The watch of `widget`, made on first use and shared by everything that asks.
    static ExposureWatch *of(QWidget *widget);

    bool isSeen() const { return m_seen; }

signals:
    void seenChanged(bool seen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ExposureWatch(QWidget *widget);
    void attach();
    void reconsider();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_top;
    QPointer<QWindow> m_window;
    // Tracked from show and hide events, which also arrive (spontaneously)
    // when the window system minimises or restores the window.
    bool m_shown = false;
    bool m_seen = false;
};

} // namespace vuv
