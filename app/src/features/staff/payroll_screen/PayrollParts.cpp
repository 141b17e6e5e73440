/*
 * Draws the parts PayrollBody puts above its register: the month's status strip, the locked, draft
 * and unmarked-days banners, and the four totals. Each is built once with empty texts and then
 * filled by setters, so a new read updates the widgets in place. The fills the widgets paint
 * themselves are looked up in the theme at each paint, while inks handed to child labels and
 * buttons are stored there and set again when the theme changes. Presses go out through the
 * callbacks given at construction; nothing here changes the register.
 */
#include "features/staff/payroll_screen/PayrollParts.h"

#include "features/staff/payroll_screen/PayrollText.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/KpiCount.h"
#include "money/Money.h"
#include "theme/Theme.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vuv::staff::payroll {

using namespace Qt::StringLiterals;

namespace {

constexpr char32_t kArrow = 0xE5C8;
constexpr qreal kArrowSize = 16;
// Stands on both sides of the arrow, so arrow and gaps take 16 + 2 * 4 = 24 px between the pills.
constexpr qreal kArrowGap = 4;

// `active` is tested first: a pill that is not the month's status is grey whatever `finalised`
// says, which only picks the colours of the active one.
PillLook payrollPartsStatusLook(const QString &label, bool active, bool finalised)
{
    const auto &c = theme().colors();
    if (!active)
        return {.label = label, .fill = HrTonesX::hr().inputFill, .color = c.onSurfaceVariant};
    if (finalised) {
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        return {.label = label, .fill = done.fill, .color = done.fg};
    }
    return {.label = label, .fill = c.tertiaryContainer, .color = c.onTertiaryContainer};
}

} // namespace

// ---- StatusStrip -----------------------------------------------------------

StatusStrip::StatusStrip(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setStatus(PayrollStatus::draft);
}

// The strip is painted, with no child label a screen reader could read, so the status also goes
// into the accessible name. A repaint is enough, since the size hint does not depend on the
// status.
void StatusStrip::setStatus(PayrollStatus status)
{
    m_status = status;
    setAccessibleName(status == PayrollStatus::finalised ? u"Status: finalised"_s : u"Status: draft"_s);
    update();
}

// Both pills are measured in their active look, whatever the status, so the toolbar does not shift
// when the month is finalised or reopened. The sum must match the steps paintEvent takes from left
// to right; it is rounded up so that a fraction of a pixel is not cut.
QSize StatusStrip::sizeHint() const
{
    const QSizeF draft = VuvPill::measure(payrollPartsStatusLook(u"Draft"_s, true, false), PillSize::dense);
    const QSizeF final = VuvPill::measure(payrollPartsStatusLook(u"Finalised"_s, true, true), PillSize::dense);
    return {int(std::ceil(draft.width() + final.width() + kArrowSize + 2 * kArrowGap)),
            int(std::ceil(std::max(draft.height(), final.height())))};
}

// Lays the row out from the left, each part centred on the strip's height. With a first pill 50 px
// wide the arrow spans 54 to 70 and the second pill starts at 74; QRectF::right() is x plus width,
// without the one-pixel offset of QRect.
void StatusStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool finalised = m_status == PayrollStatus::finalised;
    const PillLook draft = payrollPartsStatusLook(u"Draft"_s, !finalised, false);
    const PillLook final = payrollPartsStatusLook(u"Finalised"_s, finalised, true);
    const QSizeF a = VuvPill::measure(draft, PillSize::dense);
    const QSizeF b = VuvPill::measure(final, PillSize::dense);
    const qreal mid = height() / 2.0;
    VuvPill::paint(p, QRectF(0, mid - a.height() / 2, a.width(), a.height()), draft, PillSize::dense);
    const QRectF arrow(a.width() + kArrowGap, mid - kArrowSize / 2, kArrowSize, kArrowSize);
    VuvIcon::paint(p, arrow, kArrow, kArrowSize, theme().colors().onSurfaceVariant);
    VuvPill::paint(p, QRectF(arrow.right() + kArrowGap, mid - b.height() / 2, b.width(), b.height()), final,
                   PillSize::dense);
}

// ---- LockedBanner ----------------------------------------------------------

