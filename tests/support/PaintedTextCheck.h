#pragma once

// The texts widgets paint themselves (tabs, table cells and headers, month
// grids, chart labels, ID card faces, menu entries), heard of while a window
// is grabbed and held to what a label is held to: whole where the page does
// not mean to cut them, inside their room and their widget, legible on what
// the grab shows behind them.

#include "Contrast.h"
#include "PageFacts.h"

#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrTones.h"
#include "ui/PaintedText.h"
#include "ui/PopupMenu.h"
#include "ui/VuvLabel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace vuv::test {

// Listens to the texts painted while it lives.
class PaintedTextLog : public PaintedTextListener
{
public:
    PaintedTextLog() : m_before(listenToPaintedTexts(this)) {}
    ~PaintedTextLog() override { listenToPaintedTexts(m_before); }
    PaintedTextLog(const PaintedTextLog &) = delete;
    PaintedTextLog &operator=(const PaintedTextLog &) = delete;

    void painted(const PaintedText &text) override { m_texts << text; }
    const QList<PaintedText> &texts() const { return m_texts; }

private:
    PaintedTextListener *m_before;
    QList<PaintedText> m_texts;
};

// A grab of `window` and the texts its widgets painted into it.
struct GrabbedWindow
{
    QImage picture; // opaque
    QList<PaintedText> texts;
};

inline GrabbedWindow grabWithTexts(QWidget &window)
{
    PaintedTextLog log;
    QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {std::move(picture), log.texts()};
}

// Large text reads at 3:1: 24 px, or 18.66 px bold.
inline bool isLargeText(const QFont &font)
{
    const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return px >= 24 || (px >= 18.66 && font.weight() >= QFont::Bold);
}

// Whether `box`, painted by `w`, lies in the scrolling cells of a staff
// table's body: the table may cut the names of its frozen column, never a
// cell (a day's code, a count).
inline bool inTableCells(const QWidget *w, const QRectF &box)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto *table = qobject_cast<const staff::FrozenTable *>(p))
            return table->body() == w && box.left() >= table->frozenRect(0).right() + 1;
    return false;
}

// What is wrong with the painted texts of the widgets under `root`:
//  - cut ("…" or shortened) where the widget does not mean it (`mayElide`),
//  - one line wider than its room, or wrapped lines taller than it,
//  - reaching outside the widget that paints it (cut through its letters),
//  - too faint on what `picture` shows behind it, away from `covering`.
// Labels are checked as labels, and are passed over here.
inline QStringList paintedTextFaults(QWidget &window, QWidget *root, const GrabbedWindow &grab,
                                     const std::function<bool(const QWidget *, const QWidget *)> &mayElide,
                                     const QList<const QWidget *> &covering = {})
{
    QStringList out;
    for (const PaintedText &t : grab.texts) {
        const QWidget *w = t.widget;
        if (!w || qobject_cast<const VuvLabel *>(w) || t.shown.trimmed().isEmpty())
            continue;
        if ((w != root && !root->isAncestorOf(w)) || !w->isVisibleTo(&window))
            continue;
        const bool sideways = inHorizontalScroller(w, &window) || qobject_cast<const staff::FrozenTable *>(w);
        // Painted wholly outside the widget, a text is not seen (a table
        // paints its rows scrolled away too).
        const QRectF bounds(w->rect());
        if (!bounds.intersects(t.inked))
            continue;
        QString painter = widgetName(w);
        if (qstrcmp(w->metaObject()->className(), "QWidget") == 0)
            painter += QStringLiteral(" in ") + holderOf(w);
        const QString name = painter + QStringLiteral(" paints \"") + t.shown + QLatin1Char('"');
        if (t.shown != t.text && (!mayElide(w, root) || inTableCells(w, t.box)))
            out << QStringLiteral("%1 for \"%2\"").arg(name, t.text);
        // The bounding box Qt gives a line is up to a pixel wider than its advance.
        if (!t.wrapped && t.inked.width() > t.box.width() + 1.5)
            out << QStringLiteral("%1 wider than its room (%2 > %3)").arg(name).arg(t.inked.width()).arg(t.box.width());
        else if (t.wrapped && t.inked.height() > t.box.height() + 2)
            out << QStringLiteral("%1 taller than its room (%2 > %3)")
                       .arg(name)
                       .arg(t.inked.height())
                       .arg(t.box.height());
        // Lines keep a little air above and below their letters. What
        // scrolls sideways is cut at its sides on purpose.
        QRectF inside = bounds.adjusted(-0.5, -2, 0.5, 2);
        if (sideways)
            inside.adjust(-1e6, 0, 1e6, 0);
        // A menu longer than its window scrolls its entries through it.
        if (auto *menu = qobject_cast<const PopupMenu *>(w);
            menu && menu->sizeHint().height() >= PopupMenu::maxHeight && menu->height() >= PopupMenu::maxHeight)
            inside.adjust(0, -1e6, 0, 1e6);
        if (!inside.contains(t.inked))
            out << QStringLiteral("%1 outside its widget (%2, %3 %4×%5 in %6×%7)")
                       .arg(name)
                       .arg(t.inked.x())
                       .arg(t.inked.y())
                       .arg(t.inked.width())
                       .arg(t.inked.height())
                       .arg(w->width())
                       .arg(w->height());
        // A text drawn faint on purpose (a day that cannot be chosen), and
        // the register's muted tone, which marks cells that hold nothing and
        // days still to come, are marked as a disabled control's text is:
        // not meant to be read as the rest is.
        if (!w->isEnabled() || t.inactive || t.ink.rgb() == staff::HrTonesX::hr().muted.rgb())
            continue;
        const QRect visible = w->visibleRegion().boundingRect() & t.inked.toAlignedRect();
        if (visible.isEmpty())
            continue;
        QRegion seen(QRect(w->mapTo(&window, visible.topLeft()), visible.size()));
        for (const QWidget *layer : covering)
            if (layer != w && !layer->isAncestorOf(w))
                seen -= QRect(layer->mapTo(&window, QPoint(0, 0)), layer->size());
        QRect area;
        for (const QRect &piece : seen)
            if (piece.width() * piece.height() > area.width() * area.height())
                area = piece;
        if (area.isEmpty())
            continue;
        const QColor ground = groundBehind(grab.picture, area, t.ink);
        const QColor ink = composited(t.ink, ground);
        const double ratio = contrastRatio(ink, ground);
        if (ratio < (isLargeText(t.font) ? 3.0 : 4.5))
            out << QStringLiteral("%1 %2 on %3: %4").arg(name, ink.name(), ground.name()).arg(ratio, 0, 'f', 2);
    }
    return out;
}

