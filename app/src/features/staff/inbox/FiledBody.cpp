/*
 * Shows a day's reports as a list, with the selected report beside it in the split layout.
 * setState is the way in for data: it matches the kept rows to the new reports, then picks the
 * empty block, the detail pane and the list's width. Nothing here changes the selection or the
 * filters. Presses and focus changes go out through callbacks, and the result is expected back as
 * a new state.
 */
#include "features/staff/inbox/FiledBody.h"

#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/inbox/ReportRow.h"
#include "features/staff/inbox/ScrollColumn.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/HrTones.h"
#include "platform/providers/Providers.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/RowKeys.h"
#include "ui/VuvLabel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr char32_t kInboxIcon = 0xE156;  // inbox
constexpr char32_t kFilterIcon = 0xEF4F; // filter_alt_off
constexpr int kEntranceStepMs = 40;
constexpr int kEntranceSteps = 8;

class FiledBodyHairline : public QWidget
{
public:
    FiledBodyHairline()
    {
        followTheme(this);
        setFixedWidth(1);
    }

protected:
    // The colour is looked up on each paint, so none is stored that a theme change could make
    // stale.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), HrTonesX::hr().line); }
};

} // namespace

FiledBody::FiledBody(ProviderContainer *container, std::function<void(qint64)> onTap,
                     std::function<void()> onClearFilters, QWidget *parent)
    : QWidget(parent), m_container(container), m_onTap(std::move(onTap)), m_onClear(std::move(onClearFilters)),
      m_list(new QWidget), m_line(new FiledBodyHairline), m_scroll(new QScrollArea), m_rowsHolder(new ScrollContent),
      m_side(new QWidget), m_hint(new VuvLabel({}, vuvText(14))),
      m_fade(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::jump)), m_keys(new RowKeys(this))
{
    // The cast holds because setState adopts only ReportRow widgets.
    m_keys->setOnCurrent([this](Pressable *row) {
        if (m_onCurrent)
            m_onCurrent(static_cast<ReportRow *>(row)->report().id);
    });
    // The list's width follows a change of the desktop's text size.
    connect(&theme(), &Theme::changed, this, [this] { placeList(); });
    auto *rows = new QVBoxLayout(m_rowsHolder);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(4);
    // Rows are inserted in front of this stretch, which stays last and keeps a short list at the
    // top.
    rows->addStretch(1);
    verticalScroll(m_rowsHolder, m_scroll);

    auto *listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    listColumn->addWidget(m_scroll);

    m_hint->setColorRole(&ColorRoles::onSurfaceVariant);
    m_hint->setAlignment(Qt::AlignCenter);
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_hint);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    row->addWidget(m_line);
    row->addWidget(m_side, 1);

    connect(m_fade, &AnimatedValue::valueChanged, this, [this](qreal v) {
        if (m_detail) {
            if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_detail->graphicsEffect()))
                effect->setOpacity(v);
        }
    });
    // A fully opaque pane needs no effect, and setting null deletes it. The value handler above
    // therefore has to cope with a pane that has none.
    connect(m_fade, &AnimatedValue::finished, this, [this] {
        if (m_detail && m_fade->value() >= 1)
            m_detail->setGraphicsEffect(nullptr);
    });
}

void FiledBody::setState(const State &state)
{
    // Stored first because placeList() and rows() read the state from here.
    m_state = state;
    // Rows of reports that left the day go; the others stay with their entrance.
    QSet<qint64> present;
    for (const DprReport &r : state.all)
        present.insert(r.id);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        // Tested against all reports, not the filtered ones: a row that is merely filtered out is
        // hidden below and can return without being rebuilt.
        if (!present.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    auto *column = static_cast<QVBoxLayout *>(m_rowsHolder->layout());
    QSet<qint64> listed;
    for (const DprReport &r : state.filtered)
        listed.insert(r.id);
    // Rows that stay are only moved: hiding the focused one would throw the
    // focus out of the list.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        // Emptying the layout first makes the index i right on insertion. With rows A, B and C and
        // a filter giving C, A, row B is hidden, C goes to 0, A to 1 and the stretch ends at 2.
        column->removeWidget(it.value());
        if (!listed.contains(it.key()))
            it.value()->hide();
    }
    for (int i = 0; i < state.filtered.size(); ++i) {
        const DprReport &r = state.filtered[i];
        HrIn *in = m_rows.value(r.id);
        if (!in) {
            auto *rowWidget = new ReportRow(r);
            m_keys->adopt(rowWidget);
            const qint64 id = r.id;
            rowWidget->setOnPressed([this, id] {
                if (m_onTap)
                    m_onTap(id);
            });
            in = new HrIn(rowWidget, kEntranceStepMs * std::min(i, kEntranceSteps), 300, emphasizedDecelerate());
            in->setObjectName(QStringLiteral("in-") + QString::number(id));
            m_rows.insert(id, in);
        }
        auto *rowWidget = static_cast<ReportRow *>(in->child());
        // A kept row may hold an older copy of its report, so the new one is set on old and new
        // rows alike.
        rowWidget->setReport(r);
        // The highlight marks the report open beside the list, so it is left off without the
        // split. The keyboard's current row is set below in both layouts.
        rowWidget->setSelected(state.split && state.selected && *state.selected == r.id);
        column->insertWidget(i, in);
        in->show();
    }
    if (state.selected)
        m_keys->setCurrent(row(*state.selected));

    // The whole day is checked first, since it decides the wording: 0 reports filed gives "No
    // reports filed", while 5 filed with 0 left by the filter gives "No reports match".
    if (state.all.isEmpty())
        showEmpty(EmptyKind::noneFiled, state.dayWords);
    else if (state.filtered.isEmpty())
        showEmpty(EmptyKind::noMatch, {});
    else
        showEmpty(EmptyKind::none, {});

    m_line->setVisible(state.split);
    m_side->setVisible(state.split);
    // A selected report counts as shown only while the filter lists it. With 7 selected and 3 and
    // 5 listed, the pane closes and the hint appears.
    std::optional<qint64> shown;
    if (state.split && state.selected) {
        for (const DprReport &r : state.filtered) {
            if (r.id == *state.selected)
                shown = r.id;
        }
    }
    m_hint->setText(state.all.isEmpty() ? QString() : QStringLiteral("Select a report to read it"));
    showDetail(shown);
    placeList();
}

