#pragma once

// The layout check every page, dialog, drawer and sheet of both areas is held
// to, at any window size and in either theme. It adds to the page facts what a
// person notices when a page does not fit its window:
//  - two visible siblings drawn over each other, two controls drawn over
//    each other that are not siblings,
//  - a widget larger than its parent that is not what a scroll area holds,
//  - a widget reaching past the window's left or right edge,
//  - a text cut inside a word or a number, cut with an ellipsis where the
//    page does not mean it to be, or a wrapped text shown in fewer lines than
//    it takes, or a label painted past the pill it stands in,
//  - a text (of a label or of a button) reading under 4.5:1 on what is behind
//    it (3:1 for large text),
//  - the texts of like items side by side (a bar's destinations, tabs)
//    running into each other,
//  - a warning printed while the page was laid out and painted.
// One grab of the window serves every check of a state.

#include "DrawnTexts.h"
#include "FootBars.h"
#include "PageFacts.h"
#include "PaintedTextCheck.h"

#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "features/shell/NavBars.h"
#include "features/shell/NavItem.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTextButton.h"
#include "ui/OverlayHost.h"
#include "ui/StripFade.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvSegmented.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTextOption>

#include <functional>

namespace vuv::test {

// A text may end in "…" where the page means it to be cut: the label (or a
// widget holding it) carries the dynamic property `vuvElides`. Everywhere else
// a cut text is a fault, with or without its ellipsis.
inline bool marksElision(const QWidget *w, const QWidget *top)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (p->property("vuvElides").toBool())
            return true;
        if (p == top)
            break;
    }
    return false;
}

// Whether a text `shown` for `text` is cut: shortened, with or without the
// ellipsis.
inline bool isCut(const QString &shown, const QString &text)
{
    return shown != text;
}

struct LayoutRules
{
    // Whether the text of `w` may be cut with an ellipsis. Default: where the
    // page marks it so.
    std::function<bool(const QWidget *w, const QWidget *top)> mayElide = marksElision;
};

// Whether `a` and `b`, siblings, may share pixels on purpose. Each case is a
// widget drawn over others by design:
//  - a shadow's or focus ring's Outset, stacked right under its target;
//  - the overlay layer (scrim, dialogs, sheets, snack bars) over the page;
//  - a floating bar (snack, toast) over the content, and a bar laid over a
//    page's foot (what either hides is for underFootBars() to judge);
//  - a staff page's sticky bar, laid over the page's body (HrPage's overlay);
//  - a layer that takes no input and covers all of its parent: an outline
//    drawn over a card's content, fireflies over the garden card;
//  - a badge of at most 24 × 24 on an avatar or an icon;
//  - the figures of the garden scene: the plant, the perch, the bird on it and
//    its speech bubble stand on each other's boxes; the bubble never on the
//    bird itself (where it answers a tap and its focus ring goes).
inline bool overlapsByDesign(const QWidget *a, const QWidget *b)
{
    static const QSet<QByteArray> scene{"vuv::employee::GardenPlant", "vuv::employee::Perch",
                                        "vuv::employee::TappableRevov", "vuv::employee::SpeechBubble"};
    if (scene.contains(a->metaObject()->className()) && scene.contains(b->metaObject()->className())) {
        for (const auto &[w, other] : {std::pair{a, b}, std::pair{b, a}})
            if (auto *bird = qobject_cast<const employee::TappableRevov *>(w);
                bird && qobject_cast<const employee::SpeechBubble *>(other))
                return !other->geometry().intersects(bird->tapArea().translated(bird->pos()));
        return true;
    }
    for (const auto &[w, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (qobject_cast<const Outset *>(w) || qobject_cast<const OverlayHost *>(w) ||
            qobject_cast<const FloatingBar *>(w) || qobject_cast<const FootBar *>(w))
            return true;
        if (auto *page = qobject_cast<const staff::HrPage *>(w->parentWidget()); page && page->overlay() == w)
            return true;
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->geometry() == w->parentWidget()->rect())
            return true;
        if (w->width() <= 24 && w->height() <= 24 &&
            (qobject_cast<const VuvAvatar *>(other) || qobject_cast<const VuvIcon *>(other)))
            return true;
    }
    return false;
}

