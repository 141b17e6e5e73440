#pragma once

#include "features/staff/widgets/Toast.h"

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
    ShownToasts() { qApp->installEventFilter(this); }
    ~ShownToasts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *toast = qobject_cast<staff::Toast *>(watched))
                texts << toast->text();
        return false;
    }
};

} // namespace vuv::test
