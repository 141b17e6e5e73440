#include "ui/FootBar.h"

#include "ui/OverlayHost.h"

#include <QEvent>
#include <QPointer>

namespace vuv {
namespace {

constexpr char kCountsAsFoot[] = "vuvCountsAsFoot";

// Lives on a widget that counts as a foot and has the snacks placed again
// whenever it, or anything holding it, comes, goes, moves or grows.
class FootWatch : public QObject
{
public:
    explicit FootWatch(QWidget *w) : QObject(w), m_widget(w)
    {
        w->setProperty(kCountsAsFoot, true);
        watch();
    }
    ~FootWatch() override { OverlayHost::placeEveryBarAgainSoon(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
            watch();
            OverlayHost::placeEveryBarAgain();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            OverlayHost::placeEveryBarAgain();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watch()
    {
        for (QWidget *w = m_widget; w && !w->isWindow(); w = w->parentWidget()) {
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    }

    QPointer<QWidget> m_widget;
};

} // namespace

void countAsFoot(QWidget *w)
{
    if (w && !countsAsFoot(w))
        new FootWatch(w);
}

bool countsAsFoot(const QWidget *w)
{
    return w && w->property(kCountsAsFoot).toBool();
}

FootBar::FootBar(QWidget *parent) : QWidget(parent)
{
    watchAncestors();
}

FootBar::~FootBar()
{
    // Gone from the window: the snack may come down again. Queued, since the
    // bar is still among its window's children now.
    OverlayHost::placeEveryBarAgainSoon();
}

void FootBar::watchAncestors()
{
    for (QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

void FootBar::follow(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        OverlayHost::placeEveryBarAgain();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        OverlayHost::placeEveryBarAgain();
        break;
    default:
        break;
    }
}

bool FootBar::event(QEvent *event)
{
    follow(event);
    return QWidget::event(event);
}

bool FootBar::eventFilter(QObject *watched, QEvent *event)
{
    follow(event);
    return QWidget::eventFilter(watched, event);
}

} // namespace vuv
