/*
 * Lays out the flower album as a header over a grid of month cards, three to a row. Album reads
 * the GardenModel in its constructor and hands each month, with the model's frame, to an
 * AlbumCard, which picks picture, caption and colours by the month's state. Collected and current
 * months get a flower, others a padlock, and the card's painting relies on that choice when it
 * draws the halo.
 */
#include "features/employee/reports/Album.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/garden_art/FlowerDot.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EmployeeText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {

// Shared by the padlock, the flower and the halo. The halo takes half of it, 23, as its corner
// radius, which makes it a circle.
constexpr int kPicture = 46;
constexpr qreal kAlbumCardRadius = 16;

// A locked or empty month's picture: a padlock in a pale circle.
class Padlock : public QWidget
{
public:
    Padlock()
    {
        setFixedSize(kPicture, kPicture);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto &c = theme().colors();
        p.setPen(QPen(c.outlineVariant, 1.5));
        p.setBrush(c.surfaceContainerLow);
        // Half the 1.5 px pen on each side keeps the circle's stroke inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        VuvIcon::paint(p, rect(), 0xE899, 22, QColor(0xB3, 0xB0, 0xC5));
    }
};

class AlbumHeader : public QWidget
{
public:
    explicit AlbumHeader(const GardenModel &model)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        auto *icon = new VuvIcon(0xE3D3, 28);
        row->addWidget(icon);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(new VuvLabel(fyLabel(fyStartYear(model.today)) + QStringLiteral(" flower album"),
                                      vuvText(15, {.weight = 800})));
        auto *line = new VuvLabel(Album::headerLine(model), vuvText(12.5));
        line->setWordWrap(true);
        // The colours are looked up inside the callback, so each run takes them from the current
        // theme.
        themed(this, [icon, line] {
            icon->setColor(theme().vuv().status(TaskStatus::inProgress).fg);
            const QColor ink = SurfaceX::isDark() ? theme().colors().onSurfaceVariant : QColor(0x45, 0x43, 0x5A);
            line->setTextStyle(vuvText(12.5, {.color = ink}));
        });
        lines->addWidget(line);
        row->addLayout(lines, 1);
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Spans the current height, so the fade still ends at the bottom edge when the line wraps
        // and the header grows.
        QLinearGradient gradient(0, 0, 0, height());
        if (SurfaceX::isDark()) {
            gradient.setColorAt(0, theme().vuv().status(TaskStatus::inProgress).fill);
            gradient.setColorAt(1, theme().colors().surfaceContainer);
        } else {
            gradient.setColorAt(0, QColor(0xF3, 0xF0, 0xFF));
            gradient.setColorAt(1, QColor(0xE6, 0xE1, 0xFF));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(rect(), 18, 18);
    }
};

} // namespace

// Joins the short month name to its state: a current March with 12 filed and a frame of 22 reads
// "Mar · 12/22 growing". The frame counts only in that state.
QString AlbumCard::captionFor(const AlbumMonth &month, int frame)
{
    static const DatePattern pattern(u"MMM");
    const QString name = pattern.format(month.month);
    switch (month.state) {
    case AlbumState::collected:
        return name + QStringLiteral(" · ") + plural(month.filed, QStringLiteral("bloom"));
    case AlbumState::current:
        return name + QStringLiteral(" · %1/%2 growing").arg(month.filed).arg(frame);
    case AlbumState::empty:
        return name + QStringLiteral(" · no blooms");
    case AlbumState::locked:
        return name + QStringLiteral(" · locked");
    }
    // Reached only by a state outside the cases above, which then gets the bare month name.
    return name;
}

