#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vuv::staff {

// Lets a branch page reload its data each time it comes back to the front of
// the staff shell, but not on its first showing. The page forwards its
// RoutePage::shownAgain() here; a page that was built while its branch was
// hidden (so the router never counts it as shown) fires on its first showing.
// onShow runs on a later turn of the event loop, after the frame that shows
// the page, and only while the page still exists.
//
//   class PayrollScreen : public QWidget, public RoutePage {
//       RefreshOnShow *m_refresh = new RefreshOnShow(this, [this] { reload(); });
//       void shownAgain() override { m_refresh->shownAgain(); }
//   };
class RefreshOnShow : public QObject
{
    Q_OBJECT
public:
    RefreshOnShow(QWidget *page, std::function<void()> onShow);

    void shownAgain();
    // How often onShow has run.
    int fired() const { return m_fired; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkBuiltHidden();
    void fire();

    QPointer<QWidget> m_page;
    std::function<void()> m_onShow;
    bool m_checked = false;
    bool m_waitingFirstShow = false;
    int m_fired = 0;
};

} // namespace vuv::staff
