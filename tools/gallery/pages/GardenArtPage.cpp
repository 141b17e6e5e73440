// The garden's drawn figures, as the art sheets show them. Render it with
// reduced motion on (VUV_REDUCED_MOTION=1) to see every figure at rest: the
// plants lean +2°, the sprout +3°, the "z" marks stand half-way.
#include "Gallery.h"

#include "features/employee/garden/Flower.h"
#include "features/employee/garden/SeedPacket.h"
#include "features/employee/garden_art/Ambience.h"
#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/garden_art/GardenPlant.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "theme/Theme.h"

#include <QPainter>

using namespace vuv;
using namespace vuv::employee;
using namespace Qt::StringLiterals;

namespace {

// Returns figure and caption as one widget, so a grid counts them as a single cell.
QWidget *tile(QWidget *figure, const QString &text)
{
    return gallery::column({figure, gallery::caption(text)}, 4);
}

// Picks the flower by its place in the list, so reordering Flower::all() silently puts another
// flower under the captions that call this one rare. The reference is good only as long as the
// list behind it lives.
const Flower &marigold()
{
    return Flower::all()[6];
}

// Also chosen by position, as the second entry; it stands for the ordinary flowers next to the
// rare one.
const Flower &gulmohar()
{
    return Flower::all()[1];
}

QWidget *moods()
{
    const QList<std::pair<RevovMood, QString>> all{{RevovMood::happy, u"happy"_s},
                                                   {RevovMood::open, u"open"_s},
                                                   {RevovMood::shades, u"shades"_s},
                                                   {RevovMood::sleepy, u"sleepy"_s}};
    // Both rows are filled in the same loop, so each capped figure lands directly below the bare
    // one in the same mood.
    QList<QWidget *> bare, capped;
    // One cap is enough here, since caps() goes through them all.
    const Cosmetic &cap = Cosmetic::all()[0];
    for (const auto &[mood, name] : all) {
        bare.append(tile(new Revov(mood), name));
        capped.append(tile(new Revov(mood, cap), name + u" · "_s + cap.name));
    }
    return gallery::grid({bare, capped}, 8, 8);
}

QWidget *caps()
{
    QList<QWidget *> row;
    for (const Cosmetic &cap : Cosmetic::all())
        row.append(tile(new Revov(RevovMood::happy, cap), cap.name));
    return gallery::grid({row}, 0, 8);
}

QWidget *perchAndBubbles()
{
    auto *perch = tile(new Perch(150), u"Perch (150)"_s);
    auto *shortBubble = tile(new SpeechBubble(u"Good morning!"_s, 200), u"short, max 200"_s);
    // The text is long enough to need several lines at a width of 200, and the tags in it must
    // appear as typed: a bubble that read them as markup would show bold text instead.
    auto *longBubble = tile(new SpeechBubble(u"You filed yesterday's report on time. Three more days and the "
                                             u"Marigold blooms. <b>not bold</b>"_s,
                                             200),
                            u"long, max 200 (markup stays text)"_s);
    auto *celebration = tile(new SpeechBubble(u"Watered! See you tomorrow."_s, 160), u"max 160"_s);
    return gallery::row({perch, shortBubble, longBubble, celebration}, 24, Qt::AlignTop);
}

QWidget *plants()
{
    QList<QList<QWidget *>> rows;
    // The loop runs over pointers because a braced list cannot hold references, and this way the
    // flowers are not copied.
    for (const Flower *flower : {&gulmohar(), &marigold()}) {
        QList<QWidget *> row;
        // The three bud states become the columns and the two flowers the rows, six plants in all.
        // The list is a temporary, but a range-for keeps it alive until the loop ends.
        for (const auto &[head, name] : QList<std::pair<BudState, QString>>{
                 {BudState::none, u"no head"_s}, {BudState::bud, u"bud"_s}, {BudState::bloom, u"bloom"_s}})
            row.append(tile(new GardenPlant(*flower, {.head = head, .potLabel = flower->name, .watered = true}),
                            flower->name + u" · "_s + name));
        rows.append(row);
    }
    return gallery::grid(rows, 4, 4);
}

QWidget *flowerDots()
{
    QList<QWidget *> album, sizes;
    // The album dots are all drawn at 46 px with a glow of 0, so the flowers differ only in their
    // own drawing.
    for (const Flower &f : Flower::all())
        album.append(tile(new FlowerDot(f, 46, 0, QColor::fromRgbF(0, 0, 0, 0.08)), f.name));
    const Flower &m = marigold();
    sizes.append(tile(new FlowerDot(m, 46), u"rare 46 (ID card)"_s));
    // The third argument is the glow. It ranges from 0.1 here to 5 in the next two samples, and
    // where it is left out the default applies.
    sizes.append(tile(new FlowerDot(gulmohar(), 28, 0.1), u"28, glow 0.1"_s));
    sizes.append(tile(new FlowerDot(gulmohar(), 26, 5), u"26, glow 5 (bloom)"_s));
    sizes.append(tile(new FlowerDot(m, 26, 5), u"rare 26, glow 5"_s));
    sizes.append(tile(new FlowerDot(gulmohar(), 22), u"22"_s));
    sizes.append(tile(new FlowerDot(gulmohar(), 16), u"16"_s));
    sizes.append(tile(new BudShape, u"BudShape"_s));
    sizes.append(tile(new PulsingBud, u"PulsingBud"_s));
    // Splits the album after six flowers: entries 0 to 5 form the first row, and whatever follows
    // goes into the second, beginning with marigold() at index 6. A longer list therefore only
    // widens the second row.
    return gallery::column({gallery::grid({album.mid(0, 6), album.mid(6)}, 8, 8), gallery::grid({sizes}, 8, 8)});
}

// The garden card's background with fireflies over it.
class FireflyField : public QWidget
{
public:
    FireflyField()
    {
        // Must come before the flies are placed, because rect() below has to return 360 by 200
        // already.
        setFixedSize(360, 200);
        // The gradient depends on whether the theme is dark, so the field has to be painted again
        // when the theme changes.
        followTheme(this);
        auto *flies = new Fireflies({{0.12, 0.3, 3.2, 0},
                                     {0.3, 0.7, 4.1, 1.3},
                                     {0.5, 0.2, 3.7, 0.6},
                                     {0.68, 0.55, 4.6, 2.2},
                                     {0.82, 0.25, 3.0, 0.9},
                                     {0.9, 0.8, 5.0, 3.1}},
                                    this);
        // There is no layout to stretch the child, so it is given the whole area by hand. That is
        // enough because the size of the field is fixed.
        flies->setGeometry(rect());
    }

protected:
    // Only the background is painted here. The fireflies are a child widget, so they are drawn
    // afterwards and lie on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(gardenGradient(rect(), theme().isDark()));
        // The corners outside the 24 px curve are left unpainted and show what lies behind the
        // field.
        p.drawRoundedRect(rect(), 24, 24);
    }
};

QWidget *ambience()
{
    return gallery::row({tile(new SproutIllustration, u"SproutIllustration"_s),
                         tile(new FireflyField, u"Fireflies over gardenGradient (dark only)"_s)},
                        32, Qt::AlignTop);
}

QWidget *makeGardenArt()
{
    return gallery::page({
        gallery::section(u"Revov in four moods, bare and capped"_s, moods(),
                         u"Sleepy drops 4 px and turns −7°; its marks stand half-way at rest."_s),
        gallery::section(u"The six caps"_s, caps()),
        gallery::section(u"Perch and speech bubbles"_s, perchAndBubbles()),
        gallery::section(u"Plants"_s, plants(), u"At rest the plants lean +2°; drops only show while they fall."_s),
        gallery::section(u"Flowers"_s, flowerDots()),
        gallery::section(u"Sprout and fireflies"_s, ambience()),
    });
}

// Only the function is passed on during static initialisation; the figures are widgets and have to
// wait until the application object exists.
const bool gardenArtRegistered = gallery::registerPage({u"garden-art"_s, u"Garden art"_s, 120, makeGardenArt, 1240});

} // namespace