AlbumCard::AlbumCard(const AlbumMonth &month, int frame, QWidget *parent)
    : QWidget(parent), m_month(month), m_caption(captionFor(month, frame))
{
    // paintEvent depends on this choice: it casts the current month's picture to ArtWidget, so
    // that state must keep getting a FlowerDot and not a Padlock.
    const bool flower = month.state == AlbumState::collected || month.state == AlbumState::current;
    // The flower keeps the room round its disc that its ring is drawn in.
    if (flower) {
        auto *dot = new FlowerDot(month.flower, kPicture, 0, QColor(0, 0, 0, 20));
        dot->setFixedSize(dot->sizeHint());
        m_picture = dot;
    } else {
        m_picture = new Padlock;
    }

    // The flower's name is shown under a padlock too; there only the muted colour sets it apart.
    auto *name = new VuvLabel(month.flower.name, vuvText(12.5, {.weight = 800}));
    // The state and the flag are captured by value, so the callback does not lean on the month
    // reference after the constructor has returned.
    themed(name, [name, state = month.state, flower] {
        const auto &c = theme().colors();
        QColor nameColor = c.onSurface;
        if (state == AlbumState::current)
            nameColor = c.tertiary;
        else if (!flower)
            // Muted, yet as legible as the caption under it: the outline role
            // reads too faintly on the light page.
            nameColor = c.onSurfaceVariant;
        name->setTextStyle(vuvText(12.5, {.weight = 800, .color = nameColor}));
    });
    name->setAlignment(Qt::AlignCenter);
    auto *caption = new VuvLabel(m_caption, vuvText(10.5, {.weight = 600}));
    caption->setColorRole(&ColorRoles::onSurfaceVariant);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 14, 8, 12);
    column->setSpacing(0);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(name);
    column->addWidget(caption);
    // Name and caption are joined so that a screen reader gets the flower and its state in one
    // phrase.
    setAccessibleName(month.flower.name + QStringLiteral(", ") + m_caption);
    followTheme(this);
}

void AlbumCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const bool dark = SurfaceX::isDark();
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const Corners corners(kAlbumCardRadius);
    switch (m_month.state) {
    case AlbumState::collected:
        // The shadow is painted before the card's fill, which then covers whatever falls inside
        // the box. Dark cards go without it.
        if (!dark)
            paintBoxShadows(p, box, corners, theme().vuv().tokens.shadow(1));
        p.setPen(Qt::NoPen);
        p.setBrush(SurfaceX::cardColor());
        break;
    case AlbumState::current:
        p.setPen(QPen(theme().vuv().accent(), 1.5));
        p.setBrush(EmpColors::newFill());
        break;
    case AlbumState::empty:
    case AlbumState::locked:
        p.setPen(QPen(c.surfaceContainerHigh, 1.5));
        // Without a fill the page shows through, so these months are only an outline.
        p.setBrush(Qt::NoBrush);
        break;
    }
    // One path serves each state, drawn with the pen and brush chosen above. The halo has to come
    // after it, or the current month's fill would cover it.
    p.drawPath(roundedPath(box, corners));
    if (m_month.state == AlbumState::current) {
        // The growing month's flower stands in a halo.
        const auto *art = static_cast<const ArtWidget *>(m_picture);
        // Moves the art's canvas from the picture's coordinates to the card's. The picture is a
        // child widget and paints after the card, so the flower ends up on top of the halo.
        const QRectF dot(QPointF(m_picture->pos() + art->canvasOrigin()), QSizeF(art->canvasSize()));
        paintHalo(p, dot, Corners(kPicture / 2.0), c.tertiaryContainer, 3);
    }
}

QString Album::headerLine(const GardenModel &model)
{
    // Only the count comes from the model; the 12 is part of the text.
    return QString::number(model.albumCollected()) + QStringLiteral(" of 12 collected · a new flower every month");
}

Album::Album(const GardenModel &model, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new AlbumHeader(model));
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < model.album.size(); ++i) {
        auto *card = new AlbumCard(model.album[i], model.frame);
        m_cards << card;
        // Fills row by row: the eighth card, i = 7, goes to row 2, column 1.
        grid->addWidget(card, i / 3, i % 3);
    }
    // Equal stretch keeps the three columns sharing the spare width evenly.
    for (int col = 0; col < 3; ++col)
        grid->setColumnStretch(col, 1);
    // Adding the grid to the column makes the cards children of this widget, which deletes them
    // with itself; m_cards needs no cleanup of its own.
    column->addLayout(grid);
}

} // namespace vuv::employee
