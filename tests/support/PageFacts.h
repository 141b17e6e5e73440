#pragma once

// What a person looking at a rendered page would notice, as facts a test can
// assert: a text cut without its ellipsis or broken inside a word, a text too
// faint on what lies behind it, a control running past the window's edge, a
// ground that ignores the theme, a widget cut off by the one that holds it. For
// the states of a page that are not worth a reference picture of their own.

#include "Contrast.h"

#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/widgets/TintButton.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrPage.h"
#include "theme/Theme.h"
#include "ui/Outset.h"
#include "ui/StatusSelector.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace vuv::test {

inline QString widgetName(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (auto *label = qobject_cast<const VuvLabel *>(w))
        name += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    else if (!w->accessibleName().isEmpty())
        name += QStringLiteral(" \"") + w->accessibleName() + QLatin1Char('"');
    return name;
}

// The class of the nearest widget holding `w` that is more than a plain
// QWidget: where a message says the text is.
inline QString holderOf(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qstrcmp(p->metaObject()->className(), "QWidget") != 0)
            return QString::fromLatin1(p->metaObject()->className());
    return {};
}

// Whether `area` really scrolls sideways and shows it: its scroll bar shows,
// or it is a strip that scrolls only sideways (a row of tabs or chips cut at
// the edge). A page that scrolls up and down with its sideways bar kept off
// does not: what runs past its side is simply out of reach.
inline bool scrollsSideways(const QAbstractScrollArea *area)
{
    const QScrollBar *bar = area->horizontalScrollBar();
    if (bar->maximum() <= 0)
        return false;
    return bar->isVisible() || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
}

// Whether `w` or one of its ancestors up to `top` is held by an area that
// scrolls sideways: what it holds may run past the edge on purpose.
inline bool inHorizontalScroller(const QWidget *w, const QWidget *top)
{
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (auto *area = qobject_cast<const QScrollArea *>(p); area && scrollsSideways(area))
            return true;
        // A staff table scrolls its columns sideways in bands of its own.
        if (qobject_cast<const staff::FrozenTable *>(p))
            return true;
    }
    return false;
}

// Whether `shown` is `text` shortened with an ellipsis at its end: what a
// person can tell was cut.
inline bool elided(const QString &shown, const QString &text)
{
    if (!shown.endsWith(QChar(0x2026)))
        return false;
    QString kept = shown.chopped(1);
    while (kept.endsWith(QLatin1Char(' ')))
        kept.chop(1);
    return text.startsWith(kept);
}

