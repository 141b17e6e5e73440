/*
 * Shows the inbox's controls and passes each choice made on them to the handlers given at
 * construction. The six controls are created once; arrange() moves them between a split layout and
 * a sideways scrolling row, so their identity survives a change of layout. setState() keeps a copy
 * of the state, writes it into the controls and then arranges them, and a theme change replays
 * that copy. While split, placeReviewFilters() runs again on each resize to decide where the
 * review group fits.
 */
#include "features/staff/inbox/InboxFilterBar.h"

#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrTones.h"
#include "theme/Theme.h"
#include "ui/RowKeys.h"
#include "ui/StripFade.h"
#include "ui/VuvButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr char32_t kInboxFilterBarCalendar = 0xE935;

// The colour is looked up in each paint instead of being stored, so a repaint is enough to pick up
// another theme.
class InboxFilterBarDivider : public QWidget
{
public:
    InboxFilterBarDivider()
    {
        followTheme(this);
        setFixedSize(1, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), HrTonesX::hr().line); }
};

// A control that has no parent yet, as on the first arrangement, is left alone.
void detach(QWidget *w)
{
    if (w->parentWidget() && w->parentWidget()->layout())
        w->parentWidget()->layout()->removeWidget(w);
}

} // namespace

InboxFilterBar::InboxFilterBar(Handlers handlers, QWidget *parent)
    : QWidget(parent), m_handlers(std::move(handlers)), m_tabs(new HrTabs<InboxTab>(false)),
      m_divider(new InboxFilterBarDivider),
      m_date(new VuvButton({}, VuvButtonVariant::secondary, VuvButtonSize::small)), m_departments(new DeptChips),
      m_delayed(new HrChip(QStringLiteral("Has delayed tasks"))), m_review(new HrTabs<ReviewFilter>(true))
{
    followTheme(this);
    // Before the first setState() there is nothing to replay.
    connect(&theme(), &Theme::changed, this, [this] {
        if (m_state)
            setState(*m_state);
    });
    m_date->setIcon(kInboxFilterBarCalendar);
    m_date->setOnPressed([this] {
        // A handler may be left unset, and calling an empty std::function throws, so each one is
        // tested first.
        if (m_handlers.pickDay)
            m_handlers.pickDay();
    });
    m_tabs->setOnChanged([this](const InboxTab &t) {
        if (m_handlers.tab)
            m_handlers.tab(t);
    });
    m_departments->setOnChanged([this](const std::optional<QString> &d) {
        if (m_handlers.department)
            m_handlers.department(d);
    });
    m_delayed->setLeadingTriangle(true);
    m_delayed->setOnTap([this] {
        if (m_handlers.toggleDelayed)
            m_handlers.toggleDelayed();
    });
    m_review->setTabs({{ReviewFilter::all, QStringLiteral("All")},
                       {ReviewFilter::unreviewed, QStringLiteral("Unreviewed")},
                       {ReviewFilter::reviewed, QStringLiteral("Reviewed")}});
    m_review->setOnChanged([this](const ReviewFilter &r) {
        if (m_handlers.review)
            m_handlers.review(r);
    });
    auto *outer = new QVBoxLayout(this);
    // The one pixel at the bottom keeps the content off the line that paintEvent() draws there: in
    // a bar 60 high that is y = 59.
    outer->setContentsMargins(0, 0, 0, 1);
    outer->setSpacing(0);
    // Needs the outer layout above, as arrange() adds its holder to layout().
    arrange(true);
}

// Builds a fresh holder, moves the controls into it and only then lets the old holder go. Calling
// it with the arrangement already in place does nothing, so setState() can call it each time.
void InboxFilterBar::arrange(bool split)
{
    // m_split starts without a value, so the first call gets past this test whichever arrangement
    // it asks for.
    if (m_split == split)
        return;
    m_split = split;
    for (QWidget *w :
         {static_cast<QWidget *>(m_tabs), m_divider, static_cast<QWidget *>(m_date),
          static_cast<QWidget *>(m_departments), static_cast<QWidget *>(m_delayed), static_cast<QWidget *>(m_review)})
        detach(w);
    auto *filed = new QWidget; // the holder of everything, rebuilt per arrangement
    if (split) {
        auto *row = new QHBoxLayout(filed);
        row->setContentsMargins(24, 12, 24, 12);
        row->setSpacing(16);
        auto *first = new QVBoxLayout;
        first->setSpacing(10);
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(m_tabs);
        line->addWidget(m_divider);
        line->addWidget(m_date);
        line->addStretch(1);
        first->addLayout(line);
        first->addWidget(m_departments);
        // Adding a nested layout to the row also makes `filed` the parent of the widgets in it.
        row->addLayout(first, 1);
        auto *second = new QHBoxLayout;
        second->setSpacing(10);
        second->addWidget(m_delayed);
        second->addWidget(m_review);
        row->addLayout(second, 0);
        row->setAlignment(second, Qt::AlignTop | Qt::AlignRight);
        // These layouts belong to the holder. The pointers are kept for placeReviewFilters() and
        // are valid only while this split holder is the current one.
        m_splitRow = row;
        m_splitFirst = first;
        m_splitLine = line;
        m_reviewFilters = second;
        // The group has just been added beside the first line, so the flag has to say so even if
        // it stood below in an earlier split.
        m_filtersBelow = false;
        // The controls have a new parent by now; deleted any earlier, the old holder would take
        // them with it.
        if (m_holder)
            m_holder->deleteLater();
        m_holder = filed;
    } else {
        // Their layouts go with the old holder. A null m_splitRow is also how placeReviewFilters()
        // knows that it has nothing to do.
        m_splitRow = nullptr;
        m_splitFirst = nullptr;
        m_splitLine = nullptr;
        m_reviewFilters = nullptr;
        auto *row = new QHBoxLayout(filed);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(10);
        // Holds the row at its full natural width, so in a narrow window it overflows the viewport
        // and can be scrolled instead of being squeezed.
        row->setSizeConstraint(QLayout::SetFixedSize);
        for (QWidget *w : {static_cast<QWidget *>(m_tabs), m_divider, static_cast<QWidget *>(m_date),
                           static_cast<QWidget *>(m_departments), static_cast<QWidget *>(m_delayed),
                           static_cast<QWidget *>(m_review)})
            row->addWidget(w, 0, Qt::AlignVCenter);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(false);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Scrolled by the wheel or a touchpad; a bar would be the one native control on the page.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        filed->setAutoFillBackground(false);
        scroll->setWidget(filed);
        // There is no vertical scrolling, so the strip has to be as high as its row.
        scroll->setFixedHeight(filed->sizeHint().height());
        fadeStripEdges(scroll);
        keepFocusInView(scroll);
        if (m_holder)
            m_holder->deleteLater();
        m_holder = scroll;
    }
    layout()->addWidget(m_holder);
    placeReviewFilters();
    // Qt hides a widget when its parent changes, so all six are shown again. That includes those
    // the missing tab hides, which is why setState() sets visibility after arrange().
    for (QWidget *w :
         {static_cast<QWidget *>(m_tabs), m_divider, static_cast<QWidget *>(m_date),
          static_cast<QWidget *>(m_departments), static_cast<QWidget *>(m_delayed), static_cast<QWidget *>(m_review)})
        w->show();
}

void InboxFilterBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeReviewFilters();
}

void InboxFilterBar::placeReviewFilters()
{
    if (!m_splitRow)
        return;
    const QMargins m = m_splitRow->contentsMargins();
    // The width the first line and the review group need side by side. With margins of 24, spacing
    // of 16, a line of 400 and a group of 300 this is 24 + 400 + 16 + 300 + 24 = 764: at 763 the
    // group goes below, at 764 it stays beside. The department chips are not counted.
    const int needed = m.left() + m_splitLine->sizeHint().width() + m_splitRow->spacing() +
                       m_reviewFilters->sizeHint().width() + m.right();
    const bool below = needed > width();
    // Most resizes do not cross the limit and must not disturb the layouts.
    if (below == m_filtersBelow)
        return;
    m_filtersBelow = below;
    if (below) {
        // removeItem() takes the group out without deleting it, so the same layout can be added in
        // the other place.
        m_splitRow->removeItem(m_reviewFilters);
        m_splitFirst->addLayout(m_reviewFilters);
        m_splitFirst->setAlignment(m_reviewFilters, Qt::AlignLeft);
    } else {
        m_splitFirst->removeItem(m_reviewFilters);
        m_splitRow->addLayout(m_reviewFilters, 0);
        m_splitRow->setAlignment(m_reviewFilters, Qt::AlignTop | Qt::AlignRight);
    }
    // The extra line changes the height the bar asks for.
    updateGeometry();
}

// The order matters: tabs and chips are filled before a value is selected in them, and arrange()
// runs before visibility and the strip's height are set.
void InboxFilterBar::setState(const State &state)
{
    m_state = state;
    QList<HrTab<InboxTab>> tabs;
    tabs.append({InboxTab::filed, state.today ? QStringLiteral("Filed today") : QStringLiteral("Filed"), std::nullopt,
                 state.filedCount});
    const ColorRoles &c = theme().colors();
    tabs.append({InboxTab::missing, state.today ? QStringLiteral("Missing today") : QStringLiteral("Missing"),
                 std::nullopt, state.missingCount,
                 std::pair<QColor, QColor>(c.tertiaryContainer, c.onTertiaryContainer)});
    m_tabs->setTabs(tabs);
    m_tabs->setValue(state.tab);
    m_date->setLabel(state.dayText);
    // Rebuilding the chips deletes the one being tapped: only on a new list.
    if (state.departments != m_shownDepartments) {
        m_shownDepartments = state.departments;
        m_departments->setDepartments(state.departments);
    }
    m_departments->setSelected(state.filters.department);
    m_delayed->setSelected(state.filters.delayedOnly);
    const StateColors &delayed = theme().vuv().status(TaskStatus::delayed);
    m_delayed->setSelectedColors(HrChipColors{delayed.fill, delayed.fg, delayed.strong});
    m_review->setValue(state.filters.review);
    const bool filed = state.tab == InboxTab::filed;
    arrange(state.split);
    // Department, delay and review filters concern filed reports only, so the missing tab hides
    // them.
    m_departments->setVisible(filed);
    m_delayed->setVisible(filed);
    m_review->setVisible(filed);
    // The holder is a scroll area only in the narrow arrangement. Hidden controls and new labels
    // change the row's size, so the row and the strip's height are measured again.
    if (auto *scroll = qobject_cast<QScrollArea *>(m_holder)) {
        scroll->widget()->adjustSize();
        scroll->setFixedHeight(scroll->widget()->sizeHint().height());
    }
}

void InboxFilterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), HrTonesX::hr().line);
}

} // namespace vuv::staff
