#include "ui/FootBar.h"

#include "ui/OverlayHost.h"

#include <QEvent>
#include <QPointer>

namespace vuv {
namespace {

constexpr char kCountsAsFoot[] = "vuvCountsAsFoot";
constexpr char kFootWatchName[] = "vuvFootWatch";

// Lives on a bar, or a widget that counts as a foot, and has the snacks
// placed again whenever it, or anything holding it, comes, goes, moves or
// grows: it moves on screen without hearing of it (its page cross-fades, a
// stack switches). A new parent is watched in turn.
class FootWatch : public QObject
{
public:
    FootWatch(QWidget *w, bool countsAsFoot) : QObject(w), m_widget(w)
    {
        setObjectName(QString::fromLatin1(kFootWatchName));
        if (countsAsFoot)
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
        // Itself too while it has no parent yet (and so is a window of its
        // own): its new parent is heard of only through it.
        m_widget->removeEventFilter(this);
        m_widget->installEventFilter(this);
        for (QWidget *w = m_widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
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
        new FootWatch(w, true);
}

void stopCountingAsFoot(QWidget *w)
{
    if (!countsAsFoot(w))
        return;
    w->setProperty(kCountsAsFoot, false);
    // Deleted on a later turn: this may run while Qt walks the widget's
    // children (showing or hiding them), where a child deleted now would be
    // read after it is gone. Unnamed, it is not taken for a new watch.
    if (QObject *watch = w->findChild<QObject *>(QString::fromLatin1(kFootWatchName), Qt::FindDirectChildrenOnly)) {
        watch->setObjectName(QString());
        watch->deleteLater();
    }
}

bool countsAsFoot(const QWidget *w)
{
    return w && w->property(kCountsAsFoot).toBool();
}

FootBar::FootBar(QWidget *parent) : QWidget(parent)
{
    new FootWatch(this, false);
}

} // namespace vuv