// The texts under `root` that do not show as the page means them to: cut
// (with `ellipsisAllowed`, only those cut without an ellipsis), broken inside a
// word, or wider than their box.
inline QStringList cutTexts(QWidget &window, QWidget *root, bool ellipsisAllowed = false)
{
    QStringList cut;
    for (VuvLabel *label : root->findChildren<VuvLabel *>()) {
        if (!label->isVisibleTo(&window) || label->text().trimmed().isEmpty())
            continue;
        const QFontMetricsF metrics(label->shownTextStyle().font());
        const qreal room = label->contentsRect().width();
        const QString shown = label->shownText();
        if (label->hasHeightForWidth()) {
            static const QRegularExpression blanks(QStringLiteral("\\s+"));
            for (const QString &word : label->text().split(blanks, Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > room + 0.5)
                    cut << QStringLiteral("%1 breaks \"%2\" (%3 > %4)")
                               .arg(widgetName(label), word)
                               .arg(metrics.horizontalAdvance(word))
                               .arg(room);
        } else if (metrics.horizontalAdvance(shown) > room + 0.5) {
            cut << QStringLiteral("%1 overflows (%2 > %3)")
                       .arg(widgetName(label))
                       .arg(metrics.horizontalAdvance(shown))
                       .arg(room);
        } else if (shown != label->text() && !label->property("vuvElides").toBool() &&
                   !(ellipsisAllowed && elided(shown, label->text()))) {
            cut << QStringLiteral("%1 reads \"%2\"").arg(widgetName(label), shown);
        }
    }
    for (VuvButton *button : root->findChildren<VuvButton *>())
        if (button->isVisibleTo(&window) && button->shownLabel() != button->text() &&
            !(ellipsisAllowed && elided(button->shownLabel(), button->text())))
            cut << QStringLiteral("%1 reads \"%2\"").arg(widgetName(button), button->shownLabel());
    for (employee::TintButton *button : root->findChildren<employee::TintButton *>())
        if (button->isVisibleTo(&window) && !ellipsisAllowed && button->shownLabel().contains(QChar(0x2026)))
            cut << QStringLiteral("%1 reads \"%2\"").arg(widgetName(button), button->shownLabel());
    for (StatusSelector *selector : root->findChildren<StatusSelector *>())
        for (int i = 0; selector->isVisibleTo(&window) && i < selector->count(); ++i)
            if (!selector->textFits(i))
                cut << QStringLiteral("%1 fades \"%2\"").arg(widgetName(selector), selector->segmentLabel(i));
    return cut;
}

// The colour behind a text drawn in `ink` over `area`: the commonest colour
// of the pixels that are not the text's own. Over a gradient every ground
// pixel differs and the glyphs' solid ink would otherwise win.
inline QColor groundBehind(const QImage &picture, const QRect &area, const QColor &ink)
{
    QHash<QRgb, int> counts;
    const QRect box = area.intersected(picture.rect());
    const QColor solid = ink.toRgb();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = picture.pixel(x, y) | 0xFF000000u;
            if (std::abs(qRed(p) - solid.red()) + std::abs(qGreen(p) - solid.green()) +
                    std::abs(qBlue(p) - solid.blue()) <=
                24)
                continue;
            ++counts[p];
        }
    const std::optional<QColor> ground = commonestColor(counts);
    return ground ? *ground : dominantColor(picture, area);
}

// The texts under `root` that read too faintly against what is drawn behind
// them in `picture` (a grab of `window`), as "<label> <ink> on <ground>: <ratio>".
// `covering` are layers drawn over the content (a sticky bar, a floating
// bar): what lies under them is not seen, whatever their see-through room for
// a shadow lets through to the window's picture.
inline QStringList faintTexts(QWidget &window, QWidget *root, const QImage &picture,
                              const QList<const QWidget *> &covering = {})
{
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    QStringList faint;
    for (VuvLabel *label : root->findChildren<VuvLabel *>()) {
        if (!label->isVisibleTo(&window) || !label->isEnabled() || label->shownText().trimmed().isEmpty())
            continue;
        const QRect visible = label->visibleRegion().boundingRect();
        if (visible.isEmpty())
            continue;
        QRegion seen(QRect(label->mapTo(&window, visible.topLeft()), visible.size()));
        for (const QWidget *layer : covering)
            if (layer != label && !layer->isAncestorOf(label))
                seen -= QRect(layer->mapTo(&window, QPoint(0, 0)), layer->size());
        if (seen.isEmpty())
            continue;
        // The largest piece left: on either side of a narrower bar the two
        // pieces' bounding box would take the bar in again.
        QRect area;
        for (const QRect &piece : seen)
            if (piece.width() * piece.height() > area.width() * area.height())
                area = piece;
        const QColor ground = groundBehind(opaque, area, label->effectiveColor());
        const QColor ink = composited(label->effectiveColor(), ground);
        const TextStyle &style = label->textStyle();
        const bool large = style.size >= 24 || (style.size >= 18.66 && style.weight >= 700);
        const double ratio = contrastRatio(ink, ground);
        if (ratio < (large ? 3.0 : 4.5))
            faint << QStringLiteral("%1 %2 on %3: %4")
                         .arg(widgetName(label), ink.name(), ground.name())
                         .arg(ratio, 0, 'f', 2);
    }
    return faint;
}

// The visible widgets under `root` that end past the right edge of `window`.
// A shadow's outset paints only where there is room, so it may reach further.
inline QStringList pastTheEdge(QWidget &window, QWidget *root)
{
    QStringList past;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->isWindow() || inHorizontalScroller(w, root) ||
            qobject_cast<const Outset *>(w))
            continue;
        // A dragged card's picture keeps room around it for its shadow; the
        // card itself is what must stay inside.
        int right = w->mapTo(&window, QPoint(w->width(), 0)).x();
        if (qobject_cast<const employee::FloatingCard *>(w))
            right -= employee::FloatingCard::kRoom;
        if (right > window.width())
            past << QStringLiteral("%1 ends at %2").arg(widgetName(w)).arg(right);
    }
    return past;
}