// Whether `w` may reach outside its parent on purpose: the figures of the
// garden scene keep room around what they draw (a bird's box is wider than
// the bird), and reach into the scene's margin with it.
inline bool spillsByDesign(const QWidget *w)
{
    static const QSet<QByteArray> scene{"vuv::employee::GardenPlant", "vuv::employee::Perch",
                                        "vuv::employee::TappableRevov", "vuv::employee::SpeechBubble"};
    return scene.contains(w->metaObject()->className());
}

// Visible sibling widgets under `root` whose rectangles share pixels, as
// "<a> overlaps <b> by w×h in <parent>".
inline QStringList overlaps(QWidget &window, QWidget *root)
{
    QStringList out;
    QList<QWidget *> parents{root};
    parents += root->findChildren<QWidget *>();
    for (QWidget *parent : parents) {
        if (!parent->isVisibleTo(&window) || (parent != &window && parent->isWindow()))
            continue;
        // A scroll area's viewport, bars and corner are its own frame.
        if (qobject_cast<const QAbstractScrollArea *>(parent))
            continue;
        QList<QWidget *> kids;
        for (QObject *o : parent->children())
            if (auto *w = qobject_cast<QWidget *>(o);
                w && !w->isWindow() && w->isVisibleTo(&window) && !w->geometry().isEmpty())
                kids << w;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j) {
                const QRect shared = kids[i]->geometry().intersected(kids[j]->geometry());
                if (shared.isEmpty() || overlapsByDesign(kids[i], kids[j]))
                    continue;
                out << QStringLiteral("%1 overlaps %2 by %3×%4 in %5")
                           .arg(widgetName(kids[i]), widgetName(kids[j]))
                           .arg(shared.width())
                           .arg(shared.height())
                           .arg(widgetName(parent));
            }
    }
    return out;
}

// Whether `w` is a layer drawn over others by design (a shadow or ring, the
// overlay layer, a floating or foot bar, a staff page's sticky bar): what
// lies under it is for underFootBars() and the page's scrolling to judge.
inline bool layeredByDesign(const QWidget *w)
{
    if (qobject_cast<const Outset *>(w) || qobject_cast<const OverlayHost *>(w) ||
        qobject_cast<const FloatingBar *>(w) || qobject_cast<const FootBar *>(w))
        return true;
    auto *page = qobject_cast<const staff::HrPage *>(w->parentWidget());
    return page && page->overlay() == w;
}

// The controls under `root` drawn over each other that are not siblings (a
// control laid on a scroll area's frame over what it holds, one held by a
// layer laid over the page, such as a layer that takes no input), as "<a>
// overlaps <b> by w×h across parents". Only what their holders let show
// counts; siblings are overlaps()'s, and the bars drawn over the page by
// design are passed over.
inline QStringList controlsOverlapping(QWidget &window, QWidget *root)
{
    struct Seen
    {
        const QWidget *w;
        QRect shown;
    };
    QList<Seen> controls;
    for (const QWidget *c : root->findChildren<QWidget *>())
        if (isControl(c) && !c->isWindow() && c->isVisibleTo(&window))
            if (const QRect shown = shownPart(c, window); !shown.isEmpty())
                controls.append({c, shown});
    // The branches of `a` and `b` under their nearest common ancestor, and
    // whether a layer drawn over others by design lies on the way.
    const auto layered = [](const QWidget *a, const QWidget *b) {
        QList<const QWidget *> up;
        for (const QWidget *p = a; p; p = p->parentWidget())
            up.prepend(p);
        QList<const QWidget *> upB;
        for (const QWidget *p = b; p; p = p->parentWidget())
            upB.prepend(p);
        qsizetype i = 0;
        while (i < up.size() && i < upB.size() && up[i] == upB[i])
            ++i;
        if (i == up.size() || i == upB.size())
            return true; // one holds the other
        // The figures of the garden scene stand on each other.
        if (spillsByDesign(up[i]) && spillsByDesign(upB[i]))
            return true;
        for (qsizetype j = i; j < up.size(); ++j)
            if (layeredByDesign(up[j]))
                return true;
        for (qsizetype j = i; j < upB.size(); ++j)
            if (layeredByDesign(upB[j]))
                return true;
        return false;
    };
    QStringList out;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const Seen &a = controls[i];
            const Seen &b = controls[j];
            const QRect shared = a.shown & b.shown;
            if (shared.isEmpty() || a.w->parentWidget() == b.w->parentWidget() || layered(a.w, b.w))
                continue;
            out << QStringLiteral("%1 overlaps %2 by %3×%4 across parents")
                       .arg(widgetName(a.w), widgetName(b.w))
                       .arg(shared.width())
                       .arg(shared.height());
        }
    return out;
}