LockedBanner::LockedBanner(std::function<void()> onReopen, QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    auto *row = new QHBoxLayout(this);
    m_row = row;
    row->setContentsMargins(18, 14, 14, 14);
    row->setSpacing(14);
    auto *icon = new VuvIcon(icons::lock, 22, this);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    m_texts = texts;
    texts->setSpacing(3);
    m_title = new VuvLabel({}, vuvText(14, {.weight = 700}), this);
    m_message = new VuvLabel({}, vuvText(12.5), this);
    m_title->setWordWrap(true);
    m_message->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);
    m_reopen = new VuvButton(u"Reopen"_s, VuvButtonVariant::secondary, VuvButtonSize::small, this);
    m_reopen->setIcon(0xE898);
    m_reopen->setOnPressed(std::move(onReopen));
    row->addWidget(m_reopen, 0, Qt::AlignVCenter);
    // The ink is a tone of the appearance in effect: read once, a banner built
    // in light kept its dark-green text on the dark fill after a switch.
    const auto recolour = [this, icon] {
        const QColor ink = HrTonesX::hr().lockedText;
        icon->setColor(ink);
        m_title->setTextStyle(m_title->textStyle().withColor(ink));
        m_message->setTextStyle(m_message->textStyle().withColor(ink));
        m_reopen->setInk(theme().vuv().status(TaskStatus::completed).fg);
    };
    recolour();
    // With `this` as context the connection ends with the banner. That matters here: PayrollBody
    // deletes the banner on reopening and builds another for a new finalising instant, while the
    // theme lives on.
    connect(&theme(), &Theme::changed, this, recolour);
}

// Moves the one Reopen button between the end of the row and the foot of the texts, so its
// callback, ink and enabled state carry over. Called on every resize of the page, hence the early
// return: without it each call while stacked would add another gap.
void LockedBanner::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    // The button is in one of the two layouts, and removeWidget does nothing in the other. It has
    // to leave before the gap is looked for: the texts then hold title, message and gap, with the
    // gap last at index 2. If the last item is no spacer, it is the message and stays.
    m_row->removeWidget(m_reopen);
    m_texts->removeWidget(m_reopen);
    if (stacked) {
        m_texts->addSpacing(6);
        m_texts->addWidget(m_reopen, 0, Qt::AlignLeft);
    } else {
        // The spacing item added when stacked goes with the button.
        if (QLayoutItem *gap = m_texts->itemAt(m_texts->count() - 1); gap && gap->spacerItem())
            delete m_texts->takeAt(m_texts->count() - 1);
        m_row->addWidget(m_reopen, 0, Qt::AlignVCenter);
    }
}

// `busy` covers finalising as well as reopening; Reopen cannot be pressed again while either runs.
void LockedBanner::setData(const PayrollRegister &reg, bool busy)
{
    m_title->setText(lockedTitle(reg));
    m_message->setText(lockedMessage(reg));
    m_reopen->setEnabled(!busy);
}

QString LockedBanner::title() const
{
    return m_title->text();
}

QString LockedBanner::message() const
{
    return m_message->text();
}

void LockedBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().vuv().status(TaskStatus::completed).fill);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

// ---- DraftBanner -----------------------------------------------------------

DraftBanner::DraftBanner(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *icon = new VuvIcon(icons::info, 20, this);
    icon->setColorRole(&ColorRoles::primary);
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = new VuvLabel({}, vuvText(13), this);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
}

void DraftBanner::setText(const QString &text)
{
    m_text->setText(text);
}

QString DraftBanner::text() const
{
    return m_text->text();
}

void DraftBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the rectangle is drawn in by half a pixel: at 300 px
    // width the path runs from 0.5 to 299.5 and the outline fills whole pixels inside the widget.
    p.setPen(QPen(HrTonesX::hr().selectedOutline, 1));
    p.setBrush(HrTonesX::hr().selected);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- UnmarkedBanner --------------------------------------------------------

UnmarkedBanner::UnmarkedBanner(std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen)), m_banner(new VuvBanner(BannerKind::error, {}, {}, this)),
      m_below(new VuvButton(u"Open daily attendance"_s, VuvButtonVariant::ghost, VuvButtonSize::small, this))
{
    followTheme(this);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_banner);
    // Under the texts, where they begin (the banner's 14 px side, its 22 px
    // icon and the 10 px after it), less the button's own padding.
    m_under = new QHBoxLayout;
    m_under->addWidget(m_below, 0, Qt::AlignLeft);
    column->addLayout(m_under);
    m_below->setWraps(true);
    // Both forms of the action call the same m_onOpen, which is kept as a member because
    // setStacked hands it to the banner again each time. It is called without a test for empty, so
    // the constructor must be given a callable.
    m_below->setOnPressed([this] { m_onOpen(); });
    // The button below stands on the fill paintEvent carries on under the banner, so it takes the
    // banner's content colour as its ink.
    const auto recolour = [this] { m_below->setInk(m_banner->contentColor()); };
    recolour();
    connect(&theme(), &Theme::changed, this, recolour);
    setStacked(false);
}

