/*
 * Paints a fading background behind a child held in a width-limited frame, reading the surface
 * colour from the theme at each paint.
 */
#include "features/employee/widgets/StickyBar.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "widgets/PageFrame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

StickyBar::StickyBar(QWidget *child, int maxWidth, QWidget *parent)
    : FootBar(parent), m_frame(new PageFrame(child, maxWidth))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_frame);
    followTheme(this);
}

void StickyBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor surface = theme().colors().surface;
    QLinearGradient fade(0, 0, 0, height());
    // The surface colour at zero alpha, so only opacity changes; in a bar 100 px high it is solid
    // from 30 px down.
    fade.setColorAt(0, withAlpha(surface, 0));
    fade.setColorAt(0.3, surface);
    fade.setColorAt(1, surface);
    p.fillRect(rect(), fade);
}

} // namespace vuv::employee
