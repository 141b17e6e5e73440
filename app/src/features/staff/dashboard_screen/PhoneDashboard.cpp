/*
 * Builds the phone dashboard as one column: a greeting with refresh and avatar, four tiles in a 2
 * × 2 grid, the "Needs you" list and, while payroll is not final, a note about the desktop. The
 * constructor does the work once from the summary; taps leave through the callbacks in `nav` and
 * `refresh`. Tiles and list entries share TapCard, which paints the card and can hold a
 * width-to-height ratio. Colours handed to a child as plain values are set again on
 * Theme::changed, while those passed as functions are read on painting.
 */
#include "features/staff/dashboard_screen/DashboardParts.h"
#include "features/staff/dashboard_screen/DashboardText.h"

#include "features/staff/payroll_screen/TonePanel.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/StaffFormat.h"
#include "theme/Theme.h"
#include "ui/Pressable.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

namespace {

// A tappable card: rounded fill, its content laid out inside.
class TapCard : public Pressable
{
public:
    using Tone = std::function<QColor()>;
    // `fill` is a function and not a colour, so each paint reads the current theme. A ratio of 0
    // switches the fixed proportion off and leaves the height to the content.
    TapCard(Tone fill, qreal ratio, QWidget *parent = nullptr)
        : Pressable(parent), m_fill(std::move(fill)), m_ratio(ratio)
    {
        followTheme(this);
        setCursor(Qt::PointingHandCursor);
        // A button keeps at least its natural width, here its texts on one
        // line: wider than a phone with a server's long detail. The card
        // takes the width it is given and wraps them.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

protected:
    // A tile keeps its width-to-height ratio: the grid cells are as wide as
    // the phone allows, and the height follows.
    void resizeEvent(QResizeEvent *event) override
    {
        Pressable::resizeEvent(event);
        if (m_ratio > 0) {
            // On a 360 px wide screen a tile is (360 − 32 − 12) / 2 = 158 px wide, and 158 / 1.75
            // rounds to a height of 90. It is set as a minimum, so taller content can still push
            // the tile beyond it.
            const int h = int(std::round(width() / m_ratio));
            // Setting the height from a resize handler makes the layout run again; skipping an
            // equal value lets that settle.
            if (minimumHeight() != h)
                setMinimumHeight(h);
        }
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(HrTonesX::hr().line, 1));
        p.setBrush(m_fill());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
    void interactionUpdated() override
    {
        ringOutside(16);
        update();
    }

private:
    Tone m_fill;
    qreal m_ratio;
};

// A label on one line as designed, taking a second line only where its text
// is wider than it is (a larger desktop text): the tiles and the note keep
// their one-line layout, heights and all, wherever the text fits.
class WrapWhenWide : public VuvLabel
{
public:
    WrapWhenWide(const QString &text, const TextStyle &style, QWidget *parent = nullptr) : VuvLabel(text, style, parent)
    {
        // The text's size changes with the desktop's, its width need not.
        connect(&theme(), &Theme::changed, this, [this] { fit(); });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        VuvLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        // Before the first layout there is no width to compare with, and the text would wrongly
        // count as too wide. The resize event calls again once there is one.
        if (width() <= 0)
            return;
        // Measured against a width of a million, so the text lies on one line and the result is
        // its natural width, whatever the present wrapping.
        const bool wide = TextBlock::measure(text(), textStyle(), 1e6, false).width() > contentsRect().width();
        // hasHeightForWidth stands for the current wrap state. Wrapping is switched only when the
        // answer changes, so a resize that follows from the switch does not set it again.
        if (wide != hasHeightForWidth())
            setWordWrap(wide);
    }
};

} // namespace

PhoneDashboard::PhoneDashboard(const DashboardSummary &s, QDate today, std::optional<Account> account, DashboardNav nav,
                               std::function<void()> refresh, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(14);

    // Header row.
    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    // Without an account the role is passed as nullopt, not as a default role, and phoneDayLine
    // words the line for that.
    auto *day = new VuvLabel(phoneDayLine(today, account ? std::optional<Role>(account->role) : std::nullopt),
                             vuvText(12.5, {.weight = 600}));
    day->setColorRole(&ColorRoles::onSurfaceVariant);
    names->addWidget(day);
    const QString first = firstName(account ? account->name : QString());
    names->addWidget(new VuvLabel(u"Hi "_s + first, vuvText(26, {.weight = 800})));
    header->addLayout(names, 1);
    auto *reload = new VuvIconButton(icons::refresh, u"Refresh"_s, VuvIconButtonStyle::standard, 40, 22);
    reload->setOnPressed(std::move(refresh));
    header->addWidget(reload, 0, Qt::AlignVCenter);
    header->addWidget(new VuvAvatar(account ? account->name : first, 44), 0, Qt::AlignVCenter);
    column->addLayout(header);

    // Four tiles.
    const bool final = s.payrollStatus == PayrollStatus::finalised;
    // payrollMonthName is empty when the month cannot be read; the tile then names today's month
    // rather than showing " payroll" with nothing before it.
    const QString month = payrollMonthName(s).isEmpty() ? monthName(today) : payrollMonthName(s);
    struct Tile
    {
        char32_t icon;
        QString value;
        QString label;
        TapCard::Tone fill;
        TapCard::Tone ink;
        QString location;
    };
    // Order matters: the grid fills row by row, so the first two tiles form the upper row. Fill
    // and ink are functions, which lets them be read again after a switch of theme.
    const QList<Tile> tiles{
        {0xE174, u"%1/%2"_s.arg(s.attendancePresent).arg(s.employeesActive), u"Present today"_s,
         [] { return theme().vuv().status(TaskStatus::completed).fill; }, [] { return HrTonesX::hr().lockedText; },
         u"/hr/attendance"_s},
        {0xE873, u"%1/%2"_s.arg(s.dprFiled).arg(s.dprExpected), u"DPRs filed"_s,
         [] { return theme().colors().tertiaryContainer; }, [] { return theme().colors().onTertiaryContainer; },
         u"/hr/inbox"_s},
        {0xEB3E, QString::number(s.attendanceOnLeave.size()), u"On leave"_s,
         [] { return theme().colors().primaryContainer; }, [] { return theme().colors().onPrimaryContainer; },
         u"/hr/attendance"_s},
        {0xEF63, final ? u"Final"_s : u"Draft"_s, month + u" payroll"_s,
         [] { return theme().colors().surfaceContainer; }, [] { return theme().colors().onSurface; }, u"/hr/payroll"_s},
    };
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    for (int i = 0; i < tiles.size(); ++i) {
        const Tile &t = tiles[i];
        auto *card = new TapCard(t.fill, 1.75);
        card->setAccessibleName(t.label);
        // The location is copied into the callback because `tiles` is local and gone by the time
        // of a tap.
        card->setOnPressed([nav, location = t.location] { nav.go(location); });
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(2);
        auto *icon = new VuvIcon(t.icon, 20, card);
        inner->addWidget(icon);
        inner->addStretch(1);
        // Created with an empty style on purpose: paintInk sets the real one just below, so size,
        // weight and ink are written in one place.
        auto *value = new VuvLabel(t.value, {}, card);
        auto *label = new WrapWhenWide(t.label, TextStyle{}, card);
        inner->addWidget(value);
        inner->addWidget(label);
        // The ink is given, not read when painting: it follows a switch of theme.
        const auto paintInk = [icon, value, label, ink = t.ink] {
            icon->setColor(ink());
            value->setTextStyle(vuvText(22, {.weight = 800, .color = ink(), .tabularFigures = true}));
            label->setTextStyle(vuvText(12, {.weight = 600, .color = ink()}));
        };
        paintInk();
        // The card is the context object, so the connection ends with it. The icon and labels that
        // paintInk captures by pointer live inside that card.
        connect(&theme(), &Theme::changed, card, paintInk);
        // Two columns: index 2 goes to row 1, column 0, and index 3 to row 1, column 1.
        grid->addWidget(card, i / 2, i % 2);
    }
    column->addLayout(grid);

    // Needs you.
    column->addWidget(new VuvLabel(u"Needs you"_s, vuvText(16, {.weight = 700})));
    const QList<NeedsEntry> entries = needsYou(s);
    if (entries.isEmpty())
        column->addWidget(new HrEmpty(0xE2E6, u"All clear"_s, u"Nothing needs you right now."_s));
    for (const NeedsEntry &entry : entries) {
        // Kept in the order shown, one title for each card in the list.
        m_titles.append(entry.title);
        AlertStyle style = alertStyle(entry.kind);
        // "unreviewed" is an entry of the list's own rather than an attention item's kind, so its
        // icon and colours are set here over what alertStyle returned.
        if (entry.kind == u"unreviewed"_s) {
            style.icon = 0xE560;
            style.fill = theme().colors().primaryContainer;
            style.iconColor = theme().colors().onPrimaryContainer;
        }
        // Ratio 0: the height follows the texts, which may wrap to several lines.
        auto *card = new TapCard([] { return theme().cardColor(); }, 0);
        card->setAccessibleName(entry.title);
        // Two kinds have fixed destinations. For the rest the item decides, and it is dereferenced
        // when the callback is made, so needsYou must give an item to each entry of another kind.
        if (entry.kind == u"unreviewed"_s)
            card->setOnPressed([nav] { nav.go(u"/hr/inbox"_s); });
        else if (entry.kind == u"missing_dprs"_s)
            card->setOnPressed([nav] { nav.openMissing(); });
        else
            card->setOnPressed([nav, item = *entry.item] { nav.openAlert(item); });
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto *tile = new IconTile(style.icon, style.fill, style.iconColor, 40, 12, 22);
        // Only the kind is captured and the colours are worked out afresh, because `style` holds
        // those of the theme at construction. The "unreviewed" exception has to be repeated here
        // to match the one above.
        connect(&theme(), &Theme::changed, tile, [tile, kind = entry.kind] {
            const AlertStyle now = alertStyle(kind);
            const bool unreviewed = kind == u"unreviewed"_s;
            tile->setColors(unreviewed ? theme().colors().primaryContainer : now.fill,
                            unreviewed ? theme().colors().onPrimaryContainer : now.iconColor);
        });
        row->addWidget(tile, 0, Qt::AlignTop);
        row->addLayout(alertTexts(entry.title, entry.detail), 1);
        auto *chevron = new VuvIcon(0xE5CC, 20);
        chevron->setColorRole(&ColorRoles::onSurfaceVariant);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        column->addWidget(card);
    }
    // m_draft is set together with the note, so it tells whether the note is there.
    if (!final) {
        m_draft = true;
        auto *draft = new QHBoxLayout;
        draft->setSpacing(10);
        auto *icon = new VuvIcon(0xE30C, 18);
        icon->setColorRole(&ColorRoles::onSurfaceVariant);
        draft->addWidget(icon);
        auto *text = new WrapWhenWide(u"Finalising payroll works best on desktop."_s, vuvText(12.5));
        text->setColorRole(&ColorRoles::onSurfaceVariant);
        draft->addWidget(text, 1);
        column->addLayout(draft);
    }
    column->addStretch(1);
}

} // namespace vuv::staff::dashboard