// Also called when no day is unmarked; PayrollBody hides the banner then, whatever texts it holds.
void UnmarkedBanner::setData(const PayrollRegister &reg)
{
    m_banner->setTitle(unmarkedTitle(reg.unmarkedDays));
    m_banner->setMessage(unmarkedBannerMessage(reg.unmarkedEmployees));
}

// Exactly one form of the action is offered: the banner's own button when wide, or the button
// below when narrow. The banner's action is emptied before the lower button shows, so the same
// action does not appear twice.
void UnmarkedBanner::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    if (stacked)
        m_banner->setAction({}, {});
    else
        m_banner->setAction(u"Open daily attendance"_s, [this] { m_onOpen(); });
    // The left margin set next is 14 + 22 + 10 = 46 px to where the texts begin, less 12 px for
    // the button's padding, which gives 34.
    m_below->setVisible(stacked);
    // Hidden, the row must add no margin under the banner either.
    m_under->setContentsMargins(stacked ? QMargins(34, 0, 14, 10) : QMargins());
    update();
}

// The action in use for the present form; ask again after setStacked, since the answer changes
// with it.
QWidget *UnmarkedBanner::action() const
{
    return m_stacked ? static_cast<QWidget *>(m_below) : m_banner->actionButton();
}

// Runs before the children paint, so the banner and the button come out on top of this fill.
// Unstacked, the banner covers the widget alone and nothing is needed behind it.
void UnmarkedBanner::paintEvent(QPaintEvent *)
{
    if (!m_stacked)
        return;
    // The banner's fill, carried on under it to hold the action.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_banner->fillColor());
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

// ---- Kpis ------------------------------------------------------------------

Kpis::Kpis(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    // Tile, label and counter of one total share an index in the three lists; setData relies on
    // that. The tiles enter the grid only in setData, once the number per row is known.
    for (int i = 0; i < 4; ++i) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *label = new VuvLabel({}, vuvText(12.5, {.weight = 600}), content);
        label->setColorRole(&ColorRoles::onSurfaceVariant);
        // Two tiles side by side on a phone leave the longest label
        // ("Deductions (PF, ESI, other)") too little room for one line: it
        // wraps rather than being cut, the figures kept level at the tiles' foot.
        label->setWordWrap(true);
        auto *count = new KpiCount(0, {}, vuvText(22, {.weight = 800, .tabularFigures = true}), content);
        column->addWidget(label);
        column->addStretch(1);
        column->addWidget(count);
        auto *tile = new HrCard(content, QMargins(16, 14, 16, 14), 16, this);
        m_tiles.append(tile);
        m_labels.append(label);
        m_counts.append(count);
    }
}

// Fills the tiles at each call but places them again only when `perRow` changes. `perRow` divides
// the index, so it must be at least 1, and the column stretches below provide for up to 4;
// PayrollBody passes 4 or 2.
void Kpis::setData(const PayrollRegister &reg, int perRow)
{
    const PayrollTotals &t = reg.totals;
    const QList<QPair<QString, qint64>> tiles{
        {u"Net payable"_s, t.netPaise},
        {u"Gross earnings"_s, t.grossPaise},
        {u"OT + bonus"_s, t.otPlusBonusPaise()},
        {deductionsLabel(reg), t.deductionsPaise},
    };
    for (int i = 0; i < tiles.size(); ++i) {
        m_labels[i]->setText(tiles[i].first);
        const qint64 paise = tiles[i].second;
        // The counter runs on a double; the figure it lands on is the exact amount.
        m_counts[i]->setFormat(
            [paise](qreal n, bool done) { return done ? formatInr(paise, 2) : formatInr(qint64(std::llround(n)), 0); });
        // Set after the format, so the count towards the new amount does not end on the previous
        // one's figure. On the way the steps are rounded to whole paise and shown without
        // decimals.
        m_counts[i]->setValue(qreal(paise));
        // Carries the exact final amount, not the figure the counter happens to show while it
        // runs.
        m_tiles[i]->setAccessibleName(tiles[i].first + u", "_s + formatInr(paise, 2));
    }
    if (perRow == m_perRow)
        return;
    m_perRow = perRow;
    for (HrCard *tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    // Tile 3 goes to row 0, column 3 with four per row, and to row 1, column 1 with two.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / perRow, i % perRow);
    // All four columns are set, not just those in use: going from four per row to two, columns 2
    // and 3 would otherwise keep their stretch and hold half the width empty.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < perRow ? 1 : 0);
    // The page's column caches this widget's size: tell it the rows changed.
    updateGeometry();
}

QStringList Kpis::labels() const
{
    QStringList out;
    for (const VuvLabel *l : m_labels)
        out.append(l->text());
    return out;
}

} // namespace vuv::staff::payroll