void FiledBody::showEmpty(EmptyKind kind, const QString &dayWords)
{
    // An unchanged block is kept across reloads. The words count too, because the day is part of
    // the title.
    if (kind == m_emptyKind && dayWords == m_emptyWords)
        return;
    m_emptyKind = kind;
    m_emptyWords = dayWords;
    if (m_empty) {
        // "Clear filters" may be the press that got here: the block goes on the next turn.
        m_empty->hide();
        m_list->layout()->removeWidget(m_empty);
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    // The list and the empty block share the column, so just one of them is visible.
    m_scroll->setVisible(kind == EmptyKind::none);
    if (kind == EmptyKind::none)
        return;
    if (kind == EmptyKind::noneFiled) {
        m_empty = new HrEmpty(kInboxIcon, QStringLiteral("No reports filed ") + dayWords,
                              QStringLiteral("Reports appear here as people file them."));
    } else {
        m_empty = new HrEmpty(kFilterIcon, QStringLiteral("No reports match"),
                              QStringLiteral("Try another department or clear the filters."),
                              QStringLiteral("Clear filters"), [this] {
                                  if (m_onClear)
                                      m_onClear();
                              });
    }
    static_cast<QVBoxLayout *>(m_list->layout())->addWidget(m_empty, 1);
}

void FiledBody::showDetail(std::optional<qint64> id)
{
    // A pane that already shows this report survives a reload. A different report gets a new pane,
    // and the old one is deleted first along with its effect.
    if (m_detail && (!id || m_detail->reportId() != *id)) {
        delete m_detail;
        m_detail = nullptr;
    }
    m_hint->setVisible(!id);
    if (!id || m_detail || !m_container)
        return;
    m_detail = new ReportDetailPane(*m_container, *id, false);
    m_side->layout()->addWidget(m_detail);
    // The new report fades in over the old place.
    auto *effect = new QGraphicsOpacityEffect(m_detail);
    effect->setOpacity(0);
    m_detail->setGraphicsEffect(effect);
    // The last fade left the value at 1, so it goes back to 0 before running again. The effect is
    // already on the pane by then, so the value handler can reach it.
    m_fade->jumpTo(0);
    m_fade->animateTo(1, crossFadeMs, standardEasing());
}

void FiledBody::placeList()
{
    if (m_state.split) {
        const int designed = width() >= wideListFrom ? wideList : narrowList;
        // At a larger desktop text the list widens with its rows' names and
        // departments, as far as leaves the report beside it more than half
        // the room (its summary tiles' words need it).
        const int w = std::max(designed, std::min(int(std::round(designed * textScale())), width() * 9 / 20));
        m_list->setFixedWidth(w);
    } else {
        // setFixedWidth sets both the minimum and the maximum, so both are released for the list
        // to fill the width again.
        m_list->setMinimumWidth(0);
        m_list->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void FiledBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeList();
}

QList<ReportRow *> FiledBody::rows() const
{
    // Walks the filtered reports because the hash of rows has no order and also holds hidden rows.
    QList<ReportRow *> out;
    for (const DprReport &r : m_state.filtered) {
        if (HrIn *in = m_rows.value(r.id))
            out.append(static_cast<ReportRow *>(in->child()));
    }
    return out;
}

// Finds filtered-out rows too, and gives null for a report that has no row.
ReportRow *FiledBody::row(qint64 id) const
{
    HrIn *in = m_rows.value(id);
    return in ? static_cast<ReportRow *>(in->child()) : nullptr;
}

void FiledBody::reveal(qint64 id)
{
    // An id without a row is ignored. The margin of 12 equals the padding around the rows.
    if (HrIn *in = m_rows.value(id))
        m_scroll->ensureWidgetVisible(in, 0, 12);
}

} // namespace vuv::staff
