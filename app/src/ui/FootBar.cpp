#include "ui/FootBar.h"

#include "ui/OverlayHost.h"

#include <QEvent>

namespace vuv {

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
