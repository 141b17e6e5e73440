#pragma once

#include "theme/Theme.h"
#include "theme/Typography.h"

#include <QApplication>
#include <QFont>

namespace vuv::test {

// The desktop's text size changed while the program runs, the way the
// program hears of it: the scale, then the application's font at that scale
// (so every widget gets its font change, as in a running program), then the
// theme's change. A page that only follows one of the three is caught.
// Going out of scope puts the text and the application's font back.
class DesktopText
{
public:
    explicit DesktopText(qreal scale) : m_font(QApplication::font()) { follow(scale); }
    ~DesktopText()
    {
        setTextScale(1.0);
        QApplication::setFont(m_font);
        emit theme().changed();
    }
    DesktopText(const DesktopText &) = delete;
    DesktopText &operator=(const DesktopText &) = delete;

    static void follow(qreal scale)
    {
        setTextScale(scale);
        QApplication::setFont(theme().text()[TextRole::bodyMedium].font());
        emit theme().changed();
    }

private:
    QFont m_font;
};

} // namespace vuv::test