// The visible widgets under `root` wider or taller than their parent, which
// cuts them (spilled() takes such a child for content scrolled by hand): only
// what a scroll area holds, what a widget scrolls through itself by hand
// (marked `vuvScrolledByHand`), the bands a staff table scrolls sideways, and
// the garden's figures, may be.
inline QStringList largerThanTheirParent(QWidget &window, QWidget *root)
{
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const QWidget *parent = w->parentWidget();
        if (w->isWindow() || !parent || !w->isVisibleTo(&window) || spillsByDesign(w) ||
            qobject_cast<const Outset *>(w))
            continue;
        if (w->width() <= parent->width() && w->height() <= parent->height())
            continue;
        // A staff table moves its wide bands of columns sideways by hand; a
        // widget that moves its content through itself says so.
        if ((w->height() <= parent->height() && inHorizontalScroller(w, &window)) ||
            w->property("vuvScrolledByHand").toBool())
            continue;
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            area && area->viewport() == parent)
            continue;
        out << QStringLiteral("%1 %2×%3 is larger than its parent %4 %5×%6")
                   .arg(widgetName(w))
                   .arg(w->width())
                   .arg(w->height())
                   .arg(widgetName(parent))
                   .arg(parent->width())
                   .arg(parent->height());
    }
    return out;
}

// The visible widgets under `root` that begin left of the window's edge
// (those past the right edge: pastTheEdge).
inline QStringList beforeTheEdge(QWidget &window, QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->isWindow() || inHorizontalScroller(w, root) ||
            qobject_cast<const Outset *>(w))
            continue;
        const int left = w->mapTo(&window, QPoint(0, 0)).x();
        if (left < 0)
            out << QStringLiteral("%1 begins at %2").arg(widgetName(w)).arg(left);
    }
    return out;
}

// The scroll areas under `root` that scroll one way only whose content is cut
// the other way: a scroll bar took the room of a strip as high as its content
// (or as wide), or the strip is simply too small.
inline QStringList cutByScrollers(QWidget &window, QWidget *root)
{
    QStringList out;
    for (QScrollArea *area : root->findChildren<QScrollArea *>()) {
        QWidget *content = area->widget();
        if (!area->isVisibleTo(&window) || !content || !content->isVisibleTo(&window))
            continue;
        const QSize room = area->viewport()->size();
        if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && content->height() > room.height())
            out << QStringLiteral("%1 shows %2 of %3 px of %4's height%5")
                       .arg(widgetName(area))
                       .arg(room.height())
                       .arg(content->height())
                       .arg(widgetName(content), area->horizontalScrollBar()->isVisible()
                                                     ? QStringLiteral(" under its scroll bar")
                                                     : QString());
        if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && content->width() > room.width() &&
            !scrollsSideways(area))
            out << QStringLiteral("%1 shows %2 of %3 px of %4's width")
                       .arg(widgetName(area))
                       .arg(room.width())
                       .arg(content->width())
                       .arg(widgetName(content));
    }
    return out;
}

// What a person reads an item of a strip by: its text or accessible name,
// else its kind.
inline QString stripItemName(const QWidget *w)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && !button->text().isEmpty())
        return QStringLiteral("\"%1\"").arg(button->text());
    if (!w->accessibleName().isEmpty())
        return QStringLiteral("\"%1\"").arg(w->accessibleName());
    return widgetName(w);
}

