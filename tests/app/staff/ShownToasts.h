#pragma once

#include "features/staff/widgets/Toast.h"
#include "ui/Snack.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>

namespace vuv::test {

// Every staff toast that comes up while it exists, in order, also one that a
// later toast replaces, or the clock takes away, before a test could look.
struct ShownToasts : QObject
{
    QStringList texts;
    // Each one's look, in the same order: "done", "error" or "pending".
    QStringList tones;
    ShownToasts() { qApp->installEventFilter(this); }
    // The latest, or nothing yet: a toast may come up a turn of the event
    // loop after what it tells of, so a test may look before it does.
    QString lastText() const { return texts.isEmpty() ? QString() : texts.last(); }
    QString lastTone() const { return tones.isEmpty() ? QString() : tones.last(); }
    ~ShownToasts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *toast = qobject_cast<staff::Toast *>(watched)) {
                texts << toast->text();
                tones << (toast->isPending() ? QStringLiteral("pending")
                          : toast->isError() ? QStringLiteral("error")
                                             : QStringLiteral("done"));
            }
        return false;
    }
};

// Every snack that comes up while it exists, in order: one that the clock or
// a later snack takes away before a test could look is counted too.
struct ShownSnacks : QObject
{
    QStringList texts;
    ShownSnacks() { qApp->installEventFilter(this); }
    ~ShownSnacks() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *bar = qobject_cast<SnackBar *>(watched))
                texts << bar->message();
        return false;
    }
};

// The pending toasts in `window` that have not started leaving (showing, or
// waiting for their turn).
inline int pendingToasts(QWidget *window)
{
    int n = 0;
    for (const staff::Toast *toast : window->findChildren<staff::Toast *>())
        n += toast->isPending() && !toast->isLeaving();
    return n;
}

} // namespace vuv::test
