/*
 * Holds the building blocks of the account page: a header with avatar and text, a row of game
 * figures and a privacy note. The header refits itself on each resize and theme change, moving the
 * avatar above the text or shrinking a line so that long words stay whole. The figures get their
 * numbers through GameStats::setModel, which fills the tiles by position. Colours are looked up
 * again when the theme changes, not stored once.
 */
#include "features/employee/account/AccountParts.h"

#include "theme/Theme.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vuv::employee {

namespace {
// Used both as the row's spacing and in fit()'s sums; the two must agree or the header would
// switch at the wrong width.
constexpr int kProfileAvatarGap = 14;
} // namespace

// Takes over the avatar and the labels as children. The labels must already have their final text
// style: it is recorded here, at the same index as the label, as the full size from which fit()
// starts.
ProfileHeader::ProfileHeader(VuvAvatar *avatar, const QList<VuvLabel *> &lines, QWidget *parent)
    : QWidget(parent), m_avatar(avatar), m_lines(lines)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch(1);
    for (VuvLabel *line : m_lines) {
        line->setParent(this);
        line->setWordWrap(true);
        column->addWidget(line);
        m_styles << line->textStyle();
    }
    column->addStretch(1);
    avatar->setParent(this);
    // A plain QBoxLayout, because fit() changes its direction.
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kProfileAvatarGap);
    m_row->addWidget(avatar, 0, Qt::AlignVCenter);
    m_row->addLayout(column, 1);
    connect(&theme(), &Theme::changed, this, &ProfileHeader::fit);
}

namespace {

// The narrowest width at which the text wraps without breaking a word, taking spaces as the only
// break points. The huge limit of 1e6 keeps the measured word on one line; an empty text gives 0.
qreal widestWord(const QString &text, const TextStyle &style)
{
    qreal widest = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, TextBlock::measure(word, style, 1e6, false).width());
    return widest;
}

} // namespace

// Measures with the recorded styles, not the labels' current ones, so that a shrunken line does
// not influence where the avatar goes. Rounded up, so 119.2 counts as 120 and no fraction is cut
// off.
int ProfileHeader::longestWord() const
{
    qreal longest = 0;
    for (int i = 0; i < m_lines.size(); ++i)
        longest = std::max(longest, widestWord(m_lines[i]->text(), m_styles[i]));
    return int(std::ceil(longest));
}

bool ProfileHeader::avatarAbove() const
{
    return m_row->direction() == QBoxLayout::TopToBottom;
}