// The sideways strips under `root` that show neither their start nor their
// selected item: each shows its first selected item (a checked button, or
// an item marked selected) whole, and its first item too unless the two
// cannot show together.
inline QStringList stripsPastTheirStart(QWidget &window, QWidget *root)
{
    QStringList out;
    for (QScrollArea *strip : root->findChildren<QScrollArea *>()) {
        QWidget *content = strip->widget();
        // The faded strips: a table's bands scroll sideways as their body does.
        if (!content || !strip->isVisibleTo(&window) || !content->isVisibleTo(&window) ||
            fadedStripEdges(strip) == Qt::Edges())
            continue;
        const int room = strip->viewport()->width();
        if (content->width() <= room || room <= 0)
            continue;
        const QWidget *first = nullptr;
        const QWidget *selected = nullptr;
        int firstX = 0;
        int selectedX = 0;
        for (const QWidget *w : content->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(content) || w->size().isEmpty())
                continue;
            const int x = w->mapTo(content, QPoint(0, 0)).x();
            if (isControl(w) && (!first || x < firstX)) {
                first = w;
                firstX = x;
            }
            if (isStripSelected(w) && (!selected || x < selectedX)) {
                selected = w;
                selectedX = x;
            }
        }
        const auto shows = [&](const QWidget *w) {
            const QRect box(w->mapTo(strip->viewport(), QPoint(0, 0)), w->size());
            return box.left() >= 0 && box.right() < room;
        };
        if (selected && !shows(selected))
            out << QStringLiteral("%1 hides its selected %2").arg(widgetName(strip), stripItemName(selected));
        // Both fit when the selected one ends short of the fade at the start.
        const int fade = std::min(28, room / 4);
        const bool together = !selected || selectedX + selected->width() <= room - fade;
        if (first && together && !shows(first))
            out << QStringLiteral("%1 shows past its start: its first %2 is out of view")
                       .arg(widgetName(strip), stripItemName(first));
    }
    return out;
}

// Where a wrapped label's text, laid out at the label's width as the label
// lays it out, goes to a new line between two characters that are not blanks:
// inside a word or a number ("2026–" over "27"). Shown as "2026–|27"; empty
// when every line ends at a blank.
inline QString brokenInsideAWord(const VuvLabel *label)
{
    const QString text = label->shownText();
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(label->textStyle().font());
    const qreal width = std::max<qreal>(1, label->contentsRect().width());
    QString found;
    const QString laid = layout.text();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int end = line.textStart() + line.textLength();
        if (found.isEmpty() && end > 0 && end < laid.size() && !laid.at(end - 1).isSpace() && !laid.at(end).isSpace() &&
            laid.at(end - 1) != QChar::LineSeparator && laid.at(end - 1) != QChar(0x2026)) {
            const int from = int(laid.lastIndexOf(QLatin1Char(' '), end - 1)) + 1;
            int to = int(laid.indexOf(QLatin1Char(' '), end));
            if (to < 0)
                to = int(laid.size());
            found = laid.mid(from, end - from) + QLatin1Char('|') + laid.mid(end, to - end);
        }
    }
    layout.endLayout();
    return found;
}