// Like items side by side (a bar's destinations, a strip's tabs, a
// control's segments), each painting its own text: the texts of two of them
// on one line keep at least this far apart, or they read as one run of words.
inline constexpr qreal kTextsApart = 6;

// The texts under `root` painted by like siblings (same parent, same kind)
// that stand on one line closer than kTextsApart, or run into each other.
inline QStringList crowdedTexts(QWidget &window, QWidget *root, const GrabbedWindow &grab)
{
    struct Placed
    {
        const QWidget *widget;
        QString shown;
        QRectF inked; // in the window
    };
    QList<Placed> placed;
    for (const PaintedText &t : grab.texts) {
        const QWidget *w = t.widget;
        // Labels stand where their layouts put them, some run on by design
        // ("Meera watered your plant" · "6 Jun report").
        if (!w || qobject_cast<const VuvLabel *>(w) || !w->parentWidget() || t.shown.trimmed().isEmpty() ||
            !w->isVisibleTo(&window) || (w != root && !root->isAncestorOf(w)) || !QRectF(w->rect()).intersects(t.inked))
            continue;
        placed.append({w, t.shown, t.inked.translated(QPointF(w->mapTo(&window, QPoint(0, 0))))});
    }
    QStringList out;
    for (qsizetype i = 0; i < placed.size(); ++i)
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i];
            const Placed &b = placed[j];
            if (a.widget == b.widget)
                continue;
            if (a.widget->parentWidget() != b.widget->parentWidget() ||
                qstrcmp(a.widget->metaObject()->className(), b.widget->metaObject()->className()) != 0)
                continue;
            const qreal shared = std::min(a.inked.bottom(), b.inked.bottom()) - std::max(a.inked.top(), b.inked.top());
            if (shared < std::min(a.inked.height(), b.inked.height()) / 2)
                continue;
            const qreal apart = std::max(b.inked.left() - a.inked.right(), a.inked.left() - b.inked.right());
            if (apart < kTextsApart)
                out << QStringLiteral("%1 paints \"%2\" %3 px from \"%4\" of %5")
                           .arg(widgetName(a.widget), a.shown)
                           .arg(apart, 0, 'f', 1)
                           .arg(b.shown, widgetName(b.widget));
        }
    return out;
}

} // namespace vuv::test
