#pragma once

// Facts of a rendered staff page that hold in every state, for the states
// that get no reference picture of their own: nothing shown pokes out of
// the widget that holds it (where it would be cut off without an ellipsis),
// and the page's ground is the theme's.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

namespace vuv::test {

// A focused field's caret stands still instead of blinking in and out of
// the pictures at whatever moment they are taken.
inline void steadyCaret()
{
    QApplication::setCursorFlashTime(0);
}

inline QString describe(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    return name;
}

// The visible widgets under `root` that reach outside their parent, which
// cuts them off where they do. What a scroll area holds is meant to be larger
// than its viewport, and is passed over (its own children are still looked at).
inline QStringList spilled(const QWidget *root, int slack = 0)
{
    QStringList out;
    const auto children = root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (!child->isVisible() || child->isWindow())
            continue;
        const auto *area = qobject_cast<const QAbstractScrollArea *>(root->parentWidget());
        // Content larger than its holder in a direction is scrolled through
        // it (by a scroll area or by hand), not cut by mistake.
        const bool scrolled =
            (area && area->viewport() == root) || child->width() > root->width() || child->height() > root->height();
        const QRect inside = root->rect().adjusted(-slack, -slack, slack, slack);
        if (!scrolled && !child->size().isEmpty() && !inside.contains(child->geometry()))
            out << QStringLiteral("%1 at (%2, %3) %4×%5 outside %6 %7×%8")
                       .arg(describe(child))
                       .arg(child->x())
                       .arg(child->y())
                       .arg(child->width())
                       .arg(child->height())
                       .arg(describe(root))
                       .arg(root->width())
                       .arg(root->height());
        out << spilled(child, slack);
    }
    return out;
}

// Whether `image` shows `colour` (within a step of rounding) at `point`.
inline bool showsAt(const QImage &image, QPoint point, const QColor &colour, int channel = 2)
{
    const QColor seen = image.pixelColor(point * image.devicePixelRatio());
    return std::abs(seen.red() - colour.red()) <= channel && std::abs(seen.green() - colour.green()) <= channel &&
           std::abs(seen.blue() - colour.blue()) <= channel;
}

} // namespace vuv::test

// Fails when something under `root` is cut off by its parent.
#define VUV_VERIFY_NOTHING_SPILLS(root)                                                                                \
    do {                                                                                                               \
        const QStringList vuvSpilled = ::vuv::test::spilled(root);                                                     \
        QVERIFY2(vuvSpilled.isEmpty(), qPrintable(vuvSpilled.join(QLatin1Char('\n'))));                                \
    } while (false)