// Chooses the direction first, then the sizes. With an avatar 64 wide, the text starts at 64 + 14
// = 78: in a width of 300 a longest word of 200 needs 278 and stays beside it, while one of 230
// needs 308 and sends the avatar above, leaving the text all 300.
void ProfileHeader::fit()
{
    if (width() <= 0)
        return;
    const int beside = m_avatar->width() + kProfileAvatarGap;
    const bool above = beside + longestWord() > width();
    if (above != avatarAbove()) {
        m_row->setDirection(above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_row->setAlignment(m_avatar, above ? Qt::AlignLeft : Qt::AlignVCenter);
    }
    // A word wider than the page even so (a long name at a larger text) is
    // set a little smaller, until it is whole.
    const qreal room = above ? width() : width() - beside;
    for (int i = 0; i < m_lines.size(); ++i) {
        // Starting from the full size lets a line grow back when the header widens. Each step
        // takes off 3 %, and twelve steps at most stop at about 69 % of the size, even if the word
        // is still too wide.
        TextStyle style = m_styles[i];
        for (int step = 0; step < 12 && widestWord(m_lines[i]->text(), style) > room; ++step)
            style.size *= 0.97;
        // An unchanged size is not set again, so most resizes leave the labels alone.
        if (style.size != m_lines[i]->textStyle().size)
            m_lines[i]->setTextStyle(style);
    }
}

void ProfileHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

namespace {

class StatTile : public QWidget
{
public:
    // The colours come as a function, called at each paint and each recolouring, so that the tile
    // follows a change of theme.
    StatTile(char32_t icon, const QString &label, std::function<StateColors()> colours, QWidget *parent)
        : QWidget(parent), m_colours(std::move(colours)), m_label(label)
    {
        m_icon = new VuvIcon(icon, 22, this);
        m_value = new VuvLabel({}, vuvText(20, {.weight = 800, .tabularFigures = true}), this);
        m_caption = new VuvLabel(label, vuvText(11, {.weight = 700}), this);
        m_caption->setWordWrap(true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(0);
        column->addWidget(m_icon, 0, Qt::AlignLeft);
        column->addSpacing(2);
        column->addWidget(m_value);
        column->addWidget(m_caption);
        followTheme(this);
        recolour();
        connect(&theme(), &Theme::changed, this, [this] { recolour(); });
    }
    void setValue(const QString &value)
    {
        m_value->setText(value);
        // Read out as one phrase, such as "3 Shields"; GameStats::tileNames() returns the same
        // text.
        setAccessibleName(value + u' ' + m_label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colours().fill);
        p.drawRoundedRect(rect(), 16, 16);
    }
    // The row does not ask the tiles their height for a new width when the
    // window narrows, so a caption that wraps claims its second line itself.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The column's margins of 12 on either side: a tile 110 wide leaves 86 for the caption.
        const int left = width() - 24;
        if (left > 0)
            m_caption->setMinimumHeight(m_caption->heightForWidth(left));
    }

private:
    // Sets whole text styles, so the sizes and weights here must match those in the constructor.
    void recolour()
    {
        const QColor fg = m_colours().fg;
        m_icon->setColor(fg);
        m_value->setTextStyle(vuvText(20, {.weight = 800, .color = fg, .tabularFigures = true}));
        m_caption->setTextStyle(vuvText(11, {.weight = 700, .color = fg}));
    }

    std::function<StateColors()> m_colours;
    QString m_label;
    VuvIcon *m_icon;
    VuvLabel *m_value;
    VuvLabel *m_caption;
};

} // namespace

GameStats::GameStats(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The order matters: setModel() addresses the tiles by index, as shields, words and album.
    m_tiles << new StatTile(
                   0xF1AD, QStringLiteral("Shields"),
                   [] { return VuvThemeX::vuv().attendance(AttendanceCode::wfhFull); }, this)
            << new StatTile(
                   0xE91F, QStringLiteral("Words learned"),
                   [] { return VuvThemeX::vuv().status(TaskStatus::completed); }, this)
            << new StatTile(
                   0xE3D3, QStringLiteral("Album"),
                   [] { return VuvThemeX::vuv().attendance(AttendanceCode::unpaidLeave); }, this);
    // Equal stretch shares the width evenly between the tiles.
    for (QWidget *tile : m_tiles)
        row->addWidget(tile, 1);
}

void GameStats::setModel(const GardenModel &model)
{
    // The cast is unchecked and holds because the constructor puts nothing but StatTile objects in
    // the list.
    static_cast<StatTile *>(m_tiles[0])->setValue(QString::number(model.shieldsLeft));
    static_cast<StatTile *>(m_tiles[1])->setValue(QString::number(model.words));
    static_cast<StatTile *>(m_tiles[2])->setValue(QStringLiteral("%1/12").arg(model.albumCollected()));
}

// The names are empty until setModel() has run, since only setValue() sets them.
QStringList GameStats::tileNames() const
{
    QStringList names;
    for (QWidget *tile : m_tiles)
        names << tile->accessibleName();
    return names;
}

PrivacyNote::PrivacyNote(QWidget *parent) : QWidget(parent)
{
    auto *icon = new VuvIcon(0xF013, 20, this);
    icon->setColor(VuvThemeX::vuv().status(TaskStatus::inProgress).fg);
    auto *label = new VuvLabel(text, vuvText(12.5, {.line = 18}), this);
    label->setWordWrap(true);
    // Run once now and again at each theme change. It captures the icon and label as plain
    // pointers, which is sound because both are children of the note and the connection ends with
    // it.
    const auto recolour = [icon, label] {
        icon->setColor(VuvThemeX::vuv().status(TaskStatus::inProgress).fg);
        label->setTextStyle(
            vuvText(12.5, {.color = SurfaceX::isDark() ? VuvThemeX::colors().onSurfaceVariant : QColor(0xFF45435A),
                           .line = 18}));
    };
    recolour();
    connect(&theme(), &Theme::changed, this, recolour);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    followTheme(this);
}

void PrivacyNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Looked up at each paint, so the card needs no stored colour.
    p.setBrush(VuvThemeX::colors().surfaceContainerLow);
    p.drawRoundedRect(rect(), 16, 16);
}

} // namespace vuv::employee
