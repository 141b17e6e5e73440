/*
 * Builds the gallery page for the brand mark, the wordmark, avatars and progress rings. makeMarks
 * puts samples with captions into three sections, using small local helpers for the brand
 * background, shadow margins and ring setup. The macro at the end registers it under the id marks,
 * so it sorts by order 82 and renders at the default width of 1100.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/ProgressRing.h"
#include "ui/VuvAvatar.h"
#include "ui/Wordmark.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace vuv;

namespace {

// The sign-in frame's brand panel, for the on-brand mark.
class BrandPanel : public QWidget
{
public:
    explicit BrandPanel(QWidget *content)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 18, 18, 18);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The gradient is requested for the current rectangle at each paint, so it spans the panel
        // at whatever size the layout gives it.
        p.setBrush(theme().vuv().tokens.brandGradient.forRect(rect()));
        p.drawRoundedRect(rect(), 16, 16);
    }
};

QWidget *brandLabelled(const QString &text, QWidget *w)
{
    return gallery::column({w, gallery::caption(text)}, 8);
}

// A mark's shadow is painted beside it inside its parent: give it room.
QWidget *withShadowRoom(QWidget *mark)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(30, 8, 30, 30);
    layout->addWidget(mark);
    return box;
}

// Animation is turned off before the value is set, so the ring need not run towards it while the
// page is captured. Value and centre text are independent: 0.5 is shown with "6".
ProgressRing *ring(qreal value, const QString &centre, const QString &caption, int size, qreal stroke)
{
    auto *r = new ProgressRing;
    r->setAnimated(false);
    r->setDiameter(size);
    r->setStrokeWidth(stroke);
    r->setValue(value);
    r->setCenterText(centre);
    r->setCaption(caption);
    return r;
}

QWidget *makeMarks()
{
    // Bottom alignment keeps the captions on one line although the marks above them differ in
    // height.
    auto *marks = gallery::row(
        {
            brandLabelled(u"30 on brand"_qs, new BrandPanel(new BrandMark(30, true))),
            brandLabelled(u"32"_qs, new BrandMark(32)),
            brandLabelled(u"40"_qs, new BrandMark(40)),
            brandLabelled(u"44 (no shadow)"_qs, new BrandMark(44)),
            brandLabelled(u"56 (shadow)"_qs, withShadowRoom(new BrandMark(56))),
            brandLabelled(u"Wordmark, 22 px"_qs, new Wordmark(u"Brellcourt"_qs)),
        },
        28, Qt::AlignBottom);

    // The list covers one, two and three words, a name that starts with an emoji outside the BMP,
    // and a name of spaces alone.
    const QStringList names = {u"Asha Verma"_qs, u"Neha"_qs,        u"Ravi Shankar Iyer"_qs, u"Pooja Nair"_qs,
                               u"Deepak"_qs,     u"Kabir Singh"_qs, u"😀 Smile"_qs,           u"  "_qs};
    QList<QWidget *> circles, squares;
    // Paired with names by index, so it needs at least as many entries: "Asha Verma" is drawn at
    // 26 and the blank name at 48.
    const int sizes[] = {26, 28, 32, 36, 40, 44, 72, 48};
    for (int i = 0; i < names.size(); ++i) {
        // A caption made of spaces would be invisible, so a blank name is labelled "(blank)" while
        // the avatar still receives the original text.
        circles.append(
            brandLabelled(names[i].trimmed().isEmpty() ? u"(blank)"_qs : names[i], new VuvAvatar(names[i], sizes[i])));
        auto *square = new VuvAvatar(names[i], 40);
        square->setSquare(true);
        squares.append(square);
    }
    // Each list is wrapped in braces to form a one-row grid. Circles and squares are separate
    // grids, so their column widths are independent.
    auto *avatars = gallery::column({gallery::grid({circles}, 22), gallery::grid({squares}, 22)}, 16);

    // The values go past both ends of 0 to 1: 1.2 is expected to look full and -0.3 to show the
    // track alone.
    auto *rings = gallery::row(
        {
            brandLabelled(u"0"_qs, ring(0, u"0"_qs, u"EL left"_qs, 96, 10)),
            brandLabelled(u"0.5"_qs, ring(0.5, u"6"_qs, u"EL left"_qs, 96, 10)),
            brandLabelled(u"1.2 (full)"_qs, ring(1.2, u"12"_qs, u"EL left"_qs, 96, 10)),
            brandLabelled(u"−0.3 (track only)"_qs, ring(-0.3, u"0"_qs, QString(), 96, 10)),
            brandLabelled(u"32 px tile"_qs, ring(0.7, QString(), QString(), 32, 5)),
        },
        36, Qt::AlignBottom);

    return gallery::page({
        gallery::section(u"Brand mark and wordmark"_qs, marks),
        gallery::section(u"Avatars"_qs, avatars,
                         u"Colours from the name; circle sizes 26–72, rounded squares at 40"_qs),
        gallery::section(u"Progress ring"_qs, rings),
    });
}

} // namespace

VUV_GALLERY_PAGE(marks, "Brand mark, avatar and progress ring", 82, makeMarks)