// The texts under `root` cut where the page does not mean them to be: one
// line ending in "…" (or wider than its box), a wrapped text broken inside a
// word or shown in fewer lines than it takes, a button's label shortened.
inline QStringList cutWhereNotMeant(QWidget &window, QWidget *root, const LayoutRules &rules = {})
{
    QStringList cut;
    for (VuvLabel *label : root->findChildren<VuvLabel *>()) {
        if (!label->isVisibleTo(&window) || label->text().trimmed().isEmpty())
            continue;
        const QFontMetricsF metrics(label->shownTextStyle().font());
        const qreal room = label->contentsRect().width();
        const QString shown = label->shownText();
        if (label->hasHeightForWidth()) {
            if (const QString broken = brokenInsideAWord(label); !broken.isEmpty())
                cut << QStringLiteral("%1 breaks \"%2\"").arg(widgetName(label), broken);
            // The lines the text takes at this width, clamped or not, must
            // all be inside the box: a box lower than them shows some lines
            // cut through and hides the rest without an ellipsis.
            const int needed = label->heightForWidth(label->width());
            if (label->height() + 1 < needed)
                cut << QStringLiteral("%1 is %2 px high for %3 px of lines")
                           .arg(widgetName(label))
                           .arg(label->height())
                           .arg(needed);
            if (isCut(shown, label->text()) && !rules.mayElide(label, root))
                cut << QStringLiteral("%1 in %2 reads \"%3\"").arg(widgetName(label), holderOf(label), shown);
        } else if (metrics.horizontalAdvance(shown) > room + 0.5) {
            cut << QStringLiteral("%1 overflows (%2 > %3)")
                       .arg(widgetName(label))
                       .arg(metrics.horizontalAdvance(shown))
                       .arg(room);
        } else if (isCut(shown, label->text()) && !rules.mayElide(label, root)) {
            cut << QStringLiteral("%1 in %2 reads \"%3\"").arg(widgetName(label), holderOf(label), shown);
        }
    }
    for (VuvButton *button : root->findChildren<VuvButton *>())
        if (button->isVisibleTo(&window) && isCut(button->shownLabel(), button->text()) &&
            !rules.mayElide(button, root))
            cut << QStringLiteral("%1 reads \"%2\"").arg(widgetName(button), button->shownLabel());
    // The staff dialogs' and bars' painted buttons draw their label on one
    // line, clipped by their box.
    for (staff::HrTextButton *button : root->findChildren<staff::HrTextButton *>()) {
        if (!button->isVisibleTo(&window) || button->text().trimmed().isEmpty() || button->isBusy())
            continue;
        const qreal label = QFontMetricsF(button->textStyle().font()).horizontalAdvance(button->text());
        if (label > button->width() + 0.5)
            cut << QStringLiteral("%1 \"%2\" is cut (%3 > %4)")
                       .arg(widgetName(button), button->text())
                       .arg(label)
                       .arg(button->width());
    }
    for (employee::TintButton *button : root->findChildren<employee::TintButton *>())
        if (button->isVisibleTo(&window) && button->shownLabel().contains(QChar(0x2026)) &&
            !rules.mayElide(button, root))
            cut << QStringLiteral("%1 reads \"%2\"").arg(widgetName(button), button->shownLabel());
    // A segmented control as narrow as its widest label cuts it.
    for (VuvSegmented *segmented : root->findChildren<VuvSegmented *>()) {
        const QList<SegmentOption> options = segmented->options();
        if (!segmented->isVisibleTo(&window) || options.isEmpty())
            continue;
        const qreal segment = segmented->segmentRect(0).width();
        // It paints a label, in bold when chosen, and the icon it shows
        // beside it (18 px and a gap of 6) in all but 16 px of its segment.
        qreal needed = 0;
        for (int i = 0; i < options.size(); ++i)
            needed = std::max(needed, TextBlock::measure(options[i].label,
                                                         vuvText(segmented->fontSize(), {.weight = 700}), 1e6, false)
                                              .width() +
                                          (segmented->showsIcon(i) ? 18 + 6 : 0) + 16);
        if (segment + 0.5 < needed)
            cut << QStringLiteral("%1 cuts its labels (segments %2 px for %3)")
                       .arg(widgetName(segmented))
                       .arg(segment)
                       .arg(needed);
    }
    // The label under a destination of the bottom bar or the rail, in the
    // size it is painted in, with the room the bar keeps clear beside it.
    for (NavItem *item : root->findChildren<NavItem *>()) {
        if (!item->isVisibleTo(&window))
            continue;
        const bool bar = qobject_cast<const BottomBar *>(item->parentWidget());
        const qreal inset = bar ? NavItem::labelInset : 2;
        const QString shown = TextBlock::elided(item->shownLabel(), item->labelStyle(), item->width() - 2 * inset);
        if (shown != item->shownLabel())
            cut << QStringLiteral("%1 \"%2\" reads \"%3\"").arg(widgetName(item), item->shownLabel(), shown);
    }
    for (StatusSelector *selector : root->findChildren<StatusSelector *>())
        for (int i = 0; selector->isVisibleTo(&window) && i < selector->count(); ++i)
            if (!selector->textFits(i))
                cut << QStringLiteral("%1 fades \"%2\"").arg(widgetName(selector), selector->segmentLabel(i));
    // An empty field's hint, which the line edit cuts by whole pixels in what
    // its style leaves of it after 2 px on each side.
    for (QLineEdit *edit : root->findChildren<QLineEdit *>()) {
        if (!edit->isVisibleTo(&window) || !edit->text().isEmpty() || edit->placeholderText().isEmpty() ||
            rules.mayElide(edit, root))
            continue;
        const int hint = QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText());
        QStyleOptionFrame option;
        option.initFrom(edit);
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
        if (hint > room)
            cut << QStringLiteral("%1 cuts its hint \"%2\" (%3 > %4)")
                       .arg(widgetName(edit), edit->placeholderText())
                       .arg(hint)
                       .arg(room);
    }
    return cut;
}