// Everything above for the page `root` shown in `window`, and the window's
// ground: dark under the dark theme, light under the light one. Empty when a
// person would find nothing amiss.
inline QStringList pageFaults(QWidget &window, QWidget *root = nullptr)
{
    if (!root)
        root = &window;
    const QImage picture = window.grab().toImage();
    // A staff page's sticky bar is drawn over the page's foot: what it covers is not seen.
    QList<const QWidget *> covering;
    for (const staff::HrPage *page : window.findChildren<staff::HrPage *>())
        if (page->overlay() && page->overlay()->isVisibleTo(&window))
            covering << page->overlay();
    QStringList faults =
        cutTexts(window, root, true) + faintTexts(window, root, picture, covering) + pastTheEdge(window, root);
    const QColor ground = dominantColor(picture.convertToFormat(QImage::Format_RGB32), picture.rect());
    const bool dark = theme().colors().isDark();
    if (dark != (relativeLuminance(ground) < 0.2))
        faults << QStringLiteral("the ground %1 ignores the %2 theme")
                      .arg(ground.name(), dark ? QStringLiteral("dark") : QStringLiteral("light"));
    return faults;
}

// For a part shown alone (a card, a sheet): its texts whole and legible.
// Its shadow may reach past its box and its ground is its own colour, so
// neither is asked about.
inline QStringList partFaults(QWidget &part)
{
    return cutTexts(part, &part, true) + faintTexts(part, &part, part.grab().toImage());
}

// A focused field's caret stands still instead of blinking in and out of
// the pictures at whatever moment they are taken.
inline void steadyCaret()
{
    QApplication::setCursorFlashTime(0);
}

// The visible widgets under `root` that reach outside their parent, which
// cuts them off where they do. What a scroll area holds is meant to be larger
// than its viewport, and is passed over (its own children are still looked at).
inline QStringList spilled(const QWidget *root, int slack = 0,
                           const std::function<bool(const QWidget *)> &byDesign = {})
{
    QStringList out;
    const auto children = root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (!child->isVisible() || child->isWindow() || (byDesign && byDesign(child)))
            continue;
        const auto *area = qobject_cast<const QAbstractScrollArea *>(root->parentWidget());
        // Content larger than its holder in a direction is scrolled through
        // it (by a scroll area or by hand), not cut by mistake.
        const bool scrolled =
            (area && area->viewport() == root) || child->width() > root->width() || child->height() > root->height();
        const QRect inside = root->rect().adjusted(-slack, -slack, slack, slack);
        if (!scrolled && !child->size().isEmpty() && !inside.contains(child->geometry()))
            out << QStringLiteral("%1 at (%2, %3) %4×%5 outside %6 %7×%8")
                       .arg(widgetName(child))
                       .arg(child->x())
                       .arg(child->y())
                       .arg(child->width())
                       .arg(child->height())
                       .arg(widgetName(root))
                       .arg(root->width())
                       .arg(root->height());
        out << spilled(child, slack, byDesign);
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

// Fails the current test function when a person would find something amiss
// on the page.
#define VUV_EXPECT_PAGE_FACTS(window, ...)                                                                             \
    do {                                                                                                               \
        const QStringList vuvFaults = ::vuv::test::pageFaults((window), ##__VA_ARGS__);                                \
        QVERIFY2(vuvFaults.isEmpty(), qPrintable(vuvFaults.join(QStringLiteral("\n"))));                               \
    } while (false)

// Fails when something under `root` is cut off by its parent.
#define VUV_VERIFY_NOTHING_SPILLS(root)                                                                                \
    do {                                                                                                               \
        const QStringList vuvSpilled = ::vuv::test::spilled(root);                                                     \
        QVERIFY2(vuvSpilled.isEmpty(), qPrintable(vuvSpilled.join(QLatin1Char('\n'))));                                \
    } while (false)
