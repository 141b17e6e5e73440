#pragma once

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace vuv {

// The router's widget: the pages, and above them the overlay slot. While an
// overlay is set it covers everything and the pages beneath are hidden: no
// input, no focus, nothing for a screen reader; they keep their state, and the
// focus they had comes back when the overlay goes.
class RouterView : public QWidget
{
    Q_OBJECT
public:
    explicit RouterView(QWidget *parent = nullptr);

    QStackedWidget *content() const { return m_content; }
    QWidget *overlay() const { return m_overlay; }
    // Takes ownership; nullptr clears the slot.
    void setOverlay(QWidget *overlay);

signals:
    void backRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStackedWidget *m_content;
    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_focusBeforeOverlay;
};

} // namespace vuv