// The labels of a status picker's options painted past the pill they stand
// in (a label on two lines reaching into a capsule's round ends).
inline QStringList pastTheirPills(QWidget &window, QWidget *root, const GrabbedWindow &grab)
{
    QStringList out;
    for (const PaintedText &t : grab.texts) {
        const auto *selector = qobject_cast<const StatusSelector *>(t.widget);
        if (!selector || !selector->isVisibleTo(&window) || (selector != root && !root->isAncestorOf(selector)))
            continue;
        for (int i = 0; i < selector->count(); ++i)
            if (selector->segmentRect(i).contains(t.inked.center()) && !selector->segmentShape(i).contains(t.inked))
                out << QStringLiteral("%1 paints \"%2\" past its pill (%3, %4 %5×%6)")
                           .arg(widgetName(selector), t.shown)
                           .arg(t.inked.x())
                           .arg(t.inked.y())
                           .arg(t.inked.width())
                           .arg(t.inked.height());
    }
    return out;
}

// Whether a label painted in `ink` on a fill `fill` (see-through or not) of
// `button` reads well enough; "<button> <ink> on <ground>: <ratio>" when not.
// A button without a fill of its own (text or outlined) is read against what
// the grab shows behind it.
inline QString faintButton(QWidget &window, QWidget *button, QColor fill, const QColor &ink, const QImage &picture,
                           bool large = false)
{
    if (fill.alpha() < 255) {
        const QRect visible = button->visibleRegion().boundingRect();
        if (visible.isEmpty())
            return {};
        const QRect area(button->mapTo(&window, visible.topLeft()), visible.size());
        fill = composited(fill, groundBehind(picture, area, ink));
    }
    const QColor shown = composited(ink, fill);
    const double ratio = contrastRatio(shown, fill);
    if (ratio >= (large ? 3.0 : 4.5))
        return {};
    return QStringLiteral("%1 %2 on %3: %4").arg(widgetName(button), shown.name(), fill.name()).arg(ratio, 0, 'f', 2);
}

// The buttons under `root` whose label reads too faintly on their own fill:
// the design system's buttons and the staff dialogs' and bars' painted ones
// (such as an unsaved bar's save button, shown only while rows are unsaved).
inline QStringList faintButtons(QWidget &window, QWidget *root, const QImage &picture)
{
    QStringList faint;
    for (VuvButton *button : root->findChildren<VuvButton *>()) {
        if (!button->isVisibleTo(&window) || !button->isEnabled() || button->shownLabel().trimmed().isEmpty())
            continue;
        // Button labels are 14–15 px bold: not large text.
        if (QString f = faintButton(window, button, button->boxColor(), button->contentColor(), picture); !f.isEmpty())
            faint << f;
    }
    for (staff::HrTextButton *button : root->findChildren<staff::HrTextButton *>()) {
        if (!button->isVisibleTo(&window) || !button->isEnabled() || button->isBusy() ||
            button->text().trimmed().isEmpty())
            continue;
        const TextStyle &style = button->textStyle();
        const bool large = style.size >= 24 || (style.size >= 18.66 && style.weight >= 700);
        if (QString f = faintButton(window, button, button->fillColor(), button->labelColor(), picture, large);
            !f.isEmpty())
            faint << f;
    }
    return faint;
}

// The widgets under `root` reaching past either side of the window.
inline QStringList edgeFaults(QWidget &window, QWidget *root)
{
    return pastTheEdge(window, root) + beforeTheEdge(window, root);
}

// The layers drawn over a page's content (a sticky bar, a floating bar, a
// bar over the window's foot, a sideways strip's faded edge): what lies
// under them is not seen, whatever their see-through room for a shadow or a
// fade lets through to the window's picture.
inline QList<const QWidget *> coveringLayers(QWidget &window)
{
    QList<const QWidget *> covering = footBars(window);
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        const auto *page = qobject_cast<const staff::HrPage *>(w->parentWidget());
        if (page && page->overlay() == w && !covering.contains(w))
            covering << w;
        // A strip's faded edge cuts what lies under it on purpose: it shows
        // that the strip scrolls, and is not there to be read.
        if (w->property(kFadesStripEdge).toBool() && !covering.contains(w))
            covering << w;
    }
    return covering;
}

// The texts under `root`, of labels, of buttons and those widgets paint
// themselves, that read too faintly in `grab`.
inline QStringList contrastFaults(QWidget &window, QWidget *root, const QImage &picture,
                                  const QList<const QWidget *> &covering)
{
    return faintTexts(window, root, picture, covering) + faintButtons(window, root, picture);
}

inline QStringList contrastFaults(QWidget &window, QWidget *root, const QImage &picture)
{
    return contrastFaults(window, root, picture.convertToFormat(QImage::Format_RGB32), coveringLayers(window));
}

// Every layout fault of `window` showing `root` (the whole window when null),
// from one grab. Empty when a person would find nothing amiss.
inline QStringList layoutFaults(QWidget &window, QWidget *root = nullptr, const LayoutRules &rules = {})
{
    if (!root)
        root = &window;
    const GrabbedWindow grab = grabWithTexts(window);
    const QList<const QWidget *> covering = coveringLayers(window);
    return overlaps(window, root) + controlsOverlapping(window, root) + edgeFaults(window, root) +
           cutByScrollers(window, root) + stripsPastTheirStart(window, root) + spilled(root, 0, spillsByDesign) +
           largerThanTheirParent(window, root) + cutWhereNotMeant(window, root, rules) +
           contrastFaults(window, root, grab.picture, covering) +
           paintedTextFaults(window, root, grab, rules.mayElide, covering) + crowdedTexts(window, root, grab) +
           pastTheirPills(window, root, grab) + unreportedTextsUnder(*root) + underFootBars(window, root);
}

// Where a pop-up menu (a window of its own) reaches past either side of the
// window it was opened from: it hangs over the desktop beside it. (Below its
// foot is where a long list opens from a control near the bottom.)
inline QStringList hangsPastTheWindow(const QWidget &window, const QWidget &menu)
{
    QStringList out;
    const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect box = menu.geometry();
    if (box.right() > frame.right())
        out << QStringLiteral("%1 hangs %2 px past the window's right edge")
                   .arg(widgetName(&menu))
                   .arg(box.right() - frame.right());
    if (box.left() < frame.left())
        out << QStringLiteral("%1 hangs %2 px past the window's left edge")
                   .arg(widgetName(&menu))
                   .arg(frame.left() - box.left());
    return out;
}

// Every layout fault of a pop-up menu opened from `window`: its own (its
// entries whole and legible) and where it stands.
inline QStringList menuFaults(QWidget &window, QWidget &menu, const LayoutRules &rules = {})
{
    return layoutFaults(menu, &menu, rules) + hangsPastTheWindow(window, menu);
}

// Collects every warning and critical message printed while it lives (Qt's
// own, such as a painter used on a device it cannot paint, and the program's),
// and passes them on to the handler before it.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    WarningCatcher(const WarningCatcher &) = delete;
    WarningCatcher &operator=(const WarningCatcher &) = delete;

    // The messages caught since the last call.
    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_caught, {});
    }

private:
    static WarningCatcher *&current()
    {
        static WarningCatcher *catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        WarningCatcher *self = current();
        if (self && (type == QtWarningMsg || type == QtCriticalMsg)) {
            QMutexLocker lock(&self->m_mutex);
            self->m_caught << message;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    QMutex m_mutex;
    QStringList m_caught;
};

} // namespace vuv::test

// Fails the current test function when the window (or `root` in it) has a
// layout fault.
#define VUV_EXPECT_LAYOUT(window, ...)                                                                                 \
    do {                                                                                                               \
        const QStringList vuvFaults = ::vuv::test::layoutFaults((window), ##__VA_ARGS__);                              \
        QVERIFY2(vuvFaults.isEmpty(), qPrintable(vuvFaults.join(QStringLiteral("\n"))));                               \
    } while (false)
